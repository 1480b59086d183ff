// Plays the web build in the system's headless Chromium, as a phone would:
// waits for the first drawn frame, taps to play, rides until the run is
// over, then reloads the page, checks that the coin balance came back from
// localStorage and starts a run with the mouse. Pictures of the menu, the
// ride and the game-over popup go to the output folder for a person to
// look at.
//
//   node smoke.mjs <folder with pedalosaur.html> [output folder]
import { chromium } from "playwright-core";
import { createServer } from "node:http";
import { mkdirSync, readFile } from "node:fs";
import { extname, join, normalize, resolve } from "node:path";

const site = resolve(process.argv[2] ?? "");
const out = resolve(process.argv[3] ?? "web-smoke");
mkdirSync(out, { recursive: true });

const types = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
  const file = join(site, path === "/" ? "pedalosaur.html" : path);
  if (!file.startsWith(site)) {
    response.writeHead(403).end();
    return;
  }
  readFile(file, (error, body) => {
    if (error) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream" });
    response.end(body);
  });
});
await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
const url = `http://127.0.0.1:${server.address().port}/pedalosaur.html`;

const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
};

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
  // No GPU here: WebGL2 on Chromium's software rasteriser.
  args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=no-user-gesture-required"],
});
// A phone held upright.
const context = await browser.newContext({
  viewport: { width: 360, height: 640 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
});
const page = await context.newPage();
const log = [];
page.on("console", (message) => log.push(message.text()));
page.on("pageerror", (error) => log.push(`page error: ${error.message}`));

const state = () => page.evaluate(() => ({ state: Module.gameState, coins: Module.coins, frames: Module.framesDrawn }));
// True once the page passes the test, false if it never does.
const waitFor = (test, timeout = 90000) =>
  page.waitForFunction(test, null, { timeout, polling: 100 }).then(
    () => true,
    () => false,
  );

try {
  await page.goto(url);
  check(await waitFor(() => Module.firstFrameDrawn === true), "first frame drawn");
  check(log.some((line) => line.includes("First frame drawn")), 'the log says "First frame drawn"');
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
  });
  check(canvas.height > canvas.width, `portrait canvas ${canvas.width}x${canvas.height}`);
  check(
    Math.abs(canvas.width / canvas.height - canvas.cssWidth / canvas.cssHeight) < 0.01,
    "the canvas is shown at the shape it is drawn in",
  );

  // The main menu's tap target covers the middle of the screen.
  check(await waitFor(() => Module.gameState === "MainMenu" && Module.framesDrawn > 60), "main menu");
  await page.waitForTimeout(1500);
  await page.screenshot({ path: join(out, "menu.png") });
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  check(await waitFor(() => Module.gameState === "Playing", 20000), "a tap starts the run");
  await page.waitForTimeout(4000);
  await page.screenshot({ path: join(out, "ride.png") });

  // A clumsy rider: left, right and jump in turn, whatever comes. The tutorial
  // gets the gesture it waits for within three tries, and sooner or later an
  // obstacle ends the run.
  const touch = await context.newCDPSession(page);
  const finger = async (type, x, y) =>
    touch.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y }] });
  const swipes = [[-1, 0], [1, 0], [0, -1]];
  const x0 = box.x + box.width / 2;
  const y0 = box.y + box.height * 0.75;
  let ended = false;
  for (let i = 0; i < 400 && !ended; ++i) {
    const [dx, dy] = swipes[i % swipes.length];
    // One step a frame or more apart, so the game sees the finger move.
    await finger("touchStart", x0, y0);
    await page.waitForTimeout(120);
    await finger("touchMove", x0 + dx * 120, y0 + dy * 120);
    await page.waitForTimeout(120);
    await finger("touchEnd");
    await page.waitForTimeout(500);
    ended = (await state()).state === "Death";
  }
  check(await waitFor(() => Module.gameState === "Death", 60000), "the run ends");
  await page.waitForTimeout(1500);
  await page.screenshot({ path: join(out, "over.png") });
  const before = await state();
  const saved = await page.evaluate(() => window.localStorage.getItem("pedalosaur.settings"));
  check(saved !== null && saved.includes('"format":1'), "the settings are in localStorage");

  await page.reload();
  check(await waitFor(() => Module.firstFrameDrawn === true && Module.gameState === "MainMenu"), "the reloaded page is back at the main menu");
  const after = await state();
  check(after.coins === before.coins, `coins ${before.coins} before the reload, ${after.coins} after`);

  // A desktop browser's mouse plays as a finger does.
  await page.waitForTimeout(1500);
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  check(await waitFor(() => Module.gameState === "Playing", 20000), "a mouse click starts a run too");
} finally {
  console.log("--- page log (last 40 lines) ---");
  for (const line of log.slice(-40)) console.log(line);
  await browser.close();
  server.close();
}

if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}
console.log(`pictures in ${out}`);
