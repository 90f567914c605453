// SPDX-License-Identifier: MIT
// What the browser tests share: the site served from a local port, each
// engine of tools/web/browsers.mjs at a phone's size, and a handle on the
// game that reads the driver's tree and taps where objects are drawn.
//
// A test file calls engines(title, register): register(env) declares its
// tests once, and they run in every engine, the engines side by side, each
// with its own browser and its own server (so one engine going offline does
// not take the others with it).
import assert from 'node:assert/strict';
import { existsSync, mkdirSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, afterEach, before, describe, test } from 'node:test';
import { PHONE, enginesWanted, launch } from '../../tools/web/browsers.mjs';
import { createSiteHandler } from '../../tools/web/serve.mjs';

export const ROOT = fileURLToPath(new URL('../..', import.meta.url));
export const SITE = join(ROOT, 'build/web/site');
export const ARTIFACTS = join(ROOT, 'build/web/artifacts');
export const CANVAS_W = 1080;
export const CANVAS_H = 1920;

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// A site on a free local port. serve(dir) swaps what it serves (a new
// build); offline(true) makes every request fail as a lost network would.
// `requests` lists what it answered, as "STATUS METHOD PATH".
export async function startSite(root = SITE) {
  if (!existsSync(join(root, 'popquiz.wasm'))) throw new Error(`no web build in ${root}; run scripts/web.sh --build-only`);
  const requests = [];
  const log = (line) => requests.push(line);
  let handler = createSiteHandler(root, { log });
  let offline = false;
  const server = createServer((req, res) => (offline ? req.socket.destroy() : handler(req, res)));
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    serve(dir) { handler = createSiteHandler(dir, { log }); },
    offline(on) {
      offline = on;
      if (on) server.closeAllConnections();
    },
    close: () => new Promise((ok) => {
      server.closeAllConnections();
      server.close(ok);
    }),
  };
}

// Polls `probe` until it gives something truthy, and returns that.
export async function until(what, probe, timeout = 15000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const v = await probe();
    if (v) return v;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// One page of the game in one tab. Problems are what went wrong in the page:
// its own list (errors, unhandled rejections, console errors; the one source
// every engine has), the console errors the engine reports, and exceptions
// the engine caught and logged. They are kept across reloads.
export class Game {
  constructor(tab, engine) {
    this.tab = tab;
    this.engine = engine;
    this.seen = [];
  }

  static async open(tab, engine, url) {
    const game = new Game(tab, engine);
    await tab.goto(url);
    await game.ready();
    return game;
  }

  // A page's start is a download, a compile and a first frame: on a machine
  // running three browsers' suites at once that can take many seconds, so
  // the wait is long; when it runs out it says where the page was.
  async ready() {
    try {
      await until('the first frame', () => this.tab.evaluate(() => !!(window.popquizFirstFrame && window.popquizTree)), 45000);
    } catch (e) {
      const where = await this.tab.evaluate(() => {
        return {
          visibility: document.visibilityState,
          shown: Array.from(document.querySelectorAll('[id^="popquiz-"]'), (el) => el.id),
          problems: window.popquizProblems || [],
        };
      }).catch((why) => ({ unreadable: String(why) }));
      e.message += ` (the page: ${JSON.stringify(where)})`;
      throw e;
    }
  }

  async problems() {
    const inPage = await this.tab.evaluate(() => {
      const list = (window.popquizProblems || []).splice(0);
      const log = (window.popquizCommand && JSON.parse(window.popquizCommand('log')).lines) || [];
      return list.concat(log.filter((l) => /exception/i.test(l)));
    });
    this.seen.push(...inPage, ...this.tab.problems.splice(0));
    return this.seen;
  }

  async reload() {
    await this.problems();
    await this.tab.reload();
    await this.ready();
  }

  async tree() {
    return JSON.parse(await this.tab.evaluate(() => window.popquizTree()));
  }

  async command(line) {
    return JSON.parse(await this.tab.evaluate((l) => window.popquizCommand(l), line));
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
  until(test, what, timeout = 15000) {
    return until(what, async () => test(await this.tree()), timeout);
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
    const box = await this.tab.evaluate(() => {
      const r = document.querySelector('canvas').getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
    const s = Math.min(box.width / CANVAS_W, box.height / CANVAS_H);
    return { x: box.x + (box.width - CANVAS_W * s) / 2 + x * s, y: box.y + (box.height - CANVAS_H * s) / 2 + y * s };
  }

  // A real tap (a touch where the engine can, else a click) in the middle of
  // the object, once it is on screen. Like a player reading the new screen,
  // it lets the game's double-tap guard (0.3 s of game time) pass since the
  // previous tap: a busy machine draws few frames, and a frame counts for
  // at most 0.1 s of game time, so it waits for frames as well as time.
  async tap(key, timeout) {
    const o = typeof key === 'string' ? await this.waitFor(key, timeout) : key;
    const [x, y, w, h] = o.rect;
    const p = await this.pagePoint(x + w / 2, y + h / 2);
    if (this.lastTap) {
      const wait = this.lastTap.at + 350 - Date.now();
      if (wait > 0) await sleep(wait);
      await until('frames after the last tap', async () => {
        const n = await this.frames();
        return n >= this.lastTap.frames + 4 || n < this.lastTap.frames;  // fewer: a new page
      });
    }
    await this.tab.tap(p.x, p.y);
    this.lastTap = { at: Date.now(), frames: await this.frames() };
    return o;
  }

  frames() {
    return this.tab.evaluate(() => window.popquizFrames || 0);
  }

  key(name) {
    return this.tab.key(name);
  }

  async shot(name) {
    mkdirSync(ARTIFACTS, { recursive: true });
    await this.tab.screenshot(join(ARTIFACTS, `${this.engine}-${name}.png`));
  }

  async assertClean() {
    assert.deepEqual(await this.problems(), [], `problems in the page (${this.engine})`);
  }
}

// Picks English on the language screen and waits for the menu in it.
export async function englishMenu(game) {
  await game.tap('EN');
  await game.until((t) => t.scene === 0 && t.objects.some((o) => o.label === 'Play'), 'the English menu');
  return game;
}

// What a test sees of its engine: the browser, its site, and fresh profiles
// that are closed after each test whatever its outcome.
class Env {
  constructor(engine, options) {
    this.engine = engine;
    this.options = options;
    this.open_ = [];
  }

  async start() {
    this.site = this.options.site ? await this.options.site(this.engine) : await startSite();
    this.browser = await launch(this.engine, this.options.launch?.(this.engine));
    this.touch = this.browser.touch;
  }

  async stop() {
    await this.closeSessions();
    await this.browser?.close();
    await this.site?.close();
  }

  async closeSessions() {
    const open = this.open_.splice(0);
    await Promise.allSettled(open.map((s) => s.close()));
  }

  async session(size = PHONE, options) {
    const s = await this.browser.session(size, options);
    this.open_.push(s);
    return s;
  }

  // A fresh profile with the game open in one tab.
  async open(query = '', size = PHONE, options) {
    const session = await this.session(size, options);
    const game = await Game.open(await session.tab(), this.engine, this.site.url + query);
    game.session = session;
    return game;
  }

  // Another tab of the same profile as `game`, with the game open in it.
  async openBeside(game, query = '') {
    const other = await Game.open(await game.session.tab(), this.engine, this.site.url + query);
    other.session = game.session;
    return other;
  }

  // Declares one test for this engine. Its failure names the engine; `skip`
  // gives the reason where the test cannot run in some engine.
  test(name, options, fn) {
    const why = options.skip?.[this.engine];
    test(name, { ...options, skip: why || false }, async () => {
      try {
        await fn();
      } catch (e) {
        if (e && typeof e.message === 'string' && !e.message.startsWith(`[${this.engine}]`)) e.message = `[${this.engine}] ${e.message}`;
        throw e;
      }
    });
  }
}

// `options.site(engine)` gives a site of another's ({ url, close() }) in
// place of the local one; `options.launch(engine)` the engine's launch
// options (a certificate to trust, say).
export function engines(title, register, options = {}) {
  describe(title, { concurrency: true }, () => {
    for (const engine of enginesWanted()) {
      describe(engine, { concurrency: 1 }, () => {
        const env = new Env(engine, options);
        before(() => env.start(), { timeout: 60000 });
        afterEach(() => env.closeSessions());
        after(() => env.stop());
        register(env);
      });
    }
  });
}

export { PHONE };
