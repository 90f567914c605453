// SPDX-License-Identifier: MIT
// Whole runs in the browser, by real touches where the tree says things are
// drawn: a first launch, the keys through the menus and a tap on a notice, a
// level to its end, a reload that keeps the record, and a survival run to
// its end.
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

// Puts a player with `gold` gold and levels 1 and 2 open into the page's
// storage and starts the page again on it.
async function player(game, gold) {
  await game.until((t) => t.scene === 5 && t, 'the language screen');
  await game.tab.evaluate((gold) => {
    localStorage.clear();
    for (const [k, v] of Object.entries({ dil: '2', altin: String(gold), acikLeveller: '2' }))
      localStorage.setItem('popquiz.' + k, v);
  }, gold);
  await game.reload();
  await game.until((t) => t.scene === 0 && t, 'the menu');
  return game;
}

engines('play', (env) => {
  env.test('keys walk the menus, and a tap on a notice takes it away and answers nothing', { timeout: 90000 }, async () => {
    const game = await player(await env.open('?ads=never'), 4);
    await game.key('Enter');
    await game.until((t) => t.scene === 1 && t, 'the mode screen');
    await game.key('1');
    await game.until((t) => t.scene === 2 && t, 'the level select');
    await game.key('5');  // locked: it says what opens it
    const hint = await game.waitFor('Bildirim');
    assert.match(hint.rect.join(), /^90,1680,/, 'under the last row of levels');
    await game.shot('lock-hint');
    await game.tap(hint);
    await game.until((t) => !Game.pick(t, 'Bildirim') && t, 'the hint to go at the tap');
    assert.equal(await game.scene(), 2);
    await game.key('2');
    await game.until((t) => t.scene === 3 && t, 'a run of level 2');
    await game.waitFor('SoruSistem/A');

    await game.tap('SoruGec');  // 4 gold is not enough
    const notice = await game.waitFor('YetersizAltın');
    await game.tap(notice);
    await game.until((t) => !Game.pick(t, 'YetersizAltın') && t, 'the notice to go at the tap');
    await sleep(800);  // a panel would be up by now
    const tree = await game.tree();
    assert.equal(Game.pick(tree, 'DoğruPanel') || Game.pick(tree, 'YanlısPanel'), null, 'no answer was taken');
    for (const letter of 'ABCD') assert.equal(Game.pick(tree, `SoruSistem/${letter}`).sprite, 'butonBg');
    assert.equal((await game.record()).skor2, undefined, 'the level is not even played');
    await game.assertClean();
  });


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
