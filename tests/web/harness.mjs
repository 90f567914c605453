// What the browser tests share: the site served from build/web/site on a
// free local port, Debian's Chromium at a phone's size, and a handle on the
// game that reads the driver's tree and taps where objects are drawn.
import { after, before } from 'node:test';
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { PHONE, launchChromium } from '../../tools/web/chromium.mjs';
import { createSiteServer } from '../../tools/web/serve.mjs';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
export const SITE = join(ROOT, 'build/web/site');
export const ARTIFACTS = join(ROOT, 'build/web/artifacts');
export const CANVAS_W = 1080;
export const CANVAS_H = 1920;

export async function startSite() {
  if (!existsSync(join(SITE, 'popquiz.wasm'))) throw new Error(`no web build in ${SITE}; run scripts/web.sh --build-only`);
  const server = createSiteServer(SITE);
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((ok) => server.close(ok)) };
}

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// One page of the game. Console errors, uncaught exceptions and exceptions
// the engine caught (it reports them as warnings) are collected in
// `problems`, across reloads too.
export class Game {
  constructor(page) {
    this.page = page;
    this.problems = [];
    page.on('console', (m) => {
      if (m.type() === 'error' || /exception/i.test(m.text())) this.problems.push(`${m.type()}: ${m.text()}`);
    });
    page.on('pageerror', (e) => this.problems.push(`page error: ${e.message}`));
  }

  static async open(context, url) {
    const game = new Game(await context.newPage());
    await game.page.goto(url);
    await game.ready();
    return game;
  }

  async ready() {
    await this.page.waitForFunction(() => window.popquizFirstFrame && window.popquizTree, null, { timeout: 15000 });
  }

  async tree() {
    return JSON.parse(await this.page.evaluate(() => window.popquizTree()));
  }

  async command(line) {
    return JSON.parse(await this.page.evaluate((l) => window.popquizCommand(l), line));
  }

  async scene() {
    return (await this.command('scene')).scene;
  }

  async record() {
    return (await this.command('record')).record;
  }

  // The first drawn object whose path or name is `key`, or null.
  static pick(tree, key) {
    return tree.objects.find((o) => o.path === key || o.name === key) || null;
  }

  async find(key) {
    return Game.pick(await this.tree(), key);
  }

  // Polls the tree until `test(tree)` gives something truthy, and returns it.
  async until(test, what, timeout = 15000) {
    const end = Date.now() + timeout;
    for (;;) {
      const found = test(await this.tree());
      if (found) return found;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(100);
    }
  }

  waitFor(key, timeout) {
    return this.until((t) => {
      const o = Game.pick(t, key);
      return o && o.interactable !== false ? o : null;
    }, key, timeout);
  }

  // The page point where canvas point (x, y) is drawn: through the canvas
  // element's box and the letterbox inside it.
  async pagePoint(x, y) {
    const box = await this.page.locator('canvas').boundingBox();
    const s = Math.min(box.width / CANVAS_W, box.height / CANVAS_H);
    return { x: box.x + (box.width - CANVAS_W * s) / 2 + x * s, y: box.y + (box.height - CANVAS_H * s) / 2 + y * s };
  }

  // A real touch in the middle of the object, once it is on screen. Like a
  // player reading the new screen, it lets the game's double-tap guard
  // (0.3 s) pass since the previous touch.
  async tap(key, timeout) {
    const o = typeof key === 'string' ? await this.waitFor(key, timeout) : key;
    const [x, y, w, h] = o.rect;
    const p = await this.pagePoint(x + w / 2, y + h / 2);
    const wait = (this.lastTap ?? 0) + 350 - Date.now();
    if (wait > 0) await sleep(wait);
    await this.page.touchscreen.tap(p.x, p.y);
    this.lastTap = Date.now();
    return o;
  }

  async shot(name) {
    mkdirSync(ARTIFACTS, { recursive: true });
    await this.page.screenshot({ path: join(ARTIFACTS, `${name}.png`) });
  }
}

// One served site and one browser for a whole test file, closed at its end.
export function siteAndBrowser() {
  const shared = {};
  before(async () => {
    shared.site = await startSite();
    shared.browser = await launchChromium();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.site?.close();
  });
  return shared;
}

export { PHONE, launchChromium, sleep };
