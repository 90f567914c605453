// SPDX-License-Identifier: MIT
// The game as a publisher hosts it: scripts/host.sh's stack, nginx over
// HTTPS in front of the site and of popquiz-server on the same origin, with
// the stack's throw-away certificate authority trusted as each engine
// trusts one (tools/web/trust.mjs). In each engine the service worker
// installs and takes the page over, the page holds its record's lock, the
// leaderboard comes from the server, and the content security policy is
// never violated: neither the page's own listener (where a script can be
// put before the page's) nor the reports each browser sends nginx say so.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { request } from 'node:https';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { promisify } from 'node:util';
import { Game, ROOT, SITE, engines, englishMenu, until } from './harness.mjs';

const SERVER = process.env.POPQUIZ_SERVER ||
  ['ci', 'dev', 'release'].map((p) => join(ROOT, 'build', p, 'server', 'popquiz-server')).find(existsSync);
const DIR = join(ROOT, 'build', 'web', 'hosted');
const HOST = join(ROOT, 'scripts', 'host.sh');
const REFERENCE = 'Hosted Reference';
const run = promisify(execFile);

let stack = null;

function readState() {
  const state = {};
  for (const line of readFileSync(join(DIR, 'state'), 'utf8').split('\n')) {
    const eq = line.indexOf('=');
    if (eq > 0) state[line.slice(0, eq)] = line.slice(eq + 1);
  }
  return state;
}

// A request to the stack's API through nginx, trusting its CA only.
function api(method, path, body, secret) {
  return new Promise((ok, fail) => {
    const url = new URL(path, stack.url);
    const headers = { 'Content-Type': 'application/json' };
    if (secret) headers.Authorization = `Bearer ${secret}`;
    const out = request(url, { method, headers, ca: readFileSync(stack.ca) }, (res) => {
      let text = '';
      res.on('data', (d) => (text += d));
      res.on('end', () => ok({ status: res.statusCode, body: text ? JSON.parse(text) : null }));
    });
    out.on('error', fail);
    out.end(body ? JSON.stringify(body) : undefined);
  });
}

// The reports of blocked content nginx was sent, by the engine that sent
// them (told apart by its user agent in the access log).
function violationReports(engine) {
  const sent = {
    chromium: (ua) => /Chrome\//.test(ua),
    firefox: (ua) => /Firefox\//.test(ua),
    webkit: (ua) => /AppleWebKit/.test(ua) && !/Chrome\//.test(ua),
  }[engine];
  return readFileSync(join(DIR, 'nginx', 'access.log'), 'utf8').split('\n')
    .filter((l) => l.includes('/csp-report') && sent(l.slice(l.lastIndexOf(' "'))));
}

before(async () => {
  if (!SERVER || !existsSync(join(SITE, 'index.html'))) return;
  // What an interrupted run may have left up is stopped first.
  if (existsSync(join(DIR, 'state'))) await run(HOST, ['down', '--dir', DIR], { timeout: 60000 }).catch(() => {});
  await run(HOST, ['up', '--dir', DIR, '--site', SITE, '--server-bin', SERVER], { timeout: 120000 });
  stack = readState();
  // Someone already on the board, whom every engine's leaderboard must show.
  const p = await api('POST', '/v1/players', { lang: 'en' });
  assert.equal(p.status, 201);
  assert.equal((await api('PATCH', '/v1/players/me', { name: REFERENCE }, p.body.secret)).status, 200);
  assert.equal((await api('PUT', '/v1/boards/popquiz_gold/scores/me', { score: 100 }, p.body.secret)).status, 200);
}, { timeout: 180000 });

after(async () => {
  if (stack) await run(HOST, ['down', '--dir', DIR], { timeout: 60000 });
});

const why = !SERVER ? 'no popquiz-server built (cmake --build --preset ci)'
  : !existsSync(join(SITE, 'index.html')) ? 'no web build (scripts/web.sh --build-only)' : '';

engines('hosted over HTTPS', (env) => {
  env.test('the service worker, the lock, the leaderboard, and no violated policy', {
    timeout: 180000,
    skip: why ? { chromium: why, firefox: why, webkit: why } : {},
  }, async () => {
    const session = await env.session();
    const tab = await session.tab();
    // Where the engine lets a script run before the page's: every
    // violation the page meets, with what and where.
    if (tab.beforeLoad) {
      await tab.beforeLoad(() => {
        window.popquizViolations = [];
        addEventListener('securitypolicyviolation', (e) =>
          window.popquizViolations.push(`${e.violatedDirective} blocked ${e.blockedURI || 'inline'} (${e.sourceFile}:${e.lineNumber})`));
      });
    }
    const game = await englishMenu(await Game.open(tab, env.engine, env.site.url));
    game.session = session;
    assert.equal(await tab.evaluate(() => location.protocol + String(isSecureContext)), 'https:true');

    await until('the service worker installed', () => tab.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r?.active?.state === 'activated' && (await caches.keys()).some((k) => k.startsWith('popquiz-'));
    }), 30000);
    await game.reload();
    assert.ok(await tab.evaluate(() => !!navigator.serviceWorker.controller), 'the page comes from its service worker');
    await until('the record\'s lock held', () =>
      tab.evaluate(async () => (await navigator.locks.query()).held.some((l) => l.name === 'popquiz-record')));

    await until('signed in to the server', async () => (await game.command('services')).confirmed, 30000);
    await game.tap('Leaderboard');
    const reference = (t) => t.objects.some((o) => o.path.endsWith('/Name') && o.label === REFERENCE) &&
      t.objects.some((o) => o.path.endsWith('/Score') && o.label === '100');
    await game.until(reference, 'the board from the server, with its player on it', 30000);
    await game.shot('hosted-leaderboard');

    if (tab.beforeLoad) assert.deepEqual(await tab.evaluate(() => window.popquizViolations), [], 'policy violations');
    // A report takes a moment to be sent; the leaderboard's own took longer.
    assert.deepEqual(violationReports(env.engine), [], 'reports of violations nginx was sent');
    // A player with no score yet is told 404 for their place, which
    // Chromium's console notes as a failed load; nothing else may show.
    const problems = (await game.problems()).filter((p) => !/status of 404 .*\/v1\/boards\/[^/]+\/scores\/me\b/.test(p));
    assert.deepEqual(problems, [], `problems in the page (${env.engine})`);
  });
}, {
  site: () => ({ url: stack?.url ?? 'https://127.0.0.1:1/', close: async () => {} }),
  launch: () => (stack ? { trust: { ca: stack.ca, certificate: join(DIR, 'tls', 'server.pem'), host: '127.0.0.1' } } : {}),
});
