// SPDX-License-Identifier: MIT
// What the open, untouched game costs a phone's browser, against a bare page
// whose requestAnimationFrame loop clears a canvas of the same size and draws
// one text. Both run in one Chromium at 390x844 with a pixel ratio of 3, in
// turn (A B A B …), each on a fresh page after a warm-up; the figure is the
// main thread's TaskDuration (and ScriptDuration) from the DevTools
// protocol's Performance.getMetrics over the measured stretch, beside the
// CPU of all of Chromium's processes (SystemInfo.getProcessInfo), so work
// moved off the main thread would show. Prints one line per measurement
// and, at the end, the medians and their ratios.
// Usage: node tools/web/idle.mjs [--rounds N] [--seconds S] [--scenes menu,level,survival]
import { PHONE } from './browsers.mjs';
import { launchChromium, phoneOptions } from './chromium.mjs';
import { createSiteServer } from './serve.mjs';
import { fileURLToPath } from 'node:url';

const SITE = fileURLToPath(new URL('../../build/web/site', import.meta.url));
const CANVAS_W = 1080, CANVAS_H = 1920;
const WARMUP_MS = 2000;

function option(name, fallback) {
  const args = process.argv.slice(2);
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
}
const rounds = Number(option('--rounds', 3));
const seconds = Number(option('--seconds', 10));
const scenes = option('--scenes', 'menu,level,survival').split(',');
const known = ['menu', 'level', 'survival'];
if (!Number.isInteger(rounds) || rounds < 1 || !(seconds > 0) || scenes.some((s) => !known.includes(s))) {
  console.error(`usage: node tools/web/idle.mjs [--rounds N] [--seconds S] [--scenes ${known.join(',')}]`);
  process.exit(2);
}

// The bare loop: what any canvas page that draws every frame pays.
const BARE = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; overflow: hidden; background: #0e0e14; }
canvas { position: fixed; left: 0; top: 0; width: 100%; height: 100%; display: block; }</style>
<canvas></canvas><script>
const c = document.querySelector('canvas'), ctx = c.getContext('2d', { alpha: false });
function frame() {
  const w = Math.round(c.clientWidth * devicePixelRatio), h = Math.round(c.clientHeight * devicePixelRatio);
  if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
  ctx.fillStyle = '#000';
  ctx.fillRect(0, 0, w, h);
  ctx.fillStyle = '#fff';
  ctx.font = 32 * devicePixelRatio + 'px DejaVu Sans, sans-serif';
  ctx.fillText('Pop Quiz', w / 2 - 60 * devicePixelRatio, h / 2);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script>`;

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

async function tree(page) {
  return JSON.parse(await page.evaluate(() => window.popquizTree()));
}

// Taps the middle of the first drawn, tappable object named `key`, once it is there.
async function tap(page, key) {
  const end = Date.now() + 15000;
  for (;;) {
    const o = (await tree(page)).objects.find((x) => (x.path === key || x.name === key) && x.interactable !== false);
    if (o) {
      const box = await page.locator('canvas').boundingBox();
      const s = Math.min(box.width / CANVAS_W, box.height / CANVAS_H);
      const [x, y, w, h] = o.rect;
      await page.touchscreen.tap(box.x + (box.width - CANVAS_W * s) / 2 + (x + w / 2) * s,
        box.y + (box.height - CANVAS_H * s) / 2 + (y + h / 2) * s);
      return;
    }
    if (Date.now() > end) throw new Error(`idle: ${key} never appeared`);
    await sleep(100);
  }
}

async function waitScene(page, n) {
  const end = Date.now() + 15000;
  while ((JSON.parse(await page.evaluate(() => window.popquizCommand('scene')))).scene !== n) {
    if (Date.now() > end) throw new Error(`idle: scene ${n} never came`);
    await sleep(100);
  }
}

// From a first visit (language picker) to the scene; the returned number is the scene's.
const ROUTES = {
  menu: { scene: 0, taps: [] },
  level: { scene: 3, taps: ['OyunModu', 'Leveller', 'Level1'] },
  survival: { scene: 4, taps: ['OyunModu', 'Survival'] },
};

async function openGame(context, url, name) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.popquizFirstFrame && window.popquizTree, null, { timeout: 15000 });
  await tap(page, 'EN');
  await waitScene(page, 0);
  // A tap at the spot of one that just changed the screen is dropped as the
  // second half of a double tap: wait as a player reading the screen does.
  for (const key of ROUTES[name].taps) {
    await sleep(350);
    await tap(page, key);
  }
  await waitScene(page, ROUTES[name].scene);
  return page;
}

async function openBare(context, url) {
  const page = await context.newPage();
  await page.route(url, (route) => route.fulfill({ contentType: 'text/html', body: BARE }));
  await page.goto(url);
  return page;
}

async function measure(page, browserCdp) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  await sleep(WARMUP_MS);
  const read = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const cpu = async () => (await browserCdp.send('SystemInfo.getProcessInfo')).processInfo.reduce((t, p) => t + p.cpuTime, 0);
  const frames = () => page.evaluate(() => window.idleFrames);
  const a = await read(), ca = await cpu(), fa = await frames();
  await sleep(seconds * 1000);
  const b = await read(), cb = await cpu(), fb = await frames();
  await cdp.detach();
  return {
    task: (b.TaskDuration - a.TaskDuration) * 1000,
    script: (b.ScriptDuration - a.ScriptDuration) * 1000,
    cpu: (cb - ca) * 1000,
    wall: (b.Timestamp - a.Timestamp) * 1000,
    frames: fb - fa,
  };
}

// Counts the page's animation frames, the game's and the bare loop's alike.
const COUNT_FRAMES = () => {
  window.idleFrames = 0;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    window.idleFrames++;
    cb(t);
  });
};

const median = (v) => {
  const s = [...v].sort((x, y) => x - y);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const server = createSiteServer(SITE);
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;
const bareUrl = `${url}bare-loop.html`;
const browser = await launchChromium();
const browserCdp = await browser.newBrowserCDPSession();
const results = {};
try {
  for (const name of scenes) {
    results[name] = { game: [], bare: [] };
    for (let r = 0; r < rounds; r++) {
      for (const which of ['game', 'bare']) {
        const context = await browser.newContext(phoneOptions(PHONE));  // fresh: no record, no service worker
        await context.addInitScript(COUNT_FRAMES);
        const page = which === 'game' ? await openGame(context, url, name) : await openBare(context, bareUrl);
        const m = await measure(page, browserCdp);
        await context.close();
        results[name][which].push(m);
        console.log(`idle web ${name} round ${r + 1} ${which}: task-ms ${m.task.toFixed(0)} script-ms ${m.script.toFixed(0)}` +
          ` chromium-cpu-ms ${m.cpu.toFixed(0)} frames ${m.frames} seconds ${(m.wall / 1000).toFixed(2)}`);
      }
    }
  }
} finally {
  await browser.close();
  server.close();
}
for (const name of scenes) {
  const g = results[name].game, b = results[name].bare;
  const gt = median(g.map((m) => m.task)), bt = median(b.map((m) => m.task));
  const gs = median(g.map((m) => m.script)), bs = median(b.map((m) => m.script));
  const gc = median(g.map((m) => m.cpu)), bc = median(b.map((m) => m.cpu));
  const ratios = g.map((m, i) => m.task / b[i].task);
  console.log(`idle web ${name} median: game task-ms ${gt.toFixed(0)} script-ms ${gs.toFixed(0)} chromium-cpu-ms ${gc.toFixed(0)},` +
    ` bare task-ms ${bt.toFixed(0)} script-ms ${bs.toFixed(0)} chromium-cpu-ms ${bc.toFixed(0)},` +
    ` ratio ${(gt / bt).toFixed(2)} (pairs ${ratios.map((x) => x.toFixed(2)).join(' ')}) cpu-ratio ${(gc / bc).toFixed(2)}`);
}
