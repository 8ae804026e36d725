// The browser build played as a player would, in headless Chromium on a phone-sized screen with
// touch: the splash and then the main page are drawn (each frame compared with what the desktop
// build draws at the same size), a touch on Play reaches the level select (one click per touch:
// no emulated mouse twin), level 1 is won by touches at its plan's times, and the progress
// outlives a reload, a closed tab and a damaged stored file; the back gesture and a hidden tab
// pause a level;
// after one visit the page starts with no network; back on the main page leaves the page (its
// history entry taken once, not in a loop); a phone held sideways is covered and its level paused,
// and the page's own buttons are a finger wide both ways; the console shows no warning or error
// from the page. Then a new build reaching a returning player (update_flow.mjs) and the page's
// figures (figures.mjs). Today's daily level opens with no network (the desktop's level for the
// date) and is won by its stored plan, the phone vibrating, and the settings outlive a reload.
// Every wait is for the state it needs, never a fixed time.
//
// node browser_test.mjs --page DIR --game PROGRAM --plans FILE --modules DIR --out DIR
//   --page     the built page (build/web)          --game  the desktop program, for references
//   --plans    tools/levels/Level1.json (level 1 and its stored winning plan)
//   --modules  where npm put puppeteer-core
//   --out      screenshots and references are written here (kept for a failing run)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { figures } from './figures.mjs';
import { launchBrowser, openTab, PHONE, poll, startServer } from './harness.mjs';
import { updateFlow } from './update_flow.mjs';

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
const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

const VIEW = PHONE;
// The same phone turned on its side.
const SIDEWAYS = { ...PHONE, width: PHONE.height, height: PHONE.width };
// The smallest a target for a finger may be, in CSS pixels.
const FINGER = 44;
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
// Next once the win panel is up, a little after the plan's last tap.
const nextAt = levelStart + level1.wins[level1.wins.length - 1] + 1.5;
const route = desktop(['--seconds', String(nextAt + 0.5), '--press', '3.9@Play', '--press', '5.5@Level (1)',
  ...level1.wins.flatMap((t) => ['--tap', String(levelStart + t)]), '--press', `${nextAt}@NextButton`]);
const play = pressPoint(route, 'Play');
const levelOne = pressPoint(route, 'Level (1)');
const next = pressPoint(route, 'NextButton');
const prefsWon = path.join(args.out, 'prefs-won.json');
fs.writeFileSync(prefsWon, JSON.stringify({ '1Done': 1, '1Unlocked': 1, '2Unlocked': 1, LastLevelNumber: 1 }));
// The daily level and the settings page: where their buttons are, and today's stored level.
const todayRoute = desktop(['--seconds', '4.2', '--press', '3.9@Today']);
const settingsRoute = desktop(['--seconds', '6', '--press', '3.9@Settings', '--press', '5.0@ReducedMotion',
  '--press', '5.5@LangEnglish']);
const daily = {
  today: pressPoint(todayRoute, 'Today'),
  settings: pressPoint(settingsRoute, 'Settings'),
  reducedMotion: pressPoint(settingsRoute, 'ReducedMotion'),
  english: pressPoint(settingsRoute, 'LangEnglish'),
};
// A progress code made on the desktop (levels 1 to 5 won), typed on the settings page's keypad:
// where its button and the keys of the code's letters are.
const keypadProgress = fs.mkdtempSync(path.join(os.tmpdir(), 'ring-breaker-keypad-'));
fs.writeFileSync(path.join(keypadProgress, 'prefs.json'), JSON.stringify(
  Object.fromEntries([1, 2, 3, 4, 5].map((n) => [`${n}Done`, 1]))));
const keypadCode = execFileSync(args.game, ['--export-progress', '--prefs', path.join(keypadProgress, 'prefs.json')],
  { encoding: 'utf8' }).trim();
fs.rmSync(keypadProgress, { recursive: true });
const keypadLetters = [...new Set(keypadCode.replace(/-/g, ''))];
const keypadRoute = desktop(['--seconds', '7', '--press', '3.9@Settings', '--press', '5.0@EnterCode',
  ...keypadLetters.flatMap((c, i) => ['--press', `${(5.5 + i * 0.05).toFixed(2)}@Key${c}`]), '--press', '6.8@Add']);
const keypad = {
  enter: pressPoint(keypadRoute, 'EnterCode'),
  add: pressPoint(keypadRoute, 'Add'),
  keys: Object.fromEntries(keypadLetters.map((c) => [c, pressPoint(keypadRoute, `Key${c}`)])),
};
// Level 1 won by its plan earns 3 stars: the results beside the preferences say so.
const resultsWon = path.join(args.out, 'results.json');
fs.writeFileSync(resultsWon, JSON.stringify({ 1: { attempts: 1, wins: 1, best: 3, stars: 3 } }));
const refs = {
  splash: reference('splash', [], 1.0),
  main: reference('main', [], 4.5),
  select: reference('select', ['--press', '3.9@Play'], 5.5),
  selectWon: reference('select-won', ['--prefs', prefsWon, '--press', '3.9@Play'], 5.5),
};
fs.rmSync(prefsWon);
fs.rmSync(resultsWon);

// --- the page's server and the browser ---------------------------------------------------------

const server = await startServer(args.page);
const url = server.url;
const { browser, close: closeBrowser } = await launchBrowser(puppeteer);

let trace = [];
const fullTrace = [];  // every part's trace, written out with the screenshots
const consoleErrors = [];
let expectedErrors = [];
let tab;

// A new tab on the game with the trace on its console; every frame it draws can be read back.
async function openGame(options = {}) {
  if (tab) consoleErrors.push(...tab.errors);
  tab = await openTab(browser, url, { ...options, trace, expected: expectedErrors });
  page = tab.page;
  page.on('console', (m) => {
    if (m.text().startsWith('{"event"')) fullTrace.push(m.text());
  });
}
// The trace and the expected errors are the test's own, kept over reloads and new tabs.
function resetTrace() {
  trace = [];
  if (tab) tab.trace = trace;
}
function expectErrors(patterns) {
  expectedErrors = patterns;
  if (tab) tab.expected = expectedErrors;
}

const until = (what, test, seconds = 20) => poll(what, () => trace.find(test), seconds);
const sceneLoaded = (name) => until(`the scene ${name}`, (e) => e.event === 'scene' && e.name === name);
const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));
const flagSince = (mark, name, value) => (e, i) => i >= mark && e.event === 'flag' && e.name === name && e.value === value;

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

// A drawn frame is the reference `expected`, and nearer to it than to any of the others: frames
// are read until one is (a page settles after its animations), for at most `seconds`.
async function looksLike(expected, others, what, seconds = 10) {
  const wanted = Object.fromEntries([expected, ...others].map((n) => [n, refs[n]]));
  const end = Date.now() + seconds * 1000;
  let d, same;
  do {
    d = await distances(wanted);
    const nearest = Object.keys(d).reduce((a, b) => (d[a] <= d[b] ? a : b));
    same = d[expected] < SAME_PICTURE && nearest === expected;
  } while (!same && Date.now() < end);
  const summary = Object.entries(d).map(([n, v]) => `${n} ${v.toFixed(3)}`).join(', ');
  await shot(expected);
  return check(same, `${what} (distance to ${summary})`);
}

function countSince(mark, test) {
  return trace.slice(mark).filter(test).length;
}

async function tap(point) {
  await page.touchscreen.tap(point.x, point.y);
}

// The main page settled (drawn as the desktop draws it), a touch on Play, the level select.
async function reachLevelSelect(what, selectShows = 'select') {
  await sceneLoaded('AnaSayfa');
  await looksLike('main', ['splash', 'select'], `${what}: the main page is drawn as the desktop draws it`);
  const mark = trace.length;
  await tap(play);
  await sceneLoaded('LevelSelect');
  check(countSince(mark, (e) => e.event === 'sound' && e.clip === 'Music/Click') === 1, `${what}: one touch on Play is one click`);
  const others = ['select', 'selectWon', 'main'].filter((n) => n !== selectShows);
  await looksLike(selectShows, others, `${what}: the level select is drawn as expected (${selectShows})`);
}

// What IndexedDB holds for the game's files, read the way the page reads it: the paths kept, or
// with a path the text of that file.
const stored = (file) => page.evaluate((path) => new Promise((resolve) => {
  const open = indexedDB.open('/libsdl');
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const db = open.result;
    const names = Array.from(db.objectStoreNames);
    if (!names.length) return resolve(null);
    const store = db.transaction(names[0]).objectStore(names[0]);
    const get = path ? store.get(path) : store.getAllKeys();
    get.onsuccess = () => resolve(!path ? get.result.map(String)
      : get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
    get.onerror = () => resolve(null);
  };
}), file);
// The preference file as IndexedDB holds it (what a reload reads), or null.
const storedPrefs = async () => {
  const key = ((await stored()) || []).find((k) => k.endsWith('/prefs.json'));
  const text = key && await stored(key);
  try {
    return text ? JSON.parse(text) : null;
  } catch (e) {
    return null;
  }
};

// A phone whose vibrations are kept for the test to read.
const recordVibrations = (p) => p.evaluateOnNewDocument(() => {
  window.vibrations = [];
  navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
});

// Touches `point` until the trace shows `test` (a page takes touches once it has come in).
async function tapUntil(what, point, test, seconds = 10) {
  const mark = trace.length;
  return poll(what, async () => {
    await tap(point);
    return poll(what, () => trace.find((e, i) => i >= mark && test(e)), 0.3).catch(() => null);
  }, seconds);
}

async function dailyLevelAndSettings() {
  const today = () => {
    const now = new Date();
    return [now.getFullYear(), now.getMonth() + 1, now.getDate()].map((n) => String(n).padStart(2, '0')).join('-');
  };
  const days = JSON.parse(fs.readFileSync(path.join(path.dirname(args.game), 'assets', 'Daily', 'Levels.json'), 'utf8'));
  const dayOf = (text) => Date.UTC(...text.split('-').map((n, i) => Number(n) - (i === 1 ? 1 : 0))) / 86400000;
  const count = days.levels.length;

  // A new tab with no network: Today opens the level of the day.
  await page.close();
  resetTrace();
  server.settings.online = false;
  await openGame({ before: recordVibrations });
  await sceneLoaded('AnaSayfa');
  const before = today();
  const opened = await tapUntil('the daily level', daily.today, (e) => e.event === 'daily');
  // The day is read around the touch, so a run over midnight still knows which day it was.
  const date = [before, today()].includes(opened.date) ? opened.date : before;
  const index = (((dayOf(date) - dayOf(days.first)) % count) + count) % count;
  const expected = desktop(['--daily', date, '--seconds', '0.2']).find((e) => e.event === 'daily');
  check(expected && expected.index === index && expected.level === days.levels[index].plan.proof,
    `the desktop plays stored level ${index} on ${date}`);
  check(opened.date === date && opened.index === index && opened.level === expected.level,
    `offline, Today opens the level of ${date}, the desktop's (${JSON.stringify(opened)})`);
  await shot('daily-level');

  // Its stored plan, tapped by the game at the plan's own frames (a touch from here arrives a
  // tenth of a second late, and some taps have no more room), wins it in the page: the phone
  // vibrates and the day counts for the streak.
  await page.close();
  resetTrace();
  const taps = days.levels[index].plan.taps.flatMap((t) => ['--tap', String(t)]);
  await openGame({ args: ['--trace', '-', '--daily', date, ...taps], before: recordVibrations });
  await until('the daily win', (e) => e.event === 'flag' && e.name === 'GameWin' && e.value === true, 20)
    .then(() => check(true, 'the stored plan wins the daily level in the page'))
    .catch(() => check(false, 'the stored plan wins the daily level in the page'));
  // The streak has a store of its own beside the preferences, copied to IndexedDB as they are.
  const streak = await poll('the streak in IndexedDB', async () => {
    const text = await stored('/libsdl/RingBreaker/RingBreaker/daily.json');
    const record = text && JSON.parse(text).streak;
    return record && record.current === 1 && record;
  }, 10).catch(() => null);
  check(Boolean(streak), `the win starts a streak, stored in the page (${JSON.stringify(streak)})`);
  await shot('daily-level-won');
  // The day's level may be won by a shot that crushes nothing, so the patterns asked for are
  // those the game traced: every one of them reaches the phone, and the win's among them.
  const vibrations = await page.evaluate(() => window.vibrations);
  const traced = trace.filter((e) => e.event === 'vibrate').map((e) => e.pattern);
  check(traced.some((p) => p.length === 5) && JSON.stringify(vibrations) === JSON.stringify(traced),
    `the phone vibrates as the game asks, on each crush and on the win (${JSON.stringify(vibrations)})`);
  server.settings.online = true;

  // The settings: reduced motion on and English chosen, then the page reloaded.
  await page.close();
  resetTrace();
  await openGame();
  const toSettings = async (reload) => {
    if (reload) {
      resetTrace();
      await page.reload({ waitUntil: 'load' });
    }
    await sceneLoaded('AnaSayfa');
    await tapUntil('the settings page', daily.settings, (e) => e.event === 'scene' && e.name === 'Settings');
  };
  await toSettings(false);
  await until('the vibration note hidden', (e) => e.event === 'hide' && e.object === 'Note', 5)
    .then(() => check(true, 'a phone that vibrates has no note under the vibration switch'))
    .catch(() => check(false, 'a phone that vibrates has no note under the vibration switch'));
  // One touch each: a second would switch reduced motion back off.
  await tap(daily.reducedMotion);
  await until('reduced motion on', (e) => e.event === 'prefs' && e.key === 'ReducedMotion' && e.value === 1, 5);
  await tap(daily.english);
  await until('English chosen', (e) => e.event === 'prefs' && e.key === 'Language' && e.value === 1, 5);
  await shot('settings');
  const kept = await poll('the settings in IndexedDB', async () => {
    const p = await storedPrefs();
    return p && p.ReducedMotion === 1 && p.Language === 1 && p;
  }, 5).catch(() => storedPrefs());
  check(kept && kept.ReducedMotion === 1 && kept.Language === 1, `the settings are stored (${JSON.stringify(kept)})`);
  await toSettings(true);
  await until('reduced motion shown on', (e) => e.event === 'hide' && e.object === 'ReducedMotionOff', 5)
    .then(() => check(true, 'after a reload reduced motion is still on'))
    .catch(() => check(false, 'after a reload reduced motion is still on'));
  await until('the English title', (e) => e.event === 'text' && e.object === 'Title' && e.value === 'SETTINGS', 5)
    .then(() => check(true, 'after a reload the page is still in English'))
    .catch(() => check(false, 'after a reload the page is still in English'));

  // The progress code typed by touch on the page's keypad, then added: levels 1 to 5 are won here.
  // Each key is touched once the entry shows the letter before it: two touches in one frame would
  // be one touch.
  const entryShows = (letters) => (e) => e.event === 'text' && e.object === 'Entry' &&
    e.value.replace(/[-\n]/g, '') === letters;
  await tapUntil('the keypad', keypad.enter, (e) => e.event === 'show' && e.object === 'CodePad');
  let typing = '';
  for (const c of keypadCode.replace(/-/g, '')) {
    const mark = trace.length;
    await tap(keypad.keys[c]);
    typing += c;
    const shown = await until(`the letter ${c} typed`, (e, i) => i >= mark && entryShows(typing)(e), 5).catch(() => null);
    if (!shown) break;
  }
  const typed = await until('the code typed', entryShows(keypadCode.replace(/-/g, '')), 5).catch(() => null);
  check(Boolean(typed), `the code ${keypadCode} is typed by touch on the keypad`);
  await tap(keypad.add);
  await until('the code added', (e) => e.event === 'text' && e.object === 'Message' && /^Progress added: /.test(e.value), 5)
    .then(() => check(true, 'the keypad\'s code is added'))
    .catch(() => check(false, 'the keypad\'s code is added'));
  await shot('settings-keypad');
  const merged = await poll('the merged progress in IndexedDB', async () => {
    const p = await storedPrefs();
    return p && p['5Done'] === 1 && p;
  }, 10).catch(() => null);
  check(Boolean(merged), 'the code added on the keypad is stored (level 5 won)');
}

try {
  // 1. First visit: splash, main page, the level select, level 1 won by touch.
  await openGame({ before: recordVibrations });
  await sceneLoaded('Splash');
  await looksLike('splash', ['main', 'select'], 'the splash is drawn as the desktop draws it');

  await reachLevelSelect('first visit');
  // The first touch starts the page's sound: its audio worklet plays what the game's mixer makes.
  const sound = await poll('the sound to run', () => page.evaluate(() => Module.soundContext && Module.soundContext.state === 'running'
    ? Module.soundContext.state : null), 5).catch(() => page.evaluate(() => String(Module.soundContext && Module.soundContext.state)));
  check(sound === 'running', `sound runs after the first touch (${sound})`);
  const heard = await poll('the click heard', () => page.evaluate(() => Module.soundHeard > 0.05 && Module.soundHeard), 5)
    .catch(() => page.evaluate(() => Module.soundHeard));
  check(heard > 0.05, `the click is played through the audio worklet (loudest sample ${Number(heard).toFixed(2)})`);

  let mark = trace.length;
  await tap(levelOne);
  await sceneLoaded('Level1');
  const start = Date.now();
  for (const t of level1.wins) {
    await sleep(Math.max(0, t - (Date.now() - start) / 1000));
    await tap({ x: VIEW.width / 2, y: VIEW.height / 2 });
  }
  await until('the win', (e) => e.event === 'flag' && e.name === 'GameWin' && e.value === true, 10);
  await until('the win panel', (e, i) => i >= mark && e.event === 'show' && e.object === 'NextButton', 10);
  await shot('level1-won');
  check(countSince(mark, (e) => e.event === 'flag' && e.name === 'GameOver' && e.value === true) === 0, 'level 1 is won, not lost');
  check(countSince(mark, (e) => e.event === 'sound' && e.clip === 'Music/shoot') === level1.wins.length,
    `each of the ${level1.wins.length} touches fired one shot`);
  const crushes = await page.evaluate(() => window.vibrations.filter((p) => p.length === 1 && p[0] === 15).length);
  const tracedCrushes = countSince(mark, (e) => e.event === 'vibrate' && e.kind === 'crush');
  check(crushes > 0 && crushes === tracedCrushes, `the phone vibrates on each crush (${crushes} times, ${tracedCrushes} crushes)`);
  await until('the progress written', (e) => e.event === 'prefs' && e.key === '2Unlocked' && e.value === 1, 5);
  const keys = await poll('the copy to IndexedDB', async () => {
    const k = await stored();
    return Array.isArray(k) && k.some((name) => name.endsWith('/prefs.json')) && k;
  }, 5).catch(() => stored());
  check(Array.isArray(keys) && keys.some((k) => k.endsWith('/prefs.json')), `the progress is in IndexedDB (${keys})`);

  // 2. The back gesture in a level pauses it; so does a hidden tab.
  // Next takes a touch once the win panel has come in: touched until level 2 opens.
  mark = trace.length;
  await poll('level 2 opened by Next', async () => {
    await tap(next);
    return poll('level 2', () => trace.find((e, i) => i >= mark && e.event === 'scene' && e.name === 'Level2'), 0.3).catch(() => null);
  }, 10);
  await until('level 2 in play', flagSince(mark, 'GamePlaying', true), 5);
  mark = trace.length;
  const entries = await page.evaluate(() => history.length);
  await page.goBack();
  await until('the pause panel', (e, i) => i >= mark && e.event === 'show' && e.object === 'PausePanel', 5)
    .then(() => check(true, 'the back gesture pauses the level'))
    .catch(() => check(false, 'the back gesture pauses the level'));
  check(page.url().startsWith(url), 'the back gesture stays on the page');

  // Resumed with a touch and paused by back again: the page's history entry is made again, once.
  mark = trace.length;
  await page.keyboard.press('Escape');
  await until('the level resumed', (e, i) => i >= mark && e.event === 'hide' && e.object === 'PausePanel', 5);
  await until('the level in play again', flagSince(mark, 'GamePlaying', true), 5).catch(() => {});
  mark = trace.length;
  await page.goBack();
  await until('the pause panel', (e, i) => i >= mark && e.event === 'show' && e.object === 'PausePanel', 5)
    .then(() => check(true, 'back pauses the level again'))
    .catch(() => check(false, 'back pauses the level again'));
  const entriesAfter = await page.evaluate(() => history.length);
  check(entriesAfter === entries, `the page's history entries stay as they were (${entries}, then ${entriesAfter})`);
  mark = trace.length;
  await page.keyboard.press('Escape');
  await until('the level resumed', (e, i) => i >= mark && e.event === 'hide' && e.object === 'PausePanel', 5);

  // A tab put behind another pauses the level as well (the page is told it is hidden).
  await until('the level in play again', flagSince(mark, 'GamePlaying', true), 5).catch(() => {});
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
  resetTrace();
  await page.reload({ waitUntil: 'load' });
  await reachLevelSelect('after a reload', 'selectWon');
  check(trace.some((e) => e.event === 'text' && e.object === 'Progress' && e.value === '1/130'), 'after a reload the progress reads 1/130');
  await page.close();
  resetTrace();
  await openGame();
  await reachLevelSelect('in a new tab', 'selectWon');
  check(trace.some((e) => e.event === 'text' && e.object === 'Progress' && e.value === '1/130'), 'in a new tab the progress reads 1/130');

  // 3b. Results: the stars of level 1's win are on the level select after the reload, and a
  // progress code made by the desktop program imports in the page and outlives a reload.
  check(trace.some((e) => e.event === 'text' && e.object === 'Count' && e.value === '3/390'),
    'the stars of the win survive a reload (3/390 on the level select)');
  check(trace.some((e) => e.event === 'show' && e.object === 'Stars'), 'level 1 shows its stars');
  const desktopProgress = fs.mkdtempSync(path.join(os.tmpdir(), 'ring-breaker-code-'));
  fs.writeFileSync(path.join(desktopProgress, 'prefs.json'), JSON.stringify(
    { '1Done': 1, '2Done': 1, '3Done': 1, '2Unlocked': 1, '3Unlocked': 1, '4Unlocked': 1, LastLevelNumber: 3 }));
  fs.writeFileSync(path.join(desktopProgress, 'results.json'), JSON.stringify(
    { 2: { wins: 1, stars: 2, best: 1 }, 3: { wins: 1, stars: 3, best: 2 } }));
  const code = execFileSync(args.game, ['--export-progress', '--prefs', path.join(desktopProgress, 'prefs.json')],
    { encoding: 'utf8' }).trim();
  fs.rmSync(desktopProgress, { recursive: true });
  const added = await page.evaluate((c) => Module.ccall('ringBreakerImportProgress', 'number', ['string'], [c]), code);
  check(added === 2, `the desktop's code ${code} imports in the page (${added} levels added: 2 and 3)`);
  expectErrors([/progress code: the check does not match/]);
  const refused = await page.evaluate((c) => Module.ccall('ringBreakerImportProgress', 'number', ['string'], [c]),
    code.slice(0, -1));
  check(refused === -1 && expectedErrors.length === 0, 'a code cut short is refused, with one message');
  // Saved at the end of the game's next frame and copied to IndexedDB: read back from there.
  const storedResults = await poll('the imported stars in IndexedDB', async () => {
    const text = await stored('/libsdl/RingBreaker/RingBreaker/results.json');
    return text && text.includes('"3"') && text;
  }, 10).catch(() => null);
  check(Boolean(storedResults), 'the imported progress is in IndexedDB');
  resetTrace();
  await page.reload({ waitUntil: 'load' });
  await sceneLoaded('AnaSayfa');
  await poll('the level select', async () => {
    await tap(play);
    return poll('opened', () => trace.find((e) => e.event === 'scene' && e.name === 'LevelSelect'), 0.5).catch(() => null);
  }, 10);
  await until('the stars counted', (e) => e.event === 'text' && e.object === 'Count', 5).catch(() => {});
  check(trace.some((e) => e.event === 'text' && e.object === 'Progress' && e.value === '3/130'),
    'after the import and a reload the progress reads 3/130');
  check(trace.some((e) => e.event === 'text' && e.object === 'Count' && e.value === '8/390'),
    'and the stars 8/390 (3 of this page, 2 and 3 of the code)');

  // 4. Offline: the service worker starts the game with no network.
  await page.evaluate(() => navigator.serviceWorker.ready);
  server.settings.online = false;
  resetTrace();
  await page.reload({ waitUntil: 'load' });
  await sceneLoaded('Splash').then(() => check(true, 'with no network the game starts from its offline copy'))
    .catch(() => check(false, 'with no network the game starts from its offline copy'));
  server.settings.online = true;

  // 5. A damaged stored file: set aside with one message, the game plays on from nothing.
  await page.evaluate(() => new Promise((resolve) => {
    Module.FS.writeFile('/libsdl/RingBreaker/RingBreaker/prefs.json', '{"1Done": 1, "2Unl');
    Module.FS.syncfs(false, resolve);
  }));
  expectErrors([/prefs\.json is damaged/]);
  resetTrace();
  await page.reload({ waitUntil: 'load' });
  await reachLevelSelect('after damage');
  check(expectedErrors.length === 0, 'the damaged file is reported once on the console');
  check(trace.some((e) => e.event === 'text' && e.object === 'Progress' && e.value === '0/130'), 'after damage the game starts afresh (0/130)');
  const aside = await page.evaluate(() => Module.FS.analyzePath('/libsdl/RingBreaker/RingBreaker/prefs.json.damaged').exists);
  check(aside, 'the damaged file is kept aside');

  // 6. Back on the main page leaves the game's page, as the platform's back does: the tab goes
  // back to where it was before the game.
  await page.close();
  resetTrace();
  await openGame({ before: (p) => p.goto('about:blank') });
  await sceneLoaded('AnaSayfa');
  await looksLike('main', ['splash', 'select'], 'a new tab shows the main page');
  await tap({ x: 10, y: VIEW.height / 2 });  // a touch on nothing arms the page's back entry
  await page.goBack();
  const left = await poll('the tab to leave the game', () => page.url() === 'about:blank', 5).catch(() => false);
  check(left, `back on the main page leaves the game (${page.url()})`);

  // 7. Held sideways the phone is asked to turn upright, the game covered and its level paused;
  // upright it plays. The page's own buttons (the update bar) are a finger wide both ways.
  resetTrace();
  await openGame({ args: ['--trace', '-', '--level', '2'] });
  mark = 0;
  await until('level 2 in play', flagSince(mark, 'GamePlaying', true), 20);
  const view = () => page.evaluate(() => {
    const turn = document.getElementById('turn');
    const bar = document.getElementById('update');
    bar.style.display = 'flex';  // shown for measuring only
    const buttons = [...bar.querySelectorAll('button')].map((b) => b.getBoundingClientRect())
      .map((r) => Math.min(r.width, r.height));
    bar.style.display = '';
    const covered = document.elementFromPoint(innerWidth - 20, 20) === turn;
    return { covered, text: turn.textContent, buttons };
  });
  const upright = await view();
  check(!upright.covered, 'upright the game is not covered');
  check(upright.buttons.every((b) => b >= FINGER), `upright the page's buttons are a finger wide (${upright.buttons.map(Math.round).join(', ')} px; at least ${FINGER})`);
  mark = trace.length;
  await page.setViewport(SIDEWAYS);
  const sideways = await poll('the sideways view', async () => {
    const v = await view();
    return v.covered && v;
  }, 5).catch(() => view());
  check(sideways.covered && /upright/.test(sideways.text), `sideways the game is covered: "${sideways.text}"`);
  check(sideways.buttons.every((b) => b >= FINGER), `sideways the page's buttons are a finger wide (${sideways.buttons.map(Math.round).join(', ')} px)`);
  await until('the pause panel', (e, i) => i >= mark && e.event === 'show' && e.object === 'PausePanel', 5)
    .then(() => check(true, 'turned sideways, the level pauses'))
    .catch(() => check(false, 'turned sideways, the level pauses'));
  await shot('sideways');
  await page.setViewport(VIEW);
  check(!(await view()).covered, 'upright again the game shows');

  // 8. Today's daily level opens with no network, the same level the desktop plays for the date,
  // and its stored plan wins it with the phone vibrating; the settings outlive a reload.
  await dailyLevelAndSettings();
} catch (error) {
  check(false, error.message);
  if (page) await shot('failed').catch(() => {});
} finally {
  fs.writeFileSync(path.join(args.out, 'trace.jsonl'), fullTrace.join('\n') + '\n');
  if (tab) consoleErrors.push(...tab.errors);
  check(consoleErrors.length === 0, `no warning or error on the console${consoleErrors.length ? ': ' + consoleErrors.slice(0, 5).join(' | ') : ''}`);
  await closeBrowser();
  server.close();
}

// 8. A new build reaching a returning player; 9. the figures.
for (const [what, part] of [['the update flow', updateFlow], ['the figures', figures]]) {
  try {
    await part({ puppeteer, page: args.page, source, check });
  } catch (error) {
    check(false, `${what}: ${error.message}`);
  }
}

if (failures.length) {
  console.log(`\n${failures.length} check(s) failed; screenshots and references in ${args.out}`);
  process.exit(1);
}
console.log(`\nall checks passed; screenshots in ${args.out}`);
