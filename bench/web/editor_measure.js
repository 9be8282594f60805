// How quickly the level editor measures a level: from the moment its
// measurement starts, the time to the first estimate (the first game in) and
// to all G games, with one worker per core the browser reports, against the
// desktop simulator's wall time for the same level, games and seed (its
// default of one worker process per core). Each is taken RUNS times in fresh
// browser contexts; medians are printed. Needs a built page (scripts/web
// build) and the desktop build (build/release, or MATCH3_DESKTOP_GAME).
//   node bench/web/editor_measure.js [LEVEL] [GAMES] [RUNS]
'use strict';
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');
const {start, ROOT} = require('../../tests/web/browser.js');

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

(async () => {
  const level = Number(process.argv[2] || 20);
  const games = Number(process.argv[3] || 200);
  const runs = Number(process.argv[4] || 3);
  const seed = 1;
  const env = await start();
  const first = [], all = [];
  let cores = 0, title = '';
  try {
    for (let i = 0; i < runs; ++i) {
      const context = await env.browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({width: 1280, height: 800});
      await page.goto(`${env.url}editor.html?level=${level}&measure=${games}&seed=${seed}`);
      await page.waitForFunction(() => window.editor?.measurement()?.doneAt != null, {timeout: 600000});
      const r = await page.evaluate(() => {
        const m = window.editor.measurement();
        return {first: m.firstAt - m.started, all: m.doneAt - m.started, cores: navigator.hardwareConcurrency,
                title: document.title};
      });
      first.push(r.first);
      all.push(r.all);
      cores = r.cores;
      title = r.title;
      await context.close();
    }
  } finally {
    await env.stop();
  }
  const game = [process.env.MATCH3_DESKTOP_GAME, path.join(ROOT, 'build/release/app/match3')]
                   .filter(Boolean).find((p) => fs.existsSync(p));
  const desktop = [];
  let line = '';
  if (game) {
    for (let i = 0; i < runs; ++i) {
      const t = process.hrtime.bigint();
      const out = execFileSync(game, ['--simulate', String(level), '--games', String(games), '--seed', String(seed)],
                               {cwd: ROOT, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
      desktop.push(Number(process.hrtime.bigint() - t) / 1e6);
      line = out.trim().split('\n').pop();
    }
  }
  console.log(`level ${level}, ${games} games, seed ${seed}, ${cores} workers; medians of ${runs} runs`);
  console.log(`  browser: first estimate ${(median(first) / 1000).toFixed(2)} s, all games ${
      (median(all) / 1000).toFixed(2)} s (${title})`);
  if (game)
    console.log(`  desktop simulator: ${(median(desktop) / 1000).toFixed(2)} s\n    ${line}`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
