// Runs the browser tests in the browser that NC_WEB_BROWSER names, through
// node's test runner, one file at a time, and stops at the first failure:
// prints what failed and why, each test's result and time where
// NC_WEB_VERBOSE is set, and a last line "<browser>: N passed, N failed".
// Usage: node tests/web/run.mjs FILE...
import { run } from 'node:test';

import { browserName } from './browser.mjs';

const files = process.argv.slice(2);
const stop = new AbortController();
let passed = 0, failed = 0, skipped = 0;
const verbose = Boolean(process.env.NC_WEB_VERBOSE);

const stream = run({ files, concurrency: 1, signal: stop.signal });
stream.on('test:pass', ({ name, skip, details, nesting }) => {
  // The files themselves are reported as tests of their own.
  if (nesting === 0 && files.includes(name)) return;
  if (skip !== undefined) {
    ++skipped;
    if (verbose) console.log(`  skipped: ${name}${typeof skip === 'string' ? ` (${skip})` : ''}`);
    return;
  }
  ++passed;
  if (verbose) console.log(`  ok: ${name} (${(details.duration_ms / 1000).toFixed(1)} s)`);
});
stream.on('test:fail', ({ name, details, nesting }) => {
  const error = details.error?.cause ?? details.error;
  // A file fails with its first failed test, told already; or on its own,
  // when it could not run.
  if (nesting === 0 && files.includes(name) && failed > 0) return;
  ++failed;
  console.log(`  FAILED: ${name}\n${String(error?.stack ?? error).replace(/^/gm, '    ')}`);
  stop.abort();
});
stream.on('test:stderr', ({ message }) => process.stderr.write(message));
stream.on('test:stdout', ({ message }) => process.stdout.write(message));
// Without a sink for the report itself the run would not flow.
stream.on('data', () => {});
await new Promise((done) => stream.once('end', done).once('close', done));

console.log(`${browserName}: ${passed} passed, ${failed} failed${skipped ? `, ${skipped} skipped` : ''}`);
process.exitCode = failed > 0 || passed === 0 ? 1 : 0;
