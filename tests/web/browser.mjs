// Debian's Chromium or Firefox ESR, headless, as NC_WEB_BROWSER names it
// (chromium, the default, or firefox), and the game on a page of it, seen
// and played only from outside: screenshots, the title, the page's message,
// and the pointer, the finger and the keyboard.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';

import { closestFirstScreen, describeDifference, height, width } from './game.mjs';
import { decodePng } from './png.mjs';
import { serve } from './server.mjs';

export const browserName = process.env.NC_WEB_BROWSER ?? 'chromium';
if (!['chromium', 'firefox'].includes(browserName)) {
  throw new Error(`NC_WEB_BROWSER is ${browserName}: chromium or firefox`);
}

// `audible`: Chromium plays sound (puppeteer mutes it otherwise), through
// the sound server that `env` names. `name` is the browser, NC_WEB_BROWSER's
// unless given.
export function launch({ audible = false, env = {}, name = browserName } = {}) {
  const common = { headless: true, env: { ...process.env, ...env }, protocolTimeout: 60000 };
  if (name === 'firefox') {
    // Through WebDriver BiDi, puppeteer's only way into Firefox.
    return puppeteer.launch({ ...common, browser: 'firefox', executablePath: '/usr/bin/firefox-esr' });
  }
  return puppeteer.launch({
    ...common,
    browser: 'chrome',
    executablePath: '/usr/bin/chromium',
    // Chromium's sandbox refuses root. This machine reaches no network:
    // nothing that would try to.
    args: [
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
      '--disable-background-networking', '--disable-component-update', '--no-first-run',
      '--disable-sync', '--disable-gpu',
    ],
    ignoreDefaultArgs: audible ? ['--mute-audio'] : [],
  });
}

// One browser for the tests of a file, each test on a page of its own, and
// the page served at shared.url; `options` as launch's, but for `env`: a
// function that starts what the browser needs and gives its variables.
export function useBrowser({ env = () => ({}), ...options } = {}) {
  const shared = {};
  before(async () => {
    shared.server = await serve();
    shared.url = shared.server.url;
    shared.browser = await launch({ ...options, env: await env() });
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Checks `check` until it gives { ok: true } or `timeout` ms pass; then
// fails with what it last said. Gives the check's last result.
export async function until(what, check, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const result = await check();
    if (result.ok) return result;
    if (Date.now() > end) throw new Error(`${what}: ${result.detail}`);
    await sleep(50);
  }
}

const blackPixel = (rgb, at) => rgb[at] === 0 && rgb[at + 1] === 0 && rgb[at + 2] === 0;

// The game's picture in a screenshot of the viewport: the rectangle of every
// pixel that is not the page's black (the picture's outer edges never are),
// at `dpr` device pixels a CSS pixel. Gives its place in CSS pixels and its
// 642x482 game pixels, or { error } when it is not there, not of the game's
// size, or any game pixel is not a whole block of one colour.
export function findPicture(view, dpr) {
  let left = Infinity, top = Infinity, right = -1, bottom = -1;
  for (let y = 0; y < view.height; ++y) {
    for (let x = 0; x < view.width; ++x) {
      if (blackPixel(view.rgb, 3 * (y * view.width + x))) continue;
      left = Math.min(left, x), right = Math.max(right, x);
      top = Math.min(top, y), bottom = Math.max(bottom, y);
    }
  }
  if (right < 0) return { error: 'no picture on the page, which is all black' };
  const w = right - left + 1, h = bottom - top + 1;
  if (w !== width * dpr || h !== height * dpr) {
    return { error: `the picture is ${w}x${h} device pixels at (${left}, ${top}), not ` +
      `${width * dpr}x${height * dpr}` };
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const corner = 3 * ((top + y * dpr) * view.width + left + x * dpr);
      for (let dy = 0; dy < dpr; ++dy) {
        for (let dx = 0; dx < dpr; ++dx) {
          const at = corner + 3 * (dy * view.width + dx);
          for (let c = 0; c < 3; ++c) {
            if (view.rgb[at + c] !== view.rgb[corner + c]) {
              return { error: `game pixel (${x}, ${y}) is not one colour in its ${dpr}x${dpr} ` +
                `device pixels at (${left + x * dpr}, ${top + y * dpr})` };
            }
          }
        }
      }
      view.rgb.copy(rgb, 3 * (y * width + x), corner, corner + 3);
    }
  }
  return { x: left / dpr, y: top / dpr, screen: { rgb } };
}

export class Game {
  // A new page of `browser` at `url`, its viewport `size` CSS pixels at
  // `dpr`; `beforeLoad` runs in the page before any of its scripts.
  // `waitUntil` as puppeteer's goto takes it.
  static async open(browser, url, {
    dpr = 1, size = { width: 800, height: 600 }, beforeLoad, waitUntil = 'load',
  } = {}) {
    const page = await browser.newPage();
    const game = new Game(page, dpr);
    await page.setViewport({ ...size, deviceScaleFactor: dpr });
    if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
    await page.goto(url, { waitUntil });
    return game;
  }

  constructor(page, dpr) {
    this.page = page;
    this.dpr = dpr;
    // What the page must not do: throw, or write to its console. What the
    // browser reports there of its own (a file it could not fetch, audio it
    // held back) comes from Chromium without a console call's arguments, and
    // is not the page's.
    this.exceptions = [];
    this.consoleLines = [];
    page.on('pageerror', (error) => this.exceptions.push(String(error.message ?? error)));
    page.on('console', (message) => {
      if (browserName === 'chromium' && message.args().length === 0) return;
      this.consoleLines.push(`${message.type()}: ${message.text()}`);
    });
  }

  async view() {
    return decodePng(Buffer.from(await this.page.screenshot({ type: 'png' })));
  }

  // The picture as the page shows it now; fails when it shows none.
  async picture() {
    const picture = findPicture(await this.view(), this.dpr);
    if (picture.error) throw new Error(picture.error);
    this.origin = { x: picture.x, y: picture.y };
    return picture;
  }

  // Waits until the picture shows `expected` (a check of the game's
  // pixels, as until's); gives the picture.
  async waitFor(what, expected, timeout) {
    let picture;
    await until(what, async () => {
      picture = findPicture(await this.view(), this.dpr);
      if (picture.error) return { ok: false, detail: picture.error };
      this.origin = { x: picture.x, y: picture.y };
      return expected(picture.screen, picture);
    }, timeout);
    return picture;
  }

  // Waits for the first screen, pixel for pixel; gives the picture with the
  // footer it shows.
  async firstScreen(timeout = 15000) {
    let footer;
    const picture = await this.waitFor('the first screen', (screen) => {
      const closest = closestFirstScreen(screen);
      footer = closest.footer;
      return { ok: closest.count === 0, detail: describeDifference(closest) };
    }, timeout);
    return { ...picture, footer };
  }

  // A game pixel's centre in the page's CSS pixels, where the picture last was.
  point({ x, y }) {
    return { x: this.origin.x + x + 0.5, y: this.origin.y + y + 0.5 };
  }

  // A click on game pixel `place`: the button held a few of the game's polls
  // long, or `quick`, pressed and released at the same moment.
  async click(place, { button = 'left', quick = false } = {}) {
    const { x, y } = this.point(place);
    if (quick) {
      await this.page.mouse.click(x, y, { button });
      return;
    }
    await this.page.mouse.move(x, y);
    await this.page.mouse.down({ button });
    await sleep(80);
    await this.page.mouse.up({ button });
  }

  async tap(place) {
    const { x, y } = this.point(place);
    await this.page.touchscreen.tap(x, y);
  }

  // The game drops a click made while it waits out a pause of its own (a
  // sound's, the Mute label's), as on the desktop: this outlasts the longest
  // that follows a change seen on the picture, the Mute label's 700 ms.
  async settle() {
    await sleep(800);
  }

  async press(key) {
    await this.page.keyboard.press(key);
  }

  // The page's line under the game and whether "Play again" shows.
  async ending() {
    return this.page.evaluate(() => {
      const message = document.getElementById('message');
      const again = document.getElementById('again');
      return {
        message: message && !message.hidden ? message.textContent : null,
        again: again && !again.hidden && again.offsetParent !== null ? again.textContent : null,
      };
    });
  }

  async close() {
    await this.page.close();
  }
}

// A test on a fresh page of the file's browser; it fails too when the page
// threw while it ran, or wrote to its console, unless `consoleAllowed` (a
// load failure may say why there).
export function gameTest(shared, name, body, { consoleAllowed = false, ...options } = {}) {
  test(name, { timeout: 90000, ...options }, async () => {
    const opened = [];
    const open = async (url, settings) => {
      const game = await Game.open(shared.browser, url, settings);
      opened.push(game);
      return game;
    };
    try {
      await body(open);
      for (const game of opened) {
        assert.deepEqual(game.exceptions, [], 'uncaught exceptions on the page');
        if (!consoleAllowed) assert.deepEqual(game.consoleLines, [], 'the page\'s console');
      }
    } finally {
      for (const game of opened) await game.close().catch(() => {});
    }
  });
}
