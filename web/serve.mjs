// node serve.mjs DIRECTORY [PORT]
// Serves the built page on 127.0.0.1 (PORT 0: any free port) and prints its
// address. Only files directly in DIRECTORY are served. Every answer must be
// revalidated (no-cache) and carries an ETag, so that a browser, or the page's
// service worker, that has a file already gets "304 Not Modified" for it, not
// the file again.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { basename, extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Resolves to the running server, its address, e.g. "http://127.0.0.1:8096/",
// and its log: one {name, status} for each request answered.
export function Serve(directory, port = 0) {
  const root = resolve(directory);
  const log = [];
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const name = path === '/' ? 'index.html' : basename(path);
    let status = 404;
    try {
      if (path.lastIndexOf('/') !== 0 || !(extname(name) in Types)) throw new Error('not served');
      const file = join(root, name);
      const { size, mtimeMs } = await stat(file);
      const tag = `"${size.toString(16)}-${Math.floor(mtimeMs).toString(16)}"`;
      const headers = { 'Content-Type': Types[extname(name)], 'Cache-Control': 'no-cache', ETag: tag };
      if (request.headers['if-none-match'] === tag) {
        status = 304;
        response.writeHead(status, headers);
        response.end();
      } else {
        const body = await readFile(file);
        status = 200;
        response.writeHead(status, headers);
        response.end(body);
      }
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('Not found\n');
    }
    log.push({ name, status });
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => done({ server, log, address: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [directory = '.', port = '8096'] = process.argv.slice(2);
  const { address } = await Serve(directory, Number(port));
  console.log(`Rotavix is served at ${address} (Ctrl+C stops it)`);
}
