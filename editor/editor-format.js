// Level files as the editor holds them and as it writes them back: the board
// as a grid of cell records, and the file laid out exactly as the shipped ones
// are, so that a level opened and saved unchanged is the same file byte for
// byte and an edit shows as a small diff. Also a node module, for its tests.
'use strict';
(function(exports) {
// The order of a level file's fields; a field the editor does not know keeps
// its place after them.
const FIELDS = [
  'levelID', 'width', 'height', 'colorCount', 'firstStarScore', 'secondStarScore',
  'thirdStarScore', 'limit', 'goals', 'targetSugarDropsCount', 'sugarDropRate', 'orders', 'legend',
  'board', 'jelly'
];
const DEFAULTS = {
  generator: false, chip: '', color_id: 0, block_type: '', block_level: 0, sugarDropSlot: false
};
// The characters every file may use without a legend.
const BUILT_IN = {
  '.': null,
  '-': {},
  'o': {chip: 'SimpleChip'},
  '^': {chip: 'SimpleChip', generator: true},
  '#': {block_type: 'Block'},
};
// Keys for new legend entries, in the order they are handed out.
const FREE_KEYS = 'abcdefghijklmnpqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@$%&*+=?!~';

// A cell record with every field; null is a hole.
function full(record) {
  return record ? {...DEFAULTS, ...record} : null;
}
function same(a, b) {
  if (a === null || b === null) return a === b;
  return Object.keys(DEFAULTS).every((k) => a[k] === b[k]);
}

// {fields, legend, grid, jelly}: grid[row][x] with row 0 the top row, as the
// file draws it; jelly[row][x] the coats on each cell, a picture of its own
// in the file (null when the file has none).
function parse(text) {
  const fields = JSON.parse(text);
  const legend = fields.legend && typeof fields.legend === 'object' ? fields.legend : {};
  const grid = (Array.isArray(fields.board) ? fields.board : []).map((row) => Array.from(String(row)).map((ch) => {
    if (ch in BUILT_IN) return full(BUILT_IN[ch]);
    if (legend[ch]) return full(legend[ch]);
    return full({});
  }));
  const jelly = Array.isArray(fields.jelly) ?
      grid.map((row, r) => row.map((cell, x) => Number(String(fields.jelly[r] || '')[x]) || 0)) :
      null;
  return {fields, legend, grid, jelly};
}

// A new level of `width` by `height`, generators on top.
function blank(width, height) {
  const grid = [];
  for (let r = 0; r < height; ++r)
    grid.push(Array.from({length: width}, () => full(BUILT_IN[r === 0 ? '^' : 'o'])));
  return {
    fields: {
      width, height, colorCount: 5, firstStarScore: 500, secondStarScore: 1000,
      thirdStarScore: 1500, limit: 25
    },
    legend: {},
    grid,
    jelly: null
  };
}

// The character for each cell: a built-in one, then the file's own legend,
// then new entries (only those the board uses).
function encode(level) {
  const legend = {...level.legend};
  const used = new Set();
  const keyOf = (cell) => {
    for (const [ch, rec] of Object.entries(BUILT_IN))
      if (same(cell, full(rec))) return ch;
    for (const [ch, rec] of Object.entries(legend)) {
      if (same(cell, full(rec))) {
        used.add(ch);
        return ch;
      }
    }
    const ch = Array.from(FREE_KEYS).find((k) => !(k in legend));
    const rec = {};
    for (const k of Object.keys(DEFAULTS))
      if (cell[k] !== DEFAULTS[k]) rec[k] = cell[k];
    legend[ch] = rec;
    used.add(ch);
    return ch;
  };
  const board = level.grid.map((row) => row.map(keyOf).join(''));
  // The file's own entries stay even when unused, so an unchanged file stays unchanged.
  const kept = {};
  for (const k of Object.keys(legend).sort())
    if (k in level.legend || used.has(k)) kept[k] = legend[k];
  return {board, legend: kept};
}

function inline(value) {
  if (Array.isArray(value)) return '[' + value.map(inline).join(', ') + ']';
  if (value && typeof value === 'object') {
    const parts = Object.entries(value).map(([k, v]) => `${JSON.stringify(k)}: ${inline(v)}`);
    return parts.length ? '{ ' + parts.join(', ') + ' }' : '{}';
  }
  return JSON.stringify(value);
}

// The level file's text, laid out as the shipped files are.
function format(level) {
  const {board, legend} = encode(level);
  const fields = {...level.fields, board};
  fields.width = level.grid[0] ? level.grid[0].length : 0;
  fields.height = level.grid.length;
  if (Object.keys(legend).length) fields.legend = legend;
  else delete fields.legend;
  // The jelly picture is written while any cell has jelly, or when the file had one.
  const coats = level.jelly && level.jelly.some((row) => row.some((n) => n > 0));
  if (coats || (level.jelly && 'jelly' in level.fields))
    fields.jelly = level.jelly.map((row) => row.map((n) => (n > 0 ? String(n) : '.')).join(''));
  else
    delete fields.jelly;
  const keys = FIELDS.filter((k) => k in fields)
                   .concat(Object.keys(fields).filter((k) => !FIELDS.includes(k)));
  const lines = keys.map((k) => {
    const v = fields[k];
    let text;
    if (k === 'board' || k === 'jelly') {
      text = '[\n' + v.map((row) => '    ' + JSON.stringify(row)).join(',\n') + '\n  ]';
    } else if (k === 'legend') {
      text = '{\n' +
          Object.entries(v).map(([ch, rec]) => `    ${JSON.stringify(ch)}: ${inline(rec)}`).join(',\n') +
          '\n  }';
    } else {
      text = inline(v);
    }
    return `  ${JSON.stringify(k)}: ${text}`;
  });
  return '{\n' + lines.join(',\n') + '\n}\n';
}

Object.assign(exports, {parse, blank, format, full, same, DEFAULTS, BUILT_IN});
})(typeof module === 'object' ? module.exports : (window.LevelFormat = {}));
