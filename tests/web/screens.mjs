// The page on every shape it meets: the drawing buffer stays within two
// pixels per CSS pixel whatever the device's ratio, the scene's share of it
// stays within the dynamic resolution's bounds, and only a phone held
// sideways is asked to turn upright.
import { join } from "node:path";
import { openPhone, viewports, waitFor } from "./harness.mjs";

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
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: join(out, "sideways.png") });
      }
    } finally {
      await phone.close();
    }
  }
}
