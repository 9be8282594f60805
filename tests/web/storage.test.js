// The browser's store in a real headless Chromium: each entry that cannot be
// read is left out and the rest kept, the text as it was is kept under another
// key, numbers past their kind's range are clamped, never wrapped, and storage
// that refuses writes is said in one line on the page.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const {start, openPage, until, keep} = require('./browser.js');

let env;
test.before(async () => {
  env = await start();
});
test.after(async () => {
  if (env) await env.stop();
});

const KEY = 'match3.prefs';
const quietOn = (name) => (p) => p.page === name && p.uiAnimation === 0;

// The page's storage holds `text` under the store's key before the game starts.
const storing = (text) => `localStorage.setItem(${JSON.stringify(KEY)}, ${JSON.stringify(text)});`;

async function notice(page) {
  return page.$eval('#notice', (e) => (e.hidden ? '' : e.textContent));
}

async function storage(page) {
  return page.evaluate(() => {
    const all = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const k = localStorage.key(i);
      all[k] = localStorage.getItem(k);
    }
    return all;
  });
}

const button = (probe, level) => probe.buttons.find((b) => b.level === level);

// The largest signed 64-bit number as JavaScript writes it: 9223372036854776000.
const HUGE = JSON.stringify([9223372036854775807]).slice(1, -1);

const cases = [
  {
    name: 'entries of every unreadable sort among good ones',
    text: '{"prefs": [["Profile_current_level", 0, 6], ["Profile_score", 2, "1:3833;2:935"],' +
        ' ["Music Volume", 1, "loud"], ["SFX Volume", 1, 1e300], ["Mute", 0, 1e300],' +
        ' ["FirstPass", 0, 123456789012345678901234567890], ["no value", 0, null],' +
        ' [42, 0, 1], "not a row", ["short", 0], ["flag", 0, true], ["list", 2, [1]]]}',
    level: 6,
    keptAside: true,
    warns: /6 entries that cannot be read/,
    says: /could not be read: it was kept aside/,
  },
  {
    name: 'every whole number at 2^63 - 1, as JavaScript writes it',
    text: `{"prefs": [["Profile_current_level", 0, ${HUGE}], ["FirstPass", 0, ${HUGE}],` +
        ` ["Mute", 0, ${HUGE}], ["SFX Mute", 0, ${HUGE}], ["Profile_score", 2, "1:3833"]]}`,
    level: 'last',
    keptAside: false,
    says: /^$/,
  },
  {
    name: 'a text that is no store at all',
    text: '{"prefs": [["Profile_current_level", 0, 6]',
    level: 1,
    keptAside: true,
    warns: /unreadable \(not a preferences text\)/,
    says: /could not be read: it was kept aside and the game starts afresh/,
  },
];

for (const c of cases) {
  test(`the browser's store reads ${c.name}`, async () => {
    const page = await openPage(env, '?seed=7', {before: storing(c.text)});
    const map = await until(page, quietOn('LevelList'), 'the map');
    const last = Math.max(...map.buttons.map((b) => b.level));
    assert.strictEqual(map.currentLevel, c.level === 'last' ? last : c.level);
    if (c.level !== 1) {
      assert.strictEqual(button(map, 2).locked, false, 'level 2 is open');
      assert.ok(button(map, 1).stars > 0, 'level 1 keeps its stars');
    }
    const stored = await storage(page);
    const aside = Object.keys(stored).filter((k) => k.startsWith(KEY + '.unreadable-'));
    assert.strictEqual(aside.length, c.keptAside ? 1 : 0, JSON.stringify(Object.keys(stored)));
    if (c.keptAside) assert.strictEqual(stored[aside[0]], c.text, 'the text as it was');
    if (c.warns) {
      const said = page.lines.filter((l) => c.warns.test(l.text));
      assert.strictEqual(said.length, 1, JSON.stringify(page.lines.map((l) => l.text)));
    }
    const line = await notice(page);
    assert.match(line, c.says);
    assert.ok(!line.includes('\n'));
    if (c.keptAside) keep(`storage-${cases.indexOf(c) + 1}.png`, await page.screenshot());
    // What the map saved back holds no wrapped, negative number.
    const rows = JSON.parse(stored[KEY]).prefs;
    for (const [key, , value] of rows) {
      if (typeof value === 'number') assert.ok(value >= 0, `${key} saved as ${value}`);
    }
    if (c.level === 'last') {
      assert.match(stored[KEY], /\["FirstPass",0,9223372036854775807\]/);
    }
    await page.context_.close();
  });
}

test('storage that refuses every write lets the game play, said in one line', async () => {
  const page = await openPage(env, '?seed=7', {
    before: () => {
      Storage.prototype.setItem = function() {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    }
  });
  const map = await until(page, quietOn('LevelList'), 'the map');
  assert.strictEqual(map.currentLevel, 1);
  const line = await notice(page);
  assert.match(line, /storage is full or blocked: progress is not being saved/);
  assert.ok(!line.includes('\n'));
  const said = page.lines.filter((l) => /storage is full or blocked/.test(l.text));
  assert.strictEqual(said.length, 1, 'said once, however many saves fail');
  await page.context_.close();
});

test('a store from before the boosters keeps its progress and gets the starter stock; the bot spends its own', async () => {
  const old = '{"prefs": [["Profile_current_level", 0, 9], ["Profile_score", 2, "1:3833;2:935"]]}';
  const page = await openPage(env, '?seed=7', {before: storing(old)});
  const map = await until(page, quietOn('LevelList'), 'the map');
  assert.strictEqual(map.currentLevel, 9);
  assert.ok(button(map, 1).stars > 0, 'level 1 keeps its stars');
  const saved = JSON.parse((await storage(page))[KEY]).prefs;
  const stock = saved.find(([key]) => key === 'Profile_boosters');
  assert.ok(stock, JSON.stringify(saved));
  assert.strictEqual(stock[2], 'hammer:2;swap:2;moves:1');
  await page.context_.close();

  // The bot with boosters plays level 8 as on the desktop, with a stock of its own:
  // the store keeps the player's counts, a new player's starter stock.
  const played = await openPage(env, '?level=8&autoplay=1&seed=30&boosters=1');
  await played.waitForFunction(() => document.title.startsWith('level 8:'), {timeout: 120000});
  // Level 8 has crates: on this seed the bot uses the hammer, as the desktop build's replay of it does.
  const title = await played.title();
  const used = title.match(/ boosters hammer (\d+) swap (\d+) moves (\d+)$/);
  assert.ok(used, title);
  const rows = JSON.parse((await storage(played))[KEY]).prefs;
  const boosters = rows.find(([key]) => key === 'Profile_boosters');
  assert.ok(boosters, JSON.stringify(rows));
  assert.ok(Number(used[1]) + Number(used[2]) + Number(used[3]) > 0, title);
  assert.strictEqual(boosters[2], 'hammer:2;swap:2;moves:1');
  await played.context_.close();
});
