// SPDX-License-Identifier: MIT
// Whole runs in the browser, by real touches where the tree says things are
// drawn: a first launch, a level to its end, a reload that keeps the record,
// and a survival run to its end.
import assert from 'node:assert/strict';
import { Game, engines, englishMenu, sleep } from './harness.mjs';

// Answers "A" (whatever is right: any answers end a run), takes the next
// question and closes adverts, until one of `ends` shows; returns its name.
async function playUntil(game, answer, ends, timeout) {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    const tree = await game.tree();
    const end = ends.map((k) => Game.pick(tree, k)).find(Boolean);
    if (end) return end.name;
    const close = Game.pick(tree, 'AdClose');
    const next = Game.pick(tree, 'SonrakiSoru');
    const a = Game.pick(tree, answer);
    if (close) {
      await game.tap(close);
    } else if (Game.pick(tree, 'Advert')) {
      await sleep(200);  // its countdown runs before it can be closed
      continue;
    } else if (next && next.interactable) {
      await game.tap(next);
    } else if (a && a.interactable && a.sprite === 'butonBg') {
      await game.tap(a);
    } else {
      await sleep(100);
      continue;
    }
    await sleep(250);  // the tap lands in the next frame
  }
  throw new Error(`no ${ends.join(' or ')} within ${timeout / 1000} s`);
}

async function closeAdverts(game, timeout = 20000) {
  const deadline = Date.now() + timeout;
  for (let tree; Game.pick((tree = await game.tree()), 'Advert'); await sleep(200)) {
    if (Date.now() > deadline) throw new Error('an advert stayed open');
    const close = Game.pick(tree, 'AdClose');
    if (close) await game.tap(close);
  }
}

engines('play', (env) => {
  env.test('a first launch asks for the language, then shows the menu in it', { timeout: 60000 }, async () => {
    const game = await env.open();
    assert.equal((await game.until((t) => t.scene === 5 && t, 'the language screen')).scene, 5);
    assert.ok(await game.find('FR'), 'all four languages are offered');
    await game.shot('language');

    // Drawn at the device's pixel ratio, so the text is sharp.
    const canvas = await game.tab.evaluate(() => {
      const c = document.querySelector('canvas');
      return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: devicePixelRatio };
    });
    assert.equal(canvas.w, Math.round(canvas.cw * canvas.dpr));
    assert.equal(canvas.h, Math.round(canvas.ch * canvas.dpr));

    await englishMenu(game);
    assert.deepEqual(await game.record(), { altin: 100, dil: 2 });
    // A page cannot close its own tab, so the menu offers no Quit.
    assert.equal(await game.find('Quit'), null);
    await game.shot('menu');

    // The driver only answers in the browser: time and taps are the page's own.
    for (const line of ['step 5', 'click OyunModu', 'back', 'quit']) {
      const answer = await game.command(line);
      assert.equal(answer.ok, false, line);
    }
    assert.equal(await game.scene(), 0);
    await game.assertClean();
  });

  env.test('a level runs to its finish panel, and a reload keeps the gold and the best score', { timeout: 240000 }, async () => {
    const game = await env.open();
    await englishMenu(game);
    await game.tap('OyunModu');
    await game.tap('Leveller');
    await game.tap('Level1');
    await game.waitFor('SoruSistem/A');
    await game.shot('level-question');

    assert.equal(await playUntil(game, 'SoruSistem/A', ['BittiPanel'], 200000), 'BittiPanel');
    await game.shot('level-finished');
    const kept = await game.record();
    assert.equal(kept.level, 1);
    assert.ok(kept.skor1 >= 0 && kept.skor1 <= 20, `a best score out of 20: ${kept.skor1}`);
    assert.equal(typeof kept.altin, 'number');
    const stored = await game.tab.evaluate(() => localStorage.getItem('popquiz.altin'));
    assert.equal(stored, String(kept.altin), 'written through at once');

    await game.reload();
    assert.deepEqual(await game.record(), kept);
    // No language question the second time, and the gold shows on the menu.
    assert.equal((await game.until((t) => t.scene === 0 && t, 'the menu')).scene, 0);
    await game.assertClean();
  });

  env.test('a survival run goes on until a wrong answer or the clock ends it', { timeout: 180000 }, async () => {
    const game = await env.open();
    await englishMenu(game);
    await game.tap('OyunModu');
    await game.tap('Survival');
    await game.waitFor('SoruPanel/A');
    await game.shot('survival-question');

    const end = await playUntil(game, 'SoruPanel/A', ['YanlışPanel', 'BittiPanel'], 150000);
    assert.ok(['YanlışPanel', 'BittiPanel'].includes(end));
    await closeAdverts(game);  // a wrong answer may bring one over the panel
    assert.ok(await game.find(end));
    await game.shot('survival-over');
    assert.equal(await game.scene(), 4);
    await game.assertClean();
  });
});
