// The level editor: paints a level with the game's art, checks it with the
// game's own level reader after every edit, and saves it in the game's format.
'use strict';
(function() {
const F = window.LevelFormat;
const COLOURS = ['red', 'green', 'blue', 'yellow', 'purple', 'orange'];
const MOST_SIDE = 12;
// The game's proportions: a cell is 70 art pixels, a chip 64.
const CELL_ART = 70, CHIP_ART = 64;

const state = {
  level: F.blank(8, 8),
  tool: 'chip',
  colour: 0,
  undo: [],
  redo: [],
  problems: {errors: [], warnings: []},
  marks: new Map(),
  writable: false,
  checker: null,
};

// ---- the art -----------------------------------------------------------
const art = {};
function image(name) {
  if (!art[name]) {
    const img = new Image();
    img.onload = () => {
      draw();
      refreshPalette();
    };
    img.src = `art/${name}.svg`;
    art[name] = img;
  }
  return art[name];
}

function pieceArt(cell) {
  if (!cell || !cell.chip) return null;
  const colour = COLOURS[(cell.color_id || 1) - 1] || 'red';
  const grey = cell.color_id === 0;
  switch (cell.chip) {
    case 'SimpleChip': return {img: `chip_${grey ? 'blue' : colour}`, grey};
    case 'SimpleBomb': return {img: `bomb_area_${colour}`, grey};
    case 'CrossBomb': return {img: `bomb_line_${colour}`, grey};
    case 'ColorBomb': return {img: 'bomb_colour'};
    case 'Stone': return {img: 'stone'};
    case 'Sugar': return {img: 'sugar'};
  }
  return {img: 'chip_red', grey: true};
}

// One cell at (px, py), `size` pixels wide; `chequer` picks the alternate picture.
function drawCell(g, cell, px, py, size, chequer, coats = 0) {
  if (!cell) {
    if (coats > 0) {
      g.fillStyle = 'rgba(255,120,200,0.35)';
      g.fillRect(px + 4, py + 4, size - 8, size - 8);
    }
    g.strokeStyle = 'rgba(255,255,255,0.08)';
    g.strokeRect(px + 0.5, py + 0.5, size - 1, size - 1);
    return;
  }
  const put = (name, scale, alpha = 1, grey = false) => {
    const img = image(name);
    if (!img.complete || !img.naturalWidth) return;
    const s = size * scale, o = (size - s) / 2;
    g.save();
    g.globalAlpha = alpha;
    if (grey) g.filter = 'grayscale(1) brightness(1.25)';
    g.drawImage(img, px + o, py + o, s, s);
    g.restore();
  };
  put(chequer ? 'cell_alt' : 'cell', 1);
  if (coats > 0) put(`jelly_${Math.min(2, coats)}`, 1);
  if (cell.block_type) {
    put(cell.block_type === 'Moss' ? 'moss' : `block_${Math.min(2, cell.block_level)}`, 1);
  } else {
    const p = pieceArt(cell);
    if (p) put(p.img, CHIP_ART / CELL_ART, p.grey ? 0.55 : 1, p.grey);
  }
  if (cell.generator) {
    g.fillStyle = '#ffffff';
    g.globalAlpha = 0.85;
    g.beginPath();
    g.moveTo(px + size * 0.38, py + size * 0.04);
    g.lineTo(px + size * 0.62, py + size * 0.04);
    g.lineTo(px + size * 0.5, py + size * 0.16);
    g.fill();
    g.globalAlpha = 1;
  }
  if (cell.sugarDropSlot) {
    const img = image('exit_arrow');
    if (img.complete && img.naturalWidth)
      g.drawImage(img, px + size * 0.3, py + size * 0.62, size * 0.4, size * 0.4);
  }
}

const coatsAt = (x, r) => (state.level.jelly ? state.level.jelly[r][x] : 0);

// ---- the board on screen ---------------------------------------------
const canvas = document.getElementById('board');
let geometry = {pitch: 40, left: 0, top: 0};

function layout() {
  const stage = document.getElementById('stage');
  const w = state.level.grid[0]?.length || 1, h = state.level.grid.length || 1;
  // The figures stand under the board.
  const below = document.getElementById('measure').offsetHeight + 14;
  const pitch = Math.max(16, Math.floor(Math.min((stage.clientWidth - 40) / w,
                                                 (stage.clientHeight - below - 40) / h, 90)));
  const dpr = window.devicePixelRatio || 1;
  canvas.style.width = `${pitch * w}px`;
  canvas.style.height = `${pitch * h}px`;
  canvas.width = pitch * w * dpr;
  canvas.height = pitch * h * dpr;
  geometry = {pitch, dpr};
}

function draw() {
  const g = canvas.getContext('2d');
  const {pitch, dpr} = geometry;
  const grid = state.level.grid;
  g.setTransform(dpr, 0, 0, dpr, 0, 0);
  g.clearRect(0, 0, canvas.width, canvas.height);
  g.fillStyle = '#120d20';
  g.fillRect(0, 0, canvas.width, canvas.height);
  const h = grid.length;
  grid.forEach((row, r) => row.forEach((cell, x) => {
    const y = h - 1 - r;
    drawCell(g, cell, x * pitch, r * pitch, pitch, ((x + y) & 1) !== 0, coatsAt(x, r));
  }));
  for (const [key, kind] of state.marks) {
    const [x, r] = key.split(',').map(Number);
    g.lineWidth = 3;
    g.strokeStyle = kind === 'error' ? '#f2453f' : '#ffb52c';
    g.strokeRect(x * pitch + 2, r * pitch + 2, pitch - 4, pitch - 4);
  }
}

// ---- the palette -----------------------------------------------------
const keep = (cell) => ({generator: cell?.generator || false, sugarDropSlot: cell?.sugarDropSlot || false});
const piece = (chip, colourMatters) => (cell) =>
    F.full({...keep(cell), chip, color_id: colourMatters ? state.colour : 0});
const TOOLS = {
  cells: [
    ['hole', 'hole', () => null],
    ['cell', 'empty', (c) => F.full({...keep(c)})],
    ['generator', 'generator', (c) => F.full({...(c || {chip: 'SimpleChip'}), generator: true})],
    ['exit', 'drop exit', (c) => F.full({...(c || {chip: 'SimpleChip'}), sugarDropSlot: true})],
  ],
  obstacles: [0, 1, 2].map((level) => [`block${level}`, `crate ${level + 1} hit${level ? 's' : ''}`,
    (c) => F.full({...keep(c), block_type: 'Block', block_level: level})]).concat([
    // Moss never lies on a generator or a drop exit: it would stop what comes out.
    ['moss', 'moss', () => F.full({block_type: 'Moss'})],
  ]),
  // Jelly is a layer under the cell's piece: these paint the coats only.
  jelly: [0, 1, 2].map((n) => [`jelly${n}`, n ? `jelly ${n} coat${n > 1 ? 's' : ''}` : 'no jelly', null, n]),
  pieces: [
    ['chip', 'chip', piece('SimpleChip', true)],
    ['area', 'area bomb', piece('SimpleBomb', true)],
    ['line', 'line bomb', piece('CrossBomb', true)],
    ['colourbomb', 'colour bomb', piece('ColorBomb', false)],
    ['stone', 'stone', piece('Stone', false)],
    ['sugar', 'drop', piece('Sugar', false)],
  ],
};
const APPLY = {};
const COATS = {};
const icons = [];

function toolButton(parent, id, label, sample, onClick) {
  const b = document.createElement('button');
  b.className = 'tool';
  b.dataset.tool = id;
  b.title = label;
  const c = document.createElement('canvas');
  c.width = c.height = 60;
  b.append(c, document.createTextNode(label));
  b.addEventListener('click', onClick);
  parent.append(b);
  icons.push({canvas: c, sample});
  return b;
}

function buildPalette() {
  for (const group of ['cells', 'obstacles', 'jelly', 'pieces']) {
    for (const [id, label, apply, coats] of TOOLS[group]) {
      APPLY[id] = apply;
      if (coats !== undefined) COATS[id] = coats;
      const sample = apply ? () => ({cell: apply(F.full({chip: 'SimpleChip'}))}) :
                             () => ({cell: F.full({chip: 'SimpleChip'}), coats});
      toolButton(document.getElementById(`tools-${group}`), id, label, sample, () => pick(id));
    }
  }
  // A colour id is a group: its cells share one colour, drawn per play.
  ['any'].concat(COLOURS.map((c, i) => `group ${i + 1}`)).forEach((name, i) => {
    const b = toolButton(document.getElementById('tools-colours'), `colour${i}`, name,
                         () => ({cell: F.full({chip: 'SimpleChip', color_id: i})}), () => {
                           state.colour = i;
                           refreshPalette();
                         });
    b.dataset.colour = i;
  });
  refreshPalette();
}

function refreshPalette() {
  document.querySelectorAll('.tool').forEach((b) => {
    b.classList.toggle('on', b.dataset.tool === state.tool || b.dataset.colour === String(state.colour));
  });
  for (const {canvas: c, sample} of icons) {
    const g = c.getContext('2d');
    g.clearRect(0, 0, 60, 60);
    const {cell, coats} = sample();
    drawCell(g, cell, 0, 0, 60, false, coats);
  }
}

function pick(id) {
  state.tool = id;
  refreshPalette();
}

// ---- edits and their history ----------------------------------------
const snapshot = () => JSON.stringify(state.level);

function remember() {
  state.undo.push(snapshot());
  state.redo = [];
}

function restore(text) {
  state.level = JSON.parse(text);
  changed(true);
}

function undo() {
  if (!state.undo.length) return;
  state.redo.push(snapshot());
  restore(state.undo.pop());
}
function redo() {
  if (!state.redo.length) return;
  state.undo.push(snapshot());
  restore(state.redo.pop());
}

function cellAt(ev) {
  const rect = canvas.getBoundingClientRect();
  const x = Math.floor((ev.clientX - rect.left) / geometry.pitch);
  const r = Math.floor((ev.clientY - rect.top) / geometry.pitch);
  const grid = state.level.grid;
  return r >= 0 && r < grid.length && x >= 0 && x < grid[0].length ? {x, r} : null;
}

// A stroke is one edit: undo takes back the whole drag.
let stroke = null;
function paint(at, erase) {
  if (!at) return;
  const level = state.level;
  const coats = erase ? 0 : state.tool in COATS ? COATS[state.tool] : coatsAt(at.x, at.r);
  const next = erase ? null : APPLY[state.tool] ? APPLY[state.tool](level.grid[at.r][at.x]) : level.grid[at.r][at.x];
  if (F.same(next, level.grid[at.r][at.x]) && coats === coatsAt(at.x, at.r)) return;
  if (!stroke.dirty) {
    remember();
    stroke.dirty = true;
  }
  level.grid[at.r][at.x] = next;
  if (coats !== coatsAt(at.x, at.r)) {
    if (!level.jelly) level.jelly = level.grid.map((row) => row.map(() => 0));
    level.jelly[at.r][at.x] = coats;
  }
  draw();
}
let hover = null;
canvas.addEventListener('contextmenu', (e) => e.preventDefault());
canvas.addEventListener('pointerdown', (e) => {
  canvas.setPointerCapture(e.pointerId);
  stroke = {erase: e.button === 2, dirty: false};
  paint(cellAt(e), stroke.erase);
});
canvas.addEventListener('pointermove', (e) => {
  hover = cellAt(e);
  if (stroke) paint(hover, stroke.erase);
});
const endStroke = () => {
  if (stroke && stroke.dirty) changed(false);
  stroke = null;
};
canvas.addEventListener('pointerup', endStroke);
canvas.addEventListener('pointercancel', endStroke);
canvas.addEventListener('pointerleave', () => hover = null);

document.addEventListener('keydown', (e) => {
  if (e.target instanceof HTMLInputElement) return;
  const k = e.key.toLowerCase();
  if ((e.ctrlKey || e.metaKey) && k === 'z' && !e.shiftKey) undo();
  else if ((e.ctrlKey || e.metaKey) && (k === 'y' || (k === 'z' && e.shiftKey))) redo();
  else if (k === 'e' || k === 'delete' || k === 'backspace') {
    if (hover) {
      stroke = {erase: true, dirty: false};
      paint(hover, true);
      endStroke();
    }
  } else return;
  e.preventDefault();
});

// ---- the side panel ---------------------------------------------------
const NUMBERS = [
  ['levelID', 'level ID', 1, 9999], ['width', 'width', 1, MOST_SIDE], ['height', 'height', 1, MOST_SIDE],
  ['colorCount', 'colours', 3, 6], ['limit', 'moves', 1, 500], ['firstStarScore', 'first star', 0],
  ['secondStarScore', 'second star', 0], ['thirdStarScore', 'third star', 0],
  ['targetSugarDropsCount', 'drops to bring out', 1], ['sugarDropRate', 'drop rate', 0, 1],
];
const GOALS = ['score', 'crates', 'drops', 'jelly', 'collect', 'clear'];

// A labelled row of the panel holding one input.
function panelRow(parent, label, type, id) {
  const row = document.createElement('label');
  row.className = 'row';
  row.textContent = label;
  const input = document.createElement('input');
  input.type = type;
  input.id = id;
  row.append(input);
  parent.append(row);
  return input;
}

function buildPanel() {
  const fields = document.getElementById('fields');
  for (const [key, label, min, max] of NUMBERS) {
    const input = panelRow(fields, label, 'number', `field-${key}`);
    input.min = min;
    if (max !== undefined) input.max = max;
    if (key === 'sugarDropRate') input.step = '0.05';
    input.addEventListener('change', () => setField(key, input.value));
  }
  const goals = document.getElementById('goals');
  for (const goal of GOALS) {
    const box = panelRow(goals, goal, 'checkbox', `goal-${goal}`);
    box.addEventListener('change', () => setGoal(goal, box.checked));
  }
}

function setField(key, text) {
  const level = state.level;
  remember();
  if (key === 'width' || key === 'height') {
    const n = Math.max(1, Math.min(MOST_SIDE, Math.round(Number(text)) || 1));
    resize(key === 'width' ? n : level.grid[0].length, key === 'height' ? n : level.grid.length);
  } else if (text === '') {
    delete level.fields[key];
  } else {
    level.fields[key] = Number(text);
  }
  changed(false);
}

// Rows come and go at the bottom and columns at the right, so the
// generators of the top row stay where they are.
function resize(w, h) {
  const fit = (grid, fill) => {
    while (grid.length > h) grid.pop();
    while (grid.length < h) grid.push(Array.from({length: w}, fill));
    for (const row of grid) {
      while (row.length > w) row.pop();
      while (row.length < w) row.push(fill());
    }
  };
  fit(state.level.grid, () => F.full({chip: 'SimpleChip'}));
  if (state.level.jelly) fit(state.level.jelly, () => 0);
}

function setGoal(goal, on) {
  remember();
  const fields = state.level.fields;
  let goals = (fields.goals || []).filter((g) => g !== goal);
  if (on) goals = GOALS.filter((g) => g === goal || goals.includes(g)).concat(goals.filter((g) => !GOALS.includes(g)));
  if (goals.length) fields.goals = goals;
  else delete fields.goals;
  changed(false);
}

// Colour orders: one row each, colour and count; the first order brings the
// collect goal and the last one taken away takes it.
function setOrders(orders) {
  remember();
  const fields = state.level.fields;
  const goals = (fields.goals || []).filter((g) => g !== 'collect');
  if (orders.length) {
    fields.orders = orders;
    if (!(fields.goals || []).includes('collect')) fields.goals = goals.concat('collect');
  } else {
    delete fields.orders;
    if (goals.length) fields.goals = goals;
    else delete fields.goals;
  }
  changed(false);
}

function refreshOrders() {
  const box = document.getElementById('orders');
  const orders = Array.isArray(state.level.fields.orders) ? state.level.fields.orders : [];
  const copy = () => orders.map((o) => ({...o}));
  box.textContent = '';
  orders.forEach((order, i) => {
    const row = document.createElement('div');
    row.className = 'order';
    const colour = document.createElement('select');
    colour.id = `order-colour-${i}`;
    for (const c of COLOURS) colour.append(new Option(c, c, false, c === order.color));
    colour.addEventListener('change', () => {
      const next = copy();
      next[i].color = colour.value;
      setOrders(next);
    });
    const count = document.createElement('input');
    count.type = 'number';
    count.min = 1;
    count.id = `order-count-${i}`;
    count.value = order.count;
    count.addEventListener('change', () => {
      const next = copy();
      next[i].count = Math.max(1, Math.round(Number(count.value)) || 1);
      setOrders(next);
    });
    const drop = document.createElement('button');
    drop.className = 'act';
    drop.textContent = '×';
    drop.title = 'Take this order away';
    drop.addEventListener('click', () => setOrders(copy().filter((_, k) => k !== i)));
    row.append(colour, count, document.createTextNode('chips'), drop);
    box.append(row);
  });
  const add = document.createElement('button');
  add.className = 'act';
  add.id = 'order-add';
  add.textContent = 'Add an order';
  // A colour not ordered yet: the reader refuses one ordered twice.
  const free = COLOURS.find((c) => !orders.some((o) => o.color === c));
  add.disabled = !free;
  add.addEventListener('click', () => setOrders(copy().concat({color: free, count: 10})));
  box.append(add);
}

function refreshPanel() {
  const f = state.level.fields;
  for (const [key] of NUMBERS) {
    const input = document.getElementById(`field-${key}`);
    const v = key === 'width' ? state.level.grid[0]?.length : key === 'height' ? state.level.grid.length : f[key];
    if (document.activeElement !== input) input.value = v === undefined ? '' : v;
  }
  for (const goal of GOALS) document.getElementById(`goal-${goal}`).checked = (f.goals || []).includes(goal);
  refreshOrders();
  document.getElementById('undo').disabled = !state.undo.length;
  document.getElementById('redo').disabled = !state.redo.length;
}

// ---- the check ----------------------------------------------------------
// The cells a problem names: "(x, y)" in its reason (y counted from the
// bottom, as the game does), or the row and column of its board field.
function cellsOf(problem, height) {
  const out = [];
  for (const m of problem.reason.matchAll(/\((\d+), (\d+)\)/g))
    out.push([Number(m[1]), height - 1 - Number(m[2])]);
  const b = /^(?:board|jelly)\[(\d+)\]\[(\d+)\]/.exec(problem.field);
  if (b) out.push([Number(b[2]), Number(b[1])]);
  return out;
}

function check() {
  const text = F.format(state.level);
  if (!state.checker) return;
  state.problems = JSON.parse(state.checker.ccall('match3_check_level', 'string', ['string'], [text]));
  state.marks = new Map();
  const h = state.level.grid.length;
  for (const kind of ['warnings', 'errors'])
    for (const p of state.problems[kind])
      for (const [x, r] of cellsOf(p, h)) state.marks.set(`${x},${r}`, kind === 'errors' ? 'error' : 'warning');
  const list = document.getElementById('problems');
  list.textContent = '';
  const item = (cls, field, reason) => {
    const li = document.createElement('li');
    li.className = cls;
    if (field) {
      const b = document.createElement('b');
      b.textContent = field + ': ';
      li.append(b);
    }
    li.append(document.createTextNode(reason));
    list.append(li);
  };
  for (const p of state.problems.errors) item('error', p.field, p.reason);
  for (const p of state.problems.warnings) item('warning', p.field, 'warning: ' + p.reason);
  if (!state.problems.errors.length && !state.problems.warnings.length)
    item('fine', '', 'The game reads this level without a problem.');
  document.getElementById('save').textContent = state.problems.errors.length ? 'Save draft' : 'Save';
}

function changed(relayout, measureNow = false) {
  if (relayout || canvas.style.width !== `${geometry.pitch * state.level.grid[0].length}px` ||
      canvas.style.height !== `${geometry.pitch * state.level.grid.length}px`)
    layout();
  check();
  draw();
  refreshPanel();
  if (state.ready) scheduleMeasure(measureNow);
}


// ---- the measurement ----------------------------------------------------
// A moment after the last edit the bot plays the level with the game's own
// simulator: G games seeded S as `--simulate N --games G --seed S` plays
// them, then the same games with one move more, then the level opened up
// for the limit and stars to propose. An edit drops what is under way.
const query = new URLSearchParams(location.search);
const measuring = {
  games: query.has('measure') ? Math.max(0, Math.floor(Number(query.get('measure')) || 0)) : 200,
  seed: /^\d+$/.test(query.get('seed') || '') ? query.get('seed') : '1',
  pool: new LevelMeasure.SimulatorPool(navigator.hardwareConcurrency || 2),
  timer: 0,
  run: null,
  curve: null,
  want: null,
};
const PAUSE_AFTER_EDIT_MS = 700;

const levelNumber = () => state.level.fields.levelID ?? parseInt(fileName(), 10);
const percent = (v) => `${(100 * v).toFixed(1)} %`;

// The drawn level with some fields changed, as its file's text.
function textWith(fields) {
  return F.format({...state.level, fields: {...state.level.fields, ...fields}});
}

function figuresOf(run, text, games) {
  const answer = JSON.parse(state.checker.ccall('match3_level_figures', 'string', ['string', 'number', 'string'],
                                                [text, run.level, JSON.stringify(games)]));
  return answer.figures || null;
}

function scheduleMeasure(now) {
  clearTimeout(measuring.timer);
  measuring.pool.stop();
  measuring.run = null;
  document.title = `Level editor: ${fileName()}`;
  if (!measuring.games) {
    showMeasure('Measuring is off (measure=0 in the address).');
    return;
  }
  if (state.problems.errors.length) {
    showMeasure('The level has errors: the game would not play it, so nothing is measured.');
    return;
  }
  if (!(levelNumber() > 0)) {
    showMeasure('Give the level a level ID to measure it.');
    return;
  }
  showMeasure('Measuring a moment after the last edit…');
  measuring.timer = setTimeout(startMeasure, now ? 0 : PAUSE_AFTER_EDIT_MS);
}

function startMeasure() {
  const level = levelNumber(), file = fileName(), fields = state.level.fields;
  const opened = LevelTune.openUp(fields);
  const run = {
    level, file, games: measuring.games, seed: measuring.seed, started: performance.now(),
    firstAt: null, doneAt: null, fields: {...fields},
    phases: [
      {key: 'main', text: F.format(state.level), games: []},
      {key: 'more', text: textWith({limit: fields.limit + 1}), games: []},
      {key: 'opened', text: textWith(opened), games: [], limit: opened.limit},
    ],
    at: 0,
    figures: {},
  };
  measuring.run = run;
  // The level's place on its episode's curve, until the designer types a target.
  const input = document.getElementById('tune-target');
  if (!state.targetTyped && curveTarget(level) !== null) {
    measuring.want = curveTarget(level);
    input.value = String(Math.round(10000 * measuring.want) / 100);
  }
  nextPhase(run);
}

function nextPhase(run) {
  const phase = run.phases[run.at];
  measuring.pool.start({file: run.file, text: phase.text, level: run.level, seed: run.seed, games: run.games}, {
    game(g) {
      if (measuring.run !== run) return;
      phase.games.push(g);
      if (run.firstAt === null) run.firstAt = performance.now();
      redrawFigures(run);
    },
    done() {
      if (measuring.run !== run) return;
      phase.games.sort((a, b) => a.index - b.index);
      if (phase.key === 'main') {
        run.doneAt = performance.now();
        const f = figuresOf(run, phase.text, phase.games);
        run.main = f;
        document.title = `level ${run.level}: win ${(100 * f.winRate).toFixed(1)} % of ${f.games} games`;
      }
      redrawFigures(run, true);
      if (++run.at < run.phases.length) nextPhase(run);
      else run.finished = true;
      redrawFigures(run, true);
    },
    error(reason) {
      if (measuring.run !== run) return;
      measuring.pool.stop();
      showMeasure(`The simulator stopped: ${reason}`);
    },
  });
}

// At most once a display frame, however fast the games come in.
let redrawPending = false;
function redrawFigures(run, now) {
  if (now) {
    drawFigures(run);
    return;
  }
  if (redrawPending) return;
  redrawPending = true;
  requestAnimationFrame(() => {
    redrawPending = false;
    if (measuring.run === run) drawFigures(run);
  });
}

function showMeasure(text, fill = 0) {
  document.getElementById('measure-status').textContent = text;
  document.getElementById('measure-fill').style.width = `${100 * fill}%`;
  for (const id of ['fig-win', 'fig-interval', 'fig-star-shares', 'fig-left', 'fig-moves', 'fig-lost'])
    document.getElementById(id).textContent = id === 'fig-win' ? '–' : '';
  document.getElementById('fig-stars').textContent = '';
  document.getElementById('proposal').textContent = '';
  document.getElementById('tune-apply').disabled = true;
  state.proposal = null;
}

const STAR_COLOURS = ['#5b4c86', '#c98a3e', '#c9c9d9', '#ffd52c'];
const GOAL_WORDS = {
  score: (n) => `${n} points short`, crates: (n) => `${n} crate${n === 1 ? '' : 's'} left`,
  drops: (n) => `${n} drop${n === 1 ? '' : 's'} left`,
  jelly: (n) => `${n} jelly coat${n === 1 ? '' : 's'} left`,
  collect: (n) => `${n} ordered chip${n === 1 ? '' : 's'} left`,
  clear: (n) => `${n} cell${n === 1 ? '' : 's'} of moss left`,
};

function drawFigures(run) {
  const [main, more, opened] = run.phases;
  const f = main.games.length ? figuresOf(run, main.text, main.games) : null;
  run.figures.main = f;
  const seconds = (t) => ((t - run.started) / 1000).toFixed(1);
  let status = `${main.games.length} of ${run.games} games played (seed ${run.seed})`;
  if (run.doneAt !== null) {
    status = `${run.games} games in ${seconds(run.doneAt)} s (first estimate after ${seconds(run.firstAt)} s)`;
    if (run.at === 1) status += `; one move more: ${more.games.length} of ${run.games}`;
    else if (run.at === 2) status += `; opened up for the proposal: ${opened.games.length} of ${run.games}`;
    else if (run.finished) status += '; all measured';
  }
  document.getElementById('measure-status').textContent = status;
  // The bar follows the run in hand: the level's games first, then the two that follow.
  const inHand = run.phases[Math.min(run.at, run.phases.length - 1)];
  const fill = document.getElementById('measure-fill');
  fill.style.width = `${(100 * inHand.games.length) / run.games}%`;
  fill.classList.toggle('after', run.doneAt !== null);
  if (!f) return;
  document.getElementById('fig-win').textContent = percent(f.winRate);
  const [low, high] = f.winRateInterval90;
  document.getElementById('fig-interval').textContent =
      `90 % interval ${percent(low)} – ${percent(high)} · ${f.games} games` +
      (f.stuck ? ` · ${f.stuck} stuck` : '');
  const bar = document.getElementById('fig-stars');
  bar.textContent = '';
  f.starShare.forEach((share, stars) => {
    const span = document.createElement('span');
    span.style.width = `${100 * share}%`;
    span.style.background = STAR_COLOURS[stars];
    span.title = `${stars} stars: ${percent(share)}`;
    bar.append(span);
  });
  document.getElementById('fig-star-shares').textContent =
      f.starShare.map((s, i) => `${i}★ ${Math.round(100 * s)}%`).join(' ');
  const left = f.movesLeftAtWin;
  document.getElementById('fig-left').textContent =
      `median ${left.median}; best 5 % of games ${left.best5PercentMean.toFixed(1)}`;
  let moves = `one fewer ${percent(f.winRateOneMoveFewer)}`;
  if (more.games.length) {
    const m = figuresOf(run, more.text, more.games);
    moves += ` · one more ${percent(m.winRate)}${more.games.length < run.games ? ` (${m.games} games)` : ''}`;
    run.figures.more = m;
  }
  document.getElementById('fig-moves').textContent = moves;
  const lost = f.lost;
  const parts = Object.keys(GOAL_WORDS).filter((g) => lost[g] && lost[g].games > 0)
                    .map((g) => `${g} unmet in ${lost[g].games} (median ${GOAL_WORDS[g](lost[g].medianShort)})`);
  // A goal the game's record does not count yet is named as such, not left out.
  const untold = (run.fields.goals || []).filter((g) => !(g in GOAL_WORDS));
  if (untold.length) parts.push(`what ${untold.join(' and ')} left is not counted`);
  document.getElementById('fig-lost').textContent = lost.games ?
      `${lost.games} games lost: ${parts.join('; ')}` : 'no game lost';
  if (opened.games.length === run.games) propose(run);
}

// The level's place on its episode's curve (assets/targets.json).
function curveTarget(level) {
  const t = measuring.curve && measuring.curve.targets[level - 1];
  return typeof t === 'number' ? t : null;
}

function propose(run) {
  const input = document.getElementById('tune-target');
  const want = measuring.want ?? Number(input.value) / 100;
  const out = document.getElementById('proposal');
  const apply = document.getElementById('tune-apply');
  if (!(want > 0 && want < 1)) {
    out.textContent = 'Type the win rate to aim at.';
    apply.disabled = true;
    return;
  }
  const [main, , opened] = run.phases;
  const p = LevelTune.propose({fields: run.fields, level: run.level, games: opened.games, total: run.games,
                              opened: opened.limit, want,
                              episode: measuring.curve?.levelsPerEpisode || 15});
  const fields = {...p.fields};
  // Measured with the proposed limit and first star already, a goal level's
  // other stars come from the scores its games won.
  const stars = fields.limit === run.fields.limit && fields.firstStarScore === run.fields.firstStarScore ?
      LevelTune.proposeStars({fields: run.fields, level: run.level, games: main.games}) : null;
  if (stars && run.doneAt !== null) Object.assign(fields, stars);
  const words = [];
  if ('limit' in fields) words.push(`${fields.limit} moves`);
  words.push(`stars ${fields.firstStarScore} / ${fields.secondStarScore} / ${fields.thirdStarScore}`);
  const same = Object.entries(fields).every(([k, v]) => run.fields[k] === v);
  const wins = `wins about ${percent(p.wins)}${p.note ? ` (${p.note})` : ''}`;
  out.textContent = same ? `Aimed at ${percent(want)} already: ${words.join(', ')} ${wins}.` :
      `${words.join(', ')}: ${wins}`;
  state.proposal = same ? null : fields;
  apply.disabled = same;
}

function applyProposal() {
  if (!state.proposal) return;
  remember();
  Object.assign(state.level.fields, state.proposal);
  status('Applied the proposed limit and stars.');
  changed(false);
}

// ---- opening and saving ------------------------------------------------
const status = (text) => document.getElementById('status').textContent = text;
const fileFor = (n) => `${String(n).padStart(3, '0')}.json`;

async function open(n, measureNow = false) {
  const name = fileFor(n);
  const res = await fetch(`levels/${name}`, {cache: 'no-cache'});
  if (!res.ok) {
    status(`There is no level file ${name}.`);
    return;
  }
  const text = await res.text();
  state.level = F.parse(text);
  state.opened = text;
  state.undo = [];
  state.redo = [];
  document.getElementById('file-name').value = name;
  document.title = `Level editor: ${name}`;
  status(`Opened ${name}.`);
  changed(true, measureNow);
}

function fresh(sizeText) {
  const m = /^(\d+)\s*[x×]\s*(\d+)$/.exec(sizeText.trim());
  const [w, h] = m ? [Number(m[1]), Number(m[2])] : [8, 8];
  if (w < 1 || h < 1 || w > MOST_SIDE || h > MOST_SIDE) {
    status(`A board is 1 to ${MOST_SIDE} cells each way.`);
    return;
  }
  remember();
  state.level = F.blank(w, h);
  document.getElementById('file-name').value = 'new.json';
  document.title = 'Level editor: new level';
  changed(true);
}

function download(name, text) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([text], {type: 'application/json'}));
  a.download = name;
  a.click();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

function fileName() {
  const name = document.getElementById('file-name').value.trim();
  return /\.json$/.test(name) ? name : name + '.json';
}

// A level with errors goes out only as a draft, by download: in the level
// folder the game would report it and leave its number empty.
async function save() {
  const text = F.format(state.level);
  const name = fileName();
  if (state.problems.errors.length) {
    const draft = name.replace(/\.json$/, '.draft.json');
    download(draft, text);
    status(`The level has errors: saved as the draft ${draft}.`);
    return;
  }
  if (!state.writable) {
    download(name, text);
    status(`Downloaded ${name}.`);
    return;
  }
  const res = await fetch(`levels/${encodeURIComponent(name)}`,
                          {method: 'POST', body: text, headers: {'Content-Type': 'application/json'}});
  status(res.ok ? `Saved assets/levels/${name}.` : `Not saved: ${(await res.text()).trim()}`);
}

// The game page on the drawn level, unsaved: the level goes through the
// browser's storage and the page writes it over its file before it starts.
function play() {
  if (state.problems.errors.length) {
    status('The level has errors: the game would leave it out.');
    return;
  }
  const name = fileName();
  const number = state.level.fields.levelID ?? parseInt(name, 10);
  if (!(number > 0)) {
    status('Give the level a level ID to play it.');
    return;
  }
  localStorage.setItem('match3.editor.level', JSON.stringify({file: name, text: F.format(state.level)}));
  window.open(`index.html?editor=1&level=${number}`, '_blank');
}

async function start() {
  buildPalette();
  buildPanel();
  document.getElementById('undo').addEventListener('click', undo);
  document.getElementById('redo').addEventListener('click', redo);
  document.getElementById('save').addEventListener('click', save);
  document.getElementById('play').addEventListener('click', play);
  document.getElementById('open').addEventListener('click', () => open(document.getElementById('open-level').value));
  document.getElementById('new').addEventListener('click', () => fresh(document.getElementById('new-size').value));
  const relayout = () => {
    layout();
    draw();
  };
  window.addEventListener('resize', relayout);
  // The figures grow under the board as they come in: the board makes room.
  new ResizeObserver(relayout).observe(document.getElementById('measure'));
  document.getElementById('tune-apply').addEventListener('click', applyProposal);
  document.getElementById('tune-target').addEventListener('input', () => {
    measuring.want = null;
    state.targetTyped = true;
    if (measuring.run?.finished) propose(measuring.run);
  });
  try {
    const res = await fetch('targets.json', {cache: 'no-cache'});
    if (res.ok) measuring.curve = await res.json();
  } catch (e) {
    measuring.curve = null;
  }
  try {
    const res = await fetch('levels/', {cache: 'no-cache'});
    state.writable = res.ok && (await res.json()).writable === true;
  } catch (e) {
    state.writable = false;
  }
  if (measuring.games) measuring.pool.warm();
  state.checker = await LevelCheck();
  state.ready = true;
  const level = Number(query.get('level'));
  if (level > 0) await open(level, query.has('measure'));
  else changed(true, query.has('measure'));
  window.editor.ready = true;
}

// For the page's tests and for a designer at the console.
window.editor = {
  state,
  text: () => F.format(state.level),
  problems: () => state.problems,
  cellCentre(x, r) {
    const rect = canvas.getBoundingClientRect();
    return {x: rect.left + (x + 0.5) * geometry.pitch, y: rect.top + (r + 0.5) * geometry.pitch};
  },
  // The measurement in hand: its games per pass, figures and times.
  measurement: () => measuring.run,
  ready: false,
};
start().catch((e) => {
  status(`The editor could not start: ${e.message}`);
  console.error(e);
});
})();
