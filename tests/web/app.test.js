// The page as a phone app: it can be installed (manifest, icons, service
// worker), loads with the network off, takes a new build only on a visit after
// the game in play, sends back to the game as Escape, asks to keep its
// storage, survives a lost WebGL context, and plays on phones and a tablet by
// touch alone.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve} = require('../../scripts/web-serve.js');
const {start, openPage, probe, until, pixels, keep, quietOn, noErrors, distinctColours} =
    require('./browser.js');

const PAGE_DIR = process.env.MATCH3_WEB_DIR || path.resolve(__dirname, '../../build/web');

let env;
test.before(async () => {
  env = await start();
});
test.after(async () => {
  if (env) await env.stop();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/120.0 Mobile Safari/537.36';
const device = (width, height, deviceScaleFactor = 1) => ({
  viewport: {width, height, deviceScaleFactor, isMobile: true, hasTouch: true},
  userAgent: AGENT
});

// Level 1's bright orange button where the probe puts it (beside its white
// number): the map is drawn, not just cleared.
function drawsMap(shot, map) {
  const one = map.buttons.find((b) => b.level === 1);
  const [r, , b] = shot.at(one.x - 14, one.y + 4);
  return distinctColours(shot) > 60 && r > 180 && r > b + 60;
}

async function workerReady(page) {
  return page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    // Wait until the worker has filled its cache and taken over.
    for (let i = 0; i < 200 && reg.active.state !== 'activated'; ++i) {
      await new Promise((r) => setTimeout(r, 50));
    }
    return {state: reg.active.state, url: reg.active.scriptURL, caches: await caches.keys()};
  });
}

test(
    'the page can be installed: its manifest, icons and favicon are found and its worker runs',
    async () => {
      // Chromium installs nothing from a private window: this one is the browser's own profile.
      const page = await openPage(
          env, '', {context: env.browser.defaultBrowserContext(), viewport: device(390, 844)});
      await until(page, quietOn('LevelList'), 'the map');
      const worker = await workerReady(page);
      assert.strictEqual(worker.state, 'activated');
      assert.match(worker.url, /\/sw\.js$/);
      assert.strictEqual(worker.caches.length, 1, JSON.stringify(worker.caches));

      const found = await page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        const manifest = await (await fetch(link.href)).json();
        const size = async (src) => {
          const img = new Image();
          img.src = new URL(src, link.href).href;
          await img.decode();
          return `${img.naturalWidth}x${img.naturalHeight}`;
        };
        const icons = [];
        for (const icon of manifest.icons)
          icons.push({sizes: icon.sizes, real: await size(icon.src)});
        const favicon = document.querySelector('link[rel=icon]');
        return {manifest, icons, favicon: await size(favicon.href)};
      });
      const m = found.manifest;
      assert.ok(m.name && m.short_name, 'a name and a short name');
      assert.strictEqual(m.display, 'standalone');
      assert.strictEqual(m.orientation, 'portrait');
      assert.match(m.theme_color, /^#[0-9a-f]{6}$/);
      assert.match(m.background_color, /^#[0-9a-f]{6}$/);
      assert.deepStrictEqual(
          found.icons, [{sizes: '192x192', real: '192x192'}, {sizes: '512x512', real: '512x512'}]);
      assert.strictEqual(found.favicon, '32x32');

      // Chromium's own verdict, as its install prompt makes it.
      const cdp = await page.createCDPSession();
      const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
      assert.deepStrictEqual(installabilityErrors, []);
      noErrors(page);
      await page.close();
    });

test('a second visit with the network off reaches the map and draws it', async () => {
  const page = await openPage(env, '', {viewport: device(390, 844)});
  await until(page, quietOn('LevelList'), 'the map');
  await workerReady(page);
  await page.setOfflineMode(true);
  await page.goto(env.url + '?seed=3');
  const map = await until(page, quietOn('LevelList'), 'the map without a network', 60000);
  assert.ok(drawsMap(await pixels(page), map), 'the map is drawn offline');
  const fromWorker = await page.evaluate(
      () => performance.getEntriesByType('resource')
                .filter((e) => /match3\.(wasm|data)/.test(e.name))
                .map((e) => e.workerStart > 0));
  assert.deepStrictEqual(fromWorker, [true, true], 'the game\'s files came through the worker');
  noErrors(page);
  await page.context_.close();
});

// A copy of the page whose build is renamed, as a new build would name itself.
function rebuild(dir, from, to) {
  for (const f of ['index.html', 'sw.js']) {
    const file = path.join(dir, f);
    fs.writeFileSync(file, fs.readFileSync(file, 'utf8').split(from).join(to));
  }
}

test('a new build waits for the game in play to end and then replaces the old cache', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-page-'));
  fs.cpSync(PAGE_DIR, dir, {recursive: true});
  const {server, url} = await serve(dir, 0);
  const context = await env.browser.createBrowserContext();
  try {
    const page = await openPage(env, '', {context, viewport: device(390, 844)});
    await page.goto(url);
    await until(page, quietOn('LevelList'), 'the map');
    await workerReady(page);
    // The second visit is the worker's: that game is the one a new build must leave alone.
    await page.goto(url + '?level=1&seed=7');
    await until(page, quietOn('LevelSelectedPopup'), 'a level\'s start page', 30000);
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller));
    const old = (await workerReady(page)).caches;
    assert.strictEqual(old.length, 1);
    const build = old[0].replace('match3-', '');
    await page.evaluate(() => window.stillTheSamePage = true);

    rebuild(dir, build, 'a1b2c3d4e5f6');
    const during = await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      await reg.update();
      for (let i = 0; i < 200 && !(reg.waiting && reg.waiting.state === 'installed'); ++i) {
        await new Promise((r) => setTimeout(r, 50));
      }
      return {
        waiting: reg.waiting && reg.waiting.state,
        caches: (await caches.keys()).sort(),
        same: window.stillTheSamePage === true,
        script: document.querySelector('script[src*="match3.js"]').src
      };
    });
    assert.strictEqual(during.waiting, 'installed', 'the new worker waits');
    assert.deepStrictEqual(during.caches, ['match3-a1b2c3d4e5f6', 'match3-' + build].sort());
    assert.ok(during.same, 'the page in play was not reloaded');
    assert.ok(during.script.endsWith('?v=' + build), 'the page in play keeps its files');
    const p = await probe(page);
    assert.strictEqual(p.page, 'LevelSelectedPopup', 'the game goes on where it was');
    await page.close();

    // The next visit: the new build, and the old cache gone.
    const next = await openPage(env, '', {context, viewport: device(390, 844)});
    let seen = {};
    for (let i = 0; i < 30; ++i) {
      // The new worker takes over once no page of the old build is open: none is between looks.
      await next.goto('about:blank');
      await sleep(300);
      await next.goto(url);
      seen = await next.evaluate(
          async () => ({
            caches: await caches.keys(),
            script: (document.querySelector('script[src*="match3.js"]') || {}).src || ''
          }));
      if (seen.caches.length === 1 && seen.script.endsWith('?v=a1b2c3d4e5f6')) break;
    }
    assert.deepStrictEqual(seen.caches, ['match3-a1b2c3d4e5f6']);
    assert.ok(seen.script.endsWith('?v=a1b2c3d4e5f6'), seen.script);
    await until(next, quietOn('LevelList'), 'the map of the new build', 60000);
    noErrors(next);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
});

test('the server sends the game compressed, and its versioned files for keeps', async () => {
  const page = await openPage(env, '');
  await until(page, quietOn('LevelList'), 'the map');
  const {script, build} = await page.evaluate(() => {
    const s = document.querySelector('script[src*="match3.js"]').src;
    return {script: s, build: new URL(s).searchParams.get('v')};
  });
  assert.match(build, /^[0-9a-f]{12}$/);
  await page.context_.close();
  const head = async (name) => {
    const res = await fetch(new URL(name, env.url), {headers: {'Accept-Encoding': 'gzip'}});
    await res.arrayBuffer();
    return {
      zip: res.headers.get('content-encoding'),
      cache: res.headers.get('cache-control'),
      type: res.headers.get('content-type')
    };
  };
  const table = [
    ['', 'gzip', /no-cache/],
    ['sw.js', 'gzip', /no-cache/],
    [`match3.wasm?v=${build}`, 'gzip', /max-age=31536000/],
    [`match3.data?v=${build}`, 'gzip', /max-age=31536000/],
    [`icon-192.png?v=${build}`, null, /max-age=31536000/],
  ];
  for (const [name, zip, cache] of table) {
    const h = await head(name);
    assert.strictEqual(h.zip, zip, name);
    assert.match(h.cache, cache, name);
  }
  assert.ok(script.startsWith(env.url));
});

test(
    'the first download stays small: sounds are Ogg, and the whole is under 2.5 MB sent',
    async () => {
      const data = fs.readFileSync(path.join(PAGE_DIR, 'match3.data'));
      const js = fs.readFileSync(path.join(PAGE_DIR, 'match3.js'), 'utf8');
      // The packer's table of contents: every packed file with its place.
      const files = [...js.matchAll(/"filename":\s*"([^"]+)"/g)].map((m) => m[1]);
      const sounds = files.filter((f) => f.startsWith('/assets/sounds/'));
      assert.ok(sounds.some((f) => f.endsWith('.ogg')), 'sounds are packed');
      assert.deepStrictEqual(sounds.filter((f) => f.endsWith('.wav')), [], 'no WAV in the page');
      const manifest = JSON.parse(
          data.subarray(...(() => {
                const m =
                    new RegExp(
                        '"filename":\\s*"/assets/sounds/sounds.json",\\s*"start":\\s*(\\d+),' +
                        '\\s*"end":\\s*(\\d+)')
                        .exec(js);
                return [Number(m[1]), Number(m[2])];
              })())
              .toString());
      for (const t of manifest.tracks)
        assert.ok(sounds.includes('/assets/sounds/' + t.file), t.file);

      const context = await env.browser.createBrowserContext();
      const page = await context.newPage();
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      let bytes = 0;
      cdp.on('Network.loadingFinished', (e) => bytes += e.encodedDataLength);
      await page.goto(env.url);
      await until(page, quietOn('LevelList'), 'the map');
      assert.ok(bytes < 2.5e6, `${bytes} bytes sent for the first visit`);
      console.log(`first visit: ${bytes} bytes sent`);
      await context.close();
    });

test(
    'back acts as Escape: it closes the start page, asks before leaving, pauses a level',
    async () => {
      const page = await openPage(env, '', {viewport: device(390, 844)});
      const map = await until(page, quietOn('LevelList'), 'the map');
      const one = map.buttons.find((b) => b.level === 1);
      await page.touchscreen.tap(one.x, one.y);
      await until(page, quietOn('LevelSelectedPopup'), 'the start page', 10000);
      const entries = await page.evaluate(() => history.length);

      await page.goBack();
      await until(page, quietOn('LevelList'), 'the map after back', 10000);
      assert.strictEqual((await probe(page)).askingToQuit, false, 'one back, one step');
      await page.goBack();
      await until(page, (p) => p.askingToQuit, 'the question before leaving', 10000);
      await page.goBack();
      await until(page, (p) => !p.askingToQuit, 'the question closed by back', 10000);
      assert.strictEqual(
          await page.evaluate(() => history.length), entries, 'back adds no entries');

      await page.goto(env.url + '?level=1&seed=7');
      const popup = await until(page, quietOn('LevelSelectedPopup'), 'the start page', 30000);
      await page.touchscreen.tap(popup.start.x, popup.start.y);
      await until(page, (p) => p.page === 'Field' && p.uiAnimation === 0, 'the board', 40000);
      await page.goBack();
      await until(page, (p) => p.page === 'Pause', 'the pause page after back', 10000);
      await page.goBack();
      await until(page, (p) => p.page === 'Field', 'the level again after back', 10000);
      assert.ok(page.url().startsWith(env.url), 'still on the game');
      noErrors(page);
      await page.context_.close();
    });

test('the page asks the browser to keep its storage', async () => {
  const page = await openPage(env, '', {
    before: () => {
      window.persistAsked = 0;
      const real = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => (++window.persistAsked, real());
    }
  });
  await until(page, quietOn('LevelList'), 'the map');
  await page.waitForFunction(() => window.persistAsked > 0, {timeout: 10000});
  assert.strictEqual(await page.evaluate(() => window.persistAsked), 1);
  await page.context_.close();
});

test('a lost WebGL context is waited for, and the map is drawn again once it is back', async () => {
  const page = await openPage(env, '', {viewport: device(390, 844)});
  const map = await until(page, quietOn('LevelList'), 'the map');
  assert.ok(drawsMap(await pixels(page), map), 'drawn before');
  await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const gl = c.getContext('webgl2') || c.getContext('webgl');
    window.loser = gl.getExtension('WEBGL_lose_context');
    window.loser.loseContext();
  });
  await page.waitForFunction(
      () => document.getElementById('canvas').getContext('webgl2')?.isContextLost() ??
          document.getElementById('canvas').getContext('webgl').isContextLost(),
      {timeout: 5000});
  const during = (await probe(page)).frames;
  await sleep(300);
  assert.ok((await probe(page)).frames > during, 'the game runs on while WebGL is away');
  await page.evaluate(() => window.loser.restoreContext());
  await page.waitForFunction(
      () => !(document.getElementById('canvas').getContext('webgl2') ||
              document.getElementById('canvas').getContext('webgl'))
                 .isContextLost(),
      {timeout: 5000});
  await sleep(500);
  const after = await pixels(page);
  assert.ok(drawsMap(after, await probe(page)), 'drawn again with its pictures');
  assert.ok(page.lines.some((l) => /WebGL is back/.test(l.text)));
  noErrors(page);
  await page.context_.close();
});

test('a tablet shows the whole map upright, and turned', async () => {
  for (const [w, h, name] of [
           [820, 1180, 'webapp-tablet.png'], [1180, 820, 'webapp-tablet-turned.png']]) {
    const page = await openPage(env, '', {viewport: device(w, h)});
    const map = await until(page, quietOn('LevelList'), `the map at ${w}x${h}`);
    const shot = await pixels(page);
    keep(name, shot.png);
    assert.deepStrictEqual([shot.width, shot.height], [w, h]);
    const open = map.buttons.filter((b) => b.x > 0 && b.x < w && b.y > 0 && b.y < h);
    assert.ok(open.length > 0, 'level buttons on screen');
    assert.ok(drawsMap(shot, map));
    noErrors(page);
    await page.context_.close();
  }
});

// A finger's drag in small steps.
async function swipe(page, from, to, steps = 8) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(
        from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    await sleep(16);
  }
  await page.touchscreen.touchEnd();
}

test('level 1 is played to its result page with a finger alone', async () => {
  const page = await openPage(env, '?level=1&seed=7', {viewport: device(390, 844)});
  const popup = await until(page, quietOn('LevelSelectedPopup'), 'the start page', 30000);
  keep('webapp-phone.png', (await pixels(page)).png);
  await page.touchscreen.tap(popup.start.x, popup.start.y);
  // Generous: on two cores the software-drawn page plays level 1 in minutes.
  const end = Date.now() + 600000;
  let p = {};
  while (Date.now() < end) {
    p = await probe(page);
    if (/^You(Win|WinBestScore|Lose)$/.test(p.page)) break;
    if (p.tip) {
      await page.touchscreen.tap(195, 420);
    } else if (p.bonus) {
      await page.touchscreen.tap(40, 600);  // hurries the bonus along
    } else if (p.page === 'Field' && p.quiet && p.move) {
      await swipe(page, p.move.from, p.move.to);
      // One swipe at a time: the next only once this one has been taken. One
      // not taken leaves a chip chosen, which a tap off the board lets go.
      const taken =
          await until(page, (q) => q.moves !== p.moves || q.page !== 'Field', 'the swap', 3000)
              .catch(() => null);
      if (!taken) await page.touchscreen.tap(20, 830);
    }
    await sleep(150);
  }
  keep('webapp-phone-result.png', (await pixels(page)).png);
  assert.match(p.page, /^You(Win|WinBestScore|Lose)$/, `ended on ${p.page}`);
  noErrors(page);
  await page.context_.close();
});

// Opens level 1's board on a phone and goes to the pause page with back.
async function pauseOnPhone(page) {
  const popup = await until(page, quietOn('LevelSelectedPopup'), 'the start page', 30000);
  await page.touchscreen.tap(popup.start.x, popup.start.y);
  await until(page, (p) => {
    if (p.tip) page.touchscreen.tap(195, 420).catch(() => {});
    return p.page === 'Field' && !p.tip && p.uiAnimation === 0;
  }, 'the board', 40000);
  await page.goBack();
  return until(page, (p) => quietOn('Pause')(p) && p.saveToFile, 'the pause page', 10000);
}

test(
    'progress saved to a file in one browser loads in another; a file not ours is refused',
    async () => {
      const stored = JSON.stringify(
          {prefs: [['Profile_current_level', 0, 3], ['Profile_score', 2, '1:900;2:800']]});
      const page = await openPage(env, '?level=1&seed=7', {
        viewport: device(390, 844),
        before: (text) => {
          if (!localStorage.getItem('match3.prefs')) localStorage.setItem('match3.prefs', text);
        },
        beforeArgs: [stored]
      });
      const pause = await pauseOnPhone(page);
      keep('webapp-pause.png', (await pixels(page)).png);
      await page.evaluate(() => {
        HTMLAnchorElement.prototype.click = function() {
          window.savedAs = this.download;
          fetch(this.href).then((r) => r.text()).then((t) => window.saved = t);
        };
      });
      await page.touchscreen.tap(pause.saveToFile.x, pause.saveToFile.y);
      await page.waitForFunction(() => window.saved, {timeout: 10000});
      const saved = await page.evaluate(() => ({name: window.savedAs, text: window.saved}));
      assert.strictEqual(saved.name, 'match3-progress.json');
      const file = JSON.parse(saved.text);
      assert.strictEqual(file.game, 'match3');
      assert.strictEqual(file.values.Profile_current_level, 3);
      noErrors(page);
      await page.context_.close();

      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-files-'));
      // Another browser: a file that is not ours first, then ours. One picker per
      // page: headless Chromium reports only the first a page opens.
      const context = await env.browser.createBrowserContext();
      try {
        const ours = path.join(dir, 'match3-progress.json'), other = path.join(dir, 'notes.json');
        fs.writeFileSync(ours, saved.text);
        fs.writeFileSync(other, '{"title": "shopping", "items": ["milk"]}');
        const load = async (name) => {
          const elsewhere =
              await openPage(env, '?level=1&seed=7', {context, viewport: device(390, 844)});
          const at = await pauseOnPhone(elsewhere);
          const [chooser] = await Promise.all([
            elsewhere.waitForFileChooser({timeout: 10000}),
            elsewhere.touchscreen.tap(at.loadFromFile.x, at.loadFromFile.y)
          ]);
          await chooser.accept([name]);
          return {elsewhere, before: at.currentLevel};
        };
        let {elsewhere, before} = await load(other);
        assert.strictEqual(before, 1, 'a new player');
        const refused = () =>
            elsewhere.lines.some((l) => /not loaded: This file is not/.test(l.text));
        for (let i = 0; i < 50 && !refused(); ++i) await sleep(100);
        assert.ok(refused(), 'the file is refused with a sentence');
        await sleep(300);
        keep('webapp-pause-refused.png', (await pixels(elsewhere)).png);
        assert.strictEqual((await probe(elsewhere)).currentLevel, 1, 'nothing loaded');
        noErrors(elsewhere);
        await elsewhere.close();

        ({elsewhere, before} = await load(ours));
        assert.strictEqual(before, 1, 'the refused file changed nothing');
        await until(elsewhere, (p) => p.currentLevel === 3, 'the progress from the file', 10000);
        noErrors(elsewhere);
      } finally {
        await context.close();
        fs.rmSync(dir, {recursive: true, force: true});
      }
    });

test('on a slow phone a tap on a level opens it, however short or long the touch', async () => {
  const page = await openPage(env, '', {viewport: device(390, 844, 3)});
  await until(page, quietOn('LevelList'), 'the map', 60000);
  const cdp = await page.createCDPSession();
  // A few frames a second: press and release often fall into one frame.
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
  for (const hold of [0, 120, 250]) {
    const one = (await probe(page)).buttons.find((b) => b.level === 1);
    // The finger's own times, as a phone's screen stamps them: the busy page
    // may take the lift long after it happened.
    const down = Date.now() / 1000;
    const touchPoints = [{x: one.x, y: one.y}];
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints, timestamp: down});
    await sleep(Math.max(0, down * 1000 + hold - Date.now()));
    await cdp.send(
        'Input.dispatchTouchEvent',
        {type: 'touchEnd', touchPoints: [], timestamp: down + hold / 1000});
    await until(
        page, quietOn('LevelSelectedPopup'), `the start page after a ${hold} ms tap`, 60000);
    await page.goBack();
    await until(page, quietOn('LevelList'), 'the map again', 60000);
  }
  noErrors(page);
  await page.context_.close();
});
