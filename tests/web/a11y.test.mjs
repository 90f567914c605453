// SPDX-License-Identifier: MIT
// A player who cannot see the canvas: the page's accessible layer names the
// controls and texts of each screen, pressing one of its buttons plays the
// game, the live region speaks what the game announces, and sighted players
// see and touch the canvas as before.
//
// In Chromium everything is read and pressed through the browser's own
// accessibility tree (the DevTools protocol), as a screen reader does. The
// drivers of Firefox (WebDriver BiDi) and WebKit (WebDriver classic) offer
// no accessibility tree, so there the same tests read the layer's elements
// and press them through the DOM: the names a reader would hear are their
// text, as nothing else names them.
import assert from 'node:assert/strict';
import { Game, engines, sleep, until } from './harness.mjs';

// One DevTools session for a run of commands that share node ids.
async function devtools(game, run) {
  const session = await game.tab.context.newCDPSession(game.tab.page);
  try {
    return await run((method, params) => session.send(method, params));
  } finally {
    await session.detach();
  }
}

// What a reader finds: buttons and texts by name, the buttons it hears as
// unavailable, where its focus is, and the lines the status has spoken.
async function read(game) {
  if (game.engine === 'chromium') {
    const { nodes } = await game.tab.cdp('Accessibility.getFullAXTree');
    const seen = nodes.filter((n) => !n.ignored && n.role);
    const name = (n) => String(n.name?.value ?? '');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const spoken = (n) => (n.role?.value === 'StaticText' ? name(n) : (n.childIds || []).map((c) => spoken(byId.get(c))).join(''));
    const has = (n, p) => (n.properties || []).some((q) => q.name === p && q.value?.value === true);
    const buttons = seen.filter((n) => n.role.value === 'button');
    const focused = seen.find((n) => n.role.value !== 'RootWebArea' && has(n, 'focused'));
    return {
      buttons: buttons.map(name),
      off: buttons.filter((n) => has(n, 'disabled')).map(name),
      texts: seen.filter((n) => n.role.value === 'StaticText').map(name),
      focus: focused ? (focused.role.value === 'button' ? name(focused) : spoken(focused)) : '',
      status: seen.filter((n) => n.role.value === 'status').flatMap((n) => (n.childIds || []).map((c) => spoken(byId.get(c)))),
    };
  }
  return game.tab.evaluate(() => {
    const all = [...document.querySelectorAll('#popquiz-access .pq-a11y')].filter((e) => getComputedStyle(e).visibility !== 'hidden');
    const buttons = all.filter((e) => e.localName === 'button');
    const focused = document.activeElement;
    return {
      buttons: buttons.map((e) => e.textContent),
      off: buttons.filter((e) => e.getAttribute('aria-disabled') === 'true').map((e) => e.textContent),
      texts: all.filter((e) => e.localName === 'p').map((e) => e.textContent),
      focus: focused && all.includes(focused) ? focused.textContent : '',
      status: [...document.querySelectorAll('#popquiz-live[role=status] > *')].map((e) => e.textContent),
    };
  });
}

const normal = (s) => s.replace(/\s+/g, ' ').trim();

// Waits until a reader finds a button named `name`.
function untilButton(game, name) {
  return until(`a button named "${name}"`, async () => (await read(game)).buttons.map(normal).includes(normal(name)));
}

// Presses the button a reader knows as `name`: 'click' as a screen reader's
// activation does ('twice': two at once, as a hurried double activation),
// or a key ('Enter', ' ') with the focus on it.
async function press(game, name, how = 'click') {
  await untilButton(game, name);
  if (game.engine === 'chromium') {
    await devtools(game, async (send) => {
      const { root } = await send('DOM.getDocument', { depth: 0 });
      const { nodes } = await send('Accessibility.queryAXTree', { nodeId: root.nodeId, accessibleName: name, role: 'button' });
      assert.equal(nodes.length, 1, `one button named "${name}"`);
      const backendNodeId = nodes[0].backendDOMNodeId;
      if (how === 'click' || how === 'twice') {
        const { object } = await send('DOM.resolveNode', { backendNodeId });
        const fn = how === 'twice' ? 'function () { this.click(); this.click(); }' : 'function () { this.click(); }';
        await send('Runtime.callFunctionOn', { objectId: object.objectId, functionDeclaration: fn });
      } else {
        await send('DOM.focus', { backendNodeId });
      }
    });
  } else {
    const found = await game.tab.evaluate(([n, clicks]) => {
      const el = [...document.querySelectorAll('#popquiz-access button')].find((e) => e.textContent === n);
      if (!el) return false;
      for (let i = 0; i < clicks; i++) el.click();
      if (!clicks) el.focus();
      return true;
    }, [name, { click: 1, twice: 2 }[how] || 0]);
    assert.ok(found, `a button named "${name}"`);
  }
  if (how !== 'click' && how !== 'twice') await game.key(how);
}

// The label a player sees on the object at `path`, from the driver's tree.
async function label(game, path) {
  return (await game.waitFor(path)).label;
}

async function liveRegion(game) {
  return game.tab.evaluate(() => document.getElementById('popquiz-live')?.textContent ?? '');
}

engines('a11y', (env) => {
  env.test('a reader finds the language and menu buttons by name, the page speaks the chosen language, and a press moves the game on', { timeout: 90000 }, async () => {
    const game = await env.open();
    await game.until((t) => t.scene === 5 && t, 'the language screen');
    for (const name of ['Türkçe', 'English', 'Español', 'Français']) await untilButton(game, name);
    const langs = await game.tab.evaluate(() => Object.fromEntries(
      [...document.querySelectorAll('#popquiz-access button[lang]')].map((b) => [b.textContent, b.lang])));
    assert.deepEqual(langs, { Türkçe: 'tr', English: 'en', Español: 'es', Français: 'fr' }, 'each language named in itself');

    await press(game, 'Français', 'Enter');
    await game.until((t) => t.scene === 0 && t, 'the menu');
    assert.equal((await game.record()).dil, 4);
    await until('the page in French', async () => (await game.tab.evaluate(() => document.documentElement.lang)) === 'fr');
    // Every menu control a sighted player sees, named by what it says.
    const play = await label(game, 'OyunModu/Yazi');
    const menu = [play, await label(game, 'Market/Yazi'), await label(game, 'Diller/Yazi'), await label(game, 'MoreGames/Yazi')];
    for (const name of menu) await untilButton(game, name);
    assert.ok((await read(game)).texts.includes(await label(game, 'Logo/Baslik')));
    // An icon-only control is known by the name the game gives it for a reader.
    for (const o of (await game.tree()).objects.filter((o) => o.interactable !== undefined && o.a11y)) await untilButton(game, o.a11y);

    await press(game, await label(game, 'Diller/Yazi'), ' ');
    await game.until((t) => t.scene === 5 && t, 'the language screen again');
    await press(game, 'English');
    await game.until((t) => t.scene === 0 && Game.pick(t, 'OyunModu/Yazi')?.label === 'Play', 'the English menu');
    await until('the page in English', async () => (await game.tab.evaluate(() => document.documentElement.lang)) === 'en');
    await game.assertClean();
  });

  env.test('a level question and its four options are read and answered through the layer, and the answer is told', { timeout: 120000 }, async () => {
    const game = await env.open();
    await press(game, 'English');
    await press(game, 'Play');
    await press(game, 'Levels');
    await press(game, 'Level 1 New');
    const question = await label(game, 'SoruSistem/Soru');
    const options = [];
    for (const k of 'ABCD') options.push(await label(game, `SoruSistem/${k}/Yazi`));
    await until('the question read', async () => (await read(game)).texts.includes(question));
    for (const o of options) await untilButton(game, o);
    const seen = await read(game);
    assert.ok(seen.texts.some((s) => /^Gold: \d+$/.test(s)), `the gold says what it counts: ${seen.texts}`);

    await press(game, options[1], 'Enter');
    const panel = await game.until((tr) => Game.pick(tr, 'SonrakiSoru') && tr, 'the answer panel');
    const heading = panel.objects.find((o) => /Panel\/Kart\/Baslik$/.test(o.path)).label;
    const score = panel.objects.find((o) => /Panel\/Kart\/Skor$/.test(o.path)).label;
    const after = await until('the panel read', async () => {
      const r = await read(game);
      return r.texts.includes(heading) && r;
    });
    assert.ok(after.texts.includes(score));
    for (const o of options) assert.ok(!after.buttons.includes(o), `${o} lies under the panel`);
    // The reader goes on at the panel's heading rather than at the page's top.
    assert.equal(await game.tab.evaluate(() => document.activeElement?.textContent), heading);

    // The live region tells the outcome and the score.
    const said = await until('the outcome told', async () => {
      const text = await liveRegion(game);
      return text.includes(score) && text;
    });
    assert.ok(said.includes(heading), `"${said}" tells right or wrong`);

    // Activated twice at once, "Next question" takes the first: the second
    // must not answer the question revealed under it.
    await press(game, 'Next question', 'twice');
    await game.until((tr) => {
      const soru = Game.pick(tr, 'SoruSistem/Soru');
      return soru && soru.label !== question && Game.pick(tr, 'SoruSistem/A')?.interactable;
    }, 'the next question');
    await until('the next options read', async () => (await read(game)).buttons.includes(Game.pick(await game.tree(), 'SoruSistem/A/Yazi')?.label));
    await sleep(800);  // longer than an answer takes to bring its panel
    const still = await game.tree();
    assert.equal(Game.pick(still, 'SonrakiSoru'), null, 'the next question stays unanswered');
    assert.equal(Game.pick(still, 'SoruSistem/B')?.sprite, 'butonBg');
    await game.assertClean();
  });

  env.test('a level run tells where it stands, in the player\'s language, and an option the fifty-fifty took reads as removed', { timeout: 120000 }, async () => {
    const game = await env.open();
    await press(game, 'Français');
    await game.until((t) => t.scene === 0 && t, 'the menu');
    await game.tap('OyunModu');
    await game.tap('Leveller');
    await game.tap('Level1');
    await game.waitFor('SoruSistem/A');
    const strip = (q, right, wrong) => `Question ${q} sur 20. Bonnes réponses\u202f: ${right}, mauvaises\u202f: ${wrong}`;
    await until('the strip read', async () => (await read(game)).texts.includes(strip(1, 0, 0)));

    const fifty = (await game.find('CevapEle')).a11y;
    await press(game, fifty, 'Enter');
    const seen = await until('two options removed', async () => {
      const r = await read(game);
      return r.buttons.filter((b) => /^[A-D], éliminée$/.test(b)).length === 2 && r;
    });
    const removed = seen.buttons.filter((b) => /^[A-D], éliminée$/.test(b));
    assert.deepEqual(seen.off.filter((b) => /^[A-D]\b/.test(b)).sort(), removed.sort(), 'a removed option cannot be pressed');
    const kept = seen.buttons.filter((b) => /^[A-D]\)/.test(b));
    assert.equal(kept.length, 2, `two options stay: ${seen.buttons}`);
    assert.ok(!seen.buttons.includes('A') && !seen.buttons.includes('B'), 'no bare letter is left to read');

    await press(game, kept[0], 'Enter');
    const panel = await game.until((t) => Game.pick(t, 'SonrakiSoru') && t, 'the answer panel');
    const right = Game.pick(panel, 'DoğruPanel') ? 1 : 0;
    await press(game, panel.objects.find((o) => o.path.endsWith('SonrakiSoru/Yazi')).label, 'Enter');
    await until('the strip of the second question', async () => (await read(game)).texts.includes(strip(2, right, 1 - right)));
    assert.ok(!(await read(game)).buttons.some((b) => /éliminée/.test(b)), 'the next question has all four options');
    await game.assertClean();
  });

  env.test('an interstitial is announced and takes the focus to its title, then to its close button, and gives it on to the panel it covered', { timeout: 120000 }, async () => {
    const game = await env.open('?ads=ready');
    await press(game, 'English');
    await press(game, 'Play');
    await press(game, 'Levels');
    await game.tap('Level1');
    // Answering A brings an advert at the second wrong answer or the fifth right one.
    for (let i = 0; i < 8; i++) {
      await press(game, await label(game, 'SoruSistem/A/Yazi'), 'Enter');
      const t = await game.until((tr) => (Game.pick(tr, 'Advert') || Game.pick(tr, 'SonrakiSoru')) && tr, 'an advert or a panel');
      if (Game.pick(t, 'Advert')) break;
      await press(game, 'Next question', 'Enter');
      await game.until((tr) => !Game.pick(tr, 'SonrakiSoru') && tr, 'the next question');
    }
    await game.waitFor('Advert');
    const heard = await until('the advert announced and its title focused', async () => {
      const r = await read(game);
      return r.status.includes('Advert. You can close it in 3 seconds') && r.focus === 'Advert' && r;
    });
    assert.ok(!heard.buttons.some((b) => /^[A-D]\)/.test(b)), 'nothing of the game under the advert is reached');
    assert.ok(heard.texts.some((t) => /^You can close it in [1-3] seconds?$/.test(t)), `the countdown says what it counts: ${heard.texts}`);
    await game.shot('a11y-advert');
    await until('the focus on the close button', async () => (await read(game)).focus === 'Close the advert', 30000);
    await game.key('Enter');
    await game.until((t) => !Game.pick(t, 'Advert') && t, 'the advert closed');
    const panel = await game.until((t) => Game.pick(t, 'SonrakiSoru') && t, 'the panel under it');
    const heading = panel.objects.find((o) => /Panel\/Kart\/Baslik$/.test(o.path)).label;
    await until('the focus on the panel\'s heading', async () => (await read(game)).focus === heading);
    await game.assertClean();
  });

  env.test('the stand-ins speak the player\'s language, and a rewarded advert and the leaderboard give the focus back to the button that opened them', { timeout: 120000 }, async () => {
    const game = await env.open('?ads=ready');
    await press(game, 'Türkçe');
    await game.until((t) => t.scene === 0 && t, 'the menu');
    const market = await label(game, 'Market/Yazi');
    await press(game, market, 'Enter');
    const watch = await label(game, 'Reklam/Yazi');
    await untilButton(game, watch);
    await sleep(300);  // the rewarded advert loads
    await press(game, watch, 'Enter');
    await until('the rewarded advert announced and its title focused', async () => {
      const r = await read(game);
      return r.status.includes('Ödüllü reklam. Altının 5 saniye sonra geliyor') && r.focus === 'Ödüllü reklam';
    });
    await until('the focus on the close button', async () => (await read(game)).focus === 'Reklamı kapat', 30000);
    await game.key('Enter');
    await until('the focus back on the button that opened it', async () => (await read(game)).focus === watch);

    await press(game, 'Ana menü', 'Enter');
    await game.until((t) => t.scene === 0 && t, 'the menu again');
    await game.command('services signin ok');
    const board = await label(game, 'Leaderboard/Yazi');
    await press(game, board, 'Enter');
    const open = await until('the leaderboard read', async () => {
      const r = await read(game);
      return r.texts.includes('Henüz puan yok') && r.buttons.includes('Liderlik tablosunu kapat') && r;
    });
    assert.equal(open.focus, 'Liderlik tablosu', 'the reader starts at its title');
    await game.shot('a11y-leaderboard');
    await game.key('Escape');
    await until('the focus back on the leaderboard button', async () => (await read(game)).focus === board);

    // A finger that opens it sees no keyboard's focus ring on what took the focus.
    await game.tap('Leaderboard');
    await until('the title focused', async () => (await read(game)).focus === 'Liderlik tablosu');
    assert.equal(await game.tab.evaluate(() => getComputedStyle(document.activeElement).opacity), '0');
    await game.assertClean();
  });

  env.test('the live region speaks what the game announces, again when it repeats', { timeout: 60000 }, async () => {
    const game = await env.open();
    const before = await game.tab.evaluate(() => {
      const live = document.getElementById('popquiz-live');
      return { role: live.getAttribute('role'), polite: live.getAttribute('aria-live') };
    });
    assert.deepEqual(before, { role: 'status', polite: 'polite' });
    assert.equal((await game.command('announce Wrong! Score = (0/20)')).ok, true);
    await until('the status read', async () => (await read(game)).status.includes('Wrong! Score = (0/20)'));
    const first = await game.tab.evaluate(() => {
      window.popquizSpoken = document.querySelector('#popquiz-live > *');
      return window.popquizSpoken.textContent;
    });
    assert.equal(first, 'Wrong! Score = (0/20)');
    await game.command('announce Wrong! Score = (0/20)');
    assert.equal(await game.tab.evaluate(() => document.querySelector('#popquiz-live > :last-child') !== window.popquizSpoken), true,
      'a repeated line comes as a new node, which a reader speaks again');
    // A line that follows another at once is added beside it, not put in
    // its place before a reader has said it; a few are kept.
    for (const line of ['Right', 'Advert. You can close it in 3 seconds', 'Correct! Score = (1/20)']) await game.command(`announce ${line}`);
    await until('the lines read', async () => (await read(game)).status.join('|') === 'Right|Advert. You can close it in 3 seconds|Correct! Score = (1/20)');
    await game.assertClean();
  });

  env.test('while the page covers the game, a reader finds the cover and not the game under it', { timeout: 60000 }, async () => {
    const game = await env.open();
    await press(game, 'English');
    await untilButton(game, 'Play');
    await game.tab.resize(844, 390);
    await until('the cover read', async () => {
      const r = await read(game);
      return !r.buttons.includes('Play') && r;
    });
    if (env.engine === 'chromium') assert.ok((await read(game)).texts.includes('Turn your phone upright'));
    await game.tab.resize(390, 844);
    await untilButton(game, 'Play');
    await game.assertClean();
  });

  env.test('the layer lies over the drawn controls, lets every touch through to the canvas, and changes only with the screen; a survival run reads its clock', { timeout: 90000 }, async () => {
    const game = await env.open();
    await press(game, 'English');
    await game.waitFor('OyunModu');
    await sleep(300);
    const play = await game.find('OyunModu');
    const placed = () => game.tab.evaluate(() => [...document.querySelectorAll('#popquiz-access button')].map((b) => {
      const r = b.getBoundingClientRect();
      const under = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return { name: b.textContent, x: r.left, y: r.top, w: r.width, h: r.height, under: under?.localName };
    }));
    // Where the page shows Play, at the phone's size and in a wider window
    // whose letterbox bars lie left and right.
    for (const size of [null, { width: 700, height: 640 }]) {
      if (size) {
        await game.tab.resize(size.width, size.height);
        await until('the window to take its size', () => game.tab.evaluate((w) => innerWidth === w, size.width));
        await sleep(300);
      }
      const all = await placed();
      const button = all.find((p) => p.name === 'Play');
      const corner = await game.pagePoint(play.rect[0], play.rect[1]);
      const far = await game.pagePoint(play.rect[0] + play.rect[2], play.rect[1] + play.rect[3]);
      for (const [got, want] of [[button.x, corner.x], [button.y, corner.y], [button.x + button.w, far.x], [button.y + button.h, far.y]])
        assert.ok(Math.abs(got - want) < 1, `Play's element sits where Play is drawn (${got} against ${want}, ${size ? 'wide' : 'phone'})`);
      assert.deepEqual([...new Set(all.map((p) => p.under))], ['canvas'], 'a touch anywhere lands on the canvas');
    }
    await game.tab.resize(390, 844);
    await until('the phone size again', () => game.tab.evaluate(() => innerWidth === 390));
    await sleep(300);

    // Nothing of the layer shows: the pixels over Play are the same with it
    // and without it. (WebDriver classic shoots only the whole window, whose
    // background moves between shots.)
    if (env.engine !== 'webkit') {
      const inset = 24;
      const a = await game.pagePoint(play.rect[0] + inset, play.rect[1] + inset);
      const b = await game.pagePoint(play.rect[0] + play.rect[2] - inset, play.rect[1] + play.rect[3] - inset);
      const clip = { x: Math.ceil(a.x), y: Math.ceil(a.y), width: Math.floor(b.x - a.x), height: Math.floor(b.y - a.y) };
      const shot = async () => Buffer.from(await game.tab.page.screenshot({ clip }));
      const hide = (hidden) => game.tab.evaluate((h) => { document.getElementById('popquiz-access').style.visibility = h ? 'hidden' : ''; }, hidden);
      const shown = await shot();
      await hide(true);
      const bare = await shot();
      await hide(false);
      assert.ok(shown.equals(bare), 'the layer draws nothing over the game');
    }

    // An unchanged screen is not rebuilt, however many frames it draws.
    const updates = () => game.tab.evaluate(() => Number(document.getElementById('popquiz-access').dataset.updates));
    const settled = await updates();
    const frames = await game.frames();
    await until('30 frames', async () => (await game.frames()) >= frames + 30);
    assert.equal(await updates(), settled);

    // A real touch goes through the layer to the game.
    await game.tap('OyunModu');
    await game.until((tr) => tr.scene === 1 && tr, 'the mode screen');
    await untilButton(game, 'Survival');
    assert.ok((await updates()) > settled);
    await game.shot('a11y-mode');

    // A survival run reads its clock, its question and its options.
    await press(game, 'Survival');
    const question = await label(game, 'SoruPanel/Soru');
    await until('the survival question read', async () => {
      const r = await read(game);
      return r.texts.includes(question) && r.texts.some((t) => /^Time left: \d+\.\d$/.test(t)) &&
        r.buttons.filter((b) => /^[A-D]\)/.test(b)).length === 4;
    });
    await game.assertClean();
  });
});
