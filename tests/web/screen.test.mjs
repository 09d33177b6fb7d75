// The picture on the page: the first screen pixel for pixel, sharp at whole
// device pixel ratios; the title; the picker's squares moving the picture
// round the viewport; the Mute label and the M key.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';

import { gameTest, useBrowser } from './browser.mjs';
import { colours, muteLabelColours, places } from './game.mjs';
import { pageCopy, pageFolder, serve } from './server.mjs';

const shared = useBrowser();

const viewport = { width: 800, height: 600 };

gameTest(shared, 'the first screen is the headless backend\'s, pixel for pixel, centred, at ratios 1 and 2', async (open) => {
  for (const dpr of [1, 2]) {
    const game = await open(shared.url, { dpr, size: viewport });
    const { x, y } = await game.firstScreen();
    assert.deepEqual({ x, y }, { x: 79, y: 59 }, `where the picture stands at ratio ${dpr}`);
    assert.equal(await game.page.title(), 'Noughtcross');
  }
});

gameTest(shared, 'the title names the version until the game has started', async (open) => {
  let release;
  const held = new Promise((done) => { release = done; });
  const slow = await serve(pageFolder, { before: (path) => path === '/noughtcross.js' && held });
  try {
    const game = await open(slow.url, { waitUntil: 'domcontentloaded' });
    assert.equal(await game.page.title(), 'Noughtcross 3.0');
    release();
    await game.firstScreen();
    assert.equal(await game.page.title(), 'Noughtcross');
  } finally {
    release();
    await slow.close();
  }
});

gameTest(shared, 'each corner square puts the picture in its corner of the viewport, the centre square back in the middle', async (open) => {
  const game = await open(shared.url, { size: viewport });
  await game.firstScreen();
  const right = viewport.width - 642, bottom = viewport.height - 482;
  const moves = [
    ['topLeft', 0, 0], ['topRight', right, 0], ['bottomRight', right, bottom],
    ['bottomLeft', 0, bottom], ['centre', right / 2, bottom / 2],
  ];
  for (const [square, x, y] of moves) {
    // Each click where the picture stands after the one before.
    await game.click(places.picker[square]);
    await game.waitFor(`the picture after the ${square} square`, (screen, picture) => ({
      ok: picture.x === x && picture.y === y,
      detail: `it stands at (${picture.x}, ${picture.y}), not (${x}, ${y})`,
    }), 5000);
  }
  await game.firstScreen(1000);
});

gameTest(shared, 'M mutes with the label nearly black and a click on the label with it gold; each again unmutes', async (open) => {
  const game = await open(shared.url);
  await game.firstScreen();
  const label = (colour) => (screen) => {
    const found = muteLabelColours(screen);
    return { ok: found.length === 1 && found[0] === colour.join(','), detail: `its letters are ${found.join(' and ')}` };
  };
  const steps = [
    ['M', () => game.press('m'), colours.nearBlack],
    ['M again', () => game.press('M'), colours.black],
    ['a click on the label', () => game.click(places.mute), colours.gold],
    ['a second click on the label', () => game.click(places.mute), colours.black],
  ];
  for (const [step, act, colour] of steps) {
    await act();
    await game.waitFor(`the Mute label after ${step}`, label(colour), 3000);
    await game.settle();
  }
});

gameTest(shared, 'the picture fits anew when the ratio changes, and keeps its corner when the viewport is resized', async (open) => {
  const game = await open(shared.url, { size: viewport });
  await game.firstScreen();
  await game.click(places.picker.topRight);
  await game.waitFor('the picture in the top-right corner', (screen, picture) => ({
    ok: picture.x === viewport.width - 642 && picture.y === 0,
    detail: `it stands at (${picture.x}, ${picture.y})`,
  }), 5000);
  // Zoomed in, or the browser moved to a monitor of twice the scale; then a
  // wider window.
  for (const [size, dpr] of [[viewport, 2], [{ width: 1000, height: 700 }, 2]]) {
    await game.page.setViewport({ ...size, deviceScaleFactor: dpr });
    game.dpr = dpr;
    await game.waitFor(`the picture at ratio ${dpr} in ${size.width}x${size.height}`, (screen, picture) => ({
      ok: picture.x === size.width - 642 && picture.y === 0,
      detail: `it stands at (${picture.x}, ${picture.y})`,
    }), 5000);
  }
});

// Inside another site's frame, the game takes the focus with the press on
// it, and then hears M.
gameTest(shared, 'in an iframe, a press on the game gives it the keys', async (open) => {
  const copy = await pageCopy();
  await writeFile(join(copy.folder, 'framed.html'),
    '<!DOCTYPE html><body style="margin:0;background:#000">' +
    '<iframe src="index.html" style="border:0;width:800px;height:600px"></iframe>');
  const server = await serve(copy.folder);
  try {
    const game = await open(`${server.url}framed.html`);
    await game.firstScreen();
    await game.click(places.picker.centre);
    await game.settle();
    await game.press('m');
    await game.waitFor('the Mute label after M', (screen) => ({
      ok: muteLabelColours(screen).join() === colours.nearBlack.join(),
      detail: `its letters are ${muteLabelColours(screen).join(' and ')}`,
    }), 3000);
  } finally {
    await server.close();
    await copy.remove();
  }
});
