// Start-up of the browser build: from the start of the page's navigation to its first drawn
// frame (Module.firstFrameMs, performance.now() when the frame was handed to the browser), for
// the product's menu (index.html) and for the bare SDL page drawing one line of text, linked the
// same way (bare.html); medians of RUNS loads each, alternating, every load in a fresh browser
// context (no cache), the phone viewport of the browser test. Also the page's transfer (gzip).
// Usage: node bench/web_startup.mjs [BUILD_DIR] [RUNS]   (scripts/measure-web-startup)
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { GamePage, PHONE, launch, serve, until } from '../tests/web/lib/session.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const buildDir = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const runs = Number(process.argv[3] || 15);

async function load(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(PHONE);
    const game = new GamePage(page);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    await game.open(url);
    const ms = await until('the first frame', () => game.eval('Module.firstFrameMs'), 120000);
    return { ms, bytes };
  } finally {
    await context.close();
  }
}

const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor((s.length - 1) / 2)]; };

const server = await serve(buildDir, root);
const { browser, close } = await launch();
try {
  const pages = { menu: 'index.html', bare: 'bare.html' };
  const times = { menu: [], bare: [] }, bytes = {};
  for (const name of Object.keys(pages)) await load(browser, server.url + pages[name]);  // warm-up
  for (let i = 0; i < runs; i++) {
    for (const name of Object.keys(pages)) {
      const r = await load(browser, server.url + pages[name]);
      times[name].push(r.ms);
      bytes[name] = r.bytes;
    }
  }
  const m = { menu: median(times.menu), bare: median(times.bare) };
  console.log(`first drawn frame, median of ${runs} loads (headless Chromium, ${PHONE.width}x${PHONE.height} at ${PHONE.deviceScaleFactor}):`);
  console.log(`  pelmorix menu   ${m.menu.toFixed(0)} ms   (min ${Math.min(...times.menu).toFixed(0)}, max ${Math.max(...times.menu).toFixed(0)}), transfer ${bytes.menu} bytes`);
  console.log(`  bare SDL + text ${m.bare.toFixed(0)} ms   (min ${Math.min(...times.bare).toFixed(0)}, max ${Math.max(...times.bare).toFixed(0)}), transfer ${bytes.bare} bytes`);
  console.log(`  ratio ${(m.menu / m.bare).toFixed(2)}x`);
} finally {
  await close();
  server.stop();
}
