// The page on every shape it meets: the drawing buffer stays within two
// pixels per CSS pixel whatever the device's ratio, the scene's share of it
// stays within the dynamic resolution's bounds, and only a phone held
// sideways is asked to turn upright, and a run pauses meanwhile.
import { join } from "node:path";
import { atMainMenu, openPhone, tapCentre, viewports, waitFor } from "./harness.mjs";

const cases = [
  { name: "phone390", upright: false },
  { name: "phone360", upright: false },
  { name: "phone430", upright: false },
  { name: "desktop", upright: false },
  { name: "sideways", upright: true },
];

export async function run({ browser, server, out, checks }) {
  const { check } = checks;
  for (const c of cases) {
    const phone = await openPhone(browser, server.url, viewports[c.name]);
    try {
      const { page } = phone;
      check(await waitFor(page, () => Module.firstFrameDrawn === true && Module.framesDrawn > 30), `${c.name}: drawn`);
      const m = await page.evaluate(() => {
        const canvas = document.getElementById("canvas");
        const r = canvas.getBoundingClientRect();
        const hint = document.getElementById("upright");
        return {
          width: canvas.width,
          height: canvas.height,
          cssWidth: r.width,
          cssHeight: r.height,
          ratio: devicePixelRatio,
          scale: Module.renderScale,
          hint: getComputedStyle(hint).display !== "none",
        };
      });
      check(
        m.width <= 2 * m.cssWidth + 1 && m.height <= 2 * m.cssHeight + 1,
        `${c.name}: buffer ${m.width}x${m.height} within 2x of ${m.cssWidth}x${m.cssHeight} CSS px at ratio ${m.ratio}`,
      );
      check(
        m.width >= Math.min(2, m.ratio) * m.cssWidth - 1,
        `${c.name}: buffer as sharp as the device allows up to 2x (${m.width} px over ${m.cssWidth} CSS px)`,
      );
      check(typeof m.scale === "number" && m.scale >= 0.5 && m.scale <= 1, `${c.name}: scene scale ${m.scale} within [0.5, 1]`);
      check(m.hint === c.upright, `${c.name}: ${c.upright ? "asks" : "does not ask"} to turn the phone upright`);
      if (c.upright) {
        const fonts = await page.evaluate(async () => {
          await document.fonts.ready;
          return [...document.fonts].map((f) => `${f.family} ${f.status}`);
        });
        check(fonts.length > 0 && fonts.every((f) => f.endsWith("loaded")), `${c.name}: the page's font loads (${fonts.join(", ")})`);
        await page.screenshot({ path: join(out, "sideways.png") });
      }
    } finally {
      await phone.close();
    }
  }

  // A phone turned sideways mid-ride: the run pauses under the hint, so the
  // rider does not crash unseen.
  const phone = await openPhone(browser, server.url, viewports.phone390);
  try {
    const { page } = phone;
    check(await atMainMenu(page), "turned: main menu");
    await page.waitForTimeout(1500);
    await tapCentre(page);
    check(await waitFor(page, () => Module.gameState === "Playing", 20000), "turned: a run");
    await page.waitForTimeout(1500);
    check((await page.evaluate(() => Module.paused)) !== true, "turned: riding upright");
    await page.setViewportSize({ width: viewports.phone390.height, height: viewports.phone390.width });
    check(await waitFor(page, () => Module.paused === true, 5000), "turned: sideways, the run pauses under the hint");
    check(await page.locator("#upright").isVisible(), "turned: the hint shows");
    await page.setViewportSize({ width: viewports.phone390.width, height: viewports.phone390.height });
    check(await page.locator("#upright").isHidden(), "turned: upright again, the hint goes");
  } finally {
    await phone.close();
  }
}
