// The page around the game: sound and its switch, the back key and gesture,
// the stand-in overlays, and a second visit without a network.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Game, PHONE, siteAndBrowser, sleep } from './harness.mjs';

const shared = siteAndBrowser();

async function openInEnglish(query = '') {
  const context = await shared.browser.newContext(PHONE);
  const game = await Game.open(context, shared.site.url + query);
  await game.tap('EN');
  await game.until((t) => t.scene === 0 && t.objects.some((o) => o.label === 'Play'), 'the English menu');
  return { context, game };
}

const sound = (game) => game.page.evaluate(() => window.popquizSound && window.popquizSound());

async function until(what, probe, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const v = await probe();
    if (v) return v;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

test('sound starts with the first touch, and the switch silences and restores it', { timeout: 60000 }, async () => {
  const context = await shared.browser.newContext(PHONE);
  const game = await Game.open(context, shared.site.url);
  assert.equal(await sound(game), undefined, 'no audio context before a gesture');
  assert.ok((await game.command('audio')).playing.includes('muzik'), 'the game has asked for its music');

  await game.tap('EN');
  // The music asked for before the touch is among the first sources started.
  const running = await until('running sound', async () => {
    const s = await sound(game);
    return s && s.state === 'running' && s.started >= 1 && s.waiting === 0 && s;
  });
  assert.equal(running.gain, 1);

  await game.tap('SesAnahtari/Volume');
  await game.waitFor('SesAnahtari/Mute');
  assert.equal(await game.find('SesAnahtari/Volume'), null);
  assert.equal((await game.command('audio')).volume, 0);
  assert.equal((await sound(game)).gain, 0);
  await game.shot('sound-off');

  await game.tap('SesAnahtari/Mute');
  await game.waitFor('SesAnahtari/Volume');
  assert.equal((await game.command('audio')).volume, 1);
  assert.equal((await sound(game)).gain, 1);
  assert.deepEqual(game.problems, []);
  await context.close();
});

test('Escape and the browser back gesture go back a screen, and the page is never left', { timeout: 60000 }, async () => {
  const { context, game } = await openInEnglish();
  const firstFrame = await game.page.evaluate(() => window.popquizFirstFrame);
  const url = game.page.url();
  for (const back of [() => game.page.keyboard.press('Escape'), () => game.page.goBack()]) {
    await game.tap('OyunModu');
    await game.until((t) => t.scene === 1, 'the mode screen');
    await back();
    await game.until((t) => t.scene === 0, 'the menu again');
  }
  // On the menu the back key does nothing, however often it comes.
  for (let i = 0; i < 3; i++) await game.page.goBack();
  await sleep(300);
  assert.equal(await game.scene(), 0);
  assert.equal(game.page.url(), url);
  assert.equal(await game.page.evaluate(() => window.popquizFirstFrame), firstFrame, 'the same page, not a reload');
  assert.deepEqual(game.problems, []);
  await context.close();
});

test('the stand-in overlays: a rewarded advert pays its gold, the leaderboard closes with back', { timeout: 90000 }, async () => {
  const { context, game } = await openInEnglish('?ads=ready');
  await game.tap('Leaderboard');
  assert.equal((await game.waitFor('LeaderboardBest')).label, 'No scores yet');
  await game.shot('leaderboard');
  await game.page.keyboard.press('Escape');
  await game.until((t) => !t.objects.some((o) => o.name === 'LeaderboardScreen'), 'the leaderboard to close');
  assert.equal(await game.scene(), 0, 'back closed the overlay, not the menu');

  await game.tap('OyunModu');
  await game.tap('Leveller');
  await game.tap('Level1');
  await game.tap('OdulluReklam');
  await game.waitFor('Advert');
  await game.shot('advert');
  await game.tap('AdClose', 15000);  // after its countdown
  await game.until((t) => !t.objects.some((o) => o.name === 'Advert'), 'the advert to close');
  await until('the reward', async () => (await game.record()).altin === 120);
  assert.equal((await game.command('ads')).rewarded.rewards, 1);
  assert.deepEqual(game.problems, []);
  await context.close();
});

test('once visited, the game starts again without a network', { timeout: 60000 }, async () => {
  const { context, game } = await openInEnglish();
  await game.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok, { once: true }));
    }
  });
  const caches = await game.page.evaluate(() => caches.keys());
  assert.equal(caches.filter((k) => k.startsWith('popquiz-')).length, 1);

  await context.setOffline(true);
  await game.page.reload();
  await game.ready();
  assert.equal((await game.until((t) => t.scene === 0 && t, 'the menu offline')).scene, 0);
  assert.deepEqual(game.problems, []);
  await context.close();
});
