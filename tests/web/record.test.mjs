// SPDX-License-Identifier: MIT
// The record in the browser: two tabs that never lose each other's gold,
// values read strictly, and a storage that is full or refused, where the
// game plays on, says so once, and never leaves a frame's writes half done.
// A browser that refuses tabs their locks and their talk still plays;
// nothing made under one of the page's screens reaches the game; a hand-over
// between tabs is decided once; an advert watched across one pays; and a
// first visit downloads each file once.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after } from 'node:test';
import { launch } from '../../tools/web/browsers.mjs';
import { Game, PHONE, ROOT, SITE, engines, englishMenu, sleep, until } from './harness.mjs';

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

// The letter of the right answer to an English question of level 1.
function rightLetter(question) {
  const text = readFileSync(join(ROOT, 'quiz/sorular/level1.txt'), 'utf8');
  for (const entry of text.split(/\n(?=\[\d+\] )/)) {
    const letter = /^\[\d+\] ([A-D])/.exec(entry);
    const en = /^en\s+(.*)$/m.exec(entry);
    if (letter && en && en[1].trim() === question) return letter[1];
  }
  throw new Error(`no such question in level 1: ${question}`);
}

// Opens the game in another tab of `game`'s profile, where it waits under
// the other-tab screen.
async function waitingBeside(env, game, query = '?ads=ready') {
  const tab = await game.session.tab();
  await tab.goto(env.site.url + query);
  await until('the other-tab screen', () => screen(tab, 'popquiz-elsewhere'));
  const other = new Game(tab, env.engine);
  other.session = game.session;
  return other;
}

// A copy of the site whose page first makes the browser refuse what Firefox
// refuses a page whose cookies are blocked: tabs' talk, locks, storage and
// the service worker's caches all throw SecurityError.
let refusing = null;
function refusingSite() {
  if (refusing) return refusing;
  refusing = mkdtempSync(join(tmpdir(), 'popquiz-refusing-'));
  cpSync(SITE, refusing, { recursive: true });
  const page = join(refusing, 'index.html');
  const shim = `<script>(function () {
  var no = function () { throw new DOMException('The operation is insecure.', 'SecurityError'); };
  window.BroadcastChannel = function () { no(); };
  Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get: function () { return { request: no }; } });
  Object.defineProperty(Navigator.prototype, 'serviceWorker', { configurable: true, get: no });
  Object.defineProperty(window, 'caches', { configurable: true, get: no });
  Object.defineProperty(window, 'localStorage', { configurable: true, get: no });
})();</script>
`;
  const html = readFileSync(page, 'utf8');
  writeFileSync(page, html.replace('<script src="popquiz.js"', shim + '<script src="popquiz.js"'));
  return refusing;
}
after(() => refusing && rmSync(refusing, { recursive: true, force: true }));

// A game that starts, says once that it cannot keep progress, and plays.
async function playsWithoutStorage(game) {
  assert.equal(await until('the notice', () => screen(game.tab, 'popquiz-notice')), 'Progress can’t be saved on this device');
  await englishMenu(game);
  assert.deepEqual(await game.record(), { altin: 100, dil: 2 });
  await game.tap('OyunModu');
  await game.until((t) => t.scene === 1, 'the mode screen');
  await game.assertClean();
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
  env.test('a browser that refuses tabs their talk, their locks and storage: the game plays and says so', { timeout: 60000 }, async () => {
    env.site.serve(refusingSite());
    try {
      await playsWithoutStorage(await env.open());
    } finally {
      env.site.serve(SITE);
    }
  });

  env.test('Firefox with cookies blocked: the game plays and says so', {
    timeout: 60000,
    skip: {
      chromium: 'blocking cookies this way is a Firefox preference; the refusing page stands in for it',
      webkit: 'blocking cookies this way is a Firefox preference; the refusing page stands in for it',
    },
  }, async () => {
    const firefox = await launch('firefox', { prefs: { 'network.cookie.cookieBehavior': 2 } });
    try {
      const session = await firefox.session(PHONE);
      await playsWithoutStorage(await Game.open(await session.tab(), env.engine, env.site.url));
      await session.close();
    } finally {
      await firefox.close();
    }
  });

  env.test('held on its side, the phone lets no key or back gesture reach the game under the notice', { timeout: 90000 }, async () => {
    const game = await englishMenu(await env.open());
    await game.tap('OyunModu');
    await game.tap('Survival');
    await game.waitFor('SoruPanel/A');
    const question = (await game.find('SoruPanel/Soru')).label;
    await game.tab.resize(844, 390);
    await until('the notice', () => screen(game.tab, 'popquiz-upright'));
    await game.key('Escape');
    await game.key('1');
    await game.tab.back();
    await sleep(500);
    await game.tab.resize(390, 844);
    await until('the notice to go', async () => (await screen(game.tab, 'popquiz-upright')) === null);
    const frames = await game.frames();
    await until('frames again', async () => (await game.frames()) > frames + 10);
    assert.equal(await game.scene(), 4, 'still in the survival run');
    const tree = await game.tree();
    assert.equal(Game.pick(tree, 'SoruPanel/Soru').label, question, 'the question was not answered');
    for (const k of 'ABCD') assert.equal(Game.pick(tree, `SoruPanel/${k}`).sprite, 'butonBg', `${k} is as it was`);
    await game.assertClean();
  });

  env.test('an answer keyed in a covered tab never reaches it, nor writes over the other tab\'s gold', { timeout: 240000 }, async () => {
    const a = await englishMenu(await env.open('?ads=ready'));
    await a.tap('OyunModu');
    await a.tap('Leveller');
    await a.tap('Level1');
    await a.waitFor('SoruSistem/A');
    const letter = rightLetter((await a.find('SoruSistem/Soru')).label);

    const b = await waitingBeside(env, a);
    await press(b.tab, '#popquiz-elsewhere button');
    await b.ready();
    await earn(b);  // 120
    await a.tab.focus();
    await until('the screen in the first tab', () => screen(a.tab, 'popquiz-elsewhere'));
    await a.key(String(1 + 'ABCD'.indexOf(letter)));  // right, if it counted
    await sleep(300);
    await press(a.tab, '#popquiz-elsewhere button');
    await until('the first tab to play again', async () => (await screen(a.tab, 'popquiz-elsewhere')) === null);
    await a.until((t) => t.scene === 0, 'the menu');
    await sleep(500);
    assert.equal((await stored(a.tab)).altin, '120', 'the other tab\'s gold stands');
    assert.equal((await a.record()).altin, 120);
    await a.assertClean();
    await b.assertClean();
  });

  env.test('two waiting tabs that press "Play here" at once: one of them plays', { timeout: 120000 }, async () => {
    const a = await englishMenu(await env.open('?ads=ready'));
    const b = await waitingBeside(env, a);
    const c = await waitingBeside(env, a);
    // Each page presses at one moment of the clock the pages share, so the
    // presses race in the browser however the driver sends its commands (one
    // WebKit session drives every window, and two of its commands sent at
    // once may both land in the window selected last).
    const at = Date.now() + 2000;
    for (const g of [b, c]) {
      await g.tab.evaluate((t) => {
        setTimeout(() => {
          const button = document.querySelector('#popquiz-elsewhere button');
          window.popquizPressed = button ? (button.click(), 'pressed') : 'no button to press';
        }, t - Date.now());
      }, at);
    }
    await sleep(at - Date.now() + 1500);  // past any tab's wait for the one before it to stop
    for (const g of [b, c]) assert.equal(await g.tab.evaluate(() => window.popquizPressed), 'pressed');
    const tabs = [a, b, c];
    const playing = [];
    for (const g of tabs) if ((await screen(g.tab, 'popquiz-elsewhere')) === null) playing.push(g);
    assert.equal(playing.length, 1, 'one tab plays, the others wait');
    const [winner] = playing;
    await winner.tab.focus();
    await winner.ready();
    await earn(winner);
    assert.equal((await stored(winner.tab)).altin, '120');
    for (const g of tabs) if (g !== winner) assert.ok(await screen(g.tab, 'popquiz-elsewhere'), 'still waiting');
    for (const g of tabs) await g.assertClean();
  });

  env.test('a rewarded advert watched across a hand-over pays, into the record as it is then', { timeout: 240000 }, async () => {
    const a = await englishMenu(await env.open('?ads=ready'));
    await a.tap('Market');
    await a.tap('Reklam');
    await a.waitFor('Advert');
    const b = await waitingBeside(env, a);
    await press(b.tab, '#popquiz-elsewhere button');
    await b.ready();
    await earn(b);  // 120
    await a.tab.focus();
    await press(a.tab, '#popquiz-elsewhere button');
    await until('the first tab to play again', async () => (await screen(a.tab, 'popquiz-elsewhere')) === null);
    // The advert runs on to its end; its reward goes onto the other tab's 120.
    await a.tap('AdClose', 60000);
    await until('the reward', async () => (await stored(a.tab)).altin === '140');
    assert.equal((await a.record()).altin, 140);
    await a.assertClean();
    await b.assertClean();
  });

  env.test('a first visit downloads each file once: the service worker keeps what the page fetched', {
    timeout: 60000,
    skip: {
      webkit: 'the MiniBrowser that WebKitWebDriver drives keeps no HTTP cache at all (its sessions are ephemeral): ' +
        'even the page\'s own second fetch of a file goes out in full, so nothing can be revalidated',
    },
  }, async () => {
    const from = env.site.requests.length;
    const game = await env.open();
    const files = JSON.parse(/const FILES = (\[.*\]);/.exec(readFileSync(join(SITE, 'sw.js'), 'utf8'))[1]);
    await until('every file in the cache', () => game.tab.evaluate(async (n) => {
      const name = (await caches.keys()).find((k) => k.startsWith('popquiz-'));
      return !!name && (await (await caches.open(name)).keys()).length === n;
    }, files.length), 30000);
    const full = {};
    for (const line of env.site.requests.slice(from)) {
      const [status, , path] = line.split(' ');
      if (status === '200') full[path] = (full[path] || 0) + 1;
    }
    const twice = Object.entries(full).filter(([, n]) => n > 1);
    assert.deepEqual(twice, [], `files downloaded more than once: ${JSON.stringify(full)}`);
    await game.assertClean();
  });
});
