// Frame time of the web page in headless Chromium (software WebGL): a 9 x 9
// board while it glides into view and while the moves' cascades refill it,
// every chip on screen moving, against the map at rest. Prints the median and
// the 95th percentile of the game's update, the drawing, and the display
// frame's interval. Needs a built page (scripts/web build). With --phone the
// page is a phone's (390 x 844 at pixel ratio 3, touch) on a CPU four times
// slower, and the moves are made with a finger.
//   node bench/web/board_frames.js [LEVEL] [--phone]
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

// A drag of one finger, in small steps.
async function swipe(page, from, to, steps) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(
        from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
  }
  await page.touchscreen.touchEnd();
}

(async () => {
  const args = process.argv.slice(2);
  const phone = args.includes('--phone');
  const level = Number(args.find((a) => /^\d+$/.test(a)) || 5);
  const env = await start();
  try {
    const page = await openPage(
        env, '',
        phone ? {
          viewport: {
            viewport:
                {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
            userAgent: 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                'Chrome/120.0 Mobile Safari/537.36'
          }
        } :
                {});
    if (phone) await page.emulateCPUThrottling(4);
    const move = (from, to) => phone ? swipe(page, from, to, 6) : drag(page, from, to, 6);
    const press = (p) => phone ? page.touchscreen.tap(p.x, p.y) : page.mouse.click(p.x, p.y);
    await until(page, (p) => p.page === 'LevelList' && p.uiAnimation === 0, 'the map', 60000);
    await page.evaluate(() => Module.match3FrameTimes());
    await new Promise((r) => setTimeout(r, 3000));
    report('map at rest', await page.evaluate(() => Module.match3FrameTimes()));
    await page.goto(env.url + `?level=${level}&seed=7`);
    const popup = await until(
        page, (p) => p.page === 'LevelSelectedPopup' && p.uiAnimation === 0, 'start page', 60000);
    await page.evaluate(() => Module.match3FrameTimes());
    await press(popup.start);
    await until(page, (p) => p.page === 'Field' && p.quiet && p.move, 'the board', 120000);
    report(
        `level ${level}: the board built and gliding in`,
        await page.evaluate(() => Module.match3FrameTimes()));
    const end = Date.now() + 15000;
    while (Date.now() < end) {
      const p = await probe(page);
      if (p.move && p.quiet) await move(p.move.from, p.move.to);
      await new Promise((r) => setTimeout(r, 100));
    }
    report(
        `level ${level}: 15 s of moves and cascades`,
        await page.evaluate(() => Module.match3FrameTimes()));
  } finally {
    await env.stop();
  }
})();
