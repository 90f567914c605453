// SPDX-License-Identifier: MIT
// The game on the game-services server, in the browser: the page's site
// names the server in config.json (its own origin) and passes /v1/ on to a
// popquiz-server of the test's own. A player signs in, a right answer
// reports the gold, the leaderboard shows it (and a screen reader reads its
// rows), the page keeps the last board when the server cannot be reached
// and sends the newest balance once it can, and a typed name goes through
// a real text field to the server's rules.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer, request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { createSiteHandler } from '../../tools/web/serve.mjs';
import { Game, ROOT, SITE, engines, englishMenu, sleep, until } from './harness.mjs';

const SERVER = process.env.POPQUIZ_SERVER ||
  ['ci', 'dev', 'release', 'asan'].map((p) => join(ROOT, 'build', p, 'server', 'popquiz-server')).find(existsSync);

// popquiz-server on a fresh SQLite file and a free loopback port.
async function startServer() {
  const dir = mkdtempSync(join(tmpdir(), 'popquiz-online-web-'));
  const child = spawn(SERVER, ['--listen', '127.0.0.1:0', '--db', `sqlite:${join(dir, 'server.db')}`, '--rate-limit', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const port = await new Promise((ok, fail) => {
    let seen = '';
    child.stdout.on('data', (d) => {
      seen += d;
      const m = /listening on .*:(\d+)/.exec(seen);
      if (m) ok(Number(m[1]));
    });
    child.on('exit', (code) => fail(new Error(`popquiz-server ended (${code}) before it listened`)));
  });
  return {
    port,
    async stop() {
      child.kill('SIGTERM');
      await new Promise((ok) => (child.exitCode !== null ? ok() : child.on('exit', ok)));
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// The built site with config.json naming its own origin, and /v1/ passed
// on to the server; apiDown(true) makes the server unreachable, as a lost
// network would, while the page itself is still served.
async function onlineSite(serverPort) {
  const site = createSiteHandler(SITE);
  let down = false;
  const server = createServer((req, res) => {
    if (req.url === '/config.json') {
      res.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-cache' });
      return res.end(JSON.stringify({ server: '/' }));
    }
    if (!req.url.startsWith('/v1/')) return site(req, res);
    if (down) return req.socket.destroy();
    const out = request({ host: '127.0.0.1', port: serverPort, method: req.method, path: req.url, headers: req.headers },
      (answer) => {
        res.writeHead(answer.statusCode, answer.headers);
        answer.pipe(res);
      });
    out.on('error', () => req.socket.destroy());
    req.pipe(out);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    apiDown(on) {
      down = on;
      if (on) server.closeAllConnections();
    },
    offline() {},
    close: () => new Promise((ok) => {
      server.closeAllConnections();
      server.close(ok);
    }),
  };
}

// Question text to its answer letter, from the question files.
function answerKey() {
  const key = new Map();
  for (let level = 1; level <= 8; level++) {
    let letter = null;
    for (const line of readFileSync(join(ROOT, `quiz/sorular/level${level}.txt`), 'utf8').split('\n')) {
      const head = /^\[\d+\]\s+([ABCD])\b/.exec(line);
      if (head) letter = head[1];
      const q = /^(?:tr|en|es|fr) {2}(.+)$/.exec(line);
      if (q && letter) key.set(q[1].trim(), letter);
    }
  }
  return key;
}
const KEY = answerKey();

async function services(game) {
  return game.command('services');
}

// One right answer of the level run on screen, and its panel passed.
async function answerRight(game) {
  const question = await game.until((t) => Game.pick(t, 'Soru')?.label, 'a question');
  const letter = KEY.get(question.trim());
  assert.ok(letter, `"${question}" is in the question files`);
  await game.tap(letter);
  await game.tap('SonrakiSoru');
}

// What the screen reader's layer holds as text.
function layerTexts(game) {
  return game.tab.evaluate(() => [...document.querySelectorAll('#popquiz-access p.pq-a11y')].map((e) => e.textContent));
}

// Fetches that found no server, or a 404 the client expects (no score on
// the board yet), are the browser's to say on its console.
async function problemsBesideTheNetwork(game) {
  return (await game.problems()).filter((p) => !/Failed to load resource.*\/v1\//.test(p) && !/\/v1\/.*Failed to load/.test(p));
}

engines('online', (env) => {
  let server;
  before(async () => {
    server = await startServer();
    await env.site.close();
    env.site = await onlineSite(server.port);
  }, { timeout: 60000 });
  after(() => server?.stop());

  env.test('a report, the leaderboard, offline and back, and a typed name', {
    timeout: 240000,
    skip: SERVER ? {} : { chromium: 'no popquiz-server built', firefox: 'no popquiz-server built', webkit: 'no popquiz-server built' },
  }, async () => {
    const game = await englishMenu(await env.open());
    const me = await until('the account', async () => {
      const s = await services(game);
      return s.confirmed && s;
    }, 30000);
    const secret = await game.tab.evaluate(() => JSON.parse(localStorage.getItem('popquiz-online'))[location.origin + '/'].secret);
    assert.ok(secret.length >= 16);
    assert.ok(!JSON.stringify(me).includes(secret), 'the driver never tells the secret');

    await game.tap('OyunModu');
    await game.tap('Leveller');
    await game.tap('Level1');
    await answerRight(game);
    await until('the report answered', async () => {
      const s = await services(game);
      return s.pendingReports.length === 0 && s.lastAnswer?.reported === 102;
    }, 30000);
    await game.tap('Menü');
    await game.tap('Leaderboard');
    const row = `1|${me.name} (you)|102`;
    const rowOf = (t) => ['Rank', 'Name', 'Score'].map((p) => Game.pick(t, `LeaderboardScreen/LeaderboardCard/LeaderboardRow1/${p}`)?.label).join('|');
    await game.until((t) => rowOf(t) === row, 'the player on the board');
    assert.equal((await game.find('LeaderboardStatus')).label, '1 player');
    await until('the row for a screen reader', async () => (await layerTexts(game)).includes(`1. ${me.name}, 102 gold (you)`));
    await game.shot('online-leaderboard');

    // The server cannot be reached: the last board seen, and gold kept.
    env.site.apiDown(true);
    await game.tap('LeaderboardClose');
    await game.tap('Leaderboard');
    await game.until((t) => Game.pick(t, 'LeaderboardStatus')?.label === 'Offline: showing the last board seen', 'the offline board');
    assert.equal(rowOf(await game.tree()), row);
    assert.match((await game.find('LeaderboardAge')).label, /^seen (just now|1 minute ago)$/);
    await game.shot('online-offline');
    await game.tap('LeaderboardClose');
    await game.tap('OyunModu');
    await game.tap('Leveller');
    await game.tap('Level1');
    await answerRight(game);
    await until('the balance kept', async () => (await services(game)).pendingReports[0]?.score === 104, 30000);

    // Back: the newest balance goes by itself.
    env.site.apiDown(false);
    await until('the kept balance sent', async () => (await services(game)).pendingReports.length === 0, 90000);
    await sleep(300);
    await game.tap('Menü');
    await game.tap('Leaderboard');
    await game.until((t) => rowOf(t) === `1|${me.name} (you)|104` && Game.pick(t, 'LeaderboardStatus')?.label === '1 player', 'the new balance on the board');

    // A typed name: taken by another player, then one of the player's own.
    const other = await fetch(`http://127.0.0.1:${server.port}/v1/players`, { method: 'POST', body: '{}' }).then((r) => r.json());
    await fetch(`http://127.0.0.1:${server.port}/v1/players/me`, { method: 'PATCH', headers: { Authorization: `Bearer ${other.secret}` }, body: JSON.stringify({ name: 'Taken Name' }) });
    for (const [typed, message] of [['taken name', 'That name is taken'], ['Quiz Fox', '']]) {
      await game.tap('LeaderboardTypeName');
      await until('the text field', () => game.tab.evaluate(() => document.activeElement?.closest('#popquiz-name') !== null));
      if (message) await game.shot('online-name');
      await game.tab.evaluate((name) => {
        const input = document.querySelector('#popquiz-name input');
        input.value = name;
        document.querySelector('#popquiz-name').requestSubmit();
      }, typed);
      if (message) await game.until((t) => Game.pick(t, 'LeaderboardMessage')?.label === message, message);
    }
    await game.until((t) => Game.pick(t, 'LeaderboardName')?.label === 'Your name: Quiz Fox', 'the new name');
    await game.until((t) => rowOf(t) === '1|Quiz Fox (you)|104', 'the new name on the board');
    assert.deepEqual(await problemsBesideTheNetwork(game), [], `problems (${env.engine})`);
  });
});
