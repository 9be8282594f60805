// Frame time of the web page in headless Chromium (software WebGL): a 9 x 9
// board while it glides into view and while the moves' cascades refill it,
// every chip on screen moving, against the map at rest. Prints the median and
// the 95th percentile of the game's update, the drawing, and the display
// frame's interval. Needs a built page (scripts/web build).
//   node bench/web/board_frames.js [LEVEL]
'use strict';
const {start, openPage, probe, until, drag} = require('../../tests/web/browser.js');

const pct = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(p * s.length))] : NaN;
};

function report(what, frames) {
  const intervals = frames.slice(1).map((f, i) => f.at - frames[i].at);
  const line = (name, xs) => `${name} ${pct(xs, 0.5).toFixed(2)} / ${pct(xs, 0.95).toFixed(2)} ms`;
  console.log(
      `${what}: ${frames.length} frames, ${line('update', frames.map((f) => f.update))}, ` +
      `${line('draw', frames.map((f) => f.draw))}, ${line('display frame', intervals)}, ` +
      `quads ${pct(frames.map((f) => f.quads), 0.5)}`);
}

(async () => {
  const level = Number(process.argv[2] || 5);
  const env = await start();
  try {
    const page = await openPage(env, '');
    await until(page, (p) => p.page === 'LevelList' && p.uiAnimation === 0, 'the map');
    await page.evaluate(() => Module.match3FrameTimes());
    await new Promise((r) => setTimeout(r, 3000));
    report('map at rest', await page.evaluate(() => Module.match3FrameTimes()));
    await page.goto(env.url + `?level=${level}&seed=7`);
    const popup = await until(
        page, (p) => p.page === 'LevelSelectedPopup' && p.uiAnimation === 0, 'start page');
    await page.evaluate(() => Module.match3FrameTimes());
    await page.mouse.click(popup.start.x, popup.start.y);
    await until(page, (p) => p.page === 'Field' && p.quiet && p.move, 'the board', 40000);
    report(
        `level ${level}: the board built and gliding in`,
        await page.evaluate(() => Module.match3FrameTimes()));
    const end = Date.now() + 15000;
    while (Date.now() < end) {
      const p = await probe(page);
      if (p.move && p.quiet) await drag(page, p.move.from, p.move.to, 6);
      await new Promise((r) => setTimeout(r, 100));
    }
    report(
        `level ${level}: 15 s of moves and cascades`,
        await page.evaluate(() => Module.match3FrameTimes()));
  } finally {
    await env.stop();
  }
})();
