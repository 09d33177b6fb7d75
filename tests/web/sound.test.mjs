// The cues as a player hears them: the browser plays into a PulseAudio null
// sink, whose monitor is recorded. The browser's audio starts suspended, as
// a page's does until the player's first press.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after } from 'node:test';
import { pathToFileURL } from 'node:url';

import { gameTest, useBrowser } from './browser.mjs';
import { answered, board, cellCentre, colours, muteLabelColours, places } from './game.mjs';
import { pageCopy, serve } from './server.mjs';
import { SoundServer } from './sound_server.mjs';

const cues = ['click.wav', 'oups.wav', 'go.wav', 'catsgame.wav', 'unwin.wav', 'winner.wav'];
// Every cue begins well within this of the press, on a busy machine too.
const hearing = 1500;

let sound, recording;
const shared = useBrowser({
  audible: true,
  env: async () => {
    sound = await SoundServer.start();
    recording = await sound.record();
    return sound.clientEnvironment;
  },
});
after(async () => {
  recording?.stop();
  await sound?.stop();
});

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// What `act` makes heard within `hearing`: the start of each sound, in ms
// after the act.
async function heard(act) {
  const start = Date.now();
  await act();
  await sleep(hearing);
  return recording.heardSince(start).map((at) => at - start);
}

gameTest(shared, 'the first press is heard, a move and its reply are two clicks, and M silences them', async (open) => {
  const game = await open(shared.url);
  await game.firstScreen();
  const move = await heard(() => game.click(cellCentre(5)));
  assert.equal(move.length, 2, `the sounds of the first move and its reply, at ${move} ms`);
  await game.waitFor('the move and its reply', answered(5, 1), 1000);

  await game.press('m');
  await game.waitFor('the Mute label muted by the key', (screen) => ({
    ok: muteLabelColours(screen).join() === colours.nearBlack.join(),
    detail: `its letters are ${muteLabelColours(screen).join(' and ')}`,
  }), 3000);
  await game.settle();
  const free = board((await game.picture()).screen).indexOf('.') + 1;
  const muted = await heard(() => game.click(cellCentre(free)));
  await game.waitFor('the muted move and its reply', answered(free, 2), 1000);
  assert.deepEqual(muted, [], 'sounds of a muted move');
});

gameTest(shared, 'a first press that is a tap is heard too', async (open) => {
  const game = await open(shared.url);
  await game.firstScreen();
  const move = await heard(() => game.tap(cellCentre(5)));
  assert.equal(move.length, 2, `the sounds of the tapped move and its reply, at ${move} ms`);
});

// Each copy of the page lacks one cue or has a broken one; the others play.
// With the sounds that a move (the player's click and the reply's) and GO
// make there.
const damaged = [
  ['missing', { without: ['click.wav'] }, 0, 1],
  ['broken', { change: { 'go.wav': (bytes) => Buffer.alloc(bytes.length, 0x5a) } }, 2, 0],
];
for (const [how, damage, moveSounds, goSounds] of damaged) {
  gameTest(shared, `a ${how} cue plays nothing and the game plays on, the other cues heard`, async (open) => {
    const copy = await pageCopy(damage);
    const server = await serve(copy.folder);
    try {
      const game = await open(server.url);
      await game.firstScreen();
      const move = await heard(() => game.click(cellCentre(5)));
      await game.waitFor('the move and its reply', answered(5, 1), 1000);
      await game.settle();
      const go = await heard(() => game.click(places.go));
      await game.waitFor('the new game\'s empty board', (screen) => ({
        ok: board(screen) === '.........', detail: `the board is ${board(screen)}`,
      }), 1000);
      assert.deepEqual({ move: move.length, go: go.length }, { move: moveSounds, go: goSounds },
        `the sounds of a move (at ${move} ms) and of GO (at ${go} ms)`);
    } finally {
      await server.close();
      await copy.remove();
    }
  });
}

gameTest(shared, 'opened from disk with no cue file beside it, the page plays its cues', async (open) => {
  const copy = await pageCopy({ without: cues });
  try {
    const game = await open(pathToFileURL(join(copy.folder, 'index.html')).href);
    await game.firstScreen();
    const move = await heard(() => game.click(cellCentre(5)));
    assert.equal(move.length, 2, `the sounds of the move and its reply, at ${move} ms`);
  } finally {
    await copy.remove();
  }
});
