// The level editor's write route: with `scripts/web edit` the editor page reads
// and saves level files in the checkout's assets/levels/, and nowhere else.
//   GET  /levels/NAME.json   the file as it is on disk
//   POST /levels/NAME.json   replaces it (or makes it) with the request's body
//   GET  /levels/            {"writable": true}: the page saves here, not by download
// NAME is letters, digits, '-' and '_': no slash, no dot-dot, no absolute path.
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');

const NAME = /^[A-Za-z0-9_-]{1,64}\.json$/;
const MOST_BYTES = 256 * 1024;

// Why `name` may not be written in `root` (a real folder), or '' when it may.
function refusal(root, name) {
  if (!NAME.test(name)) return 'a level file is NAME.json with letters, digits, - and _';
  const target = path.join(root, name);
  let st = null;
  try {
    st = fs.lstatSync(target);
  } catch (e) {
    if (e.code !== 'ENOENT') return e.message;
  }
  if (st && st.isSymbolicLink()) return `${name} is a symbolic link`;
  if (st && !st.isFile()) return `${name} is not a file`;
  if (fs.realpathSync(path.dirname(target)) !== root) return `${name} is outside the level folder`;
  return '';
}

// Writes beside the target, then renames: a reader sees the old file or the new one.
function writeAtomically(root, name, body) {
  const tmp = path.join(root, `.${name}.${process.pid}.${crypto.randomBytes(4).toString('hex')}`);
  const fd = fs.openSync(tmp, 'wx', 0o644);
  try {
    fs.writeSync(fd, body);
    fs.fsyncSync(fd);
  } finally {
    fs.closeSync(fd);
  }
  try {
    fs.renameSync(tmp, path.join(root, name));
  } catch (e) {
    fs.rmSync(tmp, {force: true});
    throw e;
  }
}

// Only the page this server serves may write: a page of another site could
// otherwise post to the loopback from the designer's browser.
function sameOrigin(req) {
  const host = req.headers.host || '';
  if (!/^(127\.0\.0\.1|localhost)(:\d+)?$/.test(host)) return false;
  const origin = req.headers.origin;
  return origin === undefined || origin === `http://${host}`;
}

function send(res, code, text, type = 'text/plain; charset=utf-8') {
  res.writeHead(code, {'Content-Type': type, 'Cache-Control': 'no-cache'}).end(text);
}

// A request handler for web-serve.js: true when it answered the request.
function levelRoute(levelsDir) {
  const root = fs.realpathSync(levelsDir);
  return (req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      return false;
    }
    if (!name.startsWith('/levels/')) return false;
    name = name.slice('/levels/'.length);
    if (!sameOrigin(req)) {
      send(res, 403, 'refused: not from this page\n');
      return true;
    }
    if (req.method === 'GET' && name === '') {
      send(res, 200, JSON.stringify({writable: true}) + '\n', 'application/json');
      return true;
    }
    const why = refusal(root, name);
    if (why) {
      send(res, 403, `refused: ${why}\n`);
      return true;
    }
    if (req.method === 'GET') {
      fs.readFile(path.join(root, name), (err, body) => {
        if (err) send(res, 404, 'not found\n');
        else send(res, 200, body, 'application/json');
      });
      return true;
    }
    if (req.method !== 'POST') {
      send(res, 405, 'GET or POST\n');
      return true;
    }
    const parts = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size <= MOST_BYTES) parts.push(chunk);
    });
    req.on('end', () => {
      if (size > MOST_BYTES) return send(res, 413, `refused: more than ${MOST_BYTES} bytes\n`);
      try {
        writeAtomically(root, name, Buffer.concat(parts));
        send(res, 200, `saved ${name}\n`);
      } catch (e) {
        send(res, 500, `cannot write ${name}: ${e.message}\n`);
      }
    });
    return true;
  };
}

module.exports = {levelRoute, refusal};
