// SPDX-License-Identifier: MIT
// Debian's Firefox ESR over WebDriver BiDi through puppeteer-core. Firefox
// cannot pretend to be a touch device, so a tap is a mouse click at the same
// point.
import { rmSync } from 'node:fs';
import puppeteer from 'puppeteer-core';
import { PageTab } from './pagetab.mjs';
import { nssWith } from './trust.mjs';

export const FIREFOX = process.env.POPQUIZ_FIREFOX || '/usr/bin/firefox-esr';

const PREFS = {
  // This machine has no sound device, and without one Firefox never lets an
  // AudioContext leave 'suspended': a bare page whose click handler calls
  // resume() stays suspended just the same. Firefox's stand-in output lets
  // the page's sound run as it would on a phone.
  'media.cubeb.force_mock_context': true,
};

class Tab extends PageTab {
  tap(x, y) { return this.page.mouse.click(Math.round(x), Math.round(y)); }
  resize(width, height) { return this.page.setViewport({ width, height, deviceScaleFactor: this.scale }); }
  beforeLoad(fn) { return this.page.evaluateOnNewDocument(fn); }
}

class Session {
  constructor(context, size) {
    this.context = context;
    this.size = size;
  }
  // A window of its own rather than a tab: a tab behind another is hidden,
  // and a hidden page stops drawing.
  async tab() {
    const tab = new Tab(await this.context.newPage({ type: 'window' }));
    tab.scale = this.size.scale;
    await tab.resize(this.size.width, this.size.height);
    return tab;
  }
  close() { return this.context.close(); }
}

// `prefs`: more preferences, for a test of a browser set up otherwise;
// `trust`: a site's certificate authority, in a profile of its own (see
// trust.mjs).
export async function launch({ prefs = {}, trust } = {}) {
  const profile = trust ? nssWith(trust.ca, 'popquiz-firefox-profile-') : null;
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: FIREFOX, headless: true, extraPrefsFirefox: { ...PREFS, ...prefs },
    ...(profile ? { userDataDir: profile } : {}),
  });
  return {
    engine: 'firefox',
    touch: false,
    async session(size) { return new Session(await browser.createBrowserContext(), size); },
    async close() {
      await browser.close();
      if (profile) rmSync(profile, { recursive: true, force: true });
    },
  };
}
