// The browser build played as a player would, in headless Chromium on a phone-sized screen with
// touch: the splash and then the main page are drawn (each frame compared with what the desktop
// build draws at the same size), a touch on Play reaches the level select (one click per touch:
// no emulated mouse twin), level 1 is won by touches at its plan's times, and the progress
// outlives a reload, a closed tab and a damaged stored file; the back gesture and a hidden tab
// pause a level;
// after one visit the page starts with no network; the console shows no error. It also reports
// the time from navigation to the first drawn frame. Then, with no network, today's daily level
// opens (the desktop's level for the date) and is won by its stored plan, the phone vibrating,
// and the settings outlive a reload.
//
// node browser_test.mjs --page DIR --game PROGRAM --plans FILE --modules DIR --out DIR
//   --page     the built page (build/web)          --game  the desktop program, for references
//   --plans    tools/levels/Level1.json (level 1 and its stored winning plan)
//   --modules  where npm put puppeteer-core
//   --out      screenshots and references are written here (kept for a failing run)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const key of ['page', 'game', 'plans', 'modules', 'out']) {
  if (args[key]) args[key] = path.resolve(args[key]);
  if (!args[key]) {
    console.error(`browser_test: --${key} is missing`);
    process.exit(2);
  }
}
const puppeteer = createRequire(path.resolve(args.modules, 'package.json'))('puppeteer-core');

// A phone: 412 by 915 CSS pixels at twice the density, held upright.
const VIEW = { width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const PIXELS = { width: VIEW.width * VIEW.deviceScaleFactor, height: VIEW.height * VIEW.deviceScaleFactor };
// How far (0 to 1, mean over the picture's channels at an eighth of its size) a frame may lie
// from the desktop's drawing of the same moment: WebGL and software drawing differ in smoothing.
const SAME_PICTURE = 0.05;

fs.mkdirSync(args.out, { recursive: true });
const failures = [];
let page;
let step = 0;

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

async function shot(name) {
  const file = path.join(args.out, `${String(++step).padStart(2, '0')}-${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

// --- the desktop's drawings and where its presses land -----------------------------------------

// Runs the desktop program headless at the phone's pixel size; returns its trace.
function desktop(extra) {
  const out = execFileSync(args.game, ['--headless', '--size', `${PIXELS.width}x${PIXELS.height}`,
    '--trace', '-', ...extra], { encoding: 'utf8', maxBuffer: 64 << 20 });
  return out.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
}
function reference(name, extra, at) {
  const file = path.join(args.out, `reference-${name}.png`);
  desktop([...extra, '--seconds', String(at + 0.1), '--screenshot', file, '--at', String(at)]);
  return 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
}
function pressPoint(trace, object) {
  const press = trace.find((e) => e.event === 'press' && e.object === object);
  if (!press) throw new Error(`the desktop run never pressed ${object}`);
  return { x: press.at[0] / VIEW.deviceScaleFactor, y: press.at[1] / VIEW.deviceScaleFactor };
}

const plans = JSON.parse(fs.readFileSync(args.plans, 'utf8'));
const level1 = { wins: plans.plan.taps };
// Level 1 opens 2 frames after the press on its button; its plan's taps follow, then Next.
const levelStart = 5.55;
const route = desktop(['--seconds', '8.5', '--press', '3.9@Play', '--press', '5.5@Level (1)',
  ...level1.wins.flatMap((t) => ['--tap', String(levelStart + t)]), '--press', '8.0@NextButton']);
const play = pressPoint(route, 'Play');
const levelOne = pressPoint(route, 'Level (1)');
const next = pressPoint(route, 'NextButton');
const prefsWon = path.join(args.out, 'prefs-won.json');
fs.writeFileSync(prefsWon, JSON.stringify({ '1Done': 1, '1Unlocked': 1, '2Unlocked': 1, LastLevelNumber: 1 }));
// The daily level and the settings page: where their buttons are, and today's stored level.
const dailyRoute = desktop(['--seconds', '7', '--press', '3.9@Today', '--press', '4.0@Settings',
  '--press', '5.0@ReducedMotion', '--press', '5.5@LangEnglish']);
const daily = {
  today: pressPoint(dailyRoute, 'Today'),
  settings: pressPoint(dailyRoute, 'Settings'),
  reducedMotion: pressPoint(dailyRoute, 'ReducedMotion'),
  english: pressPoint(dailyRoute, 'LangEnglish'),
};
const refs = {
  splash: reference('splash', [], 1.0),
  main: reference('main', [], 4.5),
  select: reference('select', ['--press', '3.9@Play'], 5.5),
  selectWon: reference('select-won', ['--prefs', prefsWon, '--press', '3.9@Play'], 5.5),
};
fs.rmSync(prefsWon);

// --- the page's server: the built files, on a free port of this machine only --------------------

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
let online = true;
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(args.page, name);
  if (!online || !file.startsWith(path.resolve(args.page)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(online ? 404 : 503);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

// --- the browser ------------------------------------------------------------------------------

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ring-breaker-chromium-'));
const flags = ['--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true, userDataDir: profile, args: flags });

let trace = [];
const fullTrace = [];  // every part's trace, written out with the screenshots
let consoleErrors = [];
let expectedErrors = [];

// A new tab on the game with the trace on its console; every frame it draws can be read back.
async function openGame() {
  page = await browser.newPage();
  await page.setViewport(VIEW);
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{"event"')) {
      trace.push(JSON.parse(text));
      fullTrace.push(text);
    }
    else if (m.type() === 'error') {
      const i = expectedErrors.findIndex((e) => e.test(text));
      if (i >= 0) expectedErrors.splice(i, 1);
      else consoleErrors.push(text);
    }
  });
  page.on('pageerror', (e) => consoleErrors.push('page error: ' + e.message));
  await page.evaluateOnNewDocument(() => {
    window.gameArguments = ['--trace', '-'];

    // SDL's WebGL canvas is cleared once a frame is shown: copy it, small, right after drawing.
    const original = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => original((time) => {
      callback(time);
      if (!window.grabFrame) return;
      const canvas = document.getElementById('canvas');
      const copy = document.createElement('canvas');
      copy.width = Math.round(canvas.width / 8);
      copy.height = Math.round(canvas.height / 8);
      copy.getContext('2d').drawImage(canvas, 0, 0, copy.width, copy.height);
      window.grabbed = copy;
      window.grabFrame = false;
    });
  });
  await page.goto(url, { waitUntil: 'load' });
}

async function until(what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const found = trace.find(test);
    if (found) return found;
    await new Promise((r) => setTimeout(r, 10));
  }
  throw new Error(`waited ${seconds} s for ${what}`);
}
const sceneLoaded = (name) => until(`the scene ${name}`, (e) => e.event === 'scene' && e.name === name);
const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));

// How far the next drawn frame is from each reference drawing (0 same, 1 opposite).
async function distances(names) {
  return page.evaluate(async (pictures) => {
    window.grabFrame = true;
    while (window.grabFrame) await new Promise((r) => setTimeout(r, 5));
    const frame = window.grabbed;
    const pixels = (source) => {
      const c = document.createElement('canvas');
      c.width = frame.width;
      c.height = frame.height;
      const g = c.getContext('2d');
      g.drawImage(source, 0, 0, c.width, c.height);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
    const drawn = pixels(frame);
    const out = {};
    for (const [name, source] of Object.entries(pictures)) {
      const image = new Image();
      image.src = source;
      await image.decode();
      const ref = pixels(image);
      let sum = 0;
      for (let i = 0; i < ref.length; i += 4) {
        for (let k = 0; k < 3; ++k) sum += Math.abs(ref[i + k] - drawn[i + k]);
      }
      out[name] = sum / (255 * 3 * (ref.length / 4));
    }
    return out;
  }, names);
}

// The frame drawn now is the reference `expected`, and nearer to it than to any of the others.
async function looksLike(expected, others, what) {
  const wanted = Object.fromEntries([expected, ...others].map((n) => [n, refs[n]]));
  const d = await distances(wanted);
  const nearest = Object.keys(d).reduce((a, b) => (d[a] <= d[b] ? a : b));
  const summary = Object.entries(d).map(([n, v]) => `${n} ${v.toFixed(3)}`).join(', ');
  await shot(expected);
  return check(d[expected] < SAME_PICTURE && nearest === expected, `${what} (distance to ${summary})`);
}

function countSince(mark, test) {
  return trace.slice(mark).filter(test).length;
}

async function tap(point) {
  await page.touchscreen.tap(point.x, point.y);
}

async function reachLevelSelect(what) {
  await sceneLoaded('AnaSayfa');
  await sleep(1.5);
  const mark = trace.length;
  await tap(play);
  await sceneLoaded('LevelSelect');
  check(countSince(mark, (e) => e.event === 'sound' && e.clip === 'Music/Click') === 1, `${what}: one touch on Play is one click`);
  await sleep(1.0);
}

const stored = () => page.evaluate(() => new Promise((resolve) => {
  // What IndexedDB holds for the game's preference file, read the way the page reads it.
  const open = indexedDB.open('/libsdl');
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const db = open.result;
    const names = Array.from(db.objectStoreNames);
    if (!names.length) return resolve(null);
    const get = db.transaction(names[0]).objectStore(names[0]).getAllKeys();
    get.onsuccess = () => resolve(get.result.map(String));
    get.onerror = () => resolve(null);
  };
}));

async function dailyLevelAndSettings() {
  const now = new Date();
  const date = [now.getFullYear(), now.getMonth() + 1, now.getDate()].map((n) => String(n).padStart(2, '0')).join('-');
  const stored = JSON.parse(fs.readFileSync(path.join(path.dirname(args.game), 'assets', 'Daily', 'Levels.json'), 'utf8'));
  const dayOf = (text) => Date.UTC(...text.split('-').map((n, i) => Number(n) - (i === 1 ? 1 : 0))) / 86400000;
  const count = stored.levels.length;
  const index = (((dayOf(date) - dayOf(stored.first)) % count) + count) % count;
  const expected = desktop(['--daily', date, '--seconds', '0.2']).find((e) => e.event === 'daily');
  check(expected && expected.index === index && expected.level === stored.levels[index].plan.proof,
    `the desktop plays stored level ${index} on ${date}`);

  // A fresh trace from the main page after a reload; then, when asked, the settings page.
  const reloadToMainPage = async (settings) => {
    trace = [];
    await page.reload({ waitUntil: 'load' });
    await sceneLoaded('AnaSayfa');
    await sleep(1.5);
    if (!settings) return;
    await tap(daily.settings);
    await sceneLoaded('Settings');
  };

  await page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  online = false;
  await reloadToMainPage(false);
  await tap(daily.today);
  const opened = await until('the daily level', (e) => e.event === 'daily', 10);
  check(opened.date === date && opened.index === index && opened.level === expected.level,
    `offline, Today opens the level of ${date}, the desktop's (${JSON.stringify(opened)})`);
  await shot('daily-level');
  const start = Date.now();
  for (const t of stored.levels[index].plan.taps) {
    await sleep(Math.max(0, t - (Date.now() - start) / 1000));
    await tap({ x: VIEW.width / 2, y: VIEW.height / 2 });
  }
  await until('the daily win', (e) => e.event === 'flag' && e.name === 'GameWin' && e.value === true, 15)
    .then(() => check(true, 'the stored plan wins the daily level in the page'))
    .catch(() => check(false, 'the stored plan wins the daily level in the page'));
  await until('the streak', (e) => e.event === 'prefs' && e.key === 'DailyStreak' && e.value === 1, 5)
    .then(() => check(true, 'the win starts a streak'))
    .catch(() => check(false, 'the win starts a streak'));
  const vibrations = await page.evaluate(() => window.vibrations);
  check(vibrations.some((p) => p.length === 1 && p[0] === 15) && vibrations.some((p) => p.length === 5),
    `the phone vibrates on a crush and on the win (${JSON.stringify(vibrations)})`);
  online = true;

  // The settings: reduced motion on and English chosen, then the page reloaded.
  await reloadToMainPage(true);
  check(trace.some((e) => e.event === 'hide' && e.object === 'Note'),
    'a phone that vibrates has no note under the vibration switch');
  await sleep(0.5);
  await tap(daily.reducedMotion);
  await tap(daily.english);
  await until('the settings written', (e) => e.event === 'prefs' && e.key === 'Language' && e.value === 1, 5);
  await sleep(0.5);  // the copy to IndexedDB
  await shot('settings');
  await reloadToMainPage(true);
  await sleep(0.3);
  check(trace.some((e) => e.event === 'hide' && e.object === 'ReducedMotionOff'),
    'after a reload reduced motion is still on');
  check(trace.some((e) => e.event === 'text' && e.object === 'Title' && e.value === 'SETTINGS'),
    'after a reload the page is still in English');
  const kept = await page.evaluate(() =>
    JSON.parse(Module.FS.readFile('/libsdl/RingBreaker/RingBreaker/prefs.json', { encoding: 'utf8' })));
  check(kept.ReducedMotion === 1 && kept.Language === 1 && kept.DailyStreak === 1,
    `the stored settings and streak (${JSON.stringify(kept)})`);
}

try {
  // 1. First visit: splash, main page, the level select, level 1 won by touch.
  await openGame();
  await sceneLoaded('Splash');
  const firstFrame = await page.evaluate(async () => {
    for (let i = 0; i < 500 && !performance.getEntriesByName('game-first-frame').length; ++i)
      await new Promise((r) => setTimeout(r, 10));
    const mark = performance.getEntriesByName('game-first-frame')[0];
    return mark ? mark.startTime : null;
  });
  check(firstFrame !== null, `the first frame is drawn ${firstFrame === null ? 'never' : Math.round(firstFrame) + ' ms after navigation'}`);
  console.log(`first drawn frame: ${firstFrame === null ? '-' : Math.round(firstFrame)} ms after navigation`);
  await sleep(0.6);
  await looksLike('splash', ['main', 'select'], 'the splash is drawn as the desktop draws it');
  await sceneLoaded('AnaSayfa');
  await sleep(1.5);
  await looksLike('main', ['splash', 'select'], 'the main page is drawn as the desktop draws it');

  await reachLevelSelect('first visit');
  const sound = await page.evaluate(() => Module.SDL2.audioContext.state);
  check(sound === 'running', `sound runs after the first touch (${sound})`);
  await looksLike('select', ['selectWon', 'main'], 'the level select shows level 1 open and level 2 locked');

  let mark = trace.length;
  await tap(levelOne);
  await sceneLoaded('Level1');
  const start = Date.now();
  for (const t of level1.wins) {
    await sleep(Math.max(0, t - (Date.now() - start) / 1000));
    await tap({ x: VIEW.width / 2, y: VIEW.height / 2 });
  }
  await until('the win', (e) => e.event === 'flag' && e.name === 'GameWin' && e.value === true, 10);
  await sleep(1.0);
  await shot('level1-won');
  check(countSince(mark, (e) => e.event === 'flag' && e.name === 'GameOver' && e.value === true) === 0, 'level 1 is won, not lost');
  check(countSince(mark, (e) => e.event === 'sound' && e.clip === 'Music/shoot') === level1.wins.length,
    `each of the ${level1.wins.length} touches fired one shot`);
  await until('the progress written', (e) => e.event === 'prefs' && e.key === '2Unlocked' && e.value === 1, 5);
  await sleep(0.5);  // the copy to IndexedDB
  const keys = await stored();
  check(Array.isArray(keys) && keys.some((k) => k.endsWith('/prefs.json')), `the progress is in IndexedDB (${keys})`);

  // 2. The back gesture in a level pauses it; so does a hidden tab.
  await tap(next);
  await sceneLoaded('Level2');
  await sleep(1.0);
  mark = trace.length;
  await page.goBack();
  await until('the pause panel', (e, i) => i >= mark && e.event === 'show' && e.object === 'PausePanel', 5)
    .then(() => check(true, 'the back gesture pauses the level'))
    .catch(() => check(false, 'the back gesture pauses the level'));
  check(page.url().startsWith(url), 'the back gesture stays on the page');

  // A tab put behind another pauses the level as well (the page is told it is hidden).
  mark = trace.length;
  await page.keyboard.press('Escape');
  await until('the level resumed', (e, i) => i >= mark && e.event === 'hide' && e.object === 'PausePanel', 5);
  await sleep(0.5);
  mark = trace.length;
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await until('the pause panel', (e, i) => i >= mark && e.event === 'show' && e.object === 'PausePanel', 5)
    .then(() => check(true, 'a hidden tab pauses the level'))
    .catch(() => check(false, 'a hidden tab pauses the level'));
  await setHidden(false);

  // 3. A reload, then a closed tab: level 2 stays open.
  trace = [];
  await page.reload({ waitUntil: 'load' });
  await reachLevelSelect('after a reload');
  await looksLike('selectWon', ['select', 'main'], 'after a reload the level select shows level 2 open');
  check(trace.some((e) => e.event === 'text' && e.object === 'Progress' && e.value === '1/130'), 'after a reload the progress reads 1/130');
  await page.close();
  trace = [];
  await openGame();
  await reachLevelSelect('in a new tab');
  check(trace.some((e) => e.event === 'text' && e.object === 'Progress' && e.value === '1/130'), 'in a new tab the progress reads 1/130');

  // 4. Offline: the service worker starts the game with no network.
  await page.evaluate(() => navigator.serviceWorker.ready);
  online = false;
  trace = [];
  await page.reload({ waitUntil: 'load' });
  await sceneLoaded('Splash').then(() => check(true, 'with no network the game starts from its offline copy'))
    .catch(() => check(false, 'with no network the game starts from its offline copy'));
  online = true;

  // 5. A damaged stored file: set aside with one message, the game plays on from nothing.
  await page.evaluate(() => new Promise((resolve) => {
    Module.FS.writeFile('/libsdl/RingBreaker/RingBreaker/prefs.json', '{"1Done": 1, "2Unl');
    Module.FS.syncfs(false, resolve);
  }));
  expectedErrors = [/prefs\.json is damaged/];
  trace = [];
  await page.reload({ waitUntil: 'load' });
  await reachLevelSelect('after damage');
  check(expectedErrors.length === 0, 'the damaged file is reported once on the console');
  check(trace.some((e) => e.event === 'text' && e.object === 'Progress' && e.value === '0/130'), 'after damage the game starts afresh (0/130)');
  await looksLike('select', ['selectWon', 'main'], 'after damage the level select shows level 1 open only');
  const aside = await page.evaluate(() => Module.FS.analyzePath('/libsdl/RingBreaker/RingBreaker/prefs.json.damaged').exists);
  check(aside, 'the damaged file is kept aside');

  // 6. Today's daily level opens with no network, the same level the desktop plays for the date,
  // and its stored plan wins it with the phone vibrating; the settings outlive a reload.
  await dailyLevelAndSettings();
} catch (error) {
  check(false, error.message);
  if (page) await shot('failed').catch(() => {});
} finally {
  fs.writeFileSync(path.join(args.out, 'trace.jsonl'), fullTrace.join('\n') + '\n');
  check(consoleErrors.length === 0, `no error on the console${consoleErrors.length ? ': ' + consoleErrors.slice(0, 5).join(' | ') : ''}`);
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

if (failures.length) {
  console.log(`\n${failures.length} check(s) failed; screenshots and references in ${args.out}`);
  process.exit(1);
}
console.log(`\nall checks passed; screenshots in ${args.out}`);
