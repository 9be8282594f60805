// The game's web page in a real headless Chromium: it loads and draws the map
// and a board, the real mouse and fingers play it, a self-played level ends as
// on the desktop, progress survives a reload, and a browser that lacks what
// the game needs gets a sentence instead of a blank page.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const {start, openPage, probe, until, pixels, drag, keep, quietOn, noErrors, distinctColours, ROOT} =
    require('./browser.js');

let env;
test.before(async () => {
  env = await start();
});
test.after(async () => {
  if (env) await env.stop();
});

// The six chip colours by colour id, as the art paints their middle.
const CHIP_COLOURS =
    [[242, 69, 63], [76, 200, 58], [61, 142, 240], [255, 213, 44], [187, 74, 228], [255, 138, 36]];

function hue([r, g, b]) {
  const mx = Math.max(r, g, b), mn = Math.min(r, g, b);
  if (mx === mn) return -1;
  let h = mx === r ? (g - b) / (mx - mn) :
      mx === g     ? 2 + (b - r) / (mx - mn) :
                     4 + (r - g) / (mx - mn);
  return ((h * 60) + 360) % 360;
}

function nearestColour(rgb) {
  const h = hue(rgb);
  let best = -1, bestDistance = 1e9;
  CHIP_COLOURS.forEach((c, i) => {
    const d = Math.min(Math.abs(hue(c) - h), 360 - Math.abs(hue(c) - h));
    if (d < bestDistance) bestDistance = d, best = i;
  });
  return best;
}

// The average colour of a small square around a point.
function around(shot, x, y, half = 3) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let dy = -half; dy <= half; ++dy) {
    for (let dx = -half; dx <= half; ++dx) {
      const p = shot.at(x + dx, y + dy);
      sum[0] += p[0], sum[1] += p[1], sum[2] += p[2], ++n;
    }
  }
  return sum.map((v) => v / n);
}

// Opens level 1 from its start page and waits for a quiet board.
async function openBoard(query = '?level=1&seed=7') {
  const page = await openPage(env, query);
  const popup = await until(page, quietOn('LevelSelectedPopup'), 'the level\'s start page');
  assert.ok(popup.start, 'the start page has a start button');
  await page.mouse.click(popup.start.x, popup.start.y);
  // The board glides into view: wait until its cells are on screen and stay put.
  let last = null;
  const board = await until(page, (p) => {
    const ready = p.page === 'Field' && p.quiet && p.move && p.cells.length > 0 &&
        p.cells.every((c) => c.x > 0 && c.x < 720 && c.y > 0 && c.y < 1280);
    const still = ready && last && JSON.stringify(last.cells) === JSON.stringify(p.cells);
    last = ready ? p : null;
    return still;
  }, 'a quiet board in view', 40000);
  return {page, board};
}

test(
    'the map is drawn with its level buttons, and a tap on the first opens its start page',
    async () => {
      const page = await openPage(env, '');
      const map = await until(page, quietOn('LevelList'), 'the map');
      const shot = await pixels(page);
      keep('map.png', shot.png);
      assert.ok(distinctColours(shot) > 60, 'the map is not blank');
      const one = map.buttons.find((b) => b.level === 1);
      assert.ok(one && !one.locked, 'level 1 is open');
      assert.ok(
          one.x > 0 && one.x < shot.width && one.y > 0 && one.y < shot.height,
          'level 1\'s button is on screen');
      // The open button is bright orange, where the probe says it is.
      const [r, g, b] = around(shot, one.x, one.y, 4);
      assert.ok(r > 180 && r > b + 60, `level 1's button is drawn at its place (${r}, ${g}, ${b})`);

      await page.mouse.click(one.x, one.y);
      await until(page, (p) => p.page === 'LevelSelectedPopup', 'the level\'s start page', 10000);
      noErrors(page);
      await page.context_.close();
    });

test(
    'a new player\'s first move shown on the board and made with a real mouse drag, then the board\'s chips drawn in their cells',
    async () => {
      const {page} = await openBoard();
      // The first level shows its first move with a hand on the dimmed board; only that swap is taken.
      const guided = await until(page, (p) => p.guided && p.quiet && p.move, 'the first move shown', 10000);
      keep('first-move.png', (await pixels(page)).png);
      await drag(page, guided.move.from, guided.move.to);
      await until(page, (p) => p.moves === guided.moves - 1, 'the shown swap to use a move', 10000);
      const board =
          await until(page, (p) => !p.guided && p.quiet && p.move, 'the board the player\'s own', 10000);
      const shot = await pixels(page);
      keep('board.png', shot.png);
      assert.ok(board.cells.length >= 25, 'the board has its cells');
      const coloured = board.cells.filter((c) => c.color >= 0 && c.color < 6);
      const right = coloured.filter((c) => nearestColour(around(shot, c.x, c.y - 4)) === c.color);
      assert.ok(
          right.length >= coloured.length * 0.9,
          `${right.length} of ${coloured.length} chips show their colour in their cell`);
      noErrors(page);
      await page.context_.close();
    });

function desktopLine(level = 1, seed = 7) {
  const candidates = [
    process.env.MATCH3_DESKTOP_GAME, path.join(ROOT, 'build/release/app/match3'),
    path.join(ROOT, 'build/app/match3')
  ].filter(Boolean);
  const game = candidates.find((p) => fs.existsSync(p));
  if (!game) return null;
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-desktop-'));
  try {
    const out = execFileSync(
                    game,
                    [
                      '--headless', '--level', String(level), '--autoplay', '--seed', String(seed),
                      '--data-dir', data,
                      '--assets', path.join(ROOT, 'assets')
                    ],
                    {
                      env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'},
                      stdio: ['ignore', 'pipe', 'ignore']
                    })
                    .toString();
    return out.trim().split('\n').pop();
  } finally {
    fs.rmSync(data, {recursive: true, force: true});
  }
}

test(
    'a self-played level ends with the desktop\'s line, and a reload keeps its progress',
    async (t) => {
      const expected = desktopLine();
      if (!expected) return t.skip('no desktop build to compare with');
      assert.match(expected, /^level 1: won /);
      const page = await openPage(env, '?level=1&autoplay=1&seed=7');
      // Generous: a loaded machine's software WebGL slows the display frames that step the game.
      await page.waitForFunction(() => document.title.startsWith('level '), {timeout: 400000});
      assert.strictEqual(await page.title(), expected);
      assert.ok(
          page.lines.some((l) => l.type === 'log' && l.text === expected),
          'the outcome line is in the console');
      // The game's running commentary is for verbose=1, as on the desktop.
      assert.deepStrictEqual(
          page.lines.filter((l) => /^(Name of object|MyScore) /.test(l.text)), [],
          'no commentary in a normal session');
      noErrors(page);

      await page.goto(env.url);
      const map = await until(page, quietOn('LevelList'), 'the map after a reload');
      assert.ok(
          map.currentLevel >= 2, `the next level is open (current level ${map.currentLevel})`);
      const one = map.buttons.find((b) => b.level === 1);
      assert.ok(one.stars > 0, 'level 1 keeps its stars');
      assert.ok(!map.buttons.find((b) => b.level === 2).locked, 'level 2 is open');
      noErrors(page);
      await page.context_.close();
    });

test('on a phone the self-player plays by finger and ends with the desktop\'s line', async (t) => {
  const expected = desktopLine(5, 1);
  if (!expected) return t.skip('no desktop build to compare with');
  const page = await openPage(env, '?level=5&autoplay=1&seed=1', {viewport: phone(390, 844, 1)});
  await page.waitForFunction(() => document.title.startsWith('level '), {timeout: 400000});
  assert.strictEqual(await page.title(), expected);
  noErrors(page);
  await page.context_.close();
});

test('a level that is not there is said on the page, and nothing plays instead', async () => {
  for (const query of ['?level=9999', '?level=9999&autoplay=1&seed=7']) {
    const page = await openPage(env, query);
    await page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 30000});
    const text = await page.$eval('#message', (e) => e.textContent);
    assert.match(text, /There is no level 9999 \(the levels are 1 to \d+\)/, query);
    // Long enough for a level to have started, had one been let through.
    await new Promise((r) => setTimeout(r, 1000));
    assert.ok(!(await page.title()).startsWith('level '), `${query}: no level was played`);
    assert.ok(!(await probe(page)).page, `${query}: no page of the game is up`);
    await page.context_.close();
  }
});

test(
    'a tap during the end of a won level skips to the result page, and the game ends the same',
    async (t) => {
      const expected = desktopLine();
      if (!expected) return t.skip('no desktop build to compare with');
      // At a few steps a display frame: at full speed the end of the level
      // can pass within one display frame, before any tap could come.
      const page = await openPage(env, '?level=1&autoplay=1&seed=7&pace=4');
      await until(page, (p) => p.bonus === true, 'the bonus after the win', 400000);
      // A tap away from any button: the rest runs many steps a frame, and is
      // over within a few frames.
      let skipped = false;
      for (let i = 0; i < 50 && !skipped; ++i) {
        await page.mouse.click(40, 640);
        const a = await probe(page);
        skipped = a.skipped === true;
        if (!a.bonus) break;
      }
      assert.ok(skipped, 'the tap did not skip the end of the level');
      // The skipped end is over within a few frames, and the pace with it.
      await page.waitForFunction(() => document.title.startsWith('level '), {timeout: 60000});
      assert.strictEqual(await page.title(), expected, 'the skipped end changed the game');
      assert.strictEqual((await probe(page)).stepsPerFrame, 1, 'the pace after the end');
      noErrors(page);
      await page.context_.close();
    });

const PHONE_AGENT =
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/120.0 Mobile Safari/537.36';
const phone = (width, height, deviceScaleFactor) => ({
  viewport: {width, height, deviceScaleFactor, isMobile: true, hasTouch: true},
  userAgent: PHONE_AGENT
});

async function canvasLayout(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return {
      box: [r.left, r.top, r.width, r.height],
      pixels: [c.width, c.height],
      touchAction: getComputedStyle(c).touchAction,
      scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
      inner: [innerWidth, innerHeight],
      viewport: document.querySelector('meta[name=viewport]').content
    };
  });
}

// The software renderer of a headless browser draws a phone's three device
// pixels per point at a few frames a second, too slow for the game's 0.3 s
// tap: the fingers play at one pixel per point, the pixel ratio is checked apart.
test('every game recorded by the desktop build plays back the same in the browser', async () => {
  const dir = path.join(ROOT, 'tests/replays');
  const names = fs.readdirSync(dir).filter((n) => n.endsWith('.json')).sort();
  assert.ok(names.length > 0, 'there are recorded games');
  const context = await env.browser.createBrowserContext();
  for (const name of names) {
    const page = await openPage(env, `?replay=${name}`, {context});
    await page.waitForFunction(
        () => document.title.startsWith('replay ') || document.title.startsWith('match3: --replay'),
        {timeout: 120000});
    const title = await page.title();
    assert.match(
        title, new RegExp(`^replay /replays/${name.replace(/\./g, '\\.')}: passed, level \\d+: `),
        title);
    noErrors(page);
    await page.close();
  }
  await context.close();
});

test(
    'on a phone the page fills the screen, never scrolls, stays portrait and sounds from the first touch',
    async () => {
      const page = await openPage(env, '', {viewport: phone(390, 844, 1)});
      const map = await until(page, quietOn('LevelList'), 'the map on a phone');
      const layout = await canvasLayout(page);
      assert.deepStrictEqual(layout.box, [0, 0, 390, 844]);
      assert.deepStrictEqual(layout.pixels, [390, 844]);
      assert.strictEqual(layout.touchAction, 'none');
      assert.ok(
          layout.scroll[0] <= layout.inner[0] && layout.scroll[1] <= layout.inner[1],
          'nothing to scroll');
      assert.match(layout.viewport, /user-scalable=no/);
      const silent = await page.evaluate(() => Module.match3Audio());
      assert.notStrictEqual(silent.state, 'running', 'no sound before a touch');

      // Portrait: the map fills the width and its buttons stay on the screen.
      const shot = await pixels(page);
      assert.ok(distinctColours(shot) > 60, 'the map is drawn');
      const one = map.buttons.find((b) => b.level === 1);
      assert.ok(one.x > 0 && one.x < 390 && one.y > 0 && one.y < 844);

      await page.touchscreen.tap(one.x, one.y);
      await until(
          page, (p) => p.page === 'LevelSelectedPopup', 'the start page after a tap', 10000);
      const audio = await page.evaluate(async () => {
        for (let i = 0; i < 50 && Module.match3Audio().state !== 'running'; ++i) {
          await new Promise((r) => setTimeout(r, 50));
        }
        return Module.match3Audio();
      });
      assert.strictEqual(audio.state, 'running', 'sound starts on the first touch');
      assert.ok(audio.playing >= 1, 'the music plays');
      noErrors(page);
      await page.context_.close();
    });

test('the page follows the pixel ratio up to two and turns from portrait to landscape', async () => {
  const page = await openPage(env, '', {viewport: phone(390, 844, 3)});
  await until(page, quietOn('LevelList'), 'the map on a phone');
  assert.deepStrictEqual(
      (await canvasLayout(page)).pixels, [780, 1688], 'two pixels per point, not three');
  const shot = await pixels(page);
  keep('phone-map.png', shot.png);
  assert.ok(distinctColours(shot) > 60, 'the map is drawn');

  await page.emulate(phone(844, 390, 2));
  await page.waitForFunction(
      () => document.getElementById('canvas').width === 1688, {timeout: 10000});
  const turned =
      await until(page, (p) => p.buttons && p.buttons.length > 0, 'the map after turning');
  const layout = await canvasLayout(page);
  assert.deepStrictEqual(layout.pixels, [1688, 780]);
  assert.ok(
      turned.buttons.some((b) => b.x > 0 && b.x < 844 && b.y > 0 && b.y < 390),
      'level buttons on the turned screen');
  noErrors(page);
  await page.context_.close();
});

test('two fingers moving apart zoom the map in', async () => {
  const page = await openPage(env, '', {viewport: phone(390, 844, 1)});
  const before = await until(page, quietOn('LevelList'), 'the map on a phone');
  const cdp = await page.createCDPSession();
  const fingers = (d) => [{x: 195 - d, y: 420, id: 1}, {x: 195 + d, y: 420, id: 2}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(30)});
  for (let d = 40; d <= 150; d += 10) {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(d)});
    await new Promise((r) => setTimeout(r, 20));
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  const after = await until(page, (p) => p.mapZoom < before.mapZoom, 'the map to zoom in', 5000);
  assert.ok(after.mapZoom < before.mapZoom);
  noErrors(page);
  await page.context_.close();
});

test('an unknown option in the address is reported once and the game goes on', async () => {
  const page = await openPage(env, '?zoom=2&zoom=3&seed=7');
  await until(page, quietOn('LevelList'), 'the map');
  const said = page.lines.filter((l) => l.text.includes('Unknown option "zoom"'));
  assert.strictEqual(said.length, 1, JSON.stringify(said));
  noErrors(page);
  await page.context_.close();
});

test('blocked storage lets the game play, with a one-line notice', async () => {
  const page = await openPage(env, '', {
    before: () => {
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('The page may not store data', 'SecurityError');
        },
      });
    }
  });
  await until(page, quietOn('LevelList'), 'the map without storage');
  const notice = await page.$eval('#notice', (e) => ({hidden: e.hidden, text: e.textContent}));
  assert.strictEqual(notice.hidden, false);
  assert.match(notice.text, /progress will not be kept/);
  assert.ok(!notice.text.includes('\n'));
  await page.context_.close();
});

test('a browser without WebAssembly or WebGL gets a sentence, not a blank page', async () => {
  const cases = [
    {
      before: () => {
        delete window.WebAssembly;
      },
      says: /no WebAssembly/
    },
    {
      before: () => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
          return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
        };
      },
      says: /no WebGL/
    },
  ];
  for (const c of cases) {
    const page = await openPage(env, '', {before: c.before});
    await page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 10000});
    const text = await page.$eval('#message', (e) => e.textContent);
    assert.match(text, c.says);
    await page.context_.close();
  }
});
