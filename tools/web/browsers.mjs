// SPDX-License-Identifier: MIT
// The three browser engines of phones, driven through one small shape so
// that the tests and the benchmark are written once:
//   launch(engine)       -> { engine, touch, session(size), close() }
//   session(size)        -> a fresh profile: { tab(), close() }
//   tab()                -> a page of that profile, visible and drawing:
//     goto(url) reload() back() url() evaluate(fn, arg) tap(x, y) key(name)
//     resize(w, h) focus() screenshot(path) close(), and `problems`, the
//     console errors the engine reports (none in WebKit, which cannot);
//     beforeLoad(fn), a script run before the page's own, in Chromium and
//     Firefox only (WebDriver classic has no such thing).
// Chromium taps with touch; Firefox and WebKit cannot emulate a touch
// device here, so they tap with the mouse.
export const ENGINES = ['chromium', 'firefox', 'webkit'];

// 390x844 CSS pixels at a pixel ratio of 3.
export const PHONE = { width: 390, height: 844, scale: 3 };

// POPQUIZ_ENGINES=chromium,webkit narrows a run to some of them.
export function enginesWanted() {
  const asked = (process.env.POPQUIZ_ENGINES || '').split(',').map((s) => s.trim()).filter(Boolean);
  for (const e of asked) if (!ENGINES.includes(e)) throw new Error(`unknown engine ${e}; use ${ENGINES.join(', ')}`);
  return asked.length ? asked : ENGINES;
}

// `options`: what an engine's own launch takes (Firefox: { prefs }).
export async function launch(engine, options) {
  if (!ENGINES.includes(engine)) throw new Error(`unknown engine ${engine}`);
  const module = await import(`./${engine}.mjs`);
  return module.launch(options);
}
