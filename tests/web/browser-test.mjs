// The browser build in a real browser: Debian's Chromium, headless, with
// WebGL 2 drawn in software by SwiftShader, driven through the DevTools
// protocol (puppeteer-core; no browser is ever downloaded). The page is
// served on 127.0.0.1 and used like a phone: 390x844 CSS pixels at a device
// pixel ratio of 2, with touch.
//
//   node browser-test.mjs --site build/web/site --out build/web/browser-test [--chromium /usr/bin/chromium]
//
// Cases, in order, on one fresh browser profile:
//   boot          a first visit reaches the main screen (and says it holds no save)
//   language      settings -> language -> 日本語 by taps: the labels change
//   screenshot    what the player sees: portrait, not blank, labels inked
//   reload        the save and the language are kept
//   away          an hour between closing the tab and opening it counts
//   offline       with the network gone the service worker starts the game
//   cut off       a write the tab's closing cuts off leaves the previous save
//   damaged       a damaged save record is reported and the backup read
//   quota         a full quota is reported, the save kept in memory and
//                 stored once there is room again
//   cleared       site data cleared between runs: a fresh game, said in the log
//   chain         on that fresh game, by taps: the floor's lock panel, the
//                 ship lane (the ships speed up a while), the camera dragged
//                 inland, the forklift and truck signs ("Free"), the
//                 warehouse's window; a truck lands containers on the floor
//                 and the crane pays into the cash pile, which Collect moves
//                 to the balance; a reload keeps both vehicles, which drive
//                 again
//   sprites       every sprite the game sets from code is in the build
// Then the figures (not asserted): wasm + data compressed, first frame after
// navigation, frames a second and frame times (the intervals between the
// page's animation frames, the game's own work per frame) on the main screen
// and in the busy port. They go to figures.json, the screenshots to
// screenshot.png and port.png and what the pages logged to page.log in the
// --out folder.
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync, brotliCompressSync, constants as zlib } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serve } from '../../web/serve.mjs';
import { decodePng } from './png.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const site = resolve(option('--site', 'build/web/site'));
const out = resolve(option('--out', 'build/web/browser-test'));
const chromium = option('--chromium', '/usr/bin/chromium');
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const failures = [];
const figures = {};
let gameLogs = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ------------------------------------------------------------------ the page

class Game {
  constructor(page) {
    this.page = page;
    this.logs = [];
    this.allLogs = [];  // every page's lines, for page.log
    const keep = (line) => {
      this.logs.push(line);
      this.allLogs.push(line);
    };
    page.on('console', (m) => keep(m.text()));
    page.on('pageerror', (e) => keep('[pageerror] ' + e.message));
  }
  logged(fragment) {
    return this.logs.some((l) => l.includes(fragment));
  }
  async waitFor(what, fn, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const value = await fn().catch(() => undefined);
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(100);
    }
  }
  async waitForLog(fragment, timeoutMs = 20000) {
    return this.waitFor(`the log line "${fragment}"`, async () => this.logged(fragment), timeoutMs);
  }
  call(name, ...params) {
    return this.page.evaluate((n, p) => Module.ccall(n, 'string', p.map(() => 'string'), p), name, params);
  }
  async state() {
    return JSON.parse(await this.call('quayside_state'));
  }
  async rect(window, path) {
    return JSON.parse(await this.call('quayside_rect', window, path));
  }
  async text(window, path) {
    return this.call('quayside_text', window, path);
  }
  // Where a finger taps the control or port object at `path`, in CSS pixels
  // from the canvas's corner: {x, y, onScreen}, or {error}.
  async point(path) {
    return JSON.parse(await this.call('quayside_point', path));
  }
  async canvasOrigin() {
    return this.page.evaluate(() => {
      const b = document.getElementById('canvas').getBoundingClientRect();
      return { x: b.left, y: b.top };
    });
  }
  // A finger on the object at `path` (a world panel, a port object) once it is
  // shown on the screen.
  async tapPoint(path) {
    const p = await this.waitFor(path, async () => {
      const found = await this.point(path);
      return found.onScreen ? found : null;
    }, 5000);
    const canvas = await this.canvasOrigin();
    await this.page.touchscreen.tap(canvas.x + p.x, canvas.y + p.y);
    return p;
  }
  // A finger dragged sideways by dx CSS pixels across the middle of the canvas.
  async dragX(dx) {
    const canvas = await this.canvasOrigin();
    const y = canvas.y + VIEWPORT.height / 2, x0 = canvas.x + VIEWPORT.width / 2 - dx / 2;
    await this.page.touchscreen.touchStart(x0, y);
    for (let k = 1; k <= 10; ++k) {
      await this.page.touchscreen.touchMove(x0 + (dx * k) / 10, y);
      await sleep(16);
    }
    await this.page.touchscreen.touchEnd();
  }
  // Where `path` is once the camera has stopped gliding (two looks alike).
  async settledPoint(path) {
    let last = await this.point(path);
    for (let i = 0; i < 30; ++i) {
      await sleep(150);
      const now = await this.point(path);
      if (!now.error && !last.error && Math.abs(now.x - last.x) < 0.5 && Math.abs(now.y - last.y) < 0.5) return now;
      last = now;
    }
    return last;
  }
  // Drags the camera sideways until the middle of the objects at `paths` is
  // near `x` (CSS pixels) and all of them are on the screen; how far the port
  // moves under the finger is learnt from each drag.
  async bringToX(paths, x) {
    let gain = 0.5;  // a guess: the port moves about twice as far as the finger
    for (let attempt = 0; attempt < 6; ++attempt) {
      const points = [];
      for (const path of paths) points.push(await this.settledPoint(path));
      if (points.some((p) => p.error)) throw new Error(points.map((p) => p.error).join('; '));
      const mid = points.reduce((sum, p) => sum + p.x, 0) / points.length;
      if (points.every((p) => p.onScreen) && Math.abs(mid - x) < VIEWPORT.width / 8) return points;
      const dx = Math.max(-VIEWPORT.width * 0.8, Math.min(VIEWPORT.width * 0.8, (x - mid) * gain));
      await this.dragX(dx);
      const moved = (await this.settledPoint(paths[0])).x - points[0].x;
      if (Math.abs(moved) > 5 && Math.sign(moved) === Math.sign(dx)) gain = Math.min(4, Math.max(0.1, dx / moved));
    }
    throw new Error(`dragging the camera does not bring ${paths.join(', ')} to x ${x}`);
  }
  // Opens the page and waits for the main screen; answers the start-up figures.
  async open(url, { reload = false } = {}) {
    this.logs = [];
    this.allLogs.push(`--- ${reload ? 'reload' : 'open'} ${url}`);
    if (reload) await this.page.reload({ waitUntil: 'load' });
    else await this.page.goto(url, { waitUntil: 'load' });
    const firstFrameMs = await this.waitFor('the first frame',
      () => this.page.evaluate(() => window.quaysideStats && window.quaysideStats.firstFrameMs));
    await this.waitFor('the main screen', async () => (await this.state()).started);
    const mainScreenMs = await this.page.evaluate(() => performance.now());
    await this.waitFor('the settings button', async () => {
      const r = await this.rect('Win_TopDataWindow', 'Root/up/btnSetting');
      return r && r.active && r.width > 0;
    });
    return { firstFrameMs, mainScreenMs };
  }
  // A finger on the middle of an interface element.
  async tap(window, path) {
    const r = await this.waitFor(`${window}/${path}`, async () => {
      const found = await this.rect(window, path);
      return found && found.active && found.width > 0 ? found : null;
    });
    const canvas = await this.canvasOrigin();
    await this.page.touchscreen.tap(canvas.x + r.x + r.width / 2, canvas.y + r.y + r.height / 2);
    return r;
  }
  async windowOpen(name) {
    return (await this.state()).openWindows.includes(name);
  }
  // Taps a button until `name` is open: a tap while a window is still
  // sliding in is not taken, as on a phone.
  async tapOpen(window, path, name) {
    for (let attempt = 0; attempt < 4; ++attempt) {
      await this.tap(window, path);
      const open = await this.waitFor(`the window ${name}`, () => this.windowOpen(name), 1500).catch(() => false);
      if (open) return;
    }
    throw new Error(`tapping ${window}/${path} does not open ${name}`);
  }
  // The page hidden (a phone's home button) or shown again.
  async setHidden(hidden) {
    await this.page.evaluate((h) => {
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  }
}

// The save's records as IndexedDB holds them, read from a page of the site
// that is not the game.
async function withStore(page, origin, fn, arg) {
  await page.goto(origin + '/build-id.txt');
  return page.evaluate(async (body, a) => {
    const db = await new Promise((ok, fail) => {
      const r = indexedDB.open('quayside', 1);
      r.onupgradeneeded = () => r.result.createObjectStore('files');
      r.onsuccess = () => ok(r.result);
      r.onerror = () => fail(r.error);
    });
    const run = new Function('db', 'arg', `return (${body})(db, arg);`);
    try {
      return await run(db, a);
    } finally {
      db.close();
    }
  }, fn.toString(), arg);
}

// ------------------------------------------------------------------ pixels

function pixel(img, x, y) {
  const i = (y * img.width + x) * 4;
  return [img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]];
}
// Pixels of a label that stand out from the colour at its left edge: the glyphs.
function inkIn(img, r, scale) {
  const x0 = Math.max(0, Math.round(r.x * scale)), x1 = Math.min(img.width - 1, Math.round((r.x + r.width) * scale));
  const y0 = Math.max(0, Math.round(r.y * scale)), y1 = Math.min(img.height - 1, Math.round((r.y + r.height) * scale));
  if (x1 <= x0 || y1 <= y0) return 0;
  const bg = pixel(img, x0 + 1, (y0 + y1) >> 1);
  let n = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const p = pixel(img, x, y);
      if (Math.abs(p[0] - bg[0]) + Math.abs(p[1] - bg[1]) + Math.abs(p[2] - bg[2]) > 60) ++n;
    }
  return n;
}
function distinctColours(img) {
  const seen = new Set();
  for (let i = 0; i < img.rgba.length; i += 4 * 7) seen.add((img.rgba[i] << 16) | (img.rgba[i + 1] << 8) | img.rgba[i + 2]);
  return seen.size;
}

// Frames over `ms` of the page's time: frames a second the game drew, the
// intervals between the browser's animation frames (median and 95th
// percentile) and the game's own work per frame (all, and its update), in ms.
async function measureFrames(page, ms) {
  const stats = () => page.evaluate(() => ({ ...window.quaysideStats, now: performance.now() }));
  const a = await stats();
  const stamps = await page.evaluate((span) => new Promise((done) => {
    const t = [], end = performance.now() + span;
    const step = (now) => {
      t.push(now);
      if (now < end) requestAnimationFrame(step);
      else done(t);
    };
    requestAnimationFrame(step);
  }), ms);
  const b = await stats();
  const intervals = stamps.slice(1).map((t, i) => t - stamps[i]).sort((x, y) => x - y);
  const frames = Math.max(1, b.frames - a.frames);
  const round = (v) => Math.round(v * 10) / 10;
  return {
    fps: round((frames * 1000) / (b.now - a.now)),
    rafMedianMs: round(intervals[intervals.length >> 1]),
    rafP95Ms: round(intervals[Math.floor(intervals.length * 0.95)]),
    workMs: round((b.frameWorkMs - a.frameWorkMs) / frames),
    updateMs: round((b.frameUpdateMs - a.frameUpdateMs) / frames),
  };
}

const JAPANESE = /[\u3040-\u30ff\u4e00-\u9fff]/;
const SETTINGS_TITLE = ['Win_SettingWindow', 'Root/BG/title'];

// Settings -> language -> one language, by taps, back on the settings window.
async function chooseLanguage(game, number) {
  if (!(await game.windowOpen('SettingWindow')))
    await game.tapOpen('Win_TopDataWindow', 'Root/up/btnSetting', 'SettingWindow');
  await game.tapOpen('Win_SettingWindow', 'Root/BG/btnLanguage', 'LanguageWindow');
  for (let attempt = 0; attempt < 4; ++attempt) {
    await game.tap('Win_LanguageWindow', `Root/BG/Bg/Layout/Button_${number}`);
    const chosen = await game.waitFor(`language ${number}`,
      async () => (await game.state()).settings.curLang === number, 1500).catch(() => false);
    if (chosen) return;
  }
  throw new Error(`tapping the button of language ${number} does not choose it`);
}

// The container chain started by a player's taps on a fresh game: the
// floor's lock panel, then (the camera dragged inland, where they stand) the
// forklift and truck signs; the chain runs until a truck has landed
// containers on the floor and the crane has paid for one into the cash pile.
// A reload keeps the vehicles. Frame times of the busy port go to the figures.
const SIGN = '/Canvas/Root/UpgradePanel/bg';
const LOCK_PANEL = 'Lock/uiUnlockCrane' + SIGN;
const SIGNS = { Forklift: 'UnlockCarUI/UnlockForklift', Truck: 'UnlockCarUI/UnlockTruck' };

async function playTheChain(game, url) {
  const { page } = game;
  const firstLine = game.allLogs.length;
  const floorState = async () => (await game.state()).economy.factories[0].floors[0].state;
  for (let attempt = 0; attempt < 3 && (await floorState()) !== 'Unlock'; ++attempt) {
    await game.tapPoint(LOCK_PANEL);
    await game.waitFor('the first floor unlocked', async () => (await floorState()) === 'Unlock', 2000).catch(() => false);
  }
  check((await floorState()) === 'Unlock', 'chain: a tap on the lock panel opens the first floor');
  // The ship lane beside the quay: a tap speeds the ships up; it ends by itself.
  const speedUp = async () => (await game.state()).shipSpeedUp;
  for (let attempt = 0; attempt < 3 && !(await speedUp()); ++attempt) {
    await game.tapPoint('ShipSpeedUp');
    await game.waitFor('the ships sped up', speedUp, 1000).catch(() => false);
  }
  check(await speedUp(), 'chain: a tap on the ship lane speeds the ships up');
  const ended = await game.waitFor('the speed-up ending', async () => !(await speedUp()), 10000).catch(() => false);
  check(ended, 'chain: the ships\' speed-up ends by itself after the last tap');
  await game.bringToX(Object.values(SIGNS).map((s) => s + SIGN), VIEWPORT.width / 2);
  for (const [kind, sign] of Object.entries(SIGNS)) {
    const price = await game.text('UnlockCarUI', sign.slice('UnlockCarUI/'.length) + SIGN + '/txtCoin');
    const unlocked = async () => (await game.state()).vehicles.kinds[kind].unlocked;
    for (let attempt = 0; attempt < 3 && (await unlocked()) === 0; ++attempt) {
      await game.tapPoint(sign + SIGN);
      await game.waitFor(`a ${kind} unlocked`, async () => (await unlocked()) > 0, 2000).catch(() => false);
    }
    check(price === 'Free' && (await unlocked()) === 1, `chain: the ${kind} sign says "${price}" and a tap unlocks one`);
  }

  // The warehouse opens the vehicle upgrade window; its close button shuts it.
  for (let attempt = 0; attempt < 3 && !(await game.windowOpen('UpgradeBuildWindow')); ++attempt) {
    await game.tapPoint('BG/build_02');
    await game.waitFor('the upgrade window', () => game.windowOpen('UpgradeBuildWindow'), 2000).catch(() => false);
  }
  check(await game.windowOpen('UpgradeBuildWindow'), 'chain: a tap on the warehouse opens the vehicle upgrade window');
  await sleep(500);  // the window's opening tween
  await game.tap('Win_UpgradeBuildWindow', 'Root/BG/btnClose');
  await game.waitFor('the upgrade window closed', async () => !(await game.windowOpen('UpgradeBuildWindow')));

  // A truck lands its load on the floor; then the crane ships and pays.
  const cash = (s) => s.economy.factories[0].pile + s.economy.balances.gold;
  const start = await game.state();
  const landed = await game.waitFor('a truck landing containers on the floor', async () => {
    const s = await game.state();
    return s.vehicles.containers.landed > 0 ? s : null;
  }, 60000).catch(() => null);
  check(landed !== null, `chain: a truck lands containers on the floor (${landed ? landed.vehicles.containers.landed : 0})`);
  figures.port = await measureFrames(page, 3000);
  const paid = landed && await game.waitFor('the crane paying', async () => {
    const s = await game.state();
    return cash(s) > cash(landed) ? s : null;
  }, 40000).catch(() => null);
  check(paid !== null && cash(paid) > cash(start),
        `chain: the crane pays into the cash pile (${cash(start)} -> ${landed && cash(landed)} -> ${paid && cash(paid)})`);
  // Collect: the pile goes to the cash balance, which the top bar shows.
  const pile = paid ? paid.economy.factories[0].pile : 0;
  const goldBefore = paid ? paid.economy.balances.gold : 0;
  for (let attempt = 0; attempt < 3 && (await game.state()).economy.balances.gold <= goldBefore; ++attempt) {
    await game.tap('Win_MainWindow', 'Root/Bottom/btnCollect');
    await game.waitFor('the pile collected', async () => (await game.state()).economy.balances.gold > goldBefore, 2000)
      .catch(() => false);
  }
  const collected = await game.state();
  const goldLabel = await game.waitFor('the cash label', async () => {
    const t = await game.text('Win_TopDataWindow', 'Root/up/BG/Coin/Text');
    return t !== '0' ? t : null;
  }, 3000).catch(() => '0');
  check(pile > 0 && collected.economy.balances.gold >= pile && goldLabel !== '0',
        `chain: Collect moves the pile of ${pile} to the cash balance (${collected.economy.balances.gold}, the top bar says "${goldLabel}")`);
  await sleep(300);  // the coins flying to the balance, in the picture
  const png = await page.screenshot({ path: join(out, 'port.png'), type: 'png' });
  const img = decodePng(png);
  check(distinctColours(img) > 40, `chain: the port is drawn (${distinctColours(img)} colours)`);

  // reload: both vehicles are still unlocked and set off again
  await game.open(url, { reload: true });
  const after = await game.state();
  const kinds = after.vehicles.kinds;
  check(kinds.Forklift.unlocked === 1 && kinds.Truck.unlocked === 1,
        `chain: a reload keeps the vehicles (${kinds.Forklift.unlocked} forklift, ${kinds.Truck.unlocked} truck)`);
  const moving = await game.waitFor('the vehicles driving again', async () => {
    const live = (await game.state()).vehicles.live;
    return live.filter((v) => v.state !== 'None').length >= 2;
  }, 10000).catch(() => false);
  check(moving, 'chain: after the reload the forklift and the truck drive again');
  check(!game.allLogs.slice(firstLine).some((l) => l.startsWith('[pageerror]')), 'chain: no script errors in the page');
}

// ------------------------------------------------------------------ run

async function main() {
  mkdirSync(out, { recursive: true });
  const profile = join(out, 'profile');
  rmSync(profile, { recursive: true, force: true });
  const server = await serve(site, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const url = origin + '/';
  const flags = [
    '--headless=new',
    // WebGL 2 in software: SwiftShader through ANGLE, no GPU needed.
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-default-apps',
    '--disable-extensions',
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--mute-audio',
    '--lang=en-US',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (typeof process.getuid === 'function' && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, ignoreDefaultArgs: true, args: flags });
  try {
    const page = await browser.newPage();
    await page.setViewport(VIEWPORT);
    const cdp = await page.createCDPSession();
    const game = new Game(page);
    gameLogs = game.allLogs;

    // boot
    const cold = await game.open(url);
    figures.firstFrameMs = Math.round(cold.firstFrameMs);
    figures.mainScreenMs = Math.round(cold.mainScreenMs);
    check(game.logged('holds no save'), 'boot: a first visit starts a new game and says so');
    check(!game.logs.some((l) => l.startsWith('[error]')), 'boot: nothing logged as an error');
    check(!game.logged('no font has'), 'boot: no missing glyph');
    const english = await game.text(...SETTINGS_TITLE).catch(() => '');

    // frames a second and frame times on the main screen
    figures.mainScreen = await measureFrames(page, 3000);
    figures.mainScreenFps = figures.mainScreen.fps;

    // language
    await game.tapOpen('Win_TopDataWindow', 'Root/up/btnSetting', 'SettingWindow');
    const before = await game.text(...SETTINGS_TITLE);
    await chooseLanguage(game, 22);
    const after = await game.waitFor('the settings title in Japanese', async () => {
      const t = await game.text(...SETTINGS_TITLE);
      return JAPANESE.test(t) ? t : null;
    }).catch(() => game.text(...SETTINGS_TITLE));
    check(before !== after && JAPANESE.test(after), `language: the settings title went from "${before}" to "${after}"`);
    check(!game.logged('no font has'), 'language: every language name is drawn with no missing glyph');
    const languageLabel = await game.text('Win_SettingWindow', 'Root/BG/btnLanguage');
    check(languageLabel.includes('日本語'), `language: the language button says "${languageLabel}"`);
    if (await game.windowOpen('LanguageWindow')) await game.tap('Win_LanguageWindow', 'Root/BG/btnClose');
    await game.waitFor('the language window closed', async () => !(await game.windowOpen('LanguageWindow')));
    await sleep(500);  // the window's closing tween

    // screenshot
    const png = await page.screenshot({ path: join(out, 'screenshot.png'), type: 'png' });
    const img = decodePng(png);
    const scale = img.width / VIEWPORT.width;
    check(img.height > img.width, `screenshot: portrait (${img.width}x${img.height})`);
    check(distinctColours(img) > 40, `screenshot: not blank (${distinctColours(img)} colours)`);
    for (const path of ['Root/BG/title', 'Root/BG/lblLanguage', 'Root/BG/btnLanguage/Text']) {
      const r = await game.rect('Win_SettingWindow', path);
      const ink = r ? inkIn(img, r, scale) : 0;
      check(ink > 60, `screenshot: the label ${path} is inked (${ink} pixels)`);
    }
    // text: the browser's shaping and line breaking through the game's text system
    const layout = async (text, lang, width) => JSON.parse(await game.call('quayside_layout', text, lang, String(width)));
    const thai = 'ภาษาไทยง่ายนิดเดียว';
    const thaiWords = await page.evaluate((t) => {
      const starts = [], enc = new TextEncoder();
      for (const s of new Intl.Segmenter('th', { granularity: 'word' }).segment(t))
        starts.push(enc.encode(t.slice(0, s.index)).length);
      return starts;
    }, thai);
    const thaiLayout = await layout(thai, 'th', 90);
    check(thaiLayout.lines > 1 && thaiLayout.lineStarts.every((b) => thaiWords.includes(b)),
          `text: wrapped Thai starts every line at a word (${JSON.stringify(thaiLayout.lineStarts)} of ${JSON.stringify(thaiWords)})`);
    const japanese = '設定を変更しました。言語を選んでください。';
    const jaLayout = await layout(japanese, 'ja', 100);
    const jaBytes = Buffer.from(japanese);
    const badStart = jaLayout.lineStarts.some((b) => ['。', 'ょ', 'ゃ', 'っ'].some((c) => jaBytes.subarray(b).toString().startsWith(c)));
    check(jaLayout.lines > 2 && !badStart, `text: wrapped Japanese breaks between characters, never before "。" (${jaLayout.lines} lines)`);
    const missing = await layout('Quay\u0378side', 'en', 0);
    check(missing.missing.includes('U+0378') && game.logged('no font has U+0378'),
          `text: a codepoint no font has is reported (${JSON.stringify(missing.missing)})`);

    // A save (the page hidden and shown again), then what it saved.
    await game.setHidden(true);
    await game.setHidden(false);
    const stateBefore = await game.state();

    // reload
    await game.open(url, { reload: true });
    const reloaded = await game.state();
    check(reloaded.storeSource === 'main', `reload: the save is read back (${reloaded.storeSource})`);
    check(reloaded.settings.curLang === 22, `reload: the language is kept (${reloaded.settings.curLang})`);
    // Every record saved before is back (the game may have added more since).
    const savedKeys = Object.keys(stateBefore.records);
    const lost = savedKeys.filter((k) => !(k in reloaded.records));
    check(savedKeys.length > 0 && lost.length === 0,
          `reload: the saved records are all back (${savedKeys.length - lost.length} of ${savedKeys.length})`);
    await game.tapOpen('Win_TopDataWindow', 'Root/up/btnSetting', 'SettingWindow');
    const title = await game.text(...SETTINGS_TITLE);
    check(JAPANESE.test(title), `reload: the labels are still Japanese ("${title}")`);
    figures.warmFirstFrameMs = Math.round(await page.evaluate(() => window.quaysideStats.firstFrameMs));

    // away: the tab closed, opened again an hour later; the absence counts
    // (capped as the game caps it) from what closing the tab saved
    await page.goto('about:blank');
    const later = await page.evaluateOnNewDocument(() => {
      const now = Date.now.bind(Date), shift = 3600 * 1000;
      Date.now = () => now() + shift;
    });
    await game.open(url);
    await page.removeScriptToEvaluateOnNewDocument(later.identifier);
    const away = game.logs.map((l) => /OffTime :(\d+)/.exec(l)).find(Boolean);
    check(away && Number(away[1]) >= 300, `away: an hour away is counted when the tab opens again (${away && away[1]} s)`);

    // offline
    const controlled = await game.waitFor('the service worker', () =>
      page.evaluate(async () => (await navigator.serviceWorker.ready) && !!navigator.serviceWorker.controller), 20000)
      .catch(() => false);
    check(controlled, 'offline: the service worker controls the page');
    await page.setOfflineMode(true);
    try {
      const offline = await game.open(url, { reload: true });
      check(offline.firstFrameMs > 0 && (await game.state()).settings.curLang === 22,
            'offline: the game starts from the cache with its save');
    } catch (e) {
      check(false, `offline: ${e.message}`);
    } finally {
      await page.setOfflineMode(false);
    }

    // cut off: every write of this page dies before it commits, as when the
    // tab closes mid-write; the next visit finds the previous save whole
    await game.open(url);
    await page.evaluate(() => {
      // Every record is written, then the transaction dies before it commits.
      IDBTransaction.prototype.commit = function () { this.abort(); };
    });
    await chooseLanguage(game, 23);
    await game.setHidden(true);
    await game.waitForLog('did not store the save');
    await page.goto('about:blank');
    await game.open(url);
    const afterCut = await game.state();
    check(afterCut.storeSource === 'main' && afterCut.settings.curLang === 22,
          `cut off: the previous save is read whole (${afterCut.storeSource}, language ${afterCut.settings.curLang})`);

    // damaged: the record of prefs.dat cut short behind the game's back
    await withStore(page, origin, async (db) => {
      const get = (k) => new Promise((ok) => { const r = db.transaction('files').objectStore('files').get(k); r.onsuccess = () => ok(r.result); });
      const main = await get('prefs.dat');
      await new Promise((ok, fail) => {
        const tx = db.transaction('files', 'readwrite');
        tx.objectStore('files').put(main.slice(0, Math.floor(main.length * 2 / 3)), 'prefs.dat');
        tx.oncomplete = ok;
        tx.onabort = () => fail(tx.error);
      });
    });
    await game.open(url);
    const damaged = await game.state();
    check(game.logged('is bad: truncated') && game.logged('reading the backup'),
          'damaged: the cut record is reported and the backup read');
    check(damaged.storeSource === 'backup', `damaged: the game runs on the backup (${damaged.storeSource})`);

    // quota: no room for the save (the browser refuses a store that grows,
    // as a phone short of space does); it stays in memory, is stored once
    // there is room, and a reload finds it
    await page.goto('about:blank');
    await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
    await game.open(url);
    await chooseLanguage(game, 23);
    await game.setHidden(true);
    const quotaRefused = await game.waitForLog('did not store the save (QuotaExceededError', 10000).catch(() => false);
    check(quotaRefused, 'quota: a full quota is reported as QuotaExceededError');
    await game.setHidden(false);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin });
    const stored = await game.waitForLog('the save is stored again', 20000).catch(() => false);
    check(stored, 'quota: the save is stored once there is room');
    await game.open(url, { reload: true });
    check((await game.state()).settings.curLang === 23, 'quota: a reload finds what was stored late');

    // cleared between runs
    await page.goto('about:blank');
    await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    await game.open(url);
    const cleared = await game.state();
    check(game.logged('holds no save') && cleared.storeSource === 'fresh',
          `cleared: a fresh game, said in the log (${cleared.storeSource})`);
    check(cleared.settings.curLang === 10, `cleared: back in the browser's language (${cleared.settings.curLang})`);
    check(!game.logs.some((l) => l.startsWith('[pageerror]')), 'no script errors in the page');

    await playTheChain(game, url);
    const noSprite = game.allLogs.filter((l) => l.includes('Sprite is null') || l.includes('Failed Load_Asset'));
    check(noSprite.length === 0, `every sprite the game sets from code is found (${noSprite.slice(0, 2).join('; ')})`);
  } finally {
    writeFileSync(join(out, 'page.log'), gameLogs.join('\n') + '\n');
    await browser.close();
    server.close();
  }

  // the figures
  const wasm = readFileSync(join(site, 'quayside.wasm'));
  const data = readFileSync(join(site, 'quayside.data'));
  const js = readFileSync(join(site, 'quayside.js'));
  const gz = (b) => gzipSync(b, { level: 9 }).length;
  const br = (b) => brotliCompressSync(b, { params: { [zlib.BROTLI_PARAM_QUALITY]: 11 } }).length;
  figures.wasmBytes = wasm.length;
  figures.dataBytes = data.length;
  figures.jsBytes = js.length;
  figures.wasmDataGzipBytes = gz(wasm) + gz(data);
  figures.wasmDataBrotliBytes = br(wasm) + br(data);
  figures.allGzipBytes = figures.wasmDataGzipBytes + gz(js);
  writeFileSync(join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
  const frameLine = (f) => f ? `${f.fps} frames a second, animation frames ${f.rafMedianMs} ms (95 % under ` +
    `${f.rafP95Ms} ms), the game's work ${f.workMs} ms a frame of which ${f.updateMs} ms update` : 'not measured';
  console.log(`figures: wasm+data ${mb(figures.wasmDataGzipBytes)} gzip, ${mb(figures.wasmDataBrotliBytes)} brotli` +
              ` (with the script ${mb(figures.allGzipBytes)} gzip); first frame ${figures.firstFrameMs} ms after` +
              ` navigation (main screen at ${figures.mainScreenMs} ms, a warm load ${figures.warmFirstFrameMs} ms);` +
              ` main screen ${frameLine(figures.mainScreen)};` +
              ` the busy port ${frameLine(figures.port)}`);
  if (failures.length) {
    console.log(`${failures.length} failed:\n  ${failures.join('\n  ')}`);
    process.exitCode = 1;
  }
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exitCode = 1;
});
