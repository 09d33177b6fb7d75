// The page as a static web host serves it, on 127.0.0.1 at a free port, and
// copies of its folder with files taken away or damaged, to serve or open
// from disk.
import { createServer } from 'node:http';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const repository = fileURLToPath(new URL('../..', import.meta.url));

// The unzipped folder that scripts/build-web.sh writes.
export const pageFolder = resolve(
  process.env.NC_WEB_PAGE ?? join(repository, 'build-web/dist/noughtcross-3.0-web'));

// What a web host says each of the page's files is: a browser compiles a
// wasm file streaming only as application/wasm, and installs a manifest
// sent as its own type.
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.wav': 'audio/wav',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

// Serves `folder` until close(); `url` ends with a slash. `before`, given
// each request's path, may return a promise that holds the answer back, as
// a slow network would.
export async function serve(folder = pageFolder, { before = () => null } = {}) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    await before(path);
    const file = normalize(join(folder, path.endsWith('/') ? path + 'index.html' : path));
    let body;
    try {
      if (!file.startsWith(folder + sep)) throw new Error('outside the folder');
      body = await readFile(file);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[extname(file)] ?? 'application/octet-stream',
      'Content-Length': body.length,
    });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', done);
  });
  // Keep-alive connections would hold close() up until the browser lets go.
  const close = () => new Promise((done) => {
    server.close(done);
    server.closeAllConnections();
  });
  return { url: `http://127.0.0.1:${server.address().port}/`, close };
}

// A copy of the page's folder with the files in `without` taken away and
// each file named in `change` replaced by what its function makes of its
// bytes. remove() deletes it.
export async function pageCopy({ without = [], change = {} } = {}) {
  const folder = await mkdtemp(join(tmpdir(), 'noughtcross-web-'));
  await cp(pageFolder, folder, { recursive: true });
  for (const name of without) await rm(join(folder, name));
  for (const [name, damage] of Object.entries(change)) {
    const file = join(folder, name);
    await writeFile(file, damage(await readFile(file)));
  }
  return { folder, remove: () => rm(folder, { recursive: true, force: true }) };
}
