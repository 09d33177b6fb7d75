// How the page loads: opened from disk, and the one line it shows instead
// of the game when its program cannot run.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { gameTest, until, useBrowser } from './browser.mjs';
import { answered, cellCentre, colours, pixelsOf } from './game.mjs';
import { pageCopy, pageFolder, serve } from './server.mjs';

const shared = useBrowser();

gameTest(shared, 'opened from disk, the page shows the first screen and plays', async (open) => {
  const game = await open(pathToFileURL(join(pageFolder, 'index.html')).href);
  await game.firstScreen();
  await game.click(cellCentre(5));
  await game.waitFor('the move and its reply', answered(5, 1), 5000);
});

// The program's script holds the wasm, which begins with the bytes "\0asm":
// as base64 ("AGFzbQ"), or from emscripten 4 on as those bytes themselves in
// a string. Either way they become bytes no wasm begins with.
const wasmDamaged = (script) => {
  const text = script.toString('latin1');
  for (const [magic, damaged] of [['base64,AGFzbQ', 'base64,AAAAAA'], ["('\0asm", "('\0xyz"]]) {
    const at = text.indexOf(magic);
    if (at >= 0) return Buffer.from(text.slice(0, at) + damaged + text.slice(at + magic.length), 'latin1');
  }
  assert.fail('the wasm inside the program\'s script');
};

const failures = [
  ['its wasm is damaged', { change: { 'noughtcross.js': wasmDamaged } }],
  ['its script is cut short', { change: { 'noughtcross.js': (script) => script.subarray(0, script.length >> 1) } }],
  ['its script is missing', { without: ['noughtcross.js'] }],
  ['the browser has no WebAssembly', {}, () => { delete globalThis.WebAssembly; }],
];
for (const [what, damage, beforeLoad] of failures) {
  gameTest(shared, `when ${what}, the page says in one line that the game cannot start`, async (open) => {
    const copy = await pageCopy(damage);
    const server = await serve(copy.folder);
    try {
      const game = await open(server.url, { beforeLoad });
      const { message, again } = (await until('the message', async () => {
        const ending = await game.ending();
        return { ok: ending.message !== null, detail: 'no message shows', ...ending };
      }));
      assert.match(message, /^Noughtcross cannot start/);
      assert.doesNotMatch(message, /\n/);
      assert.equal(again, null, 'Play again, offered');
      assert.equal(pixelsOf(await game.view(), colours.orange), 0,
        'pixels of the game\'s background on the page');
    } finally {
      await server.close();
      await copy.remove();
    }
  }, { consoleAllowed: true });
}

// Served from this machine, the page registers its service worker, which
// keeps it playable when the host is gone.
gameTest(shared, 'once loaded from a host, the page plays offline', async (open) => {
  const server = await serve();
  let closed = false;
  try {
    const game = await open(server.url);
    await game.firstScreen();
    await game.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
      }
    });
    await server.close();
    closed = true;
    await game.page.reload();
    await game.firstScreen();
    await game.click(cellCentre(5));
    await game.waitFor('the move and its reply, offline', answered(5, 1), 5000);
  } finally {
    if (!closed) await server.close();
  }
});
