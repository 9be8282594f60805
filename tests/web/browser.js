// What the web page's tests share: the built page served on 127.0.0.1, one
// headless Chromium with a fresh profile, pages that keep every console line,
// the game's probe (app/PageProbe.h) and pixels of a screenshot.
'use strict';
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const puppeteer = require('puppeteer-core');
const {serve} = require('../../scripts/web-serve.js');

const ROOT = path.resolve(__dirname, '../..');
const PAGE_DIR = process.env.MATCH3_WEB_DIR || path.join(ROOT, 'build/web');
const CHROMIUM = process.env.MATCH3_CHROMIUM || '/usr/bin/chromium';

async function start() {
  if (!fs.existsSync(path.join(PAGE_DIR, 'match3.wasm'))) {
    throw new Error(`No built page in ${PAGE_DIR}: run scripts/web build first`);
  }
  const {server, url} = await serve(PAGE_DIR, 0);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-chromium-'));
  const args = [
    '--headless', '--use-gl=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', `--user-data-dir=${profile}`
  ];
  // The sandbox needs an unprivileged user; as root Chromium runs only without it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch(
      {executablePath: CHROMIUM, headless: true, args, protocolTimeout: 600000});
  return {
    url,
    browser,
    async stop() {
      await browser.close();
      server.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// A page in a context of its own (its own storage), recording the console.
async function openPage(env, query = '', {context, viewport, before, beforeArgs = []} = {}) {
  const ctx = context || await env.browser.createBrowserContext();
  const page = await ctx.newPage();
  page.lines = [];
  page.errors = [];
  page.on('console', (m) => {
    page.lines.push({type: m.type(), text: m.text()});
    if (m.type() === 'error') page.errors.push(m.text());
  });
  page.on('pageerror', (e) => page.errors.push(String(e)));
  if (viewport)
    await page.emulate(viewport);
  else
    await page.setViewport({width: 720, height: 1280});
  if (before) await page.evaluateOnNewDocument(before, ...beforeArgs);
  await page.goto(env.url + query);
  page.context_ = ctx;
  return page;
}

async function probe(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module.calledRun || !Module._match3_probe) return {};
    return JSON.parse(Module.UTF8ToString(Module._match3_probe()));
  });
}

// Waits until the probe satisfies `test`; returns that probe.
async function until(page, test, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last = {};
  while (Date.now() < end) {
    last = await probe(page);
    if (last.page !== undefined && test(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(
      `Timed out waiting for ${what}; last probe: ${JSON.stringify(last).slice(0, 400)}`);
}

// The page as the player sees it: {width, height, at(x, y) -> [r, g, b]} in CSS pixels.
async function pixels(page) {
  const png = await page.screenshot({encoding: 'base64'});
  const dpr = await page.evaluate(() => window.devicePixelRatio || 1);
  const data = await page.evaluate(async (src) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + src;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return {
      w: img.width,
      h: img.height,
      rgba: Array.from(g.getImageData(0, 0, img.width, img.height).data)
    };
  }, png);
  return {
    width: data.w / dpr,
    height: data.h / dpr,
    png: Buffer.from(png, 'base64'),
    at(x, y) {
      const px = Math.min(data.w - 1, Math.max(0, Math.round(x * dpr)));
      const py = Math.min(data.h - 1, Math.max(0, Math.round(y * dpr)));
      const i = (py * data.w + px) * 4;
      return [data.rgba[i], data.rgba[i + 1], data.rgba[i + 2]];
    },
  };
}

// A drag of the real mouse in small steps, as a hand makes it.
async function drag(page, from, to, steps = 12) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= steps; ++i) {
    await page.mouse.move(
        from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    await new Promise((r) => setTimeout(r, 16));
  }
  await page.mouse.up();
}

// The page is `name` and no panel is animating.
const quietOn = (name) => (p) => p.page === name && p.uiAnimation === 0;

function noErrors(page) {
  assert.deepStrictEqual(page.errors, [], 'the console has errors');
}

// How many different colours (of 16 levels a channel) a grid of points shows:
// a few for a blank or cleared page, many for a drawn one.
function distinctColours(shot, step = 8) {
  const seen = new Set();
  for (let y = 0; y < shot.height; y += step) {
    for (let x = 0; x < shot.width; x += step) {
      const [r, g, b] = shot.at(x, y);
      seen.add(`${r >> 4},${g >> 4},${b >> 4}`);
    }
  }
  return seen.size;
}

// Keeps a screenshot for a person to look at, when MATCH3_WEB_SHOTS names a folder.
function keep(name, png) {
  const dir = process.env.MATCH3_WEB_SHOTS;
  if (dir) {
    fs.mkdirSync(dir, {recursive: true});
    fs.writeFileSync(path.join(dir, name), png);
  }
}

// The desktop game built beside the page (MATCH3_DESKTOP_GAME names another), if any.
function desktopGame() {
  return [
    process.env.MATCH3_DESKTOP_GAME, path.join(ROOT, 'build/release/app/match3'),
    path.join(ROOT, 'build/app/match3')
  ].filter(Boolean).find((p) => fs.existsSync(p));
}

// The line the desktop game ends level 1 with, played by itself on `seed`,
// with `levelText` over level 1's file (the shipped assets as they are without it).
function desktopLine(game, levelText, seed = 7) {
  const assets = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-assets-'));
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-data-'));
  try {
    fs.cpSync(path.join(ROOT, 'assets'), assets, {recursive: true});
    if (levelText !== undefined) fs.writeFileSync(path.join(assets, 'levels/001.json'), levelText);
    const out = execFileSync(
        game,
        ['--headless', '--level', '1', '--autoplay', '--seed', String(seed), '--data-dir', data,
         '--assets', assets],
        {env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}, encoding: 'utf8',
         stdio: ['ignore', 'pipe', 'ignore']});
    return out.trim().split('\n').pop();
  } finally {
    fs.rmSync(assets, {recursive: true, force: true});
    fs.rmSync(data, {recursive: true, force: true});
  }
}

module.exports = {
  PredefinedNetworkConditions: puppeteer.PredefinedNetworkConditions,
  start,
  openPage,
  probe,
  until,
  pixels,
  drag,
  keep,
  quietOn,
  noErrors,
  distinctColours,
  desktopGame,
  desktopLine,
  ROOT
};
