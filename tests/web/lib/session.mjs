// The browser build served on this machine and played in Debian's Chromium, headless, through
// puppeteer-core: a phone viewport with touch, taps at the places the game's scene dump names.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

// scripts/serve-web on a free port of the loopback address; resolves to { url, stop }.
export function serve(dir, root) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(root, 'scripts/serve-web'), '--dir', dir, '--host', '127.0.0.1',
      '--port', '0', '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const m = text.match(/serving .* at (http:\/\/\S+)/);
      if (m) resolve({ url: m[1].replace('localhost', '127.0.0.1'), stop: () => child.kill() });
    });
    child.on('exit', (code) => reject(new Error(`serve-web ended (${code}) before it listened`)));
  });
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pelmorix-chromium-'));
  const args = ['--headless=new', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', '--disable-extensions',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // As on a phone: sound only after the player's first gesture.
    '--autoplay-policy=user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to start as root otherwise
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: profile,
    protocolTimeout: 120000 });
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `probe` (an async function) until it returns something truthy; fails after `ms`.
export async function until(what, probe, ms = 60000) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    try {
      last = await probe();
      if (last) return last;
    } catch (e) {
      last = e.message;
    }
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}` + (last !== undefined ? ` (last: ${JSON.stringify(last)})` : ''));
}

// Entities of a scene dump, depth first.
export function* entities(dump) {
  const stack = [...(dump?.entities || [])].reverse();
  while (stack.length) {
    const e = stack.pop();
    yield e;
    for (const c of [...(e.children || [])].reverse()) stack.push(c);
  }
}

// The first entity named by a path of names ("GameOverPanel/Card/BestLine"), each step found
// anywhere below the one before.
export function find(dump, pathText) {
  let scope = dump;
  let found = null;
  for (const name of pathText.split('/')) {
    found = null;
    for (const e of entities(scope)) if (e.name === name) { found = e; break; }
    if (!found) return null;
    scope = { entities: found.children || [] };
  }
  return found;
}

// Headless Chromium lets every page play sound at once. A phone's browser does not: a page's
// audio starts suspended and may be resumed only while a gesture of the player's is under way.
// This script, run before the page's own, makes the page's audio behave that way.
const PHONE_AUDIO_POLICY = `(() => {
  const Base = window.AudioContext;
  if (!Base) return;
  window.AudioContext = class extends Base {
    constructor(...args) { super(...args); Base.prototype.suspend.call(this); }
    resume() {
      return navigator.userActivation.isActive ? Base.prototype.resume.call(this) : Promise.resolve();
    }
  };
  window.webkitAudioContext = window.AudioContext;
})();`;

export class GamePage {
  constructor(page) { this.page = page; this.log = []; page.on('console', (m) => this.log.push(m.text())); }

  async open(url) {
    this.cdp = await this.page.createCDPSession();
    await this.page.evaluateOnNewDocument(PHONE_AUDIO_POLICY);
    await this.page.goto(url);
  }

  // Evaluates an expression in the page without lending it a user gesture (puppeteer's own
  // evaluate does, which would let the page start its sound).
  async eval(expression) {
    const r = await this.cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture: false });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
    return r.result.value;
  }

  dump() { return this.eval('pelmorixPage.dumpScene()'); }

  // The canvas's size in device pixels and in CSS pixels.
  canvas() {
    return this.eval(`(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
    })()`);
  }

  // A finger's tap on the middle of a dumped screen rectangle (pixels from the bottom-left).
  async tapRect(rect) {
    const c = await this.canvas();
    const x = (rect.x + rect.width / 2) * c.cssWidth / c.width;
    const y = (c.height - (rect.y + rect.height / 2)) * c.cssHeight / c.height;
    await this.touch(x, y);
  }

  // A finger down for a moment and up again, at CSS pixels.
  async touch(x, y) {
    await this.page.touchscreen.touchStart(x, y);
    await sleep(60);
    await this.page.touchscreen.touchEnd();
  }

  // A tap at a fraction of the canvas (0,0 top-left).
  async tapAt(fx, fy) {
    const c = await this.canvas();
    await this.touch(c.cssWidth * fx, c.cssHeight * fy);
  }

  async entity(pathText, ms = 60000) {
    return until(`entity ${pathText}`, async () => {
      const e = find(await this.dump(), pathText);
      return e && e.activeInHierarchy ? e : null;
    }, ms);
  }

  async gone(pathText, ms = 60000) {
    return until(`${pathText} to go`, async () => {
      const e = find(await this.dump(), pathText);
      return !e || !e.activeInHierarchy;
    }, ms);
  }
}
