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
const {start, drag, keep, ROOT} = require('./browser.js');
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

function desktopGame() {
  return [
    process.env.MATCH3_DESKTOP_GAME, path.join(ROOT, 'build/release/app/match3'),
    path.join(ROOT, 'build/app/match3')
  ].filter(Boolean).find((p) => fs.existsSync(p));
}

test('a row of crates painted by hand brings the refill warning; undo and redo take it back and forth',
     async () => {
       const page = await openEditor(env.url, '?level=1');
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
  const page = await openEditor(env.url, '?level=8');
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
       const page = await openEditor(edit.url, '?level=105', {width: 1920, height: 1080});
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
  const page = await openEditor(env.url, '?level=1');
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
  // Unsaved: the shipped file is untouched.
  assert.notStrictEqual(text, fs.readFileSync(path.join(SHIPPED, '001.json'), 'utf8'));

  const desktop = desktopGame();
  if (!desktop) return;
  const assets = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-assets-'));
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-data-'));
  try {
    fs.cpSync(path.join(ROOT, 'assets'), assets, {recursive: true});
    fs.writeFileSync(path.join(assets, 'levels/001.json'), text);
    const out = execFileSync(
        desktop,
        ['--headless', '--level', '1', '--autoplay', '--seed', '7', '--data-dir', data, '--assets', assets],
        {env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}, encoding: 'utf8',
         stdio: ['ignore', 'pipe', 'ignore']});
    assert.strictEqual(line, out.trim().split('\n').pop());
    // And it is the drawn level that played, not the shipped one.
    const shipped = execFileSync(
        desktop,
        ['--headless', '--level', '1', '--autoplay', '--seed', '7', '--data-dir', data, '--assets',
         path.join(ROOT, 'assets')],
        {env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}, encoding: 'utf8',
         stdio: ['ignore', 'pipe', 'ignore']});
    assert.notStrictEqual(line, shipped.trim().split('\n').pop());
  } finally {
    fs.rmSync(assets, {recursive: true, force: true});
    fs.rmSync(data, {recursive: true, force: true});
  }
  await page.browserContext().close();
});
