// SPDX-License-Identifier: MIT
// Debian's Chromium through playwright-core: a phone with touch, and the
// DevTools protocol for what only Chromium can tell (installability).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { PageTab } from './pagetab.mjs';
import { nssWith } from './trust.mjs';

// Playwright adds --no-sandbox itself, which Chromium needs as root.
const ARGS = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-gpu',
];

// POPQUIZ_CHROMIUM, else the first Chromium on PATH.
export function chromiumPath() {
  if (process.env.POPQUIZ_CHROMIUM) return process.env.POPQUIZ_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium on PATH; install the Debian package chromium or set POPQUIZ_CHROMIUM');
}

// Playwright's own browser and a phone's context options, for tools that
// need more of playwright than the shape the tests share (the idle-cost tool).
// `env`: the environment it runs in (a home of its own, say).
export function launchChromium(env) {
  return chromium.launch({ executablePath: chromiumPath(), args: ARGS, ...(env ? { env } : {}) });
}
export function phoneOptions({ width, height, scale }) {
  return { viewport: { width, height }, deviceScaleFactor: scale, isMobile: true, hasTouch: true };
}

class Tab extends PageTab {
  constructor(context, page) {
    super(page);
    this.context = context;
  }
  tap(x, y) { return this.page.touchscreen.tap(x, y); }
  resize(width, height) { return this.page.setViewportSize({ width, height }); }
  beforeLoad(fn) { return this.page.addInitScript(fn); }
  async cdp(method, params = {}) {
    const session = await this.context.newCDPSession(this.page);
    try {
      return await session.send(method, params);
    } finally {
      await session.detach();
    }
  }
}

class Session {
  constructor(context, dir) {
    this.context = context;
    this.dir = dir;
  }
  async tab() { return new Tab(this.context, await this.context.newPage()); }
  async close() {
    await this.context.close();
    if (this.dir) rmSync(this.dir, { recursive: true, force: true });
  }
}

// `trust`: a site's certificate authority to trust (see trust.mjs).
export async function launch({ trust } = {}) {
  const home = trust ? nssWith(trust.ca, 'popquiz-chromium-home-') : null;
  const browser = await launchChromium(home ? { ...process.env, HOME: home } : undefined);
  return {
    engine: 'chromium',
    touch: true,
    // A profile kept on disk ({ onDisk: true }) is a browser of its own: the
    // usual fresh profile is an incognito one, which Chromium will not
    // install an app from.
    async session({ width, height, scale }, { onDisk = false } = {}) {
      const options = phoneOptions({ width, height, scale });
      if (!onDisk) return new Session(await browser.newContext(options));
      const dir = mkdtempSync(join(tmpdir(), 'popquiz-chromium-'));
      const context = await chromium.launchPersistentContext(dir, {
        ...options, executablePath: chromiumPath(), args: ARGS, ...(home ? { env: { ...process.env, HOME: home } } : {}),
      });
      return new Session(context, dir);
    },
    async close() {
      await browser.close();
      if (home) rmSync(home, { recursive: true, force: true });
    },
  };
}
