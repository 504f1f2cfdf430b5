// The browser build in headless Chromium, served from 127.0.0.1 only:
//   - a phone (touch, high DPI): the page loads, the splash leads to the home screen, its play
//     button to Easy 1 1, a touch drag of the red car wins it, the progress reaches IndexedDB, and after a reload
//     the game opens on Easy 1 2;
//   - a desktop window (mouse): the same first level, won with a mouse drag.
// On both, the loading screen goes once the game runs, the canvas fills the window in device
// pixels (also after the window turns sideways), the sound's audio context runs, and the log
// holds no error. A screenshot of each is written into OUT.
//
//   node tests/web/smoke.cjs SITE_DIR OUT_DIR     (playwright-core on NODE_PATH)
"use strict";

const { chromium } = require("playwright-core");
const { spawn } = require("child_process");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const [siteDir, outDir] = process.argv.slice(2);
if (!siteDir || !outDir) {
  console.error("usage: node tests/web/smoke.cjs SITE_DIR OUT_DIR");
  process.exit(2);
}
const browserPath = process.env.CHROMIUM || "/usr/bin/chromium";
const serveScript = path.join(__dirname, "..", "..", "scripts", "serve-web");

// --- a PNG reader, enough for the browser's screenshots (8-bit RGB or RGBA, no interlace) ---
function readPng(buffer) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString("ascii", pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("unsupported PNG");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error("unsupported PNG colour type " + body[9]);
    } else if (type === "IDAT") data.push(body);
    else if (type === "IEND") break;
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels };
}

// The largest patch of a colour in a screenshot: its centre and size in page pixels.
function findPatch(png, scale, what, isColour) {
  const { width, height, channels, pixels } = png;
  const red = new Uint8Array(width * height);
  for (let i = 0; i < width * height; i++)
    red[i] = isColour(pixels[i * channels], pixels[i * channels + 1], pixels[i * channels + 2]) ? 1 : 0;
  const seen = new Uint8Array(width * height);
  let best = null;
  const stack = [];
  for (let start = 0; start < width * height; start++) {
    if (!red[start] || seen[start]) continue;
    let count = 0, x0 = width, y0 = height, x1 = 0, y1 = 0;
    stack.push(start);
    seen[start] = 1;
    while (stack.length) {
      const i = stack.pop();
      const x = i % width, y = (i - x) / width;
      count++;
      x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      for (const j of [i - 1, i + 1, i - width, i + width]) {
        if (j < 0 || j >= width * height || seen[j] || !red[j]) continue;
        if (Math.abs((j % width) - x) > 1) continue;
        seen[j] = 1;
        stack.push(j);
      }
    }
    if (!best || count > best.count) best = { count, x0, y0, x1, y1 };
  }
  if (!best || best.count < 50) throw new Error("no " + what + " found on the screen");
  return { x: (best.x0 + best.x1) / 2 / scale, y: (best.y0 + best.y1) / 2 / scale,
           w: (best.x1 - best.x0) / scale, h: (best.y1 - best.y0) / scale };
}

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn("/usr/bin/python3", [serveScript, siteDir, "0"], {
      env: { ...process.env, SERVE_WEB_QUIET: "1" }, stdio: ["ignore", "pipe", "inherit"] });
    server.on("error", reject);
    server.stdout.setEncoding("utf8");
    server.stdout.once("data", (line) => {
      const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(line);
      if (m) resolve({ server, url: m[1] });
      else reject(new Error("the server said: " + line));
    });
  });
}

// Collects the program's log lines from the console and waits for one to appear.
function watchLog(page) {
  const lines = [];
  const waiters = [];
  page.on("console", (message) => {
    const text = message.text();
    lines.push(text);
    for (const w of waiters.slice()) if (w.test(text)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(text); }
  });
  page.on("pageerror", (error) => lines.push("page error: " + error.message));
  return {
    lines,
    clear() { lines.length = 0; },
    waitFor(pattern, timeoutMs, what) {
      const found = lines.find((l) => pattern.test(l));
      if (found) return Promise.resolve(found);
      return new Promise((resolve, reject) => {
        const w = { test: (t) => pattern.test(t), resolve };
        waiters.push(w);
        setTimeout(() => {
          if (waiters.includes(w)) reject(new Error("timed out waiting for " + what + "; last lines:\n  " +
            lines.slice(-25).join("\n  ")));
        }, timeoutMs);
      });
    },
  };
}

// The player's red, not the orange-red of a button.
async function carOnScreen(page, scale) {
  const png = readPng(await page.screenshot({ type: "png" }));
  return findPatch(png, scale, "red car", (r, g, b) => r > 170 && g < 60 && b < 75);
}

// The home screen's green play button.
async function playButtonOnScreen(page, scale) {
  const png = readPng(await page.screenshot({ type: "png" }));
  return findPatch(png, scale, "play button", (r, g, b) => g > 140 && r < 120 && b < 90 && g - r > 60);
}

async function tapWithMouse(page, at) {
  await page.mouse.click(at.x, at.y);
}

async function tapWithTouch(page, at) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
  await page.waitForTimeout(60);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// The drawing buffer matches the window in device pixels (waits for the game to follow a resize).
async function canvasFillsWindow(page) {
  await page.waitForFunction(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return r.width === innerWidth && r.height === innerHeight &&
      Math.abs(c.width - innerWidth * devicePixelRatio) <= 1 && Math.abs(c.height - innerHeight * devicePixelRatio) <= 1;
  }, null, { timeout: 10000 }).catch(async () => {
    const got = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio,
      document.getElementById("canvas").width, document.getElementById("canvas").height]);
    throw new Error("window " + got[0] + "x" + got[1] + " @" + got[2] + ", canvas " + got[3] + "x" + got[4]);
  });
}

async function dragWithMouse(page, from, dx) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + dx, from.y, { steps: 24 });
  await page.mouse.up();
}

async function dragWithTouch(page, from, dx) {
  const cdp = await page.context().newCDPSession(page);
  const point = (x) => [{ x, y: from.y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from.x) });
  for (let i = 1; i <= 24; i++) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(from.x + (dx * i) / 24) });
    await page.waitForTimeout(16);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

const results = [];
function check(name, fn) {
  return fn().then(
    () => { results.push([name, true]); console.log("ok   " + name); },
    (error) => { results.push([name, false]); console.log("FAIL " + name + "\n     " + String(error.stack || error).split("\n").join("\n     ")); });
}

async function playFirstLevel(browser, url, device, drag, tap, shot, alsoReload) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  const log = watchLog(page);
  try {
    await check(device.name + ": the page loads; the splash and the home screen lead to Easy 1 1", async () => {
      await page.goto(url, { waitUntil: "load" });
      await page.waitForFunction(() => window.Module && window.Module.calledRun === true, null, { timeout: 120000 });
      await log.waitFor(/scene "Splash" loaded/, 30000, "the splash");
      await page.waitForTimeout(800);
      await page.screenshot({ path: path.join(outDir, device.name + "-splash.png") });
      await log.waitFor(/scene "Game" loaded/, 30000, "the Game scene");
      // The Game scene opens on the home screen; its play button leads to the player's level.
      await page.waitForTimeout(1500);
      await tap(page, await playButtonOnScreen(page, device.deviceScaleFactor || 1));
      await log.waitFor(/m_CurrentLevel = 0 1 1/, 10000, "Easy 1 1");
      const hidden = await page.evaluate(() => getComputedStyle(document.getElementById("loading")).opacity);
      if (Number(hidden) > 0.01) throw new Error("the loading screen is still shown");
    });
    await check(device.name + ": the canvas fills the window at the screen's pixel density", async () => {
      await canvasFillsWindow(page);
    });
    await check(device.name + ": a drag of the red car wins Easy 1 1", async () => {
      await page.waitForTimeout(1500); // the board's entrance
      const car = await carOnScreen(page, device.deviceScaleFactor || 1);
      const synced = await page.evaluate(() => Module.gridlockSyncCount);
      // A cell is enough to reach the exit; more stops at the edge of the board.
      console.log(`     red car at ${Math.round(car.x)},${Math.round(car.y)} (${Math.round(car.w)}x${Math.round(car.h)})`);
      await drag(page, car, car.w * 2);
      await log.waitFor(/^.*Easy;1;1\s*$/, 15000, "the win of Easy 1 1");
      // The won level is saved, and the save reaches IndexedDB.
      await page.waitForFunction((n) => Module.gridlockSyncCount > n, synced, { timeout: 15000 });
      // The game's sound plays through the browser's audio context. (Headless Chromium does not
      // hold sound back until a first gesture, so the resume on that gesture is not exercised.)
      const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
      if (audio !== "running")
        throw new Error("the audio context is " + audio + " after a drag; the log says:\n  " +
          log.lines.filter((l) => /audio/i.test(l)).join("\n  "));
    });
    await check(device.name + ": the canvas follows the window turned sideways", async () => {
      const size = device.viewport;
      await page.setViewportSize({ width: size.height, height: size.width });
      await canvasFillsWindow(page);
      await page.setViewportSize(size);
      await canvasFillsWindow(page);
    });
    if (alsoReload) {
      await check(device.name + ": after a reload the game goes on at Easy 1 2", async () => {
        log.clear();
        await page.reload({ waitUntil: "load" });
        await page.waitForFunction(() => window.Module && window.Module.calledRun === true, null, { timeout: 120000 });
        await log.waitFor(/scene "Game" loaded/, 30000, "the Game scene after the reload");
        await page.waitForTimeout(1500);
        await tap(page, await playButtonOnScreen(page, device.deviceScaleFactor || 1));
        await log.waitFor(/m_CurrentLevel = 0 1 2/, 10000, "Easy 1 2 after the reload");
      });
    }
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(outDir, shot) });
    console.log("     screenshot " + path.join(outDir, shot));
    await check(device.name + ": the log holds no error", async () => {
      const errors = log.lines.filter((l) => /\[error\]|page error/i.test(l));
      if (errors.length) throw new Error("errors in the log:\n  " + errors.join("\n  "));
    });
  } finally {
    await context.close();
  }
}

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  const { server, url } = await startServer();
  let browser;
  try {
    browser = await chromium.launch({
      executablePath: browserPath,
      headless: true,
      args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist",
             "--no-proxy-server"],
    });
    const phone = { name: "phone", viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                    isMobile: true, hasTouch: true };
    const desktop = { name: "desktop", viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };
    await playFirstLevel(browser, url, phone, dragWithTouch, tapWithTouch, "phone-390x844@3x.png", true);
    await playFirstLevel(browser, url, desktop, dragWithMouse, tapWithMouse, "desktop-1280x800.png", false);
  } finally {
    if (browser) await browser.close();
    server.kill();
  }
  const failed = results.filter((r) => !r[1]).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((error) => {
  console.error(error);
  console.log("0 passed, 1 failed");
  process.exit(1);
});
