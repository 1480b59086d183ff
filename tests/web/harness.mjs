// What every web check shares: the build served by scripts/serve-web.sh (so
// its headers are tested too), the system's headless Chromium on its
// software rasteriser, phones of several shapes, and a list of failures.
import { chromium } from "playwright-core";
import { spawn } from "node:child_process";
import { createServer } from "node:net";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

// The phones and windows the page is tried on.
export const viewports = {
  phone390: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  phone360: { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  phone430: { width: 430, height: 932, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  sideways: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  desktop: { width: 1920, height: 1080, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
};

const freePort = () =>
  new Promise((done, fail) => {
    const s = createServer();
    s.on("error", fail);
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => done(port));
    });
  });

export async function serve(build) {
  const port = await freePort();
  const child = spawn(join(root, "scripts/serve-web.sh"), [build, String(port)], {
    env: { ...process.env, SERVE_WEB_QUIET: "1" },
    stdio: ["ignore", "pipe", "inherit"],
  });
  await new Promise((ready, fail) => {
    child.stdout.on("data", (chunk) => {
      if (String(chunk).includes("serving")) ready();
    });
    child.on("exit", (code) => fail(new Error(`serve-web.sh ended with ${code}`)));
  });
  return { build, origin: `http://127.0.0.1:${port}`, url: `http://127.0.0.1:${port}/pedalosaur.html`, stop: () => child.kill() };
}

export function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    // No GPU here: WebGL2 on Chromium's software rasteriser.
    args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=no-user-gesture-required"],
  });
}

export class Checks {
  constructor() {
    this.failures = [];
  }
  check(ok, what) {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (!ok) this.failures.push(what);
    return ok;
  }
}

// A fresh phone (its own storage and service workers) with the page open.
// `before` runs in the page ahead of its own scripts, on every load.
export async function openPhone(browser, url, viewport, { before, arg, goto = true } = {}) {
  const { width, height, ...device } = viewport;
  const context = await browser.newContext({ viewport: { width, height }, ...device });
  if (before) await context.addInitScript(before, arg);
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push(`page error: ${e.message}`));
  if (goto) await page.goto(url);
  return { context, page, log, close: () => context.close() };
}

// True once the test passes in the page, false if it never does.
export const waitFor = (page, test, timeout = 90000, arg = undefined) =>
  page.waitForFunction(test, arg, { timeout, polling: 100 }).then(
    () => true,
    () => false,
  );

export const atMainMenu = (page) =>
  waitFor(page, () => Module.firstFrameDrawn === true && Module.gameState === "MainMenu" && Module.framesDrawn > 30);

// The canvas's centre, in CSS pixels of the page.
export async function canvasBox(page) {
  return page.locator("#canvas").boundingBox();
}

export async function tapCentre(page) {
  const box = await canvasBox(page);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// The widgets on screen in CSS pixels of the page, as the game reports them.
export async function widgets(page) {
  return page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    const k = r.width / c.width;
    return Module.widgets().map((w) => ({
      ...w,
      x: r.left + w.x * k,
      y: r.top + w.y * k,
      w: w.w * k,
      h: w.h * k,
      fontCss: w.fontPx === undefined ? undefined : w.fontPx * k,
      drawnFontCss: w.drawnFontPx === undefined ? undefined : w.drawnFontPx * k,
    }));
  });
}

export const texts = async (page) => (await widgets(page)).filter((w) => w.kind === "text").map((w) => w.text);
