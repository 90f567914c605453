// SPDX-License-Identifier: MIT
// The page around the game: sound and its switch, the back key and gesture,
// the stand-in overlays, and a second visit without a network.
import assert from 'node:assert/strict';
import { engines, englishMenu, sleep, until } from './harness.mjs';

const sound = (game) => game.tab.evaluate(() => window.popquizSound && window.popquizSound());

engines('page', (env) => {
  env.test('sound starts with the first tap, and the switch silences and restores it', { timeout: 60000 }, async () => {
    const game = await env.open();
    assert.equal(await sound(game), undefined, 'no audio context before a gesture');
    // The music is asked for in the frame after the first.
    await until('the game to ask for its music', async () => (await game.command('audio')).playing.includes('muzik'));

    await game.tap('EN');
    // The music asked for before the tap is among the first sources started.
    const running = await until('running sound', async () => {
      const s = await sound(game);
      return s && s.state === 'running' && s.started >= 1 && s.waiting === 0 && s;
    }, 10000);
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
    await game.assertClean();
  });

  env.test('Escape and the browser back gesture go back a screen, and the page is never left', { timeout: 60000 }, async () => {
    const game = await englishMenu(await env.open());
    const firstFrame = await game.tab.evaluate(() => window.popquizFirstFrame);
    const url = await game.tab.url();
    // A back gesture lands on the page's own history entry, which the page
    // then lays down again; the next gesture waits for that, as a finger
    // would take longer than a script does.
    const gesture = async () => {
      await game.tab.back();
      await until('the page to keep its history entry', () => game.tab.evaluate(() => history.state?.popquiz === true));
    };
    for (const back of [() => game.key('Escape'), gesture]) {
      await game.tap('OyunModu');
      await game.until((t) => t.scene === 1, 'the mode screen');
      await back();
      await game.until((t) => t.scene === 0, 'the menu again');
    }
    // On the menu the back key does nothing, however often it comes.
    for (let i = 0; i < 3; i++) await gesture();
    await sleep(300);
    assert.equal(await game.scene(), 0);
    assert.equal(await game.tab.url(), url);
    assert.equal(await game.tab.evaluate(() => window.popquizFirstFrame), firstFrame, 'the same page, not a reload');
    await game.assertClean();
  });

  env.test('the stand-in overlays: a rewarded advert pays its gold, the leaderboard closes with back', { timeout: 90000 }, async () => {
    const game = await englishMenu(await env.open('?ads=ready'));
    await game.tap('Leaderboard');
    assert.equal((await game.waitFor('LeaderboardBest')).label, 'No scores yet');
    await game.shot('leaderboard');
    await game.key('Escape');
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
    await game.assertClean();
  });

  env.test('once visited, the game starts again without a network', { timeout: 60000 }, async () => {
    const game = await englishMenu(await env.open());
    await game.tab.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok, { once: true }));
      }
    });
    const caches = await game.tab.evaluate(() => caches.keys());
    assert.equal(caches.filter((k) => k.startsWith('popquiz-')).length, 1);

    env.site.offline(true);
    try {
      await game.reload();
      assert.equal((await game.until((t) => t.scene === 0 && t, 'the menu offline')).scene, 0);
    } finally {
      env.site.offline(false);
    }
    // The page's look for a new build finds no network, as it should; the
    // browser may say so on its console.
    const problems = await game.problems();
    assert.deepEqual(problems.filter((p) => !/Failed to load resource.*sw\.js/.test(p)), [], `problems (${env.engine})`);
  });
});
