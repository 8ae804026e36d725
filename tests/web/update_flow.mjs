// A new build reaching a returning player. Build A is served with a year's cache lifetime and
// visited; then build B (A with a mark in game.js and the service worker laid out again, so its
// version differs) is served. First the server goes down halfway through B's files: A keeps
// running, whole. Then B is served whole while the browser still holds A's files as fresh: the page
// offers "A new version is ready", its button starts B, and every file the page is answered with is
// B's. Last, a build C waiting while the page runs B takes over at the next start (a new tab after
// the last one closed), without the button.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launchBrowser, openTab, poll, startServer } from './harness.mjs';

const YEAR = 'public, max-age=31536000';

// A copy of the built page whose game.js sets window.gameBuild to `mark`, with its service worker
// (its file list and version) laid out again by the build's own rule.
function markedBuild(page, source, mark) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `ring-breaker-build-${mark}-`));
  fs.cpSync(page, dir, { recursive: true });
  fs.appendFileSync(path.join(dir, 'game.js'), `\nwindow.gameBuild = '${mark}';\n`);
  execFileSync('cmake', [`-DSOURCE=${source}`, `-DPAGE=${dir}`, '-DPNGQUANT=pngquant', '-P',
    path.join(source, 'cmake/web_page.cmake')]);
  return dir;
}

const digest = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// The files of a build by the service worker's own list, with their digests.
function buildFiles(dir) {
  const list = fs.readFileSync(path.join(dir, 'service-worker.js'), 'utf8');
  const version = /const CACHE = '([^']+)'/.exec(list)[1];
  const files = [...list.matchAll(/"\.\/([^"]+)"/g)].map((m) => m[1]);
  return { version, files: Object.fromEntries(files.map((f) => [f, digest(fs.readFileSync(path.join(dir, f)))])) };
}

// What the page runs and what its caches hold: the build's mark, the cache names, and for each
// file of `files` the digest of the answer the page gets for it now.
async function pageState(page, files) {
  return page.evaluate(async (names) => {
    const hex = (buffer) => Array.from(new Uint8Array(buffer)).map((b) => b.toString(16).padStart(2, '0')).join('');
    const answers = {};
    for (const name of names) {
      const response = await fetch(name);
      answers[name] = response.ok ? hex(await crypto.subtle.digest('SHA-256', await response.arrayBuffer())) : null;
    }
    return { build: window.gameBuild || 'A', caches: await caches.keys(), answers };
  }, files);
}

export async function updateFlow({ puppeteer, page: builtPage, source, check }) {
  const builds = { A: builtPage, B: markedBuild(builtPage, source, 'B'), C: markedBuild(builtPage, source, 'C') };
  const files = Object.fromEntries(Object.entries(builds).map(([k, dir]) => [k, buildFiles(dir)]));
  const server = await startServer(builds.A);
  server.settings.cacheControl = YEAR;
  const { browser, close } = await launchBrowser(puppeteer);
  const names = Object.keys(files.A.files);
  const sameAs = (state, build) => names.every((f) => state.answers[f] === files[build].files[f]);
  const waitingWorker = (tab) => tab.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!(registration && registration.waiting);
  });
  const offered = (tab) => tab.page.evaluate(() => {
    const bar = document.getElementById('update');
    return getComputedStyle(bar).display !== 'none' ? bar.querySelector('span').textContent : null;
  });
  let tab;
  try {
    // Build A, visited, its files kept by the service worker (and fresh in the HTTP cache).
    tab = await openTab(browser, server.url, { args: [] });
    await poll('the service worker of A', () => tab.page.evaluate(() => !!navigator.serviceWorker.controller));
    await tab.page.reload({ waitUntil: 'load' });
    let state = await pageState(tab.page, names);
    check(state.build === 'A' && sameAs(state, 'A'), 'build A runs from its offline copy');

    // B, with the server gone after a few of its files: the update fails, A plays on whole.
    server.settings.folder = builds.B;
    server.settings.failAfter = 3;
    await tab.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {}));
    await poll('the failed update to end', () => tab.page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !r.installing;
    }));
    server.settings.online = false;
    await tab.page.reload({ waitUntil: 'load' });
    state = await pageState(tab.page, names);
    check(state.build === 'A' && sameAs(state, 'A') && !(await waitingWorker(tab)),
      `with the server down halfway through B, build A runs whole (caches ${state.caches.join(', ')})`);
    check(state.caches.length === 1 && state.caches[0] === files.A.version, 'the half-fetched cache of B is dropped');

    // B whole, A's files still fresh in the HTTP cache: offered, then taken by the button.
    server.settings.online = true;
    server.settings.failAfter = null;
    await tab.page.reload({ waitUntil: 'load' });
    const text = await poll('the offer of B', () => offered(tab));
    check(text === 'A new version is ready', `the page offers the new build ("${text}")`);
    state = await pageState(tab.page, names);
    check(state.build === 'A' && sameAs(state, 'A'), 'while B waits the page runs A, whole');
    const button = await tab.page.$('#update .take');
    const box = await button.boundingBox();
    await tab.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    // The page starts again on B: polled until the new document runs it (and has loaded).
    await poll('build B', () => tab.page.evaluate(() => window.gameBuild === 'B' && document.readyState === 'complete'));
    state = await poll('the state of B', () => pageState(tab.page, names));
    check(sameAs(state, 'B'), 'after the button every file is B\'s, none left from the HTTP cache');
    check(state.caches.length === 1 && state.caches[0] === files.B.version, 'only B\'s cache is kept');

    // C waiting at the next start: the last tab closes, a new one runs C.
    server.settings.folder = builds.C;
    await tab.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await poll('C fetched and waiting', () => waitingWorker(tab));
    await tab.page.close();
    tab = await openTab(browser, server.url, { args: [] });
    const next = await poll('C running', () => tab.page.evaluate(() => window.gameBuild).then((b) => b === 'C' && b), 10)
      .catch(() => tab.page.evaluate(() => window.gameBuild || 'A'));
    await poll('C whole', () => tab.page.evaluate(() => document.readyState === 'complete'));
    state = await pageState(tab.page, names);
    check(next === 'C' && sameAs(state, 'C'), `at the next start the waiting build runs, whole (${next})`);
    check(tab.errors.length === 0, `no warning or error on the console while updating${tab.errors.length ? ': ' + tab.errors.join(' | ') : ''}`);
  } finally {
    await close();
    server.close();
    for (const k of ['B', 'C']) fs.rmSync(builds[k], { recursive: true, force: true });
  }
}
