// A tiny static server for the built web page (build/web), on 127.0.0.1 only.
//   node scripts/web-serve.js [FOLDER] [PORT] [LEVELS]  (port 0: any free one; LEVELS:
//   the folder the editor may save level files in)
// Also a module: require('./web-serve').serve(folder, port) -> Promise<{server, url}>;
// `route(req, res)`, when given, may answer a request first (true when it did).
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.json': 'application/json',
};

function serve(folder, port, route = null) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    if (route && route(req, res)) return;
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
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
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      res.end(body);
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
