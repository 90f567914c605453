// SPDX-License-Identifier: MIT
// The record in the browser: two tabs that never lose each other's gold,
// values read strictly, and a storage that is full or refused, where the
// game plays on, says so once, and never leaves a frame's writes half done.
import assert from 'node:assert/strict';
import { Game, engines, englishMenu, sleep, until } from './harness.mjs';

const stored = (tab) => tab.evaluate(() => {
  const out = {};
  for (let i = 0; i < localStorage.length; i++) {
    const k = localStorage.key(i);
    if (k.startsWith('popquiz.')) out[k.slice(8)] = localStorage.getItem(k);
  }
  return out;
});

// The text of one of the page's own screens, while it shows.
const screen = (tab, id) => tab.evaluate((id) => {
  const el = document.getElementById(id);
  return el && el.isConnected ? el.innerText.replace(/\s+/g, ' ').trim() : null;
}, id);

// Taps the middle of an element of the page (not of the game's canvas).
async function press(tab, selector) {
  const r = await tab.evaluate((s) => {
    const b = document.querySelector(s).getBoundingClientRect();
    return { x: b.left + b.width / 2, y: b.top + b.height / 2 };
  }, selector);
  await tab.tap(r.x, r.y);
}

// A rewarded advert in the market: 20 gold.
async function earn(game) {
  const before = (await game.record()).altin;
  await game.tap('Market');
  await game.tap('Reklam');
  await game.waitFor('Advert');
  // After its countdown, in game time: on a machine busy enough that a
  // browser draws two frames a second, that is most of a minute.
  await game.tap('AdClose', 60000);
  await until('the reward', async () => (await game.record()).altin === before + 20);
  await game.key('Escape');
  await game.until((t) => t.scene === 0, 'the menu');
}

engines('record', (env) => {
  env.test('two tabs: one plays, the other offers to play there instead, and no gold is lost', { timeout: 240000 }, async () => {
    const a = await englishMenu(await env.open('?ads=ready'));
    await earn(a);  // 120

    const tabB = await a.session.tab();
    await tabB.goto(env.site.url + '?ads=ready');
    assert.equal(await until('the other-tab screen', () => screen(tabB, 'popquiz-elsewhere')),
      'Pop Quiz is open in another tab Play here');
    const b = new Game(tabB, env.engine);
    await b.shot('other-tab');
    assert.equal(await tabB.evaluate(() => window.popquizFirstFrame), undefined, 'the game does not start there');

    await press(tabB, '#popquiz-elsewhere button');
    await b.ready();
    assert.equal((await b.record()).altin, 120, 'the second tab goes on from the first one\'s gold');
    await a.tab.focus();
    assert.equal(await until('the screen in the first tab', () => screen(a.tab, 'popquiz-elsewhere')),
      'Pop Quiz is open in another tab Play here');
    const frames = await a.frames();
    await sleep(400);
    assert.equal(await a.frames(), frames, 'the first tab stands still');

    await tabB.focus();
    await earn(b);  // 140
    await a.tab.focus();
    await press(a.tab, '#popquiz-elsewhere button');
    await until('the first tab to play again', async () => (await screen(a.tab, 'popquiz-elsewhere')) === null);
    await a.until((t) => t.scene === 0, 'the menu');
    assert.equal((await a.record()).altin, 140, 'back in the first tab, the second one\'s gold is there');
    await earn(a);  // 160
    assert.equal((await stored(a.tab)).altin, '160', 'every reward is kept: 100 + 3 x 20');
    await tabB.focus();
    assert.ok(await screen(tabB, 'popquiz-elsewhere'), 'the second tab has stepped aside');
    await a.assertClean();
    await b.assertClean();
  });

  env.test('values are read strictly: a decimal integer or nothing', { timeout: 60000 }, async () => {
    const game = await env.open();
    // Once the first launch has granted its gold, the language screen writes
    // nothing more: the values below stay as they are put.
    await until('the first launch', async () => (await stored(game.tab)).altin === '100');
    await game.tab.evaluate(() => {
      localStorage.clear();
      const set = {
        dil: '2', altin: ' 500 ', level: '-5', acikLeveller: '+3', skor1: 'abc', skor2: '1e309', skor3: '',
        skor4: '99999999999', skor5: '123456789012345678901234', skor6: '0x10', skor7: '7.0', 'a=b': '1', 'x\ny': '2',
      };
      for (const [k, v] of Object.entries(set)) localStorage.setItem('popquiz.' + k, v);
    });
    await game.reload();
    const r = await game.record();
    assert.equal(r.skor5 > 2 ** 62, true, 'beyond 64 bits: held at the top, for the range check to judge');
    delete r.skor5;
    assert.deepEqual(r, { dil: 2, altin: 500, level: -5, acikLeveller: 3, skor4: 99999999999 });
  });

  env.test('a full storage: the game plays on, says so once, and never half saves a frame', { timeout: 90000 }, async () => {
    const game = await englishMenu(await env.open('?ads=never'));
    await game.tap('OyunModu');
    await game.tap('Leveller');
    await game.tap('Level1');
    await game.waitFor('SoruSistem/A');
    const before = await stored(game.tab);
    // Fills the rest of the quota with junk.
    await game.tab.evaluate(() => {
      let n = 0;
      for (let size = 1 << 20; size >= 1; size >>= 1) {
        const s = 'x'.repeat(size);
        for (;;) {
          try {
            localStorage.setItem(`junk${n++}`, s);
          } catch {
            break;
          }
        }
      }
    });
    // Skip scores the question and spends gold: the best score (a new key)
    // and the gold (a same-sized value) are written in one frame.
    await game.tap('SoruGec');
    await until('the gold to change', async () => (await game.record()).altin !== before.altin);
    const notice = await until('the notice', () => screen(game.tab, 'popquiz-notice'));
    assert.equal(notice, 'Progress can’t be saved on this device');
    await game.shot('storage-full');
    const mine = await game.record();
    assert.ok(mine.skor1 >= 1, 'the game goes on with its record in memory');
    const kept = await stored(game.tab);
    assert.deepEqual(kept, before, 'nothing of the refused frame reached storage');

    // Room again: what waited is written, all of it.
    await game.tab.evaluate(() => {
      for (let i = localStorage.length - 1; i >= 0; i--) if (localStorage.key(i).startsWith('junk')) localStorage.removeItem(localStorage.key(i));
    });
    await until('the record to be saved', async () => (await stored(game.tab)).skor1 === String(mine.skor1), 15000);
    assert.equal((await stored(game.tab)).altin, String(mine.altin));
    assert.equal(await game.scene(), 3, 'still in the run');
    await game.assertClean();
  });

  env.test('storage refused outright: the game plays on and says so', {
    timeout: 60000,
    skip: { webkit: 'WebDriver classic cannot run a script before the page\'s own' },
  }, async () => {
    const session = await env.session();
    const tab = await session.tab();
    await tab.beforeLoad(() => {
      Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('storage is off', 'SecurityError'); } });
    });
    const game = await Game.open(tab, env.engine, env.site.url);
    assert.equal(await until('the notice', () => screen(tab, 'popquiz-notice')), 'Progress can’t be saved on this device');
    await englishMenu(game);
    assert.deepEqual(await game.record(), { altin: 100, dil: 2 });
    await game.assertClean();
  });
});
