// The page's figures, printed (goals for speed are read from them, never asserted): each file's
// raw and compressed size as scripts/serve sends it; the time from navigation to the first drawn
// frame on a fresh profile (the median of 5), as served by scripts/serve, with and without
// Chromium's "Fast 4G" network and the CPU slowed 4 times; and frames a second with the game's own
// work per frame (the time inside the page's animation-frame callbacks) on levels 1, 68, 128 and
// 130 with the CPU slowed 4 times. Only the download is checked against its aim (1.2 MB), since a
// size does not move with the machine's load.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { firstFrame, launchBrowser, median, openTab, poll } from './harness.mjs';

const MOST_BYTES = 1200000;
const RUNS = 5;
const LEVELS = [1, 68, 128, 130];

function sizes(page, check) {
  const files = [];
  (function walk(dir) {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(file);
      else files.push(file);
    }
  })(page);
  let raw = 0, sent = 0;
  console.log('size per file (bytes): raw, sent compressed (brotli; pictures as they are)');
  for (const file of files.sort()) {
    const bytes = fs.readFileSync(file);
    const compressed = file.endsWith('.png') ? bytes.length
      : zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    raw += bytes.length;
    sent += compressed;
    console.log(`  ${path.relative(page, file).padEnd(38)} ${String(bytes.length).padStart(9)} ${String(compressed).padStart(9)}`);
  }
  console.log(`  ${'total'.padEnd(38)} ${String(raw).padStart(9)} ${String(sent).padStart(9)}`);
  check(sent <= MOST_BYTES, `the whole page downloads in ${(sent / 1e6).toFixed(2)} MB compressed (at most ${MOST_BYTES / 1e6} MB)`);
}

// scripts/serve on a free port; resolves to its address once it listens.
function serve(source, page) {
  const child = spawn(path.join(source, 'scripts/serve'), ['--port', '0', page], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve({ url: m[1], close: () => child.kill() });
    });
    child.on('exit', (code) => reject(new Error(`scripts/serve ended (${code}): ${out}`)));
  });
}

async function slowDown(page, network) {
  const session = await page.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  if (network) await page.emulateNetworkConditions(network);
}

export async function figures({ puppeteer, page, source, check }) {
  sizes(page, check);
  const server = await serve(source, page);
  try {
    const slow = puppeteer.PredefinedNetworkConditions['Fast 4G'];
    for (const [what, network] of [['as served', null], ['Fast 4G and the CPU slowed 4 times', slow]]) {
      const times = [];
      for (let i = 0; i < RUNS; ++i) {
        const { browser, close } = await launchBrowser(puppeteer);
        try {
          const tab = await openTab(browser, server.url, { args: [], before: network ? (p) => slowDown(p, network) : null });
          times.push(await firstFrame(tab.page));
        } finally {
          await close();
        }
      }
      const shown = times.map((t) => (t === null ? '-' : Math.round(t))).join(', ');
      check(times.every((t) => t !== null), `first frame ${what}: median ${Math.round(median(times))} ms after navigation (${shown})`);
    }

    const { browser, close } = await launchBrowser(puppeteer);
    try {
      for (const level of LEVELS) {
        const tab = await openTab(browser, server.url, { args: ['--trace', '-', '--level', String(level)], before: (p) => slowDown(p, null) });
        await tab.sceneLoaded(`Level${level}`);
        await poll('the level in play', () => tab.trace.find((e) => e.event === 'flag' && e.name === 'GamePlaying' && e.value === true), 10);
        const frames = await tab.page.evaluate(async () => {
          window.frameWork = [];
          await new Promise((r) => setTimeout(r, 3000));
          return window.frameWork;
        });
        // Every callback of one frame has that frame's time.
        const perFrame = new Map();
        for (const [time, spent] of frames) perFrame.set(time, (perFrame.get(time) || 0) + spent);
        const times = [...perFrame.keys()];
        const span = (times[times.length - 1] - times[0]) / 1000;
        const work = [...perFrame.values()];
        console.log(`level ${level} with the CPU slowed 4 times: ${((times.length - 1) / span).toFixed(1)} fps, ` +
          `the game's work ${median(work).toFixed(2)} ms a frame (median), ${work.sort((a, b) => a - b)[Math.floor(work.length * 0.95)].toFixed(2)} ms (95th)`);
        check(tab.errors.length === 0, `level ${level}: no warning or error on the console${tab.errors.length ? ': ' + tab.errors.join(' | ') : ''}`);
        await tab.page.close();
      }
    } finally {
      await close();
    }
  } finally {
    server.close();
  }
}
