// A tiny static server for the built web page (build/web), on 127.0.0.1 only.
//   node scripts/web-serve.js [FOLDER] [PORT] [LEVELS]  (port 0: any free one; LEVELS:
//   the folder the editor may save level files in)
// Also a module: require('./web-serve').serve(folder, port) -> Promise<{server, url}>;
// `route(req, res)`, when given, may answer a request first (true when it did).
//
// Text and the game's code and data go out gzip-compressed to a browser that
// takes it. A file asked for with the build's version (?v=...) never changes
// under that address, so the browser may keep it for a year; the page, its
// worker and its manifest are asked again each visit (answered 304 when the
// same), since they are what names a new build.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.ogg': 'audio/ogg',
};
// Pictures and sound are compressed already.
const COMPRESSED = new Set(['.png', '.ogg']);

function serve(folder, port, route = null) {
  const root = path.resolve(folder);
  // The gzip text of each file, made once per version of the file.
  const packed = new Map();
  const server = http.createServer((req, res) => {
    if (route && route(req, res)) return;
    let url, name;
    try {
      url = new URL(req.url, 'http://127.0.0.1');
      name = decodeURIComponent(url.pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
        return;
      }
      const ext = path.extname(file);
      const tag = `"${st.size.toString(36)}-${Math.floor(st.mtimeMs).toString(36)}"`;
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        'Cache-Control': url.searchParams.has('v') ? 'public, max-age=31536000, immutable' :
                                                     'no-cache',
        'ETag': tag,
        'Vary': 'Accept-Encoding',
      };
      if (req.headers['if-none-match'] === tag) {
        res.writeHead(304, headers).end();
        return;
      }
      fs.readFile(file, (err2, body) => {
        if (err2) {
          res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
          return;
        }
        const gzip = !COMPRESSED.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
        if (gzip) {
          const key = file + tag;
          if (!packed.has(key)) packed.set(key, zlib.gzipSync(body, {level: 9}));
          body = packed.get(key);
          headers['Content-Encoding'] = 'gzip';
        }
        headers['Content-Length'] = body.length;
        res.writeHead(200, headers);
        res.end(req.method === 'HEAD' ? undefined : body);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({server, url: `http://127.0.0.1:${server.address().port}/`});
    });
  });
}

module.exports = {serve};

if (require.main === module) {
  const folder = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 8080);
  const levels = process.argv[4];
  const route = levels ? require('./web-edit.js').levelRoute(levels) : null;
  serve(folder, port, route)
      .then(
          ({url}) => {
            console.log(`The game is at ${url}  (Ctrl+C stops the server)`);
            if (levels) console.log(`The level editor is at ${url}editor.html, saving in ${levels}`);
          },
          (err) => {
            console.error(`Cannot serve ${folder} on 127.0.0.1:${port}: ${err.message}`);
            process.exit(1);
          });
}
