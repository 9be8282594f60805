// The level editor in a real headless Chromium: it opens a shipped level,
// the game's own check follows every stroke of the mouse and every undo, and
// what it saves through `scripts/web edit` is the game's file, byte for byte.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const {start, drag, keep, desktopGame, desktopLine, ROOT} = require('./browser.js');
const {serve} = require('../../scripts/web-serve.js');
const {levelRoute} = require('../../scripts/web-edit.js');

const PAGE_DIR = process.env.MATCH3_WEB_DIR || path.join(ROOT, 'build/web');
const SHIPPED = path.join(ROOT, 'assets/levels');

// The editor as `scripts/web edit` serves it, saving into a copy of the levels.
let env, edit, levels;
test.before(async () => {
  env = await start();
  levels = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-levels-'));
  fs.cpSync(SHIPPED, levels, {recursive: true});
  edit = await serve(PAGE_DIR, 0, levelRoute(levels));
});
test.after(async () => {
  edit?.server.close();
  if (env) await env.stop();
  if (levels) fs.rmSync(levels, {recursive: true, force: true});
});

async function openEditor(base, query, viewport = {width: 1280, height: 800}) {
  const ctx = await env.browser.createBrowserContext();
  const page = await ctx.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.on('console', (m) => {
    // The static server has no level route: the page asks once and saves by download.
    if (m.type() === 'error' && !/404/.test(m.text())) page.errors.push(m.text());
  });
  await page.setViewport(viewport);
  await page.goto(base + 'editor.html' + query);
  await page.waitForFunction(() => window.editor && window.editor.ready, {timeout: 30000});
  return page;
}

const problems = (page) => page.evaluate(() => window.editor.problems());
const centre = (page, x, r) => page.evaluate((x, r) => window.editor.cellCentre(x, r), x, r);
const shown = (page) => page.$$eval('#problems li', (lis) => lis.map((li) => [li.className, li.textContent]));
// A new move limit typed in the panel, then one crate clicked onto the board.
const limitAndCrate = async (page, limit, tool, x, r) => {
  await page.click('#field-limit', {clickCount: 3});
  await page.keyboard.type(String(limit));
  await page.keyboard.press('Tab');
  await page.click(`[data-tool="${tool}"]`);
  const at = await centre(page, x, r);
  await page.mouse.click(at.x, at.y);
};
const saveAndWait = async (page) => {
  await page.$eval('#status', (s) => s.textContent = '');
  await page.click('#save');
  await page.waitForFunction(() => /Saved/.test(document.getElementById('status').textContent));
};
const key = async (page, combo) => {
  await page.keyboard.down('Control');
  await page.keyboard.press(combo);
  await page.keyboard.up('Control');
};

test('a row of crates painted by hand brings the refill warning; undo and redo take it back and forth',
     async () => {
       const page = await openEditor(env.url, '?level=1&measure=0');
       assert.deepStrictEqual(await problems(page), {errors: [], warnings: []});
       assert.match((await shown(page))[0][1], /without a problem/);
       const before = await page.evaluate(() => window.editor.text());
       assert.strictEqual(before, fs.readFileSync(path.join(SHIPPED, '001.json'), 'utf8'));

       await page.click('[data-tool="block2"]');
       // One drag across the fourth row walls in every cell below it.
       await drag(page, await centre(page, 0, 3), await centre(page, 6, 3), 14);
       const walled = await problems(page);
       assert.deepStrictEqual(walled.errors, []);
       assert.strictEqual(walled.warnings.length, 1, JSON.stringify(walled));
       assert.strictEqual(walled.warnings[0].field, 'board');
       assert.match(walled.warnings[0].reason, /\(0, 0\).*can refill only once obstacles are broken/);
       const text = await page.evaluate(() => window.editor.text());
       assert.match(text, /"legend": \{\n    "a": \{ "block_type": "Block", "block_level": 2 \}\n  \}/);
       assert.match(text, /\n    "aaaaaaa",\n/);
       // The warned cells are marked on the board, the row of crates is not.
       const marks = await page.evaluate(() => [...window.editor.state.marks.keys()].sort());
       assert.ok(marks.includes('0,6') && marks.includes('6,4') && !marks.includes('0,3'), marks.join(' '));
       assert.match((await shown(page)).map((s) => s.join(' ')).join('\n'), /warning board: warning: cells/);
       keep('editor-warning.png', await page.screenshot());

       // The whole drag is one edit.
       await key(page, 'z');
       assert.deepStrictEqual(await problems(page), {errors: [], warnings: []});
       assert.strictEqual(await page.evaluate(() => window.editor.text()), before);
       await key(page, 'y');
       assert.deepStrictEqual(await problems(page), walled);
       // Erasing with the right button makes a hole: the level's error comes from the game's reader.
       await page.click('#undo');
       const hole = await centre(page, 3, 3);
       await page.mouse.click(hole.x, hole.y, {button: 'right'});
       assert.match(await page.evaluate(() => window.editor.text()), /\n    "ooo\.ooo",\n/);
       assert.deepStrictEqual(page.errors, []);
       await page.browserContext().close();
     });

test('errors name their field and the level saves only as a draft', async () => {
  const page = await openEditor(env.url, '?level=8&measure=0');
  // A crates level whose crates are all painted over.
  await page.click('[data-tool="chip"]');
  const grid = await page.evaluate(() => window.editor.state.level.grid.map((row) => row.map((c) => !!(c && c.block_type))));
  for (let r = 0; r < grid.length; ++r)
    for (let x = 0; x < grid[r].length; ++x)
      if (grid[r][x]) {
        const at = await centre(page, x, r);
        await page.mouse.click(at.x, at.y);
      }
  const {errors} = await problems(page);
  assert.deepStrictEqual(errors.map((e) => e.field), ['goals[0]'], JSON.stringify(errors));
  assert.match(errors[0].reason, /needs crates/);
  assert.strictEqual(await page.$eval('#save', (b) => b.textContent), 'Save draft');
  await page.browserContext().close();
});

test('a shipped level opened and saved unchanged is the same file; an edited one is what the game accepts',
     async () => {
       const page = await openEditor(edit.url, '?level=105&measure=0', {width: 1920, height: 1080});
       const file = path.join(levels, '105.json');
       const shipped = fs.readFileSync(file);
       fs.writeFileSync(file, 'overwritten by the test\n');
       await saveAndWait(page);
       assert.ok(fs.readFileSync(file).equals(shipped), 'the saved file differs from the shipped one');

       // Three more moves and a crate of one hit in a corner of the board.
       await limitAndCrate(page, 44, 'block0', 0, 1);
       await saveAndWait(page);
       const saved = fs.readFileSync(file, 'utf8');
       assert.strictEqual(saved, await page.evaluate(() => window.editor.text()));
       const changedLines = saved.split('\n').filter((line, i) => line !== shipped.toString().split('\n')[i]);
       assert.deepStrictEqual(changedLines, ['  "limit": 44,', '    "#oooooooo",']);
       keep('editor-saved.png', await page.screenshot());
       assert.deepStrictEqual(page.errors, []);
       await page.browserContext().close();

       const game = desktopGame();
       if (!game) return;
       // The game's own check of the folder the editor saved into.
       const out = execFileSync(game, ['--check-levels', levels], {cwd: ROOT, encoding: 'utf8'});
       const n = fs.readdirSync(SHIPPED).filter((f) => f.endsWith('.json')).length;
       assert.match(out, new RegExp(`\\b${n} files, ${n} levels valid`));
     });

test('"Play" plays the drawn level unsaved, as the desktop plays the same file', async () => {
  const page = await openEditor(env.url, '?level=1&measure=0');
  await limitAndCrate(page, 12, 'block1', 3, 3);
  const text = await page.evaluate(() => window.editor.text());
  const opened = new Promise((resolve) => page.browserContext().once('targetcreated', resolve));
  await page.click('#play');
  const target = await opened;
  assert.match(target.url(), /index\.html\?editor=1&level=1$/);
  (await target.page())?.close();

  // The same hand-over, the level playing itself on a fixed seed.
  const game = await page.browserContext().newPage();
  await game.setViewport({width: 720, height: 1280});
  await game.goto(env.url + 'index.html?editor=1&level=1&autoplay=1&seed=7');
  await game.waitForFunction(() => /^level 1: /.test(document.title), {timeout: 60000});
  const line = await game.title();
  // Back in the editor after the game's page took over its addresses for offline play.
  await game.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForFunction(() => window.editor && window.editor.ready, {timeout: 30000});
  assert.match(await page.title(), /^Level editor/);
  // Unsaved: the shipped file is untouched.
  assert.notStrictEqual(text, fs.readFileSync(path.join(SHIPPED, '001.json'), 'utf8'));

  const desktop = desktopGame();
  if (!desktop) return;
  assert.strictEqual(line, desktopLine(desktop, text));
  // And it is the drawn level that played, not the shipped one.
  assert.notStrictEqual(line, desktopLine(desktop));
  await page.browserContext().close();
});

// `match3 --simulate LEVEL --games G --seed S --json` on the shipped assets
// with `text` as the level's file: the run's level figures and games.
function simulateDesktop(game, level, text, games, seed) {
  const assets = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-assets-'));
  try {
    fs.cpSync(path.join(ROOT, 'assets'), assets, {recursive: true});
    fs.writeFileSync(path.join(assets, `levels/${String(level).padStart(3, '0')}.json`), text);
    const json = path.join(assets, 'run.json');
    execFileSync(game, ['--simulate', String(level), '--games', String(games), '--seed', String(seed), '--json',
                        json, '--assets', assets, '--jobs', '2'],
                 {stdio: ['ignore', 'ignore', 'ignore']});
    const run = JSON.parse(fs.readFileSync(json, 'utf8'));
    return {figures: run.levels[0], games: run.games};
  } finally {
    fs.rmSync(assets, {recursive: true, force: true});
  }
}

// What no two runs share (the machine's speed) and what the page does not know (the file's hash).
const sameRun = (figures) => {
  const f = {...figures};
  for (const k of ['gamesPerSecondPerCore', 'fileHash']) delete f[k];
  return f;
};
const sameGames = (games) => games.map((g) => ({...g, cpuSeconds: 0}));

const measured = (page) => page.waitForFunction(() => window.editor.measurement()?.finished, {timeout: 120000});

test('measured in the page with a fixed seed, a level wins what --simulate wins with that seed',
     async () => {
       const page = await openEditor(env.url, '?level=29&measure=12&seed=5');
       await page.waitForFunction(() => /^level 29: win/.test(document.title), {timeout: 120000});
       const title = await page.title();
       await measured(page);
       const run = await page.evaluate(() => {
         const r = window.editor.measurement();
         return {figures: r.figures, texts: r.phases.map((p) => p.text), games: r.phases.map((p) => p.games),
                 shown: document.getElementById('fig-win').textContent,
                 moves: document.getElementById('fig-moves').textContent};
       });
       assert.strictEqual(run.texts[0], fs.readFileSync(path.join(SHIPPED, '029.json'), 'utf8'));
       assert.strictEqual(run.games[0].length, 12);
       keep('editor-measured-1280.png', await page.screenshot());
       assert.deepStrictEqual(page.errors, []);
       await page.browserContext().close();

       const game = desktopGame();
       if (!game) return;
       const desktop = simulateDesktop(game, 29, run.texts[0], 12, 5);
       assert.strictEqual(title, `level 29: win ${(100 * desktop.figures.winRate).toFixed(1)} % of 12 games`);
       assert.strictEqual(run.shown, `${(100 * desktop.figures.winRate).toFixed(1)} %`);
       assert.deepStrictEqual(sameRun(run.figures.main), sameRun(desktop.figures));
       assert.deepStrictEqual(sameGames(run.games[0]), sameGames(desktop.games));
       // The same games with one move more are those of the file with one move more.
       const limit = JSON.parse(run.texts[0]).limit;
       assert.strictEqual(run.texts[1], run.texts[0].replace(`"limit": ${limit},`, `"limit": ${limit + 1},`));
       const more = simulateDesktop(game, 29, run.texts[1], 12, 5);
       assert.deepStrictEqual(sameRun(run.figures.more), sameRun(more.figures));
       assert.match(run.moves, new RegExp(`one more ${(100 * more.figures.winRate).toFixed(1)} %`));
     });

test('an edit stops the measurement under way and measures the level as drawn', async () => {
  const page = await openEditor(env.url, '?level=30&measure=16&seed=3');
  await page.waitForFunction(() => (window.editor.measurement()?.phases[0].games.length || 0) >= 2,
                             {timeout: 120000});
  await page.evaluate(() => window.oldRun = window.editor.measurement());
  await page.click('[data-tool="block0"]');
  const at = await centre(page, 0, 6);
  await page.mouse.click(at.x, at.y);
  const atEdit = await page.evaluate(() => ({
    finished: !!window.oldRun.finished, games: window.oldRun.phases.map((p) => p.games.length),
    title: document.title,
  }));
  assert.ok(!atEdit.finished, 'the run had ended before the edit');
  // The title waits for the new run; the old one takes no more games.
  assert.doesNotMatch(atEdit.title, /^level 30: win/);
  await page.waitForFunction(() => /^level 30: win/.test(document.title), {timeout: 120000});
  const after = await page.evaluate(() => {
    const r = window.editor.measurement();
    return {stale: window.oldRun.phases.map((p) => p.games.length), fresh: r !== window.oldRun, text: r.phases[0].text,
            main: r.phases[0].games, title: document.title};
  });
  assert.ok(after.fresh);
  assert.deepStrictEqual(after.stale, atEdit.games);
  assert.strictEqual(after.text, await page.evaluate(() => window.editor.text()));
  assert.deepStrictEqual(page.errors, []);
  await page.browserContext().close();

  const game = desktopGame();
  if (!game) return;
  const desktop = simulateDesktop(game, 30, after.text, 16, 3);
  assert.deepStrictEqual(sameGames(after.main), sameGames(desktop.games));
  assert.strictEqual(after.title, `level 30: win ${(100 * desktop.figures.winRate).toFixed(1)} % of 16 games`);
});

// `scripts/level-tune PASS` on level n's file `text` and a run of `games`
// played with `limit`: the level's fields afterwards.
function levelTune(pass, n, text, games, limit) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-tune-'));
  try {
    const name = `${String(n).padStart(3, '0')}.json`;
    fs.writeFileSync(path.join(dir, name), text);
    const run = path.join(dir, 'run.json');
    fs.writeFileSync(run, JSON.stringify({levels: [{level: n, limit, games: games.length}], games}));
    execFileSync('python3', [path.join(ROOT, 'scripts/level-tune'), pass, run, dir], {stdio: 'ignore'});
    return JSON.parse(fs.readFileSync(path.join(dir, name), 'utf8'));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

test("the proposed limit and stars are level-tune's on the page's games, and apply on a click", async () => {
  // A seed whose games propose another limit than the shipped one: the proposal is the limits pass's alone.
  const page = await openEditor(env.url, '?level=29&measure=12&seed=3');
  await measured(page);
  const before = await page.evaluate(() => {
    const r = window.editor.measurement();
    return {opened: r.phases[2], main: r.phases[0], proposal: window.editor.state.proposal,
            shown: document.getElementById('proposal').textContent,
            target: document.getElementById('tune-target').value, text: window.editor.text()};
  });
  // Level 29's place on the curve.
  const curve = JSON.parse(fs.readFileSync(path.join(ROOT, 'assets/targets.json'), 'utf8'));
  assert.strictEqual(Number(before.target), Math.round(10000 * curve.targets[28]) / 100);
  assert.match(before.opened.text, /"limit": 80,/);
  let tuned = levelTune('limits', 29, before.text, before.opened.games, 80);
  // A file already at the proposed limit and first star gets the other two from its own wins.
  const file = JSON.parse(before.text);
  if (tuned.limit === file.limit && tuned.firstStarScore === file.firstStarScore)
    tuned = levelTune('stars', 29, before.text, before.main.games, file.limit);
  assert.ok(before.proposal, before.shown);
  assert.deepStrictEqual(before.proposal, {limit: tuned.limit, firstStarScore: tuned.firstStarScore,
                                           secondStarScore: tuned.secondStarScore, thirdStarScore: tuned.thirdStarScore});
  assert.match(before.shown, new RegExp(`^${tuned.limit} moves, stars ${tuned.firstStarScore} / `));

  await page.click('#tune-apply');
  const text = await page.evaluate(() => window.editor.text());
  assert.match(text, new RegExp(`"limit": ${tuned.limit},`));
  assert.match(text, new RegExp(`"firstStarScore": ${tuned.firstStarScore},`));
  assert.strictEqual(await page.$eval('#field-limit', (i) => i.value), String(tuned.limit));
  // The applied level is measured afresh; its wins place the other two stars, as level-tune's stars pass does.
  await page.waitForFunction((t) => window.editor.measurement()?.finished && window.editor.measurement().phases[0].text === t,
                             {timeout: 120000}, text);
  const after = await page.evaluate(() => ({main: window.editor.measurement().phases[0].games,
                                            proposal: window.editor.state.proposal}));
  const stars = levelTune('stars', 29, text, after.main, tuned.limit);
  if (after.proposal)
    assert.deepStrictEqual(after.proposal, {limit: tuned.limit, firstStarScore: tuned.firstStarScore,
                                            secondStarScore: stars.secondStarScore, thirdStarScore: stars.thirdStarScore});
  else
    assert.deepStrictEqual([stars.secondStarScore, stars.thirdStarScore], [tuned.secondStarScore, tuned.thirdStarScore]);
  await page.click('#undo');
  assert.strictEqual(await page.evaluate(() => window.editor.text()), before.text);
  assert.deepStrictEqual(page.errors, []);
  await page.browserContext().close();
});

test('colour orders are edited in the panel and checked by the game', async () => {
  const page = await openEditor(env.url, '?level=61&measure=0');
  const shipped = fs.readFileSync(path.join(SHIPPED, '061.json'), 'utf8');
  const ordersLine = async () => (await page.evaluate(() => window.editor.text())).split('\n').find((l) => /"orders"/.test(l));
  await page.click('#order-count-0', {clickCount: 3});
  await page.keyboard.type('25');
  await page.keyboard.press('Tab');
  assert.strictEqual(await ordersLine(), '  "orders": [{ "color": "red", "count": 25 }, { "color": "blue", "count": 15 }],');
  await page.select('#order-colour-1', 'purple');
  await page.click('#order-add');
  assert.strictEqual(await ordersLine(),
                     '  "orders": [{ "color": "red", "count": 25 }, { "color": "purple", "count": 15 }, ' +
                         '{ "color": "green", "count": 10 }],');
  assert.deepStrictEqual(await problems(page), {errors: [], warnings: []});
  // Six colours ordered on a level of five: the game's reader refuses it.
  for (let i = 0; i < 3; ++i) await page.click('#order-add');
  assert.strictEqual(await page.$eval('#order-add', (b) => b.disabled), true);
  const {errors} = await problems(page);
  assert.deepStrictEqual(errors.map((e) => e.field), ['orders'], JSON.stringify(errors));
  // Every order taken away takes the goal with it.
  for (let i = 5; i >= 0; --i) await page.click(`#order-colour-${i} ~ button`);
  const text = await page.evaluate(() => window.editor.text());
  assert.doesNotMatch(text, /"orders"|"goals"/);
  assert.deepStrictEqual((await problems(page)).errors, []);
  for (let i = 0; i < 12; ++i) await page.click('#undo');
  assert.strictEqual(await page.evaluate(() => window.editor.text()), shipped);
  assert.deepStrictEqual(page.errors, []);
  await page.browserContext().close();
});

test('moss painted from the palette, with the clear goal, is measured as --simulate measures it', async () => {
  const page = await openEditor(env.url, '?level=1&measure=8&seed=4');
  await page.click('[data-tool="moss"]');
  const [w, h] = await page.evaluate(() => [window.editor.state.level.grid[0].length, window.editor.state.level.grid.length]);
  for (const x of [0, 1, w - 2, w - 1]) {
    const at = await centre(page, x, h - 1);
    await page.mouse.click(at.x, at.y);
  }
  await page.click('#goal-clear');
  const text = await page.evaluate(() => window.editor.text());
  assert.match(text, /"goals": \["clear"\],/);
  assert.match(text, /"legend": \{\n    "a": \{ "block_type": "Moss" \}\n  \}/);
  assert.deepStrictEqual((await problems(page)).errors, []);
  await page.waitForFunction((t) => window.editor.measurement()?.finished && window.editor.measurement().phases[0].text === t,
                             {timeout: 120000}, text);
  const run = await page.evaluate(() => ({figures: window.editor.measurement().figures.main,
                                          games: window.editor.measurement().phases[0].games}));
  assert.ok('clear' in run.figures.lost, JSON.stringify(run.figures.lost));
  assert.deepStrictEqual(page.errors, []);
  await page.browserContext().close();

  const game = desktopGame();
  if (!game) return;
  const desktop = simulateDesktop(game, 1, text, 8, 4);
  assert.deepStrictEqual(sameRun(run.figures), sameRun(desktop.figures));
  assert.deepStrictEqual(sameGames(run.games), sameGames(desktop.games));
});
