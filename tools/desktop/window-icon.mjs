// SPDX-License-Identifier: MIT
// Writes the window's icon as C++: the desktop icon's drawing at one size, as
// the RGBA pixels the window hands to the desktop, so the game finds its icon
// without reading a file or decoding a picture at start-up.
// Usage: node tools/desktop/window-icon.mjs OUT.cpp SIZE
import { writeFileSync } from 'node:fs';
import { pixels } from '../web/icons.mjs';

const [out, sizeText] = process.argv.slice(2);
if (!out || !/^[1-9][0-9]*$/.test(sizeText ?? '') || Number(sizeText) > 256) {
  console.error('usage: node tools/desktop/window-icon.mjs OUT.cpp SIZE  (SIZE 1 to 256)');
  process.exit(2);
}
const size = Number(sizeText);
const rgba = pixels(size, false);
const rows = [];
for (let i = 0; i < rgba.length; i += 32) rows.push(`    ${[...rgba.subarray(i, i + 32)].join(',')},`);
writeFileSync(out, `// SPDX-License-Identifier: MIT
// Written by tools/desktop/window-icon.mjs from the icon's drawing.
#include "app/WindowIcon.h"

const int kWindowIconSize = ${size};
const unsigned char kWindowIconRgba[${rgba.length}] = {
${rows.join('\n')}
};
`);
