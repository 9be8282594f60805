// A moss level in the page, handed over as the editor's "Play" hands a level
// over: its card comes first, its moss is drawn on the board, and it plays
// itself to the very line the desktop game ends the same file with, so the
// moss grows on the same cells in the browser as on the desktop.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const {start, openPage, probe, until, pixels, keep, quietOn, noErrors, desktopGame, desktopLine,
       ROOT} = require('./browser.js');

const LEVEL = fs.readFileSync(path.join(ROOT, 'tests/scene/levels/moss.json'), 'utf8');

let env;
test.before(async () => {
  env = await start();
});
test.after(async () => {
  if (env) await env.stop();
});

const handOver = (file, text) => {
  localStorage.setItem('match3.editor.level', JSON.stringify({file, text}));
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Handed over as level 4, which shows no first move: nothing but its card lies over the board.
test('a moss level shows its card the first time, then its moss on the board', async () => {
  const page = await openPage(env, 'index.html?editor=1&level=4',
                              {before: handOver, beforeArgs: ['004.json', LEVEL]});
  const popup = await until(page, quietOn('LevelSelectedPopup'), 'the level start page');
  await page.mouse.click(popup.start.x, popup.start.y);
  await until(page, (p) => p.tip === 'moss', 'the moss card', 60000);
  await page.keyboard.press('Escape');
  await until(page, (p) => p.tip === '' && quietOn('Field')(p) && p.quiet, 'the board in play');
  await sleep(500);
  // The corner cell, walled in by moss, is moss itself: green all over.
  const corner = (await probe(page)).cells.find((c) => c.cx === 0 && c.cy === 0);
  const shot = await pixels(page);
  keep('moss-level.png', shot.png);
  const [r, g, b] = shot.at(corner.x, corner.y);
  assert.ok(g > r + 30 && g > b + 30, `moss green at the corner, is ${[r, g, b]}`);
  noErrors(page);
  await page.context_.close();
});

test('a moss level plays itself as the desktop plays it', async () => {
  const page = await openPage(env, 'index.html?editor=1&level=1&autoplay=1&seed=7',
                              {before: handOver, beforeArgs: ['001.json', LEVEL]});
  await page.waitForFunction(() => /^level 1: /.test(document.title), {timeout: 120000});
  const line = await page.title();
  noErrors(page);

  const desktop = desktopGame();
  if (desktop) assert.strictEqual(line, desktopLine(desktop, LEVEL));
  await page.context_.close();
});
