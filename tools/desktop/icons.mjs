// SPDX-License-Identifier: MIT
// Draws the desktop icons for the hicolor theme: the web icon at each size a
// desktop asks for, so small sizes are drawn small rather than scaled down.
// Usage: node tools/desktop/icons.mjs OUT_DIR SIZE...  (writes OUT_DIR/SIZE.png)
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { draw } from '../web/icons.mjs';

const [out, ...sizes] = process.argv.slice(2);
const bad = sizes.filter((s) => !/^[1-9][0-9]*$/.test(s) || Number(s) > 1024);
if (!out || sizes.length === 0 || bad.length > 0) {
  console.error(`usage: node tools/desktop/icons.mjs OUT_DIR SIZE...  (sizes 1 to 1024${bad.length ? `; not: ${bad}` : ''})`);
  process.exit(2);
}
mkdirSync(out, { recursive: true });
for (const size of sizes) writeFileSync(join(out, `${size}.png`), draw(Number(size), false));
