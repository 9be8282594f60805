// How quickly the web page reaches a phone player: the bytes a first visit
// downloads (as sent, so compressed where the server compresses), the time from
// navigation to the map's first drawing under Chromium's "Fast 4G" network and a
// four times slower CPU, and the same for a second visit of the same browser.
// Each visit is taken RUNS times in fresh profiles; medians are printed.
// Needs a built page (scripts/web build).
//   node bench/web/page_load.js [RUNS]
'use strict';
const {start, PredefinedNetworkConditions} = require('../../tests/web/browser.js');

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// One visit: the bytes received and the ms from navigation to the first frame
// of the map.
async function visit(page, url) {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => bytes += e.encodedDataLength);
  await page.goto(url);
  // The page's own clock at the first display frame that shows the map.
  const ms = Math.round(await (await page.waitForFunction(() => {
                          if (!window.Module || !Module.calledRun || !Module._match3_probe)
                            return false;
                          const p = JSON.parse(Module.UTF8ToString(Module._match3_probe()));
                          return p.page === 'LevelList' && p.frames > 0 && performance.now();
                        }, {polling: 'raf', timeout: 120000})).jsonValue());
  // Files fetched after the first frame (the worker's cache filling) count too.
  await new Promise((r) => setTimeout(r, 1500));
  await cdp.detach();
  return {bytes, ms};
}

(async () => {
  const runs = Number(process.argv[2] || 3);
  const env = await start();
  const first = [], second = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const context = await env.browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(
          {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
      await page.emulateNetworkConditions(PredefinedNetworkConditions['Fast 4G']);
      await page.emulateCPUThrottling(4);
      first.push(await visit(page, env.url));
      second.push(await visit(page, env.url));
      await context.close();
    }
  } finally {
    await env.stop();
  }
  const line = (what, xs) => console.log(
      `${what}: ${(median(xs.map((v) => v.bytes)) / 1e6).toFixed(2)} MB received, ` +
      `map drawn ${median(xs.map((v) => v.ms))} ms after navigation ` +
      `(runs: ${xs.map((v) => v.ms).join(', ')} ms)`);
  console.log('Fast 4G, CPU 4x slower, phone 390x844 at ratio 3');
  line('first visit ', first);
  line('second visit', second);
})();
