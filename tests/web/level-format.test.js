// The editor writes level files as the shipped ones are laid out: every
// shipped level read and written back is the same file, and what the editor
// adds to the legend keeps a file the game reads the same way.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const F = require('../../editor/editor-format.js');

const LEVELS = path.resolve(__dirname, '../../assets/levels');

test('every shipped level comes back byte for byte', () => {
  const files = fs.readdirSync(LEVELS).filter((n) => n.endsWith('.json'));
  assert.ok(files.length > 0);
  for (const name of files) {
    const text = fs.readFileSync(path.join(LEVELS, name), 'utf8');
    assert.strictEqual(F.format(F.parse(text)), text, name);
  }
});

test('painted cells take the built-in characters, the file\'s own legend, then new keys', () => {
  const level = F.parse(fs.readFileSync(path.join(LEVELS, '105.json'), 'utf8'));
  const cases = [
    // [what, cell, character, legend entry it needs]
    ['a hole', null, '.', null],
    ['a generator', F.full({chip: 'SimpleChip', generator: true}), '^', null],
    ['an empty cell', F.full({}), '-', null],
    ['the file\'s two-hit crate', F.full({block_type: 'Block', block_level: 1}), 'a', null],
    ['a three-hit crate under a drop exit, new', F.full({block_type: 'Block', block_level: 2, sugarDropSlot: true}), 'c',
     {block_type: 'Block', block_level: 2, sugarDropSlot: true}],
    ['a red area bomb, new', F.full({chip: 'SimpleBomb', color_id: 1}), 'c', {chip: 'SimpleBomb', color_id: 1}],
  ];
  for (const [what, cell, ch, entry] of cases) {
    const copy = JSON.parse(JSON.stringify(level));
    copy.grid[1][4] = cell;
    const out = JSON.parse(F.format(copy));
    assert.strictEqual(out.board[1][4], ch, what);
    if (entry) assert.deepStrictEqual(out.legend[ch], entry, what);
    // The file's own entries stay, used or not, and nothing else is added.
    assert.deepStrictEqual(Object.keys(out.legend), entry ? ['a', 'b', 'c', 'e', 's'] : ['a', 'b', 'e', 's'], what);
    // Read back, the board is the painted one.
    assert.deepStrictEqual(F.parse(F.format(copy)).grid, copy.grid, what);
  }
});

test('a new level leaves out the legend until a cell needs one', () => {
  const level = F.blank(3, 4);
  assert.deepStrictEqual(JSON.parse(F.format(level)).board, ['^^^', 'ooo', 'ooo', 'ooo']);
  assert.ok(!('legend' in JSON.parse(F.format(level))));
  level.grid[0].pop();
  level.grid.forEach((row) => row.length > 2 && row.pop());
  assert.deepStrictEqual(JSON.parse(F.format(level)).width, 2, 'the width follows the board');
});

test('jelly is a picture of its own, beside the board, only while a cell has jelly', () => {
  const level = F.parse(fs.readFileSync(path.join(LEVELS, '001.json'), 'utf8'));
  assert.strictEqual(level.jelly, null);
  level.jelly = level.grid.map((row) => row.map(() => 0));
  assert.ok(!('jelly' in JSON.parse(F.format(level))), 'no coats, no picture');
  level.jelly[6][0] = 2;
  level.jelly[5][6] = 1;
  const text = F.format(level);
  assert.match(text, /\n  \],\n  "jelly": \[\n    "\.\.\.\.\.\.\.",\n/);
  const out = JSON.parse(text);
  assert.deepStrictEqual(out.jelly.slice(5), ['......1', '2......']);
  assert.ok(!('legend' in out), 'jelly needs no legend entry');
  assert.deepStrictEqual(F.parse(text).jelly, level.jelly);
});
