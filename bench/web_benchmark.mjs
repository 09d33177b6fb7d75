// The web page's figures in Chromium and Firefox (Debian's, headless), each
// beside a page of the benchmark's own that the same local server serves
// from a copy of the page's folder, printed as one table with each figure's
// goal. The load times are taken one browser at a time; then the idle CPU
// of both browsers and the cue onset at once, each of its own processes:
// - load to the first complete screen, median of 5 runs in alternating
//   order, each in a fresh browser context (a first visit: no cache, no
//   service worker), beside a bare page that puts one frame on a canvas.
//   A script added before the page's own reads the canvas at every
//   animation frame and notes performance.now(), from the start of the
//   navigation, once Player 1's selected label and the footer text are
//   drawn, as bench/startup_benchmark.cpp recognises the desktop's first
//   screen; the bare frame passes the same check;
// - the CPU of the browser's process tree (utime+stime; in brackets each
//   thread's schedstat, finer) over 10 s with the game idle on its first
//   screen, beside a page that only wakes every 20 ms: the median of four
//   windows each;
// - the bytes of the files a served page fetched in that browser, each
//   once (as a host whose files the browser may cache serves them),
//   compressed with gzip -9 and with brotli; and every fetch this server,
//   which gives no cache validators, answered;
// - in Chromium through a PulseAudio null sink of its own, from a press to
//   the first sound at the sink's monitor: 8 presses on the game's taken
//   centre cell (each plays the click), beside 8 on a plain page that
//   starts the same decoded click.wav in its pointerdown handler; and for
//   10 s after each page's last cue, the CPU of the browser and of the
//   sound server, which a stream still open keeps busy.
// A missed goal is printed, not failed; it exits 1 only when a figure could
// not be measured. Usage: node bench/web_benchmark.mjs (bench/web_benchmark.sh
// builds the page first); NC_WEB_PAGE names another folder to measure.
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';

import { launch } from '../tests/web/browser.mjs';
import { pageCopy, serve } from '../tests/web/server.mjs';
import { SoundServer } from '../tests/web/sound_server.mjs';

const loadRuns = 5;
const idleMs = 10000;
// After a page has loaded: the service worker's install and the page's
// start-up work are over well within this.
const settleMs = 3000;
// How long the browsers keep working after a page or a context has closed.
const quietMs = 10000;
const presses = 8;
const pollMs = 20;
const startupPausesMs = 160;
const viewport = { width: 800, height: 600, deviceScaleFactor: 1 };
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b), n = sorted.length;
  return (sorted[(n - 1) >> 1] + sorted[n >> 1]) / 2;
};

// Runs in the page before its own scripts. The two strips are copied from
// the page's canvas into one of the watcher's own and read there, so that
// the page's own canvas and its context stay as the page made them.
function watchFirstScreen() {
  const grey = 182;
  const isGrey = (d, i) => d[i] === grey && d[i + 1] === grey && d[i + 2] === grey;
  const isBlack = (d, i) => d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0;
  let copy = null;
  const complete = (canvas) => {
    if (!copy) {
      const strips = document.createElement('canvas');
      strips.width = 624;
      strips.height = 32;
      copy = strips.getContext('2d', { willReadFrequently: true });
    }
    copy.clearRect(0, 0, 624, 32);
    copy.drawImage(canvas, 520, 240, 40, 16, 0, 0, 40, 16);
    copy.drawImage(canvas, 8, 464, 624, 16, 0, 16, 624, 16);
    const label = copy.getImageData(0, 0, 40, 16).data;
    const footer = copy.getImageData(0, 16, 624, 16).data;
    let glyph = 0, text = 0;
    for (let i = 0; i < label.length; i += 4) {
      if (!isGrey(label, i) && !isBlack(label, i)) return false;
      glyph += isBlack(label, i);
    }
    for (let i = 0; i < footer.length; i += 4) text += isGrey(footer, i);
    return glyph >= 20 && text >= 20;
  };
  // Also when the canvas first had the game's size: the game's window open.
  const look = () => {
    const canvas = document.getElementById('screen');
    if (canvas && canvas.width === 642 && canvas.height === 482) {
      window.ncBenchOpened ??= performance.now();
      if (complete(canvas)) {
        window.ncBenchShown = performance.now();
        return;
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

// The benchmark's pages, written beside the game's.
const pages = {
  // One frame through the call the game draws with, which passes the check
  // above: a grey label with black in it, and a grey footer line.
  'bench-frame.html': `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>one frame</title>
<style>html, body { margin: 0; height: 100%; overflow: hidden; background: #000; }
canvas { position: absolute; left: 79px; top: 59px; }</style></head>
<body><canvas id="screen" width="642" height="482"></canvas><script>
"use strict";
const frame = new ImageData(642, 482);
const fill = (x, y, w, h, v) => {
  for (let r = y; r < y + h; ++r) {
    for (let c = x; c < x + w; ++c) frame.data.fill(v, 4 * (r * 642 + c), 4 * (r * 642 + c) + 3);
  }
};
for (let i = 3; i < frame.data.length; i += 4) frame.data[i] = 255;
fill(520, 240, 40, 16, 182);
fill(530, 244, 10, 8, 0);
fill(8, 468, 100, 8, 182);
document.getElementById("screen").getContext("2d", { alpha: false }).putImageData(frame, 0, 0);
</script></body></html>
`,
  'bench-poll.html': `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>poll</title></head>
<body style="margin: 0; background: #000"><script>
"use strict";
(function wake() { setTimeout(wake, ${pollMs}); })();
</script></body></html>
`,
  // As the game's page: the context made at load, resumed by the first
  // press, the cue decoded once, and each start ending the one before.
  'bench-sound.html': `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>loading</title></head>
<body style="margin: 0; height: 100vh; background: #000"><script>
"use strict";
const audio = new AudioContext();
let click = null, playing = null;
fetch("click.wav").then((r) => r.arrayBuffer()).then((b) => audio.decodeAudioData(b))
  .then((decoded) => { click = decoded; document.title = "ready"; });
addEventListener("pointerdown", () => {
  if (audio.state === "suspended") audio.resume();
  if (!click) return;
  if (playing) playing.stop();
  playing = audio.createBufferSource();
  playing.buffer = click;
  playing.connect(audio.destination);
  playing.start();
});
</script></body></html>
`,
};


// What the game's pages said on their console or threw, for the report.
const said = [];

// A page at `url` in `context`, or in a context of its own that closes
// with it.
async function openPage(browser, url, { watch = false, note = null, context = null } = {}) {
  const owned = context ? null : await browser.createBrowserContext();
  const page = await (context ?? owned).newPage();
  if (note) {
    page.on('pageerror', (error) => said.push(`${note}: uncaught exception: ${error.message ?? error}`));
    page.on('console', (message) => said.push(`${note}: ${message.type()}: ${message.text()}`));
  }
  await page.setViewport(viewport);
  if (watch) await page.evaluateOnNewDocument(watchFirstScreen);
  await page.goto(url);
  return { page, close: () => (owned ? owned.close() : page.close()) };
}

async function until(what, check, timeout = 15000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value !== undefined && value !== null && value !== false) return value;
    if (Date.now() > end) throw new Error(`${what}: not within ${timeout / 1000} s`);
    await sleep(20);
  }
}

// Opens a watched page; ms from its navigation's start to its first complete
// screen, to the first frame with its canvas at the game's size, and to the
// end of its program's download.
async function firstScreen(browser, url, note, context = null) {
  const opened = await openPage(browser, url, { watch: true, note, context });
  const shown = await until(`${note ?? url}: the first complete screen`,
    () => opened.page.evaluate(() => window.ncBenchShown));
  const { canvas, script } = await opened.page.evaluate(() => ({
    canvas: window.ncBenchOpened,
    script: performance.getEntriesByType('resource')
      .find((entry) => entry.name.endsWith('/noughtcross.js'))?.responseEnd,
  }));
  return { ...opened, shown, canvas, script };
}

// CPU time so far of `root` and every process under it: clock ticks
// (utime+stime, which keep the threads that ended) and each live thread's
// schedstat nanoseconds, by pid and start time.
function treeCpu(root) {
  const processes = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      processes.set(Number(name), {
        parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]), start: fields[19],
      });
    } catch {
      // It ended while the folder was read.
    }
  }
  const tree = new Map();
  const add = (pid) => {
    const process = processes.get(pid);
    let nanoseconds = 0;
    try {
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        const schedstat = readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8');
        nanoseconds += Number(schedstat.split(' ')[0]);
      }
    } catch {
      // Ended meanwhile: its ticks stand.
    }
    tree.set(`${pid}/${process.start}`, { ticks: process.ticks, nanoseconds });
    for (const [child, { parent }] of processes) if (parent === pid) add(child);
  };
  if (processes.has(root)) add(root);
  return tree;
}

// Percent of one core the tree used between two readings; a process born in
// between counts whole, one that ended counts nothing.
function percentBetween(before, after, ms) {
  let ticks = 0, nanoseconds = 0;
  for (const [key, now] of after) {
    const then = before.get(key) ?? { ticks: 0, nanoseconds: 0 };
    ticks += now.ticks - then.ticks;
    nanoseconds += Math.max(0, now.nanoseconds - then.nanoseconds);
  }
  return { ticks: 100 * ticks / ticksPerSecond / (ms / 1000), exact: 100 * nanoseconds / 1e6 / ms };
}

// The game idle on its first screen and the page that only wakes, in 10 s
// windows: two of the page's, four of the game's, two of the page's, which
// evens out a drift of the browser's own work; each page's median, as that
// work comes in bursts. The pages share one context, and each opens once
// the browser has done with the page before, which takes it up to 10 s,
// the longest after the game's first visit. That visit comes first, on its
// own, and gives the paths that the server was asked for: its service
// worker installs within the settling time.
async function idleCpu(name, browser, server) {
  const root = browser.process().pid;
  const context = await browser.createBrowserContext();
  const windows = { poll: [], game: [] };
  server.requests.length = 0;
  const visit = await firstScreen(browser, server.url, `${name}, first visit`, context);
  await sleep(settleMs);
  const fetched = [...server.requests];
  await visit.close();
  for (const [which, count] of [['poll', 2], ['game', 4], ['poll', 2]]) {
    await sleep(quietMs);
    const opened = which === 'game'
      ? await firstScreen(browser, server.url, `${name}, idle`, context)
      : await openPage(browser, `${server.url}bench-poll.html`, { context });
    await sleep(settleMs);
    for (let i = 0; i < count; ++i) {
      const before = treeCpu(root);
      await sleep(idleMs);
      windows[which].push(percentBetween(before, treeCpu(root), idleMs));
    }
    await opened.close();
  }
  await context.close();
  const shown = (list) => list.map((cpu) => cpu.ticks.toFixed(1)).join(' ');
  console.log(`${name}, idle CPU windows (%): game ${shown(windows.game)}; ` +
    `waking page ${shown(windows.poll)}`);
  const middle = (list) => ({
    ticks: median(list.map((cpu) => cpu.ticks)), exact: median(list.map((cpu) => cpu.exact)),
  });
  return { game: middle(windows.game), poll: middle(windows.poll), fetched };
}

// The page's own files that the server was asked for, each as often as it
// was fetched.
function fetchedFiles(requests, folder) {
  const counts = new Map();
  for (const path of requests) {
    const name = path === '/' ? 'index.html' : path.replace(/^\//, '');
    if (name in pages) continue;
    try {
      if (!statSync(join(folder, name)).isFile()) continue;
    } catch {
      continue;
    }
    counts.set(name, (counts.get(name) ?? 0) + 1);
  }
  return counts;
}

function compressedSizes(folder, names) {
  let raw = 0, gzip = 0, brotli = 0;
  for (const name of names) {
    const bytes = readFileSync(join(folder, name));
    raw += bytes.length;
    gzip += gzipSync(bytes, { level: 9 }).length;
    brotli += brotliCompressSync(bytes, {
      params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }).length;
  }
  return { raw, gzip, brotli };
}

// The first complete screen of the game and of the bare frame, in fresh
// contexts: medians, in ms from the navigation's start.
async function loadTimes(name, browser, server) {
  const frame = [], game = [];
  for (let run = 1; run <= loadRuns; ++run) {
    const order = run % 2 ? ['frame', 'game'] : ['game', 'frame'];
    for (const which of order) {
      const url = which === 'game' ? server.url : `${server.url}bench-frame.html`;
      const note = which === 'game' ? `${name}, load run ${run}` : null;
      const opened = await firstScreen(browser, url, note);
      await opened.close();
      (which === 'game' ? game : frame).push(opened);
    }
  }
  const times = (list, key) => list.map((run) => run[key].toFixed(0)).join(' ');
  console.log(`${name}, first complete screen (ms): game ${times(game, 'shown')}; ` +
    `one frame ${times(frame, 'shown')}; the game's program fetched at ${times(game, 'script')}, ` +
    `its canvas sized at ${times(game, 'canvas')}`);
  return {
    game: median(game.map((run) => run.shown)), frame: median(frame.map((run) => run.shown)),
  };
}

// The compressed sizes of the page's files that were fetched, each once and
// as often as fetched.
function downloadSizes(name, requests, folder) {
  const fetched = fetchedFiles(requests, folder);
  if (!fetched.has('noughtcross.js')) throw new Error(`${name} did not fetch noughtcross.js`);
  const told = [...fetched].map(([file, n]) => (n > 1 ? `${file} (${n} times)` : file));
  console.log(`${name} fetched: ${told.join(', ')}`);
  const every = [...fetched].flatMap(([file, n]) => Array(n).fill(file));
  return { ...compressedSizes(folder, [...fetched.keys()]), everyFetch: compressedSizes(folder, every) };
}

// Presses at `point` `count` times, 0.7 to 1 s apart: longer than the
// pauses a click makes in the game, at no fixed phase of its poll. Gives ms
// from each press to its sound at the sink.
async function pressesHeard(page, point, recording, count) {
  const onsets = [];
  await page.mouse.move(point.x, point.y);
  for (let press = 0; press < count; ++press) {
    await sleep(700 + Math.random() * 300);
    const pressed = Date.now();
    await page.mouse.down();
    const heard = await until('the sound of a press',
      () => recording.heardSince(pressed)[0], 3000).finally(() => page.mouse.up());
    onsets.push(heard - pressed);
  }
  return onsets;
}

// The CPU of the browser's tree and of the sound server for 10 s, from 2 s
// after `page`'s last cue, with nothing recording the sink.
async function quietAfterCues(browser, sound) {
  const server = sound.children.find((child) => child.spawnargs[0] === 'pulseaudio').pid;
  await sleep(2000);
  const before = { browser: treeCpu(browser.process().pid), server: treeCpu(server) };
  await sleep(idleMs);
  return {
    browser: percentBetween(before.browser, treeCpu(browser.process().pid), idleMs).ticks,
    server: percentBetween(before.server, treeCpu(server), idleMs).ticks,
  };
}

async function cueOnset(server) {
  const sound = await SoundServer.start();
  let recording, browser;
  try {
    browser = await launch({ name: 'chromium', audible: true, env: sound.clientEnvironment });
    // Where the game's centre cell is on the page: the canvas centred in the
    // viewport, and the bare pages' too.
    const centre = { x: (viewport.width - 642) / 2 + 228.5, y: (viewport.height - 482) / 2 + 267.5 };

    const plain = await openPage(browser, `${server.url}bench-sound.html`);
    await until('the plain page\'s decoded click', async () => (await plain.page.title()) === 'ready');
    recording = await sound.record();
    const plainFirst = (await pressesHeard(plain.page, centre, recording, 1))[0];
    const plainOnsets = await pressesHeard(plain.page, centre, recording, presses);
    recording.stop();
    const plainQuiet = await quietAfterCues(browser, sound);
    await plain.close();

    // The first press places an X there (its click, then the reply's);
    // every later press on the taken cell plays the click alone.
    const game = await firstScreen(browser, server.url, 'chromium, sound');
    const rect = await game.page.evaluate(() => {
      const { left, top } = document.getElementById('screen').getBoundingClientRect();
      return { left, top };
    });
    const cell = { x: rect.left + 228.5, y: rect.top + 267.5 };
    recording = await sound.record();
    await sleep(1000);
    const gameFirst = (await pressesHeard(game.page, cell, recording, 1))[0];
    await sleep(1500);
    const gameOnsets = await pressesHeard(game.page, cell, recording, presses);
    recording.stop();
    const gameQuiet = await quietAfterCues(browser, sound);
    await game.close();
    console.log(`chromium, press to sound (ms): game ${gameOnsets.join(' ')}; ` +
      `plain page ${plainOnsets.join(' ')}`);
    return {
      game: median(gameOnsets), plain: median(plainOnsets), gameFirst, plainFirst, gameQuiet, plainQuiet,
    };
  } finally {
    await browser?.close();
    recording?.stop();
    await sound.stop();
  }
}

const verdict = (met) => (met ? 'met' : 'MISSED');

function printTable(results, onset) {
  const names = Object.keys(results);
  const rows = [['', ...names]];
  const each = (label, cell) => rows.push([label, ...names.map((name) => cell(results[name]))]);
  each('first complete screen, median (ms)', (r) => r.load.game.toFixed(0));
  each('  bare page\'s one frame (ms)', (r) => r.load.frame.toFixed(0));
  each(`  goal: one frame + ${startupPausesMs} + at most 40`, (r) => {
    const goal = r.load.frame + startupPausesMs + 40;
    return `<= ${goal.toFixed(0)}, ${verdict(r.load.game <= goal)}`;
  });
  each('  beyond the pauses (ms)', (r) => (r.load.game - r.load.frame - startupPausesMs).toFixed(0));
  each('idle CPU, 10 s (% of a core)', (r) => `${r.cpu.game.ticks.toFixed(1)} (${r.cpu.game.exact.toFixed(2)})`);
  each(`  page waking every ${pollMs} ms`, (r) => `${r.cpu.poll.ticks.toFixed(1)} (${r.cpu.poll.exact.toFixed(2)})`);
  each('  goal: at most 0.3 above it', (r) => {
    const above = r.cpu.game.ticks - r.cpu.poll.ticks;
    return `${above >= 0 ? '+' : ''}${above.toFixed(2)}, ${verdict(above <= 0.3)}`;
  });
  each('download, gzip -9 (kB)', (r) => (r.bytes.gzip / 1000).toFixed(1));
  each('  brotli (kB)', (r) => (r.bytes.brotli / 1000).toFixed(1));
  each('  uncompressed (kB)', (r) => (r.bytes.raw / 1000).toFixed(1));
  each('  every fetch made here, gzip -9 (kB)', (r) => (r.bytes.everyFetch.gzip / 1000).toFixed(1));
  each('  goal: under 200 (gzip)', (r) => verdict(r.bytes.gzip < 200000));
  const onsetCell = (cell) => names.map((name) => (name !== 'chromium' ? '-'
    : onset.error ? 'not measured' : cell()));
  rows.push(['press to sound, median (ms)', ...onsetCell(() => onset.game.toFixed(0))]);
  rows.push(['  plain page\'s handler (ms)', ...onsetCell(() => onset.plain.toFixed(0))]);
  rows.push([`  goal: 1.3 x plain + ${pollMs}`, ...onsetCell(() => {
    const goal = 1.3 * onset.plain + pollMs;
    return `<= ${goal.toFixed(0)}, ${verdict(onset.game <= goal)}`;
  })]);
  rows.push(['  the first press, game / plain (ms)',
    ...onsetCell(() => `${onset.gameFirst} / ${onset.plainFirst}`)]);
  const quiet = ({ browser, server }) => `${browser.toFixed(1)} + ${server.toFixed(1)}`;
  rows.push(['10 s after the cues, browser + server (%)', ...onsetCell(() => quiet(onset.gameQuiet))]);
  rows.push(['  plain page', ...onsetCell(() => quiet(onset.plainQuiet))]);
  const widths = rows[0].map((_, column) => Math.max(...rows.map((row) => row[column].length)));
  for (const row of rows) {
    console.log(row.map((cell, column) => (column === 0 ? cell.padEnd(widths[0])
      : cell.padStart(widths[column] + 2))).join(''));
  }
}

// Each browser and the sound measurement has a server of its own, whose
// requests are its own; all of them serve the same folder.
async function startServer(folder) {
  const requests = [];
  const server = await serve(folder, { before: (path) => { requests.push(path); } });
  return { ...server, requests };
}

const copy = await pageCopy();
const servers = [], browsers = [];
try {
  for (const [name, text] of Object.entries(pages)) await writeFile(join(copy.folder, name), text);
  const names = ['chromium', 'firefox'];
  const results = {};
  // The load times one browser at a time, as they are timed on the wall
  // clock; then the idle CPU of both, each of its own process tree, and the
  // cue onset, at the same time.
  for (const name of names) {
    const server = await startServer(copy.folder);
    servers.push(server);
    const browser = await launch({ name });
    browsers.push(browser);
    results[name] = { load: await loadTimes(name, browser, server) };
  }
  const soundServer = await startServer(copy.folder);
  servers.push(soundServer);
  const [onset, ...idle] = await Promise.all([
    cueOnset(soundServer).catch((error) => ({ error })),
    ...names.map((name, i) => idleCpu(name, browsers[i], servers[i])),
  ]);
  names.forEach((name, i) => {
    results[name].cpu = idle[i];
    results[name].bytes = downloadSizes(name, idle[i].fetched, copy.folder);
  });
  console.log('idle CPU from utime+stime, in brackets from schedstat; each file fetched counted once');
  printTable(results, onset);
  if (said.length) console.log(`what the game's pages said:\n  ${said.join('\n  ')}`);
  if (onset.error) throw new Error(`the cue onset: ${onset.error.message ?? onset.error}`);
} catch (error) {
  console.error(`web_benchmark: ${error.message ?? error}`);
  process.exitCode = 1;
} finally {
  for (const browser of browsers) await browser.close().catch(() => {});
  for (const server of servers) await server.close();
  await copy.remove();
}
