// The browser build played as a phone player plays it: Debian's Chromium, headless, a 412x915
// viewport at device scale 2.625 with touch, the page served by scripts/serve-web. The steps run
// in order on one page (each builds on the one before); what the game shows is read through the
// scene dump the page exposes (pelmorixPage.dumpScene(), the JSON of --dump-scene) and through
// screenshots.
// Usage: node tests/web/browser_test.mjs [BUILD_DIR]   (default build-web)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { decodePng } from './lib/png.mjs';
import { GamePage, PHONE, entities, find, launch, serve, sleep, until } from './lib/session.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const shots = path.join(buildDir, 'test-shots');
const DATA_FOLDER = '/libsdl/Pelmorix';  // SDL's per-user folder in the browser, in IndexedDB
const MAX_TRANSFER = 4 * 1000 * 1000;  // bytes, gzip, the whole page at its first load

// Mean colour of a box of a screenshot (x, y from the top-left, device pixels).
function mean(png, x0, y0, w, h) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let y = y0; y < y0 + h; y += 2) for (let x = x0; x < x0 + w; x += 2) {
    const p = png.pixel(x, y);
    sum[0] += p[0]; sum[1] += p[1]; sum[2] += p[2]; n++;
  }
  return sum.map((v) => v / n);
}
// Shares of near-white and of dark pixels in a box.
function share(png, x0, y0, w, h) {
  let white = 0, dark = 0, n = 0;
  for (let y = y0; y < y0 + h; y++) for (let x = x0; x < x0 + w; x++) {
    const p = png.pixel(x, y);
    if (p.every((v) => v > 225)) white++;
    if (p.every((v) => v < 110)) dark++;
    n++;
  }
  return { white: white / n, dark: dark / n };
}
// A dumped rectangle (from the bottom-left) in screenshot coordinates (from the top-left).
function boxOf(rect, png) {
  return { x: Math.round(rect.x), y: Math.round(png.height - rect.y - rect.height), w: Math.round(rect.width), h: Math.round(rect.height) };
}
function distinctColours(png, step = 7) {
  const seen = new Set();
  for (let y = 0; y < png.height; y += step) for (let x = 0; x < png.width; x += step) {
    const p = png.pixel(x, y);
    seen.add((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
  }
  return seen.size;
}
async function screenshot(game, name) {
  const buffer = await game.page.screenshot({ path: path.join(shots, name + '.png') });
  return decodePng(Buffer.from(buffer));
}
// The canvas covers the screen at device pixels (a fractional device size rounds either way).
function fills(canvas, png) {
  return Math.abs(canvas.width - png.width) <= 1 && Math.abs(canvas.height - png.height) <= 1 &&
    Math.abs(canvas.cssWidth * PHONE.deviceScaleFactor - png.width) <= 1;
}
function expect(ok, message) { if (!ok) throw new Error(message); }

// The chunk standing just above the bottom one decides the safe side of the next chop: a branch
// on the left side hits a player standing left.
function safeSide(dump) {
  const trunk = [...entities(dump)].filter((e) => e.components?.includes('LumbermanChunk') && e.activeInHierarchy &&
    (e.children || []).some((c) => c.components?.includes('LumbermanChunk')));
  expect(trunk.length === 1, `one trunk expected, found ${trunk.length}`);
  const above = trunk[0].children.filter((c) => c.components?.includes('LumbermanChunk'))
    .sort((a, b) => a.position[1] - b.position[1]);
  const next = above[0].fields.LumbermanChunk.ChunkType;
  return next === 'Left' ? 'right' : 'left';
}
const lumberman = (dump) => find(dump, 'Lumberman')?.fields?.Lumberman;

async function chop(game, side) {
  await game.tapAt(side === 'left' ? 0.2 : 0.8, 0.75);
}

// The advert network has an interstitial ready (a game entered before then shows none).
async function advertReady(game) {
  await until('an interstitial ready', async () =>
    find(await game.dump(), 'AdsManager')?.fields?.AdsManager?.['IsReady.Interstitial_Android'] === true, 30000);
}

// Enters Lumberman from the menu: the advert first, closed with its close button, then the
// tutorial's OK.
async function enterLumberman(game) {
  await advertReady(game);
  const tile = await game.entity('Tile_Lumberman');
  await game.tapRect(tile.screenRect);
  await game.entity('AdvertOverlay/Caption');
  const close = await game.entity('AdvertOverlay/Close', 30000);
  await game.tapRect(close.screenRect);
  await game.gone('AdvertOverlay/Caption');
  const ok = await game.entity('TutorialPanel/OkButton');
  await game.tapRect(ok.screenRect);
  await game.gone('TutorialPanel');
}

const steps = [
  ['the page loads within the size budget and draws the menu', async (t) => {
    const transferred = new Map();
    const cdp = await t.page.createCDPSession();
    await cdp.send('Network.enable');
    const urls = new Map();
    cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
    cdp.on('Network.loadingFinished', (e) => transferred.set(e.requestId, e.encodedDataLength));
    await t.game.open(t.url);
    await until('the first frame', () => t.game.eval('Module.firstFrameMs'), 120000);
    await t.game.entity('Tile_Lumberman');
    await sleep(500);  // a few more frames: pictures made on worker threads are in
    const total = [...transferred.values()].reduce((a, b) => a + b, 0);
    const files = [...transferred.keys()].map((id) => path.basename(urls.get(id) || '?') + ' ' + transferred.get(id));
    t.note(`transfer at first load: ${total} bytes over ${transferred.size} responses (${files.join(', ')})`);
    expect(total <= MAX_TRANSFER, `page transfer ${total} bytes is over ${MAX_TRANSFER}`);
    await cdp.detach();

    const png = await screenshot(t.game, 'menu-portrait');
    const c = await t.game.canvas();
    expect(fills(c, png), `canvas ${c.width}x${c.height} should fill the ${png.width}x${png.height} screen at device pixels`);
    expect(distinctColours(png) > 200, 'the screenshot is nearly uniform: the menu is not drawn');
    const top = mean(png, 20, 20, 200, 100);  // the backdrop: a violet-blue gradient
    expect(top[2] > top[0] && top[2] > top[1] + 40, `backdrop colour ${top.map(Math.round)} is not the menu's`);
    const dump = await t.game.dump();
    const body = boxOf(find(dump, 'Tile_Lumberman/Body').screenRect, png);
    // The tile's name band: a white card with dark letters on it.
    const band = share(png, body.x + 20, body.y + body.h - 90, body.w - 40, 60);
    expect(band.white > 0.5 && band.dark > 0.03, `the Lumberman tile is not drawn where the dump places it (white ${band.white.toFixed(2)}, dark ${band.dark.toFixed(2)})`);
  }],

  ['sound starts with the first touch; a tap on the Lumberman tile shows the advert and its close button closes it', async (t) => {
    const before = await t.game.eval('pelmorixPage.audioState()');
    expect(before === 'suspended', `sound was ${before} before any touch`);
    await advertReady(t.game);
    const tile = await t.game.entity('Tile_Lumberman');
    await t.game.tapRect(tile.screenRect);
    await until('sound after the first touch', async () => (await t.game.eval('pelmorixPage.audioState()')) === 'running', 10000);
    const caption = await t.game.entity('AdvertOverlay/Caption');
    expect(caption.text === 'Advertisement', `advert caption "${caption.text}"`);
    const close = await t.game.entity('AdvertOverlay/Close', 30000);
    await t.game.tapRect(close.screenRect);
    await t.game.gone('AdvertOverlay/Caption');
    const dump = await t.game.dump();
    expect(dump.scene.name === 'Lumberman', `scene ${dump.scene.name} after the advert`);
  }],

  ['three safe chops by touch: the score label reads 3', async (t) => {
    const ok = await t.game.entity('TutorialPanel/OkButton');
    await t.game.tapRect(ok.screenRect);
    await t.game.gone('TutorialPanel');
    for (let i = 1; i <= 3; i++) {
      await chop(t.game, safeSide(await t.game.dump()));
      await until(`score ${i}`, async () => lumberman(await t.game.dump()).score === i, 10000);
    }
    const dump = await t.game.dump();
    expect(find(dump, 'TopBar/Score').text === '3', `score label "${find(dump, 'TopBar/Score').text}"`);
    expect(!lumberman(dump).hit, 'a chop hit a branch');
  }],

  ['the back gesture and Escape are the back key; store links open in a new tab', async (t) => {
    await t.page.evaluate(() => history.back());
    await t.game.entity('PausePanel/Card');
    await t.page.evaluate(() => {
      window.openedLinks = [];
      window.open = (url, target) => { window.openedLinks.push([url, target]); return null; };
    });
    const rate = await t.game.entity('PausePanel/RateUsButton');
    await t.game.tapRect(rate.screenRect);
    const opened = await until('a store link', () => t.page.evaluate(() => window.openedLinks[0]), 10000);
    expect(/^https?:\/\//.test(opened[0]) && opened[1] === '_blank', `store link opened as ${JSON.stringify(opened)}`);
    await t.page.keyboard.press('Escape');
    await t.game.gone('PausePanel');
    expect(lumberman(await t.game.dump()).score === 3, 'the game did not go on after the pause');
  }],

  ['the best is stored: after a reload the game-over card shows it', async (t) => {
    // The time runs out; the score of 3 is the new best.
    const best = await t.game.entity('GameOverPanel/BestLine', 30000);
    expect(best.text === 'NEW RECORD 3', `best line "${best.text}"`);
    await until('the data folder written back', () => t.game.eval(
      'Module.pelmorixDataSync && !Module.pelmorixDataSync.running && Module.pelmorixDataSync.done > 0'), 20000);
    await t.page.reload();
    await until('the first frame after the reload', () => t.game.eval('Module.firstFrameMs'), 120000);
    await enterLumberman(t.game);
    await chop(t.game, safeSide(await t.game.dump()));
    const line = await t.game.entity('GameOverPanel/BestLine', 30000);
    expect(line.text === 'HI SCORE 3', `after the reload the best line reads "${line.text}"`);
    // The analytics file lives in the same stored folder: the entry before the reload is kept.
    const events = await t.game.eval(`FS.readFile('${DATA_FOLDER}/analytics.jsonl', { encoding: 'utf8' })`);
    const entered = events.split('\n').filter((l) => l.includes('"Selected_scenes/Lumberman"')).length;
    expect(entered === 2, `analytics.jsonl holds ${entered} entries of Lumberman, not the 2 of both page loads`);
  }],

  ['turned to landscape the page follows: the play area is centred with the backdrop beside it', async (t) => {
    await t.page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width });
    await until('the canvas to turn', async () => { const c = await t.game.canvas(); return c.width > c.height; }, 20000);
    const card = await until('the card laid out again', async () => {
      const rect = find(await t.game.dump(), 'GameOverPanel/Card')?.screenRect;
      const c = await t.game.canvas();
      return rect && rect.x + rect.width <= c.width && rect.y + rect.height <= c.height ? rect : null;
    }, 20000);
    await sleep(300);
    const png = await screenshot(t.game, 'lumberman-landscape');
    const c = await t.game.canvas();
    expect(fills(c, png), `canvas ${c.width}x${c.height} should fill the ${png.width}x${png.height} screen`);
    const middle = card.x + card.width / 2;
    expect(Math.abs(middle - png.width / 2) < png.width * 0.02, `the card's middle is at ${middle} of ${png.width}`);
    // Beside the play area the backdrop goes on: no black bars, both sides alike.
    const left = mean(png, 4, png.height * 0.3, 60, png.height * 0.4);
    const right = mean(png, png.width - 64, png.height * 0.3, 60, png.height * 0.4);
    expect(left.some((v) => v > 40) && right.some((v) => v > 40), `dark edges: left ${left.map(Math.round)}, right ${right.map(Math.round)}`);
    expect(left.every((v, i) => Math.abs(v - right[i]) < 40), `edges differ: ${left.map(Math.round)} / ${right.map(Math.round)}`);
  }],

  ['the side scroller by touch: one thumb holds a run while the other taps jump', async (t) => {
    await t.page.setViewport(PHONE);
    await until('the canvas upright', async () => { const c = await t.game.canvas(); return c.height > c.width; }, 20000);
    const menu = await t.game.entity('GameOverPanel/MainMenuButton');
    await t.game.tapRect(menu.screenRect);
    await until('the menu', async () => (await t.game.dump()).scene.name === 'Menu', 20000);
    await sleep(600);  // presses in a scene's first moments are not taken
    const tile = await t.game.entity('Tile_Side Scroller');
    await t.game.tapRect(tile.screenRect);
    // An advert may come first: closed once its close button shows.
    await until('the side scroller, no advert over it', async () => {
      const d = await t.game.dump();
      const close = find(d, 'AdvertOverlay/Close');
      if (close?.activeInHierarchy) await t.game.tapRect(close.screenRect);
      return d.scene.name === 'SideScroller' && !find(d, 'AdvertOverlay/Caption')?.activeInHierarchy;
    }, 30000);
    const hint = await t.game.entity('Hint');
    expect(hint.text.startsWith('Hold'), `the hint on a phone reads "${hint.text}"`);
    // Two fingers through the browser's own touch events (CSS pixels from the top-left).
    const c = await t.game.canvas();
    const css = (rect) => ({ x: (rect.x + rect.width / 2) * c.cssWidth / c.width,
      y: (c.height - (rect.y + rect.height / 2)) * c.cssHeight / c.height });
    const run = css((await t.game.entity('RunRight')).screenRect);
    const jump = css((await t.game.entity('JumpButton')).screenRect);
    const hero = async () => { const d = await t.game.dump(); return { at: find(d, 'Hero').position, jump: find(d, 'Hero').fields.Jump }; };
    const start = await hero();
    // touchStart lists every finger down, touchEnd the fingers that lift.
    const touch = (type, points) => t.game.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await touch('touchStart', [{ ...run, id: 1 }]);
    await until('running right', async () => (await hero()).jump.horizontalInput === 1, 10000);
    await touch('touchStart', [{ ...run, id: 1 }, { ...jump, id: 2 }]);
    await sleep(60);
    await touch('touchEnd', [{ ...jump, id: 2 }]);
    const up = await until('in the air, still running', async () => {
      const h = await hero();
      return h.at[1] > start.at[1] + 1 && h.jump.horizontalInput === 1 ? h : null;
    }, 10000);
    await touch('touchEnd', [{ ...run, id: 1 }]);
    expect(up.at[0] > start.at[0] + 0.1, `ran from x ${start.at[0]} to ${up.at[0]}`);
  }],

  ['the menu cards by touch: the trophy shows the stored best; Reset progress clears it, still cleared after a reload', async (t) => {
    await t.page.evaluate(() => history.back());
    const menu = await t.game.entity('PausePanel/MainMenuButton');
    await t.game.tapRect(menu.screenRect);
    await until('the menu', async () => (await t.game.dump()).scene.name === 'Menu', 20000);
    await sleep(600);  // presses in a scene's first moments are not taken
    const bestOnCard = async () => {
      await t.game.tapRect((await t.game.entity('Tile_Lumberman/LeaderboardButton')).screenRect);
      const best = await t.game.entity('TrophyCard/Card/Best/Value');
      await t.game.tapRect((await t.game.entity('TrophyCard/Card/CloseButton')).screenRect);
      await t.game.gone('TrophyCard/Card');
      expect((await t.game.dump()).scene.name === 'Menu', 'a tap on the card went through to the menu below');
      return best.text;
    };
    const before = await bestOnCard();
    expect(before === '3', `the trophy card reads "${before}", not the stored best of 3`);

    await t.game.tapRect((await t.game.entity('SettingsButton')).screenRect);
    await t.game.tapRect((await t.game.entity('SettingsPanel/Card/ResetProgressRow')).screenRect);
    await t.game.tapRect((await t.game.entity('ResetPanel/Card/ResetButton')).screenRect);
    const ok = await t.game.entity('ResetPanel/Card/OkButton', 20000);
    await t.game.tapRect(ok.screenRect);
    await t.game.gone('ResetPanel/Card');
    await t.game.tapRect((await t.game.entity('SettingsPanel/Card/BackButton')).screenRect);
    await t.game.gone('SettingsPanel/Card');
    const after = await bestOnCard();
    expect(after === '0', `after the reset the trophy card reads "${after}"`);

    // The store writes the folder back as the reset commits: once no write is under way, the
    // reset is in IndexedDB.
    await until('the reset written back', () => t.game.eval('!Module.pelmorixDataSync.running'), 20000);
    await t.page.reload();
    await until('the first frame after the reload', () => t.game.eval('Module.firstFrameMs'), 120000);
    await t.game.entity('Tile_Lumberman');
    await sleep(600);
    const reloaded = await bestOnCard();
    expect(reloaded === '0', `after a reload the trophy card reads "${reloaded}": the reset was not stored`);
  }],
];

async function main() {
  if (!fs.existsSync(path.join(buildDir, 'index.html'))) {
    console.log(`no browser build in ${buildDir} (make web)`);
    process.exit(1);
  }
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve(buildDir, root);
  const { browser, close } = await launch();
  let passed = 0, failed = 0;
  const t = { url: server.url, note: (text) => console.log('    ' + text) };
  try {
    t.page = await browser.newPage();
    await t.page.setViewport(PHONE);
    t.game = new GamePage(t.page);
    t.page.on('framenavigated', (f) => t.game.log.push('navigated: ' + f.url()));
    t.page.on('pageerror', (e) => t.game.log.push('pageerror: ' + e.message));
    let broken = null;
    for (const [name, run] of steps) {
      if (broken) {
        console.log(`FAIL ${name}: not run after "${broken}" failed`);
        failed++;
        continue;
      }
      const started = Date.now();
      try {
        await run(t);
        console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
        passed++;
      } catch (e) {
        console.log(`FAIL ${name}: ${e.message}`);
        console.log('    page: ' + await t.game.eval('location.href + " " + document.readyState').catch((x) => x.message));
        await t.page.screenshot({ path: path.join(shots, 'failure.png') }).catch(() => {});
        console.log('    page log (last 30 lines):\n' + t.game.log.slice(-30).map((l) => '      ' + l).join('\n'));
        failed++;
        broken = name;
      }
    }
  } finally {
    await close();
    server.stop();
  }
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.log(`browser: 0 passed, 1 failed (${e.stack || e})`); process.exit(1); });
