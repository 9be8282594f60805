// The editor's proposals are scripts/level-tune's: on the same games, the
// page's rule (editor/editor-tune.js) sets the same limit and stars as the
// script's passes set in the level's file, and opens a level up as the
// script's `open` does.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const F = require('../../editor/editor-format.js');
const T = require('../../editor/editor-tune.js');

const ROOT = path.resolve(__dirname, '../..');
const SCRIPT = path.join(ROOT, 'scripts/level-tune');
const SHIPPED = path.join(ROOT, 'assets/levels');
const file = (n) => `${String(n).padStart(3, '0')}.json`;

// The target level-tune aims level n at, exactly as the script has it.
function scriptTarget(n) {
  return Number(execFileSync('python3', ['-c', `
import importlib.machinery, types
tune = types.ModuleType("tune")
importlib.machinery.SourceFileLoader("tune", ${JSON.stringify(SCRIPT)}).exec_module(tune)
print(repr(tune.target(${n})))`], {encoding: 'utf8'}));
}

// Games of a run, drawn from a small generator of our own so every run is the same.
function games(level, count, {won, moves, score, stuck = 0}) {
  let x = level * 7919 + count;
  const next = () => (x = (x * 1103515245 + 12345) % 2147483648) / 2147483648;
  return Array.from({length: count}, (_, index) => {
    const status = index < stuck ? 'stuck' : 'finished';
    const last = Math.floor(score * (0.4 + next()));
    // A score level's games also show their score one and two moves before the end.
    return {level, index, status, won: status === 'finished' && next() < won,
            movesLeft: Math.floor(next() * moves), score: last,
            scoreBeforeLastMove: Math.floor(last * (0.9 + 0.08 * next())),
            scoreTwoMovesBefore: Math.floor(last * (0.8 + 0.08 * next()))};
  });
}

// `scripts/level-tune PASS` on a folder holding level n's file `from` and a
// run of `list` played with `limit`: the fields the pass left in the file.
function runScript(pass, n, from, list, limit) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-tune-'));
  try {
    const levels = path.join(dir, 'levels');
    fs.mkdirSync(levels);
    fs.writeFileSync(path.join(levels, file(n)), from);
    const run = path.join(dir, 'run.json');
    fs.writeFileSync(run, JSON.stringify({levels: [{level: n, limit, games: list.length}], games: list}));
    execFileSync('python3', [SCRIPT, pass, run, levels], {stdio: ['ignore', 'ignore', 'inherit']});
    return JSON.parse(fs.readFileSync(path.join(levels, file(n)), 'utf8'));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

const pick = (fields, keys) => Object.fromEntries(keys.map((k) => [k, fields[k]]));
const STARS = ['firstStarScore', 'secondStarScore', 'thirdStarScore'];

// Level n with the board of a shipped level `like`, and a run of its opened-up file.
const CASES = [
  {what: 'a goal level amid an episode', n: 22, like: 22, run: {won: 0.7, moves: 60, score: 900}},
  {what: "an episode's last level", n: 30, like: 30, run: {won: 0.6, moves: 70, score: 800}},
  {what: 'the first episode, kept above its floor', n: 13, like: 13, run: {won: 0.95, moves: 40, score: 700}},
  {what: 'goals that even the opened limit misses', n: 40, like: 40, run: {won: 0.2, moves: 20, score: 500}},
  {what: 'a score level, with games that did not end', n: 20, like: 20,
   run: {won: 0, moves: 1, score: 1500, stuck: 3}},
  {what: 'jelly', n: 16, like: 16, run: {won: 0.8, moves: 50, score: 1000}},
  {what: 'colour orders', n: 61, like: 61, run: {won: 0.75, moves: 55, score: 1200}},
  {what: "a first-time player's level", n: 3, like: 3, run: {won: 0, moves: 1, score: 1200}, pass: 'intro'},
  {what: 'moss to clear', n: 70, from: path.join(ROOT, 'fuzz/corpus/level/moss.json'),
   run: {won: 0.6, moves: 60, score: 900}},
];

for (const c of CASES) {
  test(`the proposal for ${c.what} is level-tune's`, () => {
    const shipped = fs.readFileSync(c.from || path.join(SHIPPED, file(c.like)), 'utf8');
    const level = F.parse(shipped);
    const opened = T.openUp(level.fields);
    const list = games(c.n, 60, c.run);
    const want = scriptTarget(c.n);
    const p = T.propose({fields: level.fields, level: c.n, games: list, total: list.length, opened: opened.limit, want});
    const tuned = runScript(c.pass || 'limits', c.n, shipped, list, opened.limit);
    const keys = 'limit' in p.fields ? ['limit', ...STARS] : STARS;
    assert.deepStrictEqual(p.fields, pick(tuned, keys));
    // Fields the proposal leaves alone, the script leaves alone too.
    if (!('limit' in p.fields)) assert.strictEqual(tuned.limit, level.fields.limit);
  });
}

test("a goal level's second and third stars are level-tune's stars pass on the same games", () => {
  for (const n of [24, 50]) {
    const shipped = fs.readFileSync(path.join(SHIPPED, file(n)), 'utf8');
    const level = F.parse(shipped);
    const list = games(n, 40, {won: 0.5, moves: 8, score: 2000, stuck: 2});
    const stars = T.proposeStars({fields: level.fields, level: n, games: list});
    assert.deepStrictEqual(stars, pick(runScript('stars', n, shipped, list, level.fields.limit),
                                       ['secondStarScore', 'thirdStarScore']));
  }
});

test('a level opened up by the editor is the file level-tune open writes', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-open-'));
  try {
    const names = [file(3), file(20), file(22), file(16), file(61), file(50)];
    for (const name of names) fs.copyFileSync(path.join(SHIPPED, name), path.join(dir, name));
    execFileSync('python3', [SCRIPT, 'open', dir]);
    for (const name of names) {
      const level = F.parse(fs.readFileSync(path.join(SHIPPED, name), 'utf8'));
      assert.strictEqual(F.format({...level, fields: T.openUp(level.fields)}),
                         fs.readFileSync(path.join(dir, name), 'utf8'), name);
    }
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
});

test("the page's curve is level-tune's to the last digit", () => {
  const curve = JSON.parse(fs.readFileSync(path.join(ROOT, 'assets/targets.json'), 'utf8'));
  for (const n of [1, 13, 22, 30, 44, 61])
    assert.strictEqual(curve.targets[n - 1], scriptTarget(n), `level ${n}`);
});
