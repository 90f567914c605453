// SPDX-License-Identifier: MIT
// Measures the web build against its budgets and prints the figures (the
// README's "Web" section quotes them). It reports; it does not judge a test.
//  - bytes of a first visit: the service worker and every file it keeps (the
//    icons only a browser installing the game asks for come then), as the
//    site server sends them (gzip-compressed except the already compressed
//    PNGs); budget 300 KB. Then the bytes on
//    the wire of one real first visit in each engine, headers and all, until
//    the service worker holds every file: what the page fetched, and what
//    the worker asked for again (answered "not modified" when the browser
//    still has it).
//  - time from navigation to the first drawn frame on localhost, the median
//    of several cold visits at a phone's size, in each engine (Chromium,
//    Firefox, WebKit; POPQUIZ_ENGINES narrows them); budget 400 ms
// Usage: node tools/web/budget.mjs [--runs N]
import { createServer } from 'node:http';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { extname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { PHONE, enginesWanted, launch } from './browsers.mjs';
import { createSiteHandler, createSiteServer, gzip } from './serve.mjs';

const SITE = fileURLToPath(new URL('../../build/web/site', import.meta.url));
const BYTES_BUDGET = 300 * 1000;
const FRAME_BUDGET_MS = 400;

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 9;
if (!Number.isInteger(runs) || runs < 1) {
  console.error('usage: node tools/web/budget.mjs [--runs N]');
  process.exit(2);
}

function walk(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? walk(path) : [path];
  });
}

// What a first visit downloads: the service worker and what it keeps (the
// page as "./"); the rest of the site is fetched when a browser installs the
// game.
const FILES = JSON.parse(/const FILES = (\[.*\]);/.exec(readFileSync(join(SITE, 'sw.js'), 'utf8'))[1]);
const firstVisit = new Set(['sw.js', ...FILES.map((f) => (f === './' ? 'index.html' : f))]);
const files = walk(SITE).sort();
let raw = 0, wire = 0;
console.log('file                          bytes    sent');
for (const path of files) {
  const bytes = readFileSync(path);
  const sent = extname(path) === '.png' ? bytes.length : gzip(bytes).length;
  const name = relative(SITE, path);
  const first = firstVisit.has(name);
  if (first) {
    raw += bytes.length;
    wire += sent;
  }
  console.log(`${name.padEnd(26)} ${String(bytes.length).padStart(8)} ${String(sent).padStart(7)}${first ? '' : '  (when installed)'}`);
}
console.log(`${'first visit'.padEnd(26)} ${String(raw).padStart(8)} ${String(wire).padStart(7)}` +
  `  = ${(wire / 1000).toFixed(1)} KB of ${BYTES_BUDGET / 1000} KB`);

// WebDriver's MiniBrowser keeps no HTTP cache (its sessions are ephemeral),
// so there every request goes out in full; its figure is shown, not judged.
const UNCACHED = new Set(['webkit']);

// One first visit on a server of its own, counting what goes out on its
// sockets: from the navigation until the service worker holds every file.
async function wireOfFirstVisit(browser) {
  const answers = [];
  const sockets = new Set();
  const handler = createSiteHandler(SITE, { log: (line) => answers.push(line) });
  const site = createServer(handler);
  site.on('connection', (s) => sockets.add(s));
  await new Promise((ok) => site.listen(0, '127.0.0.1', ok));
  const session = await browser.session(PHONE);
  try {
    const tab = await session.tab();
    await tab.goto(`http://127.0.0.1:${site.address().port}/`);
    const deadline = Date.now() + 30000;
    while (!(await tab.evaluate(async (n) => {
      const name = (await caches.keys()).find((k) => k.startsWith('popquiz-'));
      return !!name && (await (await caches.open(name)).keys()).length === n;
    }, FILES.length))) {
      if (Date.now() > deadline) throw new Error(`${browser.engine}: the service worker did not keep every file within 30 s`);
      await new Promise((ok) => setTimeout(ok, 50));
    }
  } finally {
    await session.close();
    site.closeAllConnections();
    await new Promise((ok) => site.close(ok));
  }
  let bytes = 0;
  for (const s of sockets) bytes += s.bytesWritten;
  const count = (status) => answers.filter((a) => a.startsWith(`${status} `)).length;
  return { bytes, answers: answers.length, full: count(200), notModified: count(304) };
}

const server = createSiteServer(SITE);
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;
const verdicts = [], wireVerdicts = [];
try {
  for (const engine of enginesWanted()) {
    const browser = await launch(engine);
    const times = [];
    try {
      for (let i = 0; i < runs; i++) {
        const session = await browser.session(PHONE);  // cold: no cache, no service worker
        try {
          const tab = await session.tab();
          await tab.goto(url);
          const deadline = Date.now() + 15000;
          let t;
          while (!(t = await tab.evaluate(() => window.popquizFirstFrame))) {
            if (Date.now() > deadline) throw new Error(`${engine}: no first frame within 15 s`);
            await new Promise((ok) => setTimeout(ok, 20));
          }
          times.push(t);
        } finally {
          await session.close();
        }
      }
      const wire = await wireOfFirstVisit(browser);
      const judged = !UNCACHED.has(engine);
      console.log(`${engine.padEnd(8)} first visit on the wire: ${(wire.bytes / 1000).toFixed(1)} KB of ${BYTES_BUDGET / 1000} KB` +
        ` in ${wire.answers} answers (${wire.full} in full, ${wire.notModified} not modified)` +
        (judged ? '' : '; this browser keeps no HTTP cache here, so every request goes out in full'));
      if (judged) wireVerdicts.push(`${engine} ${wire.bytes <= BYTES_BUDGET ? 'within' : 'OVER'}`);
    } finally {
      await browser.close();
    }
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    console.log(`${engine.padEnd(8)} first frame over ${runs} cold visits: median ${median.toFixed(0)} ms of ${FRAME_BUDGET_MS} ms` +
      ` (fastest ${times[0].toFixed(0)}, slowest ${times[times.length - 1].toFixed(0)})`);
    verdicts.push(`${engine} ${median <= FRAME_BUDGET_MS ? 'within' : 'OVER'}`);
  }
} finally {
  server.close();
}
console.log(`budgets: bytes ${wire <= BYTES_BUDGET ? 'within' : 'OVER'}, on the wire ${wireVerdicts.join(', ') || 'not measured'}, ` +
  `first frame ${verdicts.join(', ')}`);
