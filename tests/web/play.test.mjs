// Playing on the page: moves and the computer's replies, every way a player
// presses on the game, and the end of the game with its "Play again".
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';

import { gameTest, useBrowser } from './browser.mjs';
import { answered, board, cellCentre, colours, muteLabelColours, pixelsOf, places } from './game.mjs';

const shared = useBrowser();

gameTest(shared, 'a move is answered by the computer\'s, and the next move too', async (open) => {
  const game = await open(shared.url);
  await game.firstScreen();
  await game.click(cellCentre(5));
  const { screen } = await game.waitFor('the first move and its reply', answered(5, 1), 5000);
  const free = board(screen).indexOf('.') + 1;
  await game.settle();
  await game.click(cellCentre(free));
  await game.waitFor(`the move in cell ${free} and its reply`, answered(free, 2), 5000);
});

gameTest(shared, 'a quick click, a tap and the right button each play a cell', async (open) => {
  // With the context menus each asks the browser for: refused, every one.
  const ways = [
    ['a quick click', (game, place) => game.click(place, { quick: true }), []],
    ['a tap', (game, place) => game.tap(place), []],
    ['a right click', (game, place) => game.click(place, { button: 'right' }), [true]],
  ];
  for (const [way, press, refusedMenus] of ways) {
    // What became of the browser's context menu, seen after the page's own
    // handlers had their say.
    const game = await open(shared.url, {
      beforeLoad: () => {
        globalThis.contextMenus = [];
        addEventListener('contextmenu', (event) => setTimeout(() => contextMenus.push(event.defaultPrevented)));
      },
    });
    await game.firstScreen();
    await press(game, cellCentre(7));
    await game.waitFor(`the move by ${way} and its reply`, answered(7, 1), 5000);
    assert.deepEqual(await game.page.evaluate(() => contextMenus), refusedMenus,
      `whether each context menu after ${way} was refused`);
  }
});

// The deepest the game goes: each of the nine moves of a drawn game is made,
// with its pauses, inside the one before, all of it on the stack that each
// pause unwinds to the browser and rewinds.
gameTest(shared, 'the computer plays itself at Hard to a full board', async (open) => {
  const game = await open(shared.url);
  await game.firstScreen();
  for (const place of [places.hard1, places.computer1, places.computer2]) {
    await game.click(place);
    await game.settle();
  }
  await game.click(places.go);
  await game.waitFor('nine moves', (screen) => {
    const marks = board(screen);
    return { ok: !marks.includes('.'), detail: `the board is ${marks}` };
  }, 15000);
});

gameTest(shared, 'the middle button and the wheel do nothing', async (open) => {
  const game = await open(shared.url);
  const first = await game.firstScreen();
  await game.click(cellCentre(5), { button: 'middle' });
  await game.page.mouse.wheel({ deltaY: 120 });
  await game.settle();
  const now = await game.picture();
  assert.equal(board(now.screen), '.........');
  assert.ok(now.screen.rgb.equals(first.screen.rgb), 'the picture is the first screen still');
  assert.deepEqual([now.x, now.y], [first.x, first.y], 'where the picture stands');
});

gameTest(shared, 'Escape and Quit end the game on a line of its own, and Play again starts afresh', async (open) => {
  const ends = [
    ['Escape', (game) => game.press('Escape')],
    ['Quit', (game) => game.click(places.quit)],
  ];
  for (const [how, end] of ends) {
    const game = await open(shared.url);
    await game.firstScreen();
    // A game under way, with the sound off, to start afresh from.
    await game.click(cellCentre(5));
    await game.waitFor('the move and its reply', answered(5, 1), 5000);
    await game.settle();
    await game.click(places.mute);
    await game.waitFor('the Mute label gold', (screen) => ({
      ok: muteLabelColours(screen).join() === colours.gold.join(),
      detail: `its letters are ${muteLabelColours(screen).join(' and ')}`,
    }), 3000);
    await game.settle();

    await end(game);
    await untilEnded(game, how);
    await game.page.click('#again');
    await game.firstScreen();
    await game.click(cellCentre(1));
    await game.waitFor(`a move after ${how} and Play again`, answered(1, 1), 5000);
  }
});

// The canvas gone, the page says so, and offers to play again.
async function untilEnded(game, how) {
  let last;
  for (const end = Date.now() + 5000; Date.now() < end;) {
    last = await game.ending();
    if (last.message !== null && last.again !== null) break;
    await new Promise((done) => setTimeout(done, 50));
  }
  assert.deepEqual(last, { message: 'The game has ended.', again: 'Play again' }, `the page after ${how}`);
  assert.equal(pixelsOf(await game.view(), colours.orange), 0,
    `pixels of the game's background left on the page after ${how}`);
}

// Held, the button on "Mute" toggles it again and again; hidden behind
// another tab, the page never hears the release, and counts it as made.
gameTest(shared, 'a button held while the page is hidden counts as released', async (open) => {
  const game = await open(shared.url);
  await game.firstScreen();
  const { x, y } = game.point(places.mute);
  await game.page.mouse.move(x, y);
  await game.page.mouse.down();
  try {
    await game.waitFor('the Mute label gold', (screen) => ({
      ok: muteLabelColours(screen).join() === colours.gold.join(),
      detail: `its letters are ${muteLabelColours(screen).join(' and ')}`,
    }), 3000);
    const other = await open('about:blank');
    await other.page.bringToFront();
    await sleep(300);
    await game.page.bringToFront();
    await game.settle();
    const label = async () => muteLabelColours((await game.picture()).screen).join(' and ');
    const back = await label();
    for (const end = Date.now() + 2500; Date.now() < end;) {
      assert.equal(await label(), back, 'the Mute label while the button is still down');
    }
  } finally {
    await game.page.mouse.up();
  }
});

gameTest(shared, 'a finger held on "Mute" repeats as a held button does', async (open) => {
  const game = await open(shared.url);
  await game.firstScreen();
  const { x, y } = game.point(places.mute);
  const gold = colours.gold.join();
  const label = (isGold) => (screen) => ({
    ok: (muteLabelColours(screen).join() === gold) === isGold,
    detail: `its letters are ${muteLabelColours(screen).join(' and ')}`,
  });
  await game.page.touchscreen.touchStart(x, y);
  try {
    await game.waitFor('the Mute label gold', label(true), 3000);
    await game.waitFor('the Mute label back, the finger still down', label(false), 3000);
  } finally {
    await game.page.touchscreen.touchEnd();
  }
});
