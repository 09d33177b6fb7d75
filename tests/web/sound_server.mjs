// PulseAudio as a desktop runs it but headless, for the browser to play
// into: in a runtime folder and on a D-Bus session bus of its own, with one
// null sink, whose monitor a recording listens to for the cues.
import { execFile, spawn } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

import { until } from './browser.mjs';

const run = promisify(execFile);

const rate = 44100;
// About -30 dBFS: far below every cue's peak, far above the null sink's
// silence, which is exactly zero.
const loud = 1000;
// Two sounds are apart when this much quiet lies between them.
const quietSamples = rate * 80 / 1000;

export class SoundServer {
  static async start() {
    const server = new SoundServer(await mkdtemp(join(tmpdir(), 'noughtcross-web-sound-')));
    await server.#start();
    return server;
  }

  constructor(folder) {
    this.folder = folder;
    this.address = `unix:${folder}/native`;
    this.children = [];
    // Killed too when the test process is stopped, as a failure elsewhere does.
    this.onExit = () => this.children.forEach((child) => child.kill('SIGKILL'));
    process.on('exit', this.onExit);
  }

  #spawn(command, args, env = {}, stdio = 'ignore') {
    const child = spawn(command, args, { env: { ...process.env, ...env }, stdio });
    this.children.push(child);
    return child;
  }

  async #start() {
    const folder = this.folder;
    await writeFile(join(folder, 'server.pa'),
      'load-module module-null-sink sink_name=noughtcross rate=44100\n' +
      'load-module module-native-protocol-unix auth-anonymous=1\n' +
      'set-default-sink noughtcross\n');
    const bus = `unix:path=${folder}/bus`;
    this.#spawn('dbus-daemon', ['--session', '--nofork', `--address=${bus}`]);
    this.#spawn('pulseaudio', ['-n', '-F', join(folder, 'server.pa'), '--exit-idle-time=-1',
      '--daemonize=no', '--use-pid-file=no', '--disallow-exit', '--log-target=stderr'], {
      HOME: folder, XDG_RUNTIME_DIR: folder, XDG_CONFIG_HOME: join(folder, 'config'),
      XDG_STATE_HOME: join(folder, 'state'), DBUS_SESSION_BUS_ADDRESS: bus,
      PULSE_RUNTIME_PATH: folder, PULSE_STATE_PATH: folder,
    });
    await until('PulseAudio with its null sink', async () => {
      const sink = await run('pactl', [`--server=${this.address}`, 'get-default-sink'])
        .then(({ stdout }) => stdout.trim(), (error) => `no answer (${error.message.trim()})`);
      return { ok: sink === 'noughtcross', detail: `the default sink is ${sink}` };
    }, 20000);
  }

  // What a browser needs in its environment to play through this server.
  get clientEnvironment() {
    return { PULSE_SERVER: this.address, PULSE_RUNTIME_PATH: this.folder, XDG_RUNTIME_DIR: this.folder };
  }

  // Records the sink's monitor from now on.
  async record() {
    const recording = new Recording(this.#spawn('parec', [`--server=${this.address}`,
      '--device=noughtcross.monitor', '--format=s16le', `--rate=${rate}`, '--channels=1',
      '--latency-msec=5', '--raw'], {}, ['ignore', 'pipe', 'ignore']));
    await until('the recording of the sink', async () => ({
      ok: recording.samples > 0, detail: 'no samples yet',
    }));
    return recording;
  }

  async stop() {
    this.onExit();
    process.off('exit', this.onExit);
    await rm(this.folder, { recursive: true, force: true });
  }
}

// The sounds heard at the sink, each as the time (Date.now()) its first loud
// sample arrived.
class Recording {
  constructor(parec) {
    this.parec = parec;
    this.samples = 0;
    this.starts = [];
    this.lastLoud = -Infinity;
    let kept = Buffer.alloc(0);
    parec.stdout.on('data', (chunk) => {
      const arrived = Date.now();
      const bytes = Buffer.concat([kept, chunk]);
      const count = bytes.length >> 1;
      for (let i = 0; i < count; ++i) {
        const sample = bytes.readInt16LE(2 * i);
        const index = this.samples + i;
        if (sample < loud && sample > -loud) continue;
        if (index - this.lastLoud > quietSamples) this.starts.push(arrived);
        this.lastLoud = index;
      }
      this.samples += count;
      kept = bytes.subarray(2 * count);
    });
  }

  // The sounds that began at or after `since`.
  heardSince(since) {
    return this.starts.filter((start) => start >= since);
  }

  stop() {
    this.parec.kill('SIGKILL');
  }
}
