// How the page loads: opened from disk, and the one line it shows instead
// of the game when its program cannot run.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { gameTest, until, useBrowser } from './browser.mjs';
import { board, cellCentre, colours } from './game.mjs';
import { pageCopy, pageFolder, serve } from './server.mjs';

const shared = useBrowser();

gameTest(shared, 'opened from disk, the page shows the first screen and plays', async (open) => {
  const game = await open(pathToFileURL(join(pageFolder, 'index.html')).href);
  await game.firstScreen();
  await game.click(cellCentre(5));
  await game.waitFor('the move and its reply', (screen) => {
    const marks = board(screen);
    return { ok: marks[4] === 'X' && marks.replace(/[^O]/g, '') === 'O', detail: `the board is ${marks}` };
  }, 5000);
});

// The program's script holds the wasm as base64, which begins with the
// bytes "\0asm" as "AGFzbQ".
const wasmDamaged = (script) => {
  const text = script.toString('latin1');
  const at = text.indexOf('base64,AGFzbQ');
  assert.ok(at >= 0, 'the wasm inside the program\'s script');
  return Buffer.from(text.slice(0, at) + 'base64,AAAAAA' + text.slice(at + 13), 'latin1');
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
      const { rgb } = await game.view();
      let left = 0;
      for (let at = 0; at < rgb.length; at += 3) {
        left += rgb[at] === colours.orange[0] && rgb[at + 1] === colours.orange[1] && rgb[at + 2] === colours.orange[2];
      }
      assert.equal(left, 0, 'pixels of the game\'s background on the page');
      // A load failure may say why on the console, and only that.
      assert.deepEqual(game.problems.filter((line) => !line.startsWith('console')), [],
        'uncaught exceptions');
    } finally {
      await server.close();
      await copy.remove();
    }
  }, { allowProblems: true });
}
