// The editor's write route: it saves level files in the level folder it was
// given and refuses every other place, however the name is spelt.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const {serve} = require('../../scripts/web-serve.js');
const {levelRoute} = require('../../scripts/web-edit.js');

let dir, levels, outside, server, port;
test.before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-route-'));
  levels = path.join(dir, 'levels');
  outside = path.join(dir, 'outside.json');
  fs.mkdirSync(levels);
  fs.mkdirSync(path.join(levels, 'sub.json'));
  fs.writeFileSync(path.join(levels, '001.json'), '{"old": true}\n');
  fs.writeFileSync(outside, 'outside\n');
  fs.symlinkSync(outside, path.join(levels, 'link.json'));
  fs.symlinkSync(path.join(dir, 'nowhere.json'), path.join(levels, 'dangling.json'));
  const page = path.join(dir, 'page');
  fs.mkdirSync(page);
  ({server} = await serve(page, 0, levelRoute(levels)));
  port = server.address().port;
});
test.after(() => {
  server?.close();
  fs.rmSync(dir, {recursive: true, force: true});
});

// A raw request: the path goes out exactly as written, unnormalised.
function request(method, rawPath, body = '', headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request(
        {host: '127.0.0.1', port, method, path: rawPath, headers: {host: `127.0.0.1:${port}`, ...headers}},
        (res) => {
          let text = '';
          res.on('data', (c) => text += c);
          res.on('end', () => resolve({status: res.statusCode, text}));
        });
    req.on('error', reject);
    req.end(body);
  });
}

// Every file below dir, with its content, to see that nothing changed.
function snapshot() {
  const out = {};
  const walk = (d) => {
    for (const e of fs.readdirSync(d, {withFileTypes: true})) {
      const p = path.join(d, e.name);
      if (e.isSymbolicLink()) out[p] = '-> ' + fs.readlinkSync(p);
      else if (e.isDirectory()) walk(p);
      else out[p] = fs.readFileSync(p, 'utf8');
    }
  };
  walk(dir);
  return out;
}

test('a level file is written in the level folder, whole, and read back', async () => {
  const text = '{\n  "width": 3\n}\n';
  const saved = await request('POST', '/levels/002.json', text, {origin: `http://127.0.0.1:${port}`});
  assert.strictEqual(saved.status, 200, saved.text);
  assert.strictEqual(fs.readFileSync(path.join(levels, '002.json'), 'utf8'), text);
  const replaced = await request('POST', '/levels/001.json', text);
  assert.strictEqual(replaced.status, 200, replaced.text);
  assert.strictEqual((await request('GET', '/levels/001.json')).text, text);
  // No temporary file is left beside them.
  assert.deepStrictEqual(fs.readdirSync(levels).filter((n) => n.startsWith('.')), []);
  assert.deepStrictEqual(JSON.parse((await request('GET', '/levels/')).text), {writable: true});
});

test('names and requests outside the level folder are refused and change nothing', async () => {
  const cases = [
    ['..', '/levels/../outside.json'],
    ['encoded ..', '/levels/..%2Foutside.json'],
    ['encoded slash', '/levels/sub.json%2Fx.json'],
    ['absolute', '/levels/%2Ftmp%2Fx.json'],
    ['backslash', '/levels/..%5Coutside.json'],
    ['symlink to a file', '/levels/link.json'],
    ['dangling symlink', '/levels/dangling.json'],
    ['a folder', '/levels/sub.json'],
    ['not a level file', '/levels/rules.txt'],
    ['hidden', '/levels/.x.json'],
    ['nul', '/levels/a%00.json'],
  ];
  const before = snapshot();
  for (const [what, url] of cases) {
    const r = await request('POST', url, '{"x": 1}\n');
    assert.ok(r.status >= 400, `${what}: ${url} was accepted (${r.status})`);
  }
  const foreign = await request('POST', '/levels/003.json', '{}', {origin: 'http://evil.example'});
  assert.strictEqual(foreign.status, 403, 'a post from another site');
  const rebound = await request('POST', '/levels/003.json', '{}', {host: 'evil.example'});
  assert.strictEqual(rebound.status, 403, 'a post to another host name');
  assert.deepStrictEqual(snapshot(), before);
});
