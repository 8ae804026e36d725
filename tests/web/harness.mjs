// What the browser test's parts share: the page's server (on this machine only, its build, cache
// lifetime and failures set by the test), a headless Chromium on a fresh profile, and a tab on
// the game whose trace (the game's --trace on the console) can be waited on.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// Serves `settings.folder` on a free port of 127.0.0.1. The test changes the settings as it goes:
// `online` false answers 503; `failAfter` N answers N more files, then 503 (a server going down
// halfway); `cacheControl` is sent with every file.
export async function startServer(folder) {
  const settings = { folder, online: true, failAfter: null, cacheControl: 'no-cache' };
  const server = http.createServer((req, res) => {
    const root = path.resolve(settings.folder);
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(root, name);
    let up = settings.online;
    if (up && settings.failAfter !== null) up = settings.failAfter-- > 0;
    if (!up || !file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(up ? 404 : 503);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': settings.cacheControl });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { settings, url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// Headless Chromium on a profile of its own (removed by close).
export async function launchBrowser(puppeteer) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ring-breaker-chromium-'));
  const flags = ['--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, userDataDir: profile, args: flags });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A phone: 412 by 915 CSS pixels at twice the density, held upright.
export const PHONE = { width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Waits for `test()` to give a true value (polled every 10 ms); throws after `seconds`. A test
// that throws (a page navigating away under it) is tried again; its last error is in the message.
export async function poll(what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let failure = '';
  for (;;) {
    try {
      const value = await test();
      if (value) return value;
    } catch (error) {
      failure = ` (last: ${error.message})`;
    }
    if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}${failure}`);
    await new Promise((r) => setTimeout(r, 10));
  }
}

// A tab on the game at `url` with `args` as its command line. `tab.trace` (or `trace`) collects
// the game's trace, `tab.errors` the console's errors and warnings (but those `expected` lists,
// each taken once and removed), and every frame's time spent in the page's animation-frame callbacks (the game's
// own work) is kept in window.frameWork.
export async function openTab(browser, url, { args = ['--trace', '-'], view = PHONE, before, trace = [], expected = [] } = {}) {
  const page = await browser.newPage();
  await page.setViewport(view);
  const tab = { page, trace, errors: [], expected };
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{"event"')) tab.trace.push(JSON.parse(text));
    else if (m.type() === 'error' || m.type() === 'warn' || m.type() === 'warning') {
      const i = tab.expected.findIndex((e) => e.test(text));
      if (i >= 0) tab.expected.splice(i, 1);
      else tab.errors.push(`${m.type()}: ${text}`);
    }
  });
  page.on('pageerror', (e) => tab.errors.push('page error: ' + e.message));
  await page.evaluateOnNewDocument((argv) => {
    window.gameArguments = argv;
    window.frameWork = [];
    // SDL's WebGL canvas is cleared once a frame is shown: copy it, small, right after drawing.
    const original = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => original((time) => {
      const start = performance.now();
      callback(time);
      window.frameWork.push([time, performance.now() - start]);
      if (window.frameWork.length > 2000) window.frameWork.splice(0, 1000);
      if (!window.grabFrame) return;
      const canvas = document.getElementById('canvas');
      const copy = document.createElement('canvas');
      copy.width = Math.round(canvas.width / 8);
      copy.height = Math.round(canvas.height / 8);
      copy.getContext('2d').drawImage(canvas, 0, 0, copy.width, copy.height);
      window.grabbed = copy;
      window.grabFrame = false;
    });
  }, args);
  if (before) await before(page);
  await page.goto(url, { waitUntil: 'load' });
  tab.until = (what, test, seconds = 20) => poll(what, () => tab.trace.find(test), seconds);
  tab.sceneLoaded = (name, seconds = 20) =>
    tab.until(`the scene ${name}`, (e) => e.event === 'scene' && e.name === name, seconds);
  return tab;
}

// The time of the page's first drawn frame after navigation (ms), or null within `seconds`.
export function firstFrame(page, seconds = 30) {
  return page.evaluate(async (limit) => {
    const end = performance.now() + limit * 1000;
    while (!performance.getEntriesByName('game-first-frame').length && performance.now() < end)
      await new Promise((r) => setTimeout(r, 5));
    const mark = performance.getEntriesByName('game-first-frame')[0];
    return mark ? mark.startTime : null;
  }, seconds);
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}
