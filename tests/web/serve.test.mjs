// SPDX-License-Identifier: MIT
// The site server: types browsers insist on, gzip only when asked for, and
// nothing outside the site folder.
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { gunzipSync } from 'node:zlib';
import { createSiteServer } from '../../tools/web/serve.mjs';

let dir, server, port;
before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'popquiz-serve-'));
  mkdirSync(join(dir, 'site', 'icons'), { recursive: true });
  writeFileSync(join(dir, 'site', 'index.html'), '<!doctype html><title>t</title>');
  writeFileSync(join(dir, 'site', 'popquiz.wasm'), Buffer.alloc(4096, 7));
  writeFileSync(join(dir, 'site', 'icons', 'icon-192.png'), Buffer.from([0x89, 0x50, 0x4e, 0x47]));
  writeFileSync(join(dir, 'secret.txt'), 'outside the site');
  server = createSiteServer(join(dir, 'site'));
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  port = server.address().port;
});
after(async () => {
  await new Promise((ok) => server.close(ok));
  rmSync(dir, { recursive: true, force: true });
});

function get(path, headers = {}, method = 'GET') {
  return new Promise((ok, fail) => {
    const req = request({ host: '127.0.0.1', port, path, headers, method }, (res) => {
      const chunks = [];
      res.on('data', (d) => chunks.push(d));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', fail);
    req.end();
  });
}

test('files go out with their types, compressed only for a client that takes gzip', async () => {
  const cases = [
    // path, Accept-Encoding, status, type, encoding
    ['/', 'gzip, deflate', 200, 'text/html; charset=utf-8', 'gzip'],
    ['/popquiz.wasm', 'br, gzip', 200, 'application/wasm', 'gzip'],
    ['/popquiz.wasm', undefined, 200, 'application/wasm', undefined],
    ['/popquiz.wasm', 'gzip;q=0, identity', 200, 'application/wasm', undefined],
    ['/icons/icon-192.png', 'gzip', 200, 'image/png', undefined],
  ];
  for (const [path, accept, status, type, encoding] of cases) {
    const res = await get(path, accept ? { 'Accept-Encoding': accept } : {});
    const label = `${path} (${accept})`;
    assert.equal(res.status, status, label);
    assert.equal(res.headers['content-type'], type, label);
    assert.equal(res.headers['content-encoding'], encoding, label);
    assert.equal(Number(res.headers['content-length']), res.body.length, label);
    const body = encoding ? gunzipSync(res.body) : res.body;
    if (path === '/popquiz.wasm') assert.deepEqual(body, Buffer.alloc(4096, 7), label);
  }
});

test('nothing outside the site folder is served, however the path is spelt', async () => {
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/icons/..%2f..%2fsecret.txt', '/%00', '/missing.js', '/%E0%A4%A']) {
    const res = await get(path);
    assert.equal(res.status, 404, path);
    assert.doesNotMatch(res.body.toString(), /outside the site/, path);
  }
  assert.equal((await get('/', {}, 'POST')).status, 405);
  const head = await get('/popquiz.wasm', {}, 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
});

test('a file the browser has already is answered "not modified", without its bytes', async () => {
  const first = await get('/popquiz.wasm', { 'Accept-Encoding': 'gzip' });
  const { etag, 'last-modified': modified } = first.headers;
  assert.match(etag, /^W\/".+"$/);
  const cases = [
    // request headers, status
    [{ 'If-None-Match': etag }, 304],
    [{ 'If-None-Match': etag.slice(2) }, 304],
    [{ 'If-None-Match': `"other", ${etag}` }, 304],
    [{ 'If-None-Match': '"other"', 'If-Modified-Since': modified }, 200],
    [{ 'If-Modified-Since': modified }, 304],
    [{ 'If-Modified-Since': new Date(Date.parse(modified) - 5000).toUTCString() }, 200],
    [{ 'If-Modified-Since': 'not a date' }, 200],
  ];
  for (const [headers, status] of cases) {
    const res = await get('/popquiz.wasm', { 'Accept-Encoding': 'gzip', ...headers });
    const label = JSON.stringify(headers);
    assert.equal(res.status, status, label);
    if (status === 304) {
      assert.equal(res.body.length, 0, label);
      assert.equal(res.headers.etag, etag, label);
    } else {
      assert.deepEqual(gunzipSync(res.body), Buffer.alloc(4096, 7), label);
    }
  }
});
