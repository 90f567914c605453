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

// What a reader finds: buttons and texts by name, and what the status says.
async function read(game) {
  if (game.engine === 'chromium') {
    const { nodes } = await game.tab.cdp('Accessibility.getFullAXTree');
    const seen = nodes.filter((n) => !n.ignored && n.role);
    const name = (n) => String(n.name?.value ?? '');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const spoken = (n) => (n.role?.value === 'StaticText' ? name(n) : (n.childIds || []).map((c) => spoken(byId.get(c))).join(''));
    return {
      buttons: seen.filter((n) => n.role.value === 'button').map(name),
      texts: seen.filter((n) => n.role.value === 'StaticText').map(name),
      status: seen.filter((n) => n.role.value === 'status').map(spoken),
    };
  }
  return game.tab.evaluate(() => {
    const all = [...document.querySelectorAll('#popquiz-access .pq-a11y')].filter((e) => getComputedStyle(e).visibility !== 'hidden');
    return {
      buttons: all.filter((e) => e.localName === 'button').map((e) => e.textContent),
      texts: all.filter((e) => e.localName === 'p').map((e) => e.textContent),
      status: [document.querySelector('#popquiz-live[role=status]')?.textContent ?? ''],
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
    assert.equal(await game.tab.evaluate(() => document.querySelector('#popquiz-live > *') !== window.popquizSpoken), true,
      'a repeated line comes as a new node, which a reader speaks again');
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
