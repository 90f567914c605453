// SPDX-License-Identifier: MIT
// WebKit as Debian packages it: WebKitWebDriver (webkit2gtk-driver) driving
// the MiniBrowser of libwebkit2gtk-4.1-0 over WebDriver classic, through
// selenium-webdriver, on an Xvfb display of its own. GDK_SCALE=3 gives a
// phone's pixel ratio, and a private GTK stylesheet lets the window shrink
// to a phone's width (the toolbar would keep it 447 px or wider).
// WebKitGTK cannot pretend to be a touch device: a tap is a mouse click.
// WebDriver classic has no console: the page's own list of problems is all
// there is (see the page's popquizProblems).
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Builder, Key, Origin } from 'selenium-webdriver';

export const MINIBROWSER = process.env.POPQUIZ_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const SCALE = 3;
const GTK_CSS = '* { min-width:0; min-height:0; padding:0; margin:0; border-width:0; font-size:1px }\n';

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

function freePort() {
  return new Promise((ok, fail) => {
    const s = createServer();
    s.on('error', fail);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => ok(port));
    });
  });
}

// A display large enough for a phone in either orientation at 3x.
function startXvfb() {
  return new Promise((ok, fail) => {
    const x = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '2600x2600x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    x.on('error', (e) => fail(new Error(`Xvfb: ${e.message}; install the Debian package xvfb`)));
    x.on('exit', (code) => fail(new Error(`Xvfb ended (${code}) before it gave a display`)));
    x.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) ok({ display: `:${out.trim()}`, stop: () => x.kill() });
    });
  });
}

async function waitForDriver(port, child) {
  const deadline = Date.now() + 10000;
  for (;;) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver ended (${child.exitCode}); install webkit2gtk-driver`);
    try {
      const r = await fetch(`http://127.0.0.1:${port}/status`);
      if (r.ok) return;
    } catch {
      // not listening yet
    }
    if (Date.now() > deadline) throw new Error('WebKitWebDriver did not answer within 10 s');
    await sleep(50);
  }
}

// Runs `fn(arg)` in the page and hands back its (awaited) value, as the
// other engines' evaluate does. The function's text is part of the script
// WebDriver runs, never compiled by the page: a page's content security
// policy forbids the page to turn text into code, and rightly so.
const evaluating = (fn) => `const done = arguments[arguments.length - 1];
Promise.resolve().then(() => (${fn})(arguments[0])).then(
  (v) => done(v === undefined ? { undefined: true } : { value: v }),
  (e) => done({ error: String((e && e.stack) || e) }));`;

class Tab {
  constructor(session, handle) {
    this.session = session;
    this.driver = session.driver;
    this.handle = handle;
    this.problems = [];
  }
  async select() {
    if (this.session.current !== this.handle) {
      await this.driver.switchTo().window(this.handle);
      this.session.current = this.handle;
    }
    return this.driver;
  }
  async goto(url) { await (await this.select()).get(url); }
  async reload() { await (await this.select()).navigate().refresh(); }
  async back() { await (await this.select()).navigate().back(); }
  async url() { return (await this.select()).getCurrentUrl(); }
  async evaluate(fn, arg) {
    const r = await (await this.select()).executeAsyncScript(evaluating(String(fn)), arg === undefined ? null : arg);
    if (r.error) throw new Error(`in the page: ${r.error}`);
    return r.undefined ? undefined : r.value;
  }
  async tap(x, y) {
    const d = await this.select();
    await d.actions().move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT }).press().release().perform();
  }
  async key(name) {
    const k = { Escape: Key.ESCAPE, Enter: Key.ENTER }[name] || name;
    await (await this.select()).actions().keyDown(k).keyUp(k).perform();
  }
  // The window is the viewport plus what is left of MiniBrowser's chrome.
  // A resize lands a little after setRect answers.
  async resize(width, height) {
    const d = await this.select();
    const inner = async () => (await d.executeScript('return [innerWidth, innerHeight]')).join('x');
    const chrome = this.session.chrome || { w: 0, h: 0 };
    for (let i = 0; i < 4; i++) {
      const before = await inner();
      await d.manage().window().setRect({ width: width + chrome.w, height: height + chrome.h });
      let now = before;
      for (let t = 0; t < 20 && now === before && now !== `${width}x${height}`; t++) {
        await sleep(50);
        now = await inner();
      }
      const [iw, ih] = now.split('x').map(Number);
      if (iw === width && ih === height) {
        this.session.chrome = chrome;
        return;
      }
      chrome.w += width - iw;
      chrome.h += height - ih;
    }
    throw new Error(`MiniBrowser's viewport will not become ${width}x${height}`);
  }
  async focus() { await this.select(); }
  async screenshot(path) { writeFileSync(path, Buffer.from(await (await this.select()).takeScreenshot(), 'base64')); }
  async close() {
    await (await this.select()).close();
    this.session.current = null;
  }
}

// One WebKitWebDriver and one MiniBrowser per session: the driver takes a
// single session at a time, and a MiniBrowser of its own is a fresh profile.
class Session {
  static async start(env, size, trust) {
    const port = await freePort();
    const child = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
    const s = new Session();
    s.child = child;
    s.size = size;
    try {
      await waitForDriver(port, child);
      s.driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': {
          binary: MINIBROWSER,
          args: ['--automation'],
          ...(trust ? { certificates: [{ host: trust.host, certificateFile: trust.certificate }] } : {}),
        },
      }).build();
      await s.driver.manage().setTimeouts({ script: 60000, pageLoad: 30000 });
    } catch (e) {
      child.kill();
      throw e;
    }
    s.current = await s.driver.getWindowHandle();
    s.first = s.current;
    return s;
  }
  async tab() {
    let handle = this.first;
    this.first = null;
    if (!handle) {
      await this.driver.switchTo().newWindow('window');
      handle = await this.driver.getWindowHandle();
      this.current = handle;
    }
    const tab = new Tab(this, handle);
    await tab.resize(this.size.width, this.size.height);
    return tab;
  }
  // A driver wedged by a test that timed out may never answer its quit, and
  // a driver left running keeps the test runner waiting for good: the quit
  // gets a few seconds, and then the driver goes whatever it is doing.
  async close() {
    try {
      await Promise.race([this.driver.quit(), new Promise((ok) => setTimeout(ok, 10000).unref())]);
    } catch {
      // Its session may already be gone with the browser; the kill below is what counts.
    } finally {
      await stopChild(this.child);
    }
  }
}

// Ends a child process: TERM, and KILL when it has not gone a few seconds later.
function stopChild(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((ok) => {
    const hard = setTimeout(() => child.kill('SIGKILL'), 5000);
    child.once('exit', () => (clearTimeout(hard), ok()));
    child.kill();
  });
}

// `trust`: a site's certificate to allow (see trust.mjs).
export async function launch({ trust } = {}) {
  const x = await startXvfb();
  const config = mkdtempSync(join(tmpdir(), 'popquiz-webkit-'));
  mkdirSync(join(config, 'gtk-3.0'));
  writeFileSync(join(config, 'gtk-3.0', 'gtk.css'), GTK_CSS);
  const env = { ...process.env, DISPLAY: x.display, GDK_SCALE: String(SCALE), XDG_CONFIG_HOME: config };
  delete env.WAYLAND_DISPLAY;
  const sessions = new Set();
  return {
    engine: 'webkit',
    touch: false,
    async session(size) {
      if (size.scale !== SCALE) throw new Error(`WebKit here runs at a pixel ratio of ${SCALE} only`);
      const s = await Session.start(env, size, trust);
      sessions.add(s);
      const close = s.close.bind(s);
      s.close = () => (sessions.delete(s), close());
      return s;
    },
    async close() {
      await Promise.allSettled([...sessions].map((s) => s.close()));
      x.stop();
      rmSync(config, { recursive: true, force: true });
    },
  };
}
