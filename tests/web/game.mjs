// The game as a player sees it on the page: where things are on its 642x482
// picture, its colours, and the first screens that the headless backend
// draws (web_first_screens), to compare what the browser shows with.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const width = 642, height = 482;

// Palette entries as the screen shows them (8 bits from the game's 6).
export const colours = {
  black: [0, 0, 0],
  nearBlack: [8, 8, 8],
  orange: [198, 72, 0],
  gold: [202, 170, 0],
  lightGrey: [182, 182, 182],
};

// Where a click on each thing lands, in game pixels: inside its click area
// (pixels, or the text cell the pointer maps to).
export const places = {
  go: { x: 480, y: 422 },
  quit: { x: 518, y: 424 },
  mute: { x: 606, y: 456 },
  // Player 1's and Player 2's role "Computer", and Player 1's level "Hard".
  computer1: { x: 575, y: 184 },
  computer2: { x: 575, y: 312 },
  hard1: { x: 591, y: 248 },
  picker: {
    centre: { x: 17, y: 16 },
    topLeft: { x: 9, y: 8 },
    topRight: { x: 25, y: 8 },
    bottomLeft: { x: 9, y: 24 },
    bottomRight: { x: 25, y: 24 },
  },
};

// The centre of cell 1..9's mark, row by row from the top left.
export function cellCentre(cell) {
  return { x: 228 + 130 * ((cell - 1) % 3 - 1), y: 267 + 130 * (Math.floor((cell - 1) / 3) - 1) };
}

// "Mute": text row 29, columns 75 to 78 of 8x16 cells.
const muteLabel = { x1: 592, y1: 448, x2: 623, y2: 463 };

// A screen is { rgb } of width x height pixels.
function pixel(screen, x, y) {
  const at = 3 * (y * width + x);
  return [screen.rgb[at], screen.rgb[at + 1], screen.rgb[at + 2]];
}

const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

// The board as nine characters, cell 1 first: an X crosses at its centre, an
// O's circle passes fifty pixels right of it, and an empty cell has neither.
export function board(screen) {
  let marks = '';
  for (let cell = 1; cell <= 9; ++cell) {
    const { x, y } = cellCentre(cell);
    marks += same(pixel(screen, x, y), colours.lightGrey) ? 'X'
      : same(pixel(screen, x + 50, y), colours.lightGrey) ? 'O' : '.';
  }
  return marks;
}

// A check for Game.waitFor: the board holds `moves` crosses, one of them in
// `cell`, and as many noughts (the player's moves and the computer's
// replies).
export function answered(cell, moves) {
  return (screen) => {
    const marks = board(screen);
    const count = (mark) => [...marks].filter((m) => m === mark).length;
    return {
      ok: marks[cell - 1] === 'X' && count('X') === moves && count('O') === moves,
      detail: `the board is ${marks}`,
    };
  };
}

// How many pixels of a screenshot (any size) are of `colour`.
export function pixelsOf({ rgb }, colour) {
  let found = 0;
  for (let at = 0; at < rgb.length; at += 3) {
    found += rgb[at] === colour[0] && rgb[at + 1] === colour[1] && rgb[at + 2] === colour[2];
  }
  return found;
}

// The colours of the Mute label's letters: its cells' pixels that are not
// the background behind it.
export function muteLabelColours(screen) {
  const found = new Set();
  for (let y = muteLabel.y1; y <= muteLabel.y2; ++y) {
    for (let x = muteLabel.x1; x <= muteLabel.x2; ++x) {
      const colour = pixel(screen, x, y);
      if (!same(colour, colours.orange)) found.add(colour.join(','));
    }
  }
  return [...found];
}

const screenBytes = width * height * 3;
let firstScreens;

// The first screen once for each footer text: footer i + 1 is element i.
function loadFirstScreens() {
  if (!firstScreens) {
    const file = process.env.NC_WEB_FIRST_SCREENS ??
      join(fileURLToPath(new URL('../..', import.meta.url)), 'build/web-first-screens.rgb');
    const bytes = readFileSync(file);
    if (bytes.length === 0 || bytes.length % screenBytes !== 0) {
      throw new Error(`${file} holds no whole number of ${width}x${height} screens`);
    }
    firstScreens = [];
    for (let at = 0; at < bytes.length; at += screenBytes) {
      firstScreens.push({ rgb: bytes.subarray(at, at + screenBytes) });
    }
  }
  return firstScreens;
}

// How far `screen` is from `reference`: the pixels that differ, counted up
// to `limit`, and the first of them.
function difference(screen, reference, limit = Infinity) {
  let count = 0, first = null;
  for (let p = 0; p < width * height && count < limit; ++p) {
    const at = 3 * p;
    if (screen.rgb[at] !== reference.rgb[at] || screen.rgb[at + 1] !== reference.rgb[at + 1] ||
        screen.rgb[at + 2] !== reference.rgb[at + 2]) {
      if (count++ === 0) first = { x: p % width, y: Math.floor(p / width) };
    }
  }
  return { count, first };
}

// The first screen closest to `screen`: its footer number, and how far it is.
export function closestFirstScreen(screen) {
  let closest = { footer: 0, count: Infinity, first: null };
  loadFirstScreens().forEach((reference, i) => {
    const d = difference(screen, reference, closest.count);
    if (d.count < closest.count) closest = { footer: i + 1, ...d };
  });
  return closest;
}

export function describeDifference({ footer, count, first }) {
  return `${count} pixels differ from the first screen with footer ${footer}` +
    (first ? `, the first at (${first.x}, ${first.y})` : '');
}
