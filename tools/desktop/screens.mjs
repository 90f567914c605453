// SPDX-License-Identifier: MIT
// Walks the real desktop game to every screen the README shows and has the
// game photograph its own window at each one (BMP files, named after the
// screens). The game runs on the driver's clock, so every picture shows
// exactly the state the walk reached, the same on every run.
// Usage: node tools/desktop/screens.mjs GAME OUT_DIR QUESTION_FILE...
// (run it under a display, e.g. xvfb-run; scripts/screens.sh does all that).
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

const [game, out, ...questionFiles] = process.argv.slice(2);
if (!game || !out || questionFiles.length === 0) {
  console.error('usage: node tools/desktop/screens.mjs GAME OUT_DIR QUESTION_FILE...');
  process.exit(2);
}

// Question text (in any language) to its answer letter, from the question
// files: "[n] X" opens an entry, "xx  text" gives its question in language xx.
function answerKey(files) {
  const key = new Map();
  for (const file of files) {
    let letter = null;
    for (const line of readFileSync(file, 'utf8').split('\n')) {
      const head = /^\[\d+\]\s+([ABCD])\b/.exec(line);
      if (head) letter = head[1];
      const question = /^(tr|en|es|fr) {2}(.+)$/.exec(line);
      if (question && letter) key.set(question[2].trim(), letter);
    }
  }
  if (key.size === 0) throw new Error(`no questions found in ${files.join(' ')}`);
  return key;
}
const key = answerKey(questionFiles);

// One run of the game, spoken to through the driver.
class Game {
  constructor(args) {
    this.proc = spawn(game, args, { stdio: ['pipe', 'pipe', 'inherit'] });
    this.waiting = [];
    this.exited = new Promise((resolve) => this.proc.on('exit', (code) => resolve(code)));
    this.proc.on('exit', (code) => {
      for (const w of this.waiting.splice(0)) w.reject(new Error(`the game ended (status ${code})`));
    });
    createInterface({ input: this.proc.stdout }).on('line', (line) => this.waiting.shift()?.resolve(line));
  }

  async ask(command) {
    const line = await new Promise((resolve, reject) => {
      this.waiting.push({ resolve, reject });
      this.proc.stdin.write(`${command}\n`);
    });
    const answer = JSON.parse(line);
    if (!answer.ok) throw new Error(`${command}: ${answer.error}`);
    return answer;
  }

  async objects() {
    return (await this.ask('tree')).objects;
  }

  async has(name) {
    return (await this.objects()).some((o) => o.name === name);
  }

  async shot(name) {
    await this.ask(`screenshot ${join(out, `${name}.bmp`)}`);
    console.log(`screens: ${name}`);
  }

  // Taps a control and lets the screen it opens come to rest. A bare name is
  // the one drawn on top (a panel's Menü, not the covered one of the bar).
  async go(name, seconds = 0.6) {
    const path = name.includes('/') ? name : (await this.objects()).findLast((o) => o.name === name)?.path;
    if (!path) throw new Error(`no ${name} on screen`);
    await this.ask(`click ${path}`);
    await this.ask(`step ${seconds}`);
  }

  async quit() {
    await this.ask('quit');
    await this.exited;
  }

  // The question on screen, its answer buttons and the letter that is right.
  async question() {
    const objects = await this.objects();
    const label = objects.find((o) => o.name === 'Soru')?.label;
    if (!label) throw new Error('no question on screen');
    const right = key.get(label);
    if (!right) throw new Error(`"${label}" is in none of the question files`);
    const buttons = objects.filter((o) => /^[ABCD]$/.test(o.name) && o.interactable);
    return { right, buttons };
  }

  // Taps the right answer, or a wrong one; the feedback shows in that frame.
  async answer(right) {
    const q = await this.question();
    const pick = q.buttons.find((b) => (b.name === q.right) === right);
    if (!pick) throw new Error(`no ${right ? 'right' : 'wrong'} answer to tap`);
    await this.ask(`click ${pick.path}`);
  }

  // Answers a level-run question and goes on to the next one.
  async levelAnswer(right) {
    await this.answer(right);
    await this.ask('step 0.6');
    if (await this.has('SonrakiSoru')) await this.go('SonrakiSoru', 0.3);
  }
}

const scratch = mkdtempSync(join(tmpdir(), 'popquiz-screens-'));
const options = (dir, extra = []) => ['--data-dir', dir, '--seed', '11', ...extra];
try {
  // A first launch asks for the language.
  let g = new Game(['--automation', ...options(join(scratch, 'first'))]);
  await g.ask('step 0.5');
  await g.shot('language');
  await g.quit();

  // A player with a few levels behind them, played out headless: level 1
  // perfect, level 2 at 14, level 3 at 11, which opens level 4.
  const record = join(scratch, 'player');
  g = new Game(['--headless', '--automation', ...options(record, ['--ads', 'never'])]);
  await g.ask('click EN');
  for (const [level, right] of [[1, 20], [2, 14], [3, 11]]) {
    await g.go('OyunModu');
    await g.go('Leveller');
    await g.go(`Level${level}`, 1);
    for (let n = 0; n < 20; n++) await g.levelAnswer(n < right);
    await g.go('Menü');
  }
  await g.quit();

  // An advert, opened from the market where it pays.
  g = new Game(['--automation', ...options(record, ['--ads', 'ready'])]);
  await g.go('Market');
  for (let i = 0; i < 10 && !(await g.has('Advert')); i++) await g.go('Reklam', 0.5);
  await g.shot('advert');
  await g.quit();

  // The rest without adverts, so that nothing covers the answers.
  g = new Game(['--automation', ...options(record, ['--ads', 'never'])]);
  await g.ask('step 1');
  await g.shot('main-menu');
  await g.go('OyunModu');
  await g.shot('mode');
  await g.go('Leveller');
  await g.shot('levels');

  // A level run: right, its panel, wrong, its panel, then on to the end.
  await g.go('Level4', 1);
  await g.answer(true);
  await g.shot('level-right');
  await g.ask('step 0.6');
  await g.shot('level-correct-panel');
  await g.go('SonrakiSoru', 0.3);
  await g.answer(false);
  await g.shot('level-wrong');
  await g.ask('step 0.6');
  await g.shot('level-wrong-panel');
  await g.go('SonrakiSoru', 0.3);
  for (let n = 2; n < 20; n++) await g.levelAnswer(n % 6 !== 0);
  await g.shot('level-finish');

  // Survival: two right answers, then a wrong one ends it.
  for (let i = 0; i < 2; i++) {
    await g.ask('back');
    await g.ask('step 0.6');
  }
  await g.go('Survival', 1);
  await g.answer(true);
  await g.ask('step 0.6');
  await g.answer(true);
  await g.shot('survival-right');
  await g.ask('step 0.6');
  await g.answer(false);
  await g.shot('survival-wrong');
  await g.ask('step 0.6');

  await g.go('Menü');
  await g.go('Market');
  await g.shot('market');
  await g.go('Menü');
  await g.go('Leaderboard');
  await g.shot('leaderboard');
  await g.go('LeaderboardClose');

  // The same moment of a level run in each language.
  for (const [code, button] of [['en', null], ['tr', 'TR'], ['es', 'ES'], ['fr', 'FR']]) {
    if (button) {
      await g.go('Diller');
      await g.go(button);
    }
    await g.go('OyunModu');
    await g.go('Leveller');
    await g.go('Level1', 1);
    await g.shot(`level-${code}`);
    await g.go('Menü');
  }
  await g.quit();
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
