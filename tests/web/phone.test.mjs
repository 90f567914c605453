// SPDX-License-Identifier: MIT
// What a phone's player meets around the game: new builds that reach a
// returning player (and never in the middle of a run), a notice instead of a
// game too small to use when the phone is held on its side, and a page the
// browser can install.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after } from 'node:test';
import { PHONE, ROOT, SITE, engines, englishMenu, sleep, until } from './harness.mjs';

// A second build that differs where anyone can see it: the bars around the
// picture are another colour. Made once, from the first, as the build makes
// a site (its service worker names a cache of its own).
const BARS = [14, 14, 20], NEW_BARS = [120, 20, 40];
let second = null;
function secondBuild() {
  if (second) return second;
  const dir = mkdtempSync(join(tmpdir(), 'popquiz-second-build-'));
  cpSync(SITE, dir, { recursive: true });
  const js = join(dir, 'popquiz.js');
  const old = readFileSync(js, 'utf8');
  const hex = (c) => '#' + c.map((v) => v.toString(16).padStart(2, '0')).join('');
  const changed = old.replace(`bars:"${hex(BARS)}"`, `bars:"${hex(NEW_BARS)}"`);
  assert.notEqual(changed, old, 'the bars colour is in popquiz.js');
  writeFileSync(js, changed);
  execFileSync(process.execPath, [join(ROOT, 'tools/web/site.mjs'), join(ROOT, 'app/web'), dir], { stdio: 'ignore' });
  second = { dir, cache: /'(popquiz-[0-9a-f]+)'/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1] };
  return second;
}
after(() => second && rmSync(second.dir, { recursive: true, force: true }));

// The colour of the top left corner of the canvas, or null while the page
// is between documents.
async function corner(game) {
  try {
    return await game.tab.evaluate(() => {
      const c = document.querySelector('canvas');
      return c && window.popquizFirstFrame ? Array.from(c.getContext('2d').getImageData(1, 1, 1, 1).data.slice(0, 3)) : null;
    });
  } catch {
    return null;  // the page reloaded under the question
  }
}

const sameColour = (a, b) => !!a && a.every((v, i) => Math.abs(v - b[i]) <= 2);

async function controlled(game) {
  await until('the service worker', () => game.tab.evaluate(() => !!navigator.serviceWorker.controller));
}

const cacheNames = (game) => game.tab.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('popquiz-')));

engines('phone', (env) => {
  env.test('a new build shows after a reload, and the old one\'s cache is gone', { timeout: 60000 }, async () => {
    const game = await englishMenu(await env.open());
    await controlled(game);
    assert.ok(sameColour(await corner(game), BARS));
    const build = secondBuild();
    env.site.serve(build.dir);
    try {
      await game.reload();
      // The old build starts from its cache, finds the new one and hands over.
      await until('the new build', async () => sameColour(await corner(game), NEW_BARS), 15000);
      await game.ready();
      await until('the old cache to go', async () => (await cacheNames(game)).join() === build.cache);
      assert.equal(await game.scene(), 0, 'the player is where the record says');
      await game.shot('new-build');
    } finally {
      env.site.serve(SITE);
    }
    await game.assertClean();
  });

  env.test('a new build waits for the end of a run', { timeout: 60000 }, async () => {
    const game = await englishMenu(await env.open());
    await controlled(game);
    await game.tap('OyunModu');
    await game.tap('Leveller');
    await game.tap('Level1');
    await game.waitFor('SoruSistem/A');
    const page = await game.tab.evaluate(() => window.popquizFirstFrame);
    const build = secondBuild();
    env.site.serve(build.dir);
    try {
      // The player leaves the game mid-run and comes back to it: the page
      // looks for a new build, finds one, and leaves it for later.
      await game.tab.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
      await sleep(3000);
      assert.equal(await game.tab.evaluate(() => window.popquizFirstFrame), page, 'the same page: no reload mid-run');
      assert.equal(await game.tab.evaluate(() => !!document.getElementById('popquiz-updating')), false, 'no notice mid-run');
      assert.equal(await game.scene(), 3);
      assert.ok(sameColour(await corner(game), BARS));
      await game.tap('SoruSistem/A');  // and the run goes on

      await game.key('Escape');  // the run is over: the level list
      await until('the new build', async () => sameColour(await corner(game), NEW_BARS), 15000);
      await game.ready();
      await until('the old cache to go', async () => (await cacheNames(game)).join() === build.cache);
    } finally {
      env.site.serve(SITE);
    }
    await game.assertClean();
  });

  env.test('held on its side, the phone shows a notice in the player\'s language, and the game waits', { timeout: 60000 }, async () => {
    const game = await env.open();
    await game.tap('ES');
    await game.until((t) => t.scene === 0 && t.objects.some((o) => o.label === 'Jugar'), 'the Spanish menu');
    const notice = () => game.tab.evaluate(() => {
      const el = document.getElementById('popquiz-upright');
      return el && getComputedStyle(el).display !== 'none' ? el.textContent : null;
    });
    assert.equal(await notice(), null);

    await game.tab.resize(844, 390);
    assert.equal(await until('the notice', notice), 'Pon el teléfono en vertical');
    await game.shot('landscape');
    // The game stands still under it: no frame is drawn.
    const frames = () => game.tab.evaluate(() => window.popquizFrames);
    const before = await frames();
    await sleep(500);
    assert.equal(await frames(), before);

    await game.tab.resize(390, 844);
    await until('the notice to go', async () => (await notice()) === null);
    await until('frames again', async () => (await frames()) > before);
    assert.equal(await game.scene(), 0);
    await game.assertClean();
  });

  env.test('the page can be installed', {
    timeout: 30000,
    skip: {
      firefox: 'installability is a question of Chromium\'s DevTools protocol',
      webkit: 'installability is a question of Chromium\'s DevTools protocol',
    },
  }, async () => {
    const game = await env.open('', PHONE, { onDisk: true });
    await controlled(game);
    const { installabilityErrors } = await game.tab.cdp('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = JSON.parse(readFileSync(join(SITE, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.orientation, 'portrait', 'the installed app stays upright');
  });
});
