// The whole loop as a phone player plays it: the first drawn frame, a tap
// to play, swipes until the run ends, a reload that brings the coins back
// from localStorage, and a run started with a desktop browser's mouse.
import { join } from "node:path";
import { atMainMenu, canvasBox, openPhone, tapCentre, viewports, waitFor } from "./harness.mjs";

export async function run({ browser, server, out, checks }) {
  const { check } = checks;
  // Every percentage the loading screen shows, from its first moment.
  const watchLoading = () => {
    window.loadingShown = [];
    document.addEventListener("DOMContentLoaded", () => {
      const percent = document.querySelector("#loading .percent");
      new MutationObserver(() => window.loadingShown.push(percent.textContent)).observe(percent, {
        childList: true,
        characterData: true,
        subtree: true,
      });
    });
  };
  const phone = await openPhone(browser, server.url, viewports.phone360, { before: watchLoading });
  const { page, context, log } = phone;
  const state = () => page.evaluate(() => ({ state: Module.gameState, coins: Module.coins }));
  try {
    check(await waitFor(page, () => Module.firstFrameDrawn === true), "first frame drawn");
    check(log.some((line) => line.includes("First frame drawn")), 'the log says "First frame drawn"');
    check(await page.locator("#loading").isHidden(), "the loading screen is gone with the first frame");
    const shown = await page.evaluate(() => window.loadingShown);
    check(
      shown.includes("100%") && shown.some((p) => p !== "0%" && p !== "100%") && shown.every((p) => /^\d+%$/.test(p)),
      `the loading screen counts up in percent (${[...new Set(shown)].slice(0, 6).join(" ")} ...)`,
    );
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

    check(await atMainMenu(page), "main menu");
    await page.waitForTimeout(1500);
    await page.screenshot({ path: join(out, "menu-360.png") });
    await tapCentre(page);
    check(await waitFor(page, () => Module.gameState === "Playing", 20000), "a tap starts the run");
    check(await page.evaluate(() => Module.wakeLockWanted === true), "the page asks to keep the screen awake while riding");

    // A clumsy rider: left, right and jump in turn, whatever comes. The
    // tutorial gets the gesture it waits for within three tries, and sooner
    // or later an obstacle ends the run.
    const box = await canvasBox(page);
    const touch = await context.newCDPSession(page);
    const finger = (type, x, y) =>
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
    check(await waitFor(page, () => Module.gameState === "Death", 60000), "the run ends");
    check(await page.evaluate(() => Module.wakeLockWanted === false), "the screen may sleep again once the run is over");
    await page.waitForTimeout(1500);
    await page.screenshot({ path: join(out, "over-360.png") });
    const before = await state();
    const saved = await page.evaluate(() => window.localStorage.getItem("pedalosaur.settings"));
    check(saved !== null && saved.includes('"format":1'), "the settings are in localStorage");

    await page.reload();
    check(await atMainMenu(page), "the reloaded page is back at the main menu");
    const after = await state();
    check(after.coins === before.coins, `coins ${before.coins} before the reload, ${after.coins} after`);
  } finally {
    await phone.close();
  }

  // A desktop browser's mouse plays as a finger does.
  const desk = await openPhone(browser, server.url, viewports.desktop);
  try {
    check(await atMainMenu(desk.page), "main menu in a desktop window");
    await desk.page.waitForTimeout(1500);
    const box = await canvasBox(desk.page);
    await desk.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    check(await waitFor(desk.page, () => Module.gameState === "Playing", 20000), "a mouse click starts a run");
  } finally {
    await desk.close();
  }
}
