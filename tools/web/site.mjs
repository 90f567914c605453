// SPDX-License-Identifier: MIT
// Finishes build/web/site after the link: the page, the manifest, the icons
// and the service worker, whose cache name is a hash of everything else so
// that each build replaces the last one in visitors' browsers.
// Usage: node tools/web/site.mjs SOURCE_DIR SITE_DIR [--server=ADDRESS]
// config.json beside the page names the game-services server, when there
// is one (see platform/web/js/net.js).
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { makeIcons } from './icons.mjs';

const [source, site, ...options] = process.argv.slice(2);
const server = (options.find((o) => o.startsWith('--server=')) || '--server=').slice('--server='.length);
if (!source || !site) {
  console.error('usage: node tools/web/site.mjs SOURCE_DIR SITE_DIR');
  process.exit(2);
}

for (const name of ['index.html', 'manifest.webmanifest']) copyFileSync(join(source, name), join(site, name));
writeFileSync(join(site, 'config.json'), JSON.stringify(server ? { server } : {}) + '\n');
mkdirSync(join(site, 'icons'), { recursive: true });
for (const [name, png] of Object.entries(makeIcons())) writeFileSync(join(site, 'icons', name), png);

function walk(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? walk(path) : [path];
  });
}

const files = walk(site)
  .map((p) => relative(site, p).split('\\').join('/'))
  .filter((f) => f !== 'sw.js')
  .sort();
const hash = createHash('sha256');
for (const f of files) hash.update(f).update('\0').update(readFileSync(join(site, f)));
const version = hash.digest('hex').slice(0, 16);
// What the service worker keeps from the first visit: what the page needs to
// start and run without a network. The page itself is kept as "./" (it
// serves index.html too); icons that only the manifest names are for a
// browser installing the game, which fetches them then, and are kept once
// fetched.
const linked = new Set([...readFileSync(join(site, 'index.html'), 'utf8').matchAll(/href="([^"]+)"/g)].map((m) => m[1]));
const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
const onInstall = new Set(manifest.icons.map((i) => i.src).filter((src) => !linked.has(src)));
const kept = files.filter((f) => f !== 'index.html' && !onInstall.has(f));
const worker = readFileSync(join(source, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(['./', ...kept]));
writeFileSync(join(site, 'sw.js'), worker);
console.log(`site: ${files.length + 1} files (${kept.length + 1} kept at the first visit), cache popquiz-${version}`);
