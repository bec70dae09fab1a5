// node serve.mjs DIRECTORY [PORT]
// Serves the built page on 127.0.0.1 (PORT 0: any free port) and prints its
// address. Only files directly in DIRECTORY are served.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { basename, extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.ttf': 'font/ttf',
};

// Resolves to the running server and its address, e.g. "http://127.0.0.1:8096/".
export function Serve(directory, port = 0) {
  const root = resolve(directory);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const name = path === '/' ? 'index.html' : basename(path);
    try {
      if (path.lastIndexOf('/') !== 0 || !(extname(name) in Types)) throw new Error('not served');
      const body = await readFile(join(root, name));
      response.writeHead(200, { 'Content-Type': Types[extname(name)], 'Cache-Control': 'no-cache' });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('Not found\n');
    }
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => done({ server, address: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [directory = '.', port = '8096'] = process.argv.slice(2);
  const { address } = await Serve(directory, Number(port));
  console.log(`Rotavix is served at ${address} (Ctrl+C stops it)`);
}
