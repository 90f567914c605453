// SPDX-License-Identifier: MIT
// A small static server for build/web/site: the right MIME types (wasm
// included, which browsers insist on for streaming compilation), gzip when
// the browser takes it, and nothing outside the site folder.
// Usage: node tools/web/serve.mjs [--root DIR] [--host ADDR] [--port N]
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};
// PNGs are compressed already; gzip would only cost time.
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.webmanifest', '.json', '.svg', '.css', '.txt']);
export const GZIP_LEVEL = 9;

export function gzip(bytes) {
  return gzipSync(bytes, { level: GZIP_LEVEL });
}

function acceptsGzip(header) {
  return String(header || '').split(',').some((entry) => {
    const [name, ...params] = entry.toLowerCase().split(';').map((p) => p.trim());
    if (name !== 'gzip' && name !== '*') return false;
    const q = params.find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

// If-None-Match (weak comparison) when the request has it, else
// If-Modified-Since, to the second an HTTP date has.
function notModified(request, etag, mtime) {
  const tags = request['if-none-match'];
  if (tags !== undefined) {
    const bare = (t) => t.trim().replace(/^W\//, '');
    return String(tags).split(',').some((t) => t.trim() === '*' || bare(t) === bare(etag));
  }
  const since = Date.parse(request['if-modified-since'] || '');
  return Number.isFinite(since) && Math.floor(mtime.getTime() / 1000) <= Math.floor(since / 1000);
}

// The request handler that serves `root`.
export function createSiteHandler(root, { log = () => {} } = {}) {
  const base = resolve(root);
  const zipped = new Map();  // path -> {mtime, size, body}

  async function find(urlPath) {
    let rel;
    try {
      rel = decodeURIComponent(urlPath);
    } catch {
      return null;
    }
    if (rel.includes('\0')) return null;
    let path = resolve(base, '.' + rel);
    if (path !== base && !path.startsWith(base + sep)) return null;
    let info = await stat(path).catch(() => null);
    if (info && info.isDirectory()) {
      path = join(path, 'index.html');
      info = await stat(path).catch(() => null);
    }
    return info && info.isFile() ? { path, info } : null;
  }

  return async (req, res) => {
    const send = (code, headers, body) => {
      res.writeHead(code, { 'X-Content-Type-Options': 'nosniff', ...headers });
      res.end(req.method === 'HEAD' ? undefined : body);
      log(`${code} ${req.method} ${req.url}`);
    };
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        return send(405, { Allow: 'GET, HEAD', 'Content-Type': 'text/plain' }, 'method not allowed\n');
      }
      const url = new URL(req.url, 'http://site');
      const file = await find(url.pathname);
      if (!file) return send(404, { 'Content-Type': 'text/plain' }, 'not found\n');
      const ext = extname(file.path).toLowerCase();
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        // Always revalidated: the service worker is what keeps files offline.
        'Cache-Control': 'no-cache',
        'Last-Modified': file.info.mtime.toUTCString(),
        // Weak: the gzip-compressed and the plain bytes are the same file.
        ETag: `W/"${file.info.size.toString(16)}-${Math.floor(file.info.mtimeMs).toString(16)}"`,
      };
      if (COMPRESSIBLE.has(ext)) headers.Vary = 'Accept-Encoding';
      // A revalidation of what the browser has already: a few headers, not
      // the file again.
      if (notModified(req.headers, headers.ETag, file.info.mtime)) {
        const { 'Content-Type': _, ...kept } = headers;
        return send(304, kept);
      }
      let body;
      if (COMPRESSIBLE.has(ext)) {
        if (acceptsGzip(req.headers['accept-encoding'])) {
          let z = zipped.get(file.path);
          if (!z || z.mtime !== file.info.mtimeMs || z.size !== file.info.size) {
            z = { mtime: file.info.mtimeMs, size: file.info.size, body: gzip(await readFile(file.path)) };
            zipped.set(file.path, z);
          }
          headers['Content-Encoding'] = 'gzip';
          body = z.body;
        }
      }
      if (!body) body = await readFile(file.path);
      headers['Content-Length'] = body.length;
      send(200, headers, body);
    } catch (e) {
      send(500, { 'Content-Type': 'text/plain' }, 'server error\n');
      log(`error: ${e.message}`);
    }
  };
}

// Returns an http.Server serving `root`; call listen() on it.
export function createSiteServer(root, options) {
  return createServer(createSiteHandler(root, options));
}

function parseArgs(argv) {
  const o = {
    root: fileURLToPath(new URL('../../build/web/site', import.meta.url)),
    host: process.env.POPQUIZ_WEB_HOST || '127.0.0.1',
    port: Number(process.env.POPQUIZ_WEB_PORT || 8080),
    quiet: false,
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i], value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--root') o.root = value();
    else if (a === '--host') o.host = value();
    else if (a === '--port') o.port = Number(value());
    else if (a === '--quiet') o.quiet = true;
    else throw new Error(`unknown option ${a}; use --root DIR, --host ADDR, --port N or --quiet`);
  }
  if (!Number.isInteger(o.port) || o.port < 0 || o.port > 65535) throw new Error('--port wants 0..65535');
  return o;
}

// The addresses a phone on the same network could use, for the banner.
function localAddresses() {
  return Object.values(networkInterfaces())
    .flat()
    .filter((n) => n && n.family === 'IPv4' && !n.internal)
    .map((n) => n.address);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  let o;
  try {
    o = parseArgs(process.argv.slice(2));
  } catch (e) {
    console.error(`serve: ${e.message}`);
    process.exit(2);
  }
  const server = createSiteServer(o.root, { log: o.quiet ? undefined : (line) => console.log(line) });
  server.on('error', (e) => {
    console.error(`serve: cannot listen on ${o.host}:${o.port}: ${e.message}`);
    process.exit(1);
  });
  server.listen(o.port, o.host, () => {
    const { port } = server.address();
    const wildcard = o.host === '0.0.0.0' || o.host === '::';
    const hosts = wildcard ? ['127.0.0.1', ...localAddresses()] : [o.host];
    console.log(`Pop Quiz is served from ${o.root}`);
    for (const h of hosts) console.log(`  http://${h.includes(':') ? `[${h}]` : h}:${port}/`);
    if (wildcard) console.log('  (other devices: use an address above; offline play needs localhost or HTTPS)');
    console.log('Ctrl+C stops the server.');
  });
}
