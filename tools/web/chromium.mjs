// Debian's Chromium as the browser tests and the benchmark run it: at a
// phone's size, with nothing of its own going to the network.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Playwright adds --no-sandbox itself, which Chromium needs as root.
export const CHROMIUM_ARGS = [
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

export function launchChromium() {
  return chromium.launch({ executablePath: chromiumPath(), args: CHROMIUM_ARGS });
}
