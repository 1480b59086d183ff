// Frames a second of web builds side by side, on Chromium's software
// rasteriser as a 390x844 phone at pixel ratio 3: on the main menu and over
// the first seconds of a ride. Builds take turns, twice over (ROUNDS=n for
// more), so that a busy machine weighs on each alike.
//   node bench/web/frame_rate.mjs <build dir> [<build dir> ...]
// (uses the playwright-core of tests/web: run `npm ci` there first)
import { createRequire } from "node:module";
import { resolve } from "node:path";

const require = createRequire(new URL("../../tests/web/package.json", import.meta.url));
const harness = await import(new URL("../../tests/web/harness.mjs", import.meta.url));
require("playwright-core");

const builds = process.argv.slice(2).map((b) => resolve(b));
if (!builds.length) {
  console.error("usage: frame_rate.mjs <build dir> [...]");
  process.exit(2);
}

const rate = (page, ms) =>
  page.evaluate(
    (ms) =>
      new Promise((done) => {
        const start = performance.now();
        const first = Module.framesDrawn;
        setTimeout(() => done(((Module.framesDrawn - first) * 1000) / (performance.now() - start)), ms);
      }),
    ms,
  );

const browser = await harness.launch();
const rows = [];
try {
  const rounds = Number(process.env.ROUNDS ?? 2);
  for (let round = 0; round < rounds; ++round) {
    for (const build of builds) {
      const server = await harness.serve(build);
      const phone = await harness.openPhone(browser, server.url, harness.viewports.phone390);
      try {
        const { page } = phone;
        if (!(await harness.atMainMenu(page))) throw new Error(`${build}: no main menu`);
        // A build older than its page's loading screen never takes it down.
        await page.evaluate(() => document.querySelectorAll(".cover").forEach((c) => (c.style.display = "none")));
        await page.waitForTimeout(2000);
        const menu = await rate(page, 6000);
        let riding = false;
        for (let tries = 0; tries < 3 && !riding; ++tries) {
          await harness.tapCentre(page);
          riding = await harness.waitFor(page, () => Module.gameState === "Playing", 10000);
        }
        if (!riding) throw new Error(`${build}: no ride (${await page.evaluate(() => Module.gameState)})`);
        await page.waitForTimeout(1000);
        const ride = await rate(page, 10000);
        const m = await page.evaluate(() => ({
          buffer: `${document.getElementById("canvas").width}x${document.getElementById("canvas").height}`,
          scale: Module.renderScale,
        }));
        rows.push({ build, round, menu, ride, ...m });
        console.log(
          `${build} round ${round + 1}: buffer ${m.buffer}, scene scale ${m.scale ?? "-"}, ` +
            `menu ${menu.toFixed(1)} fps, ride ${ride.toFixed(1)} fps`,
        );
      } finally {
        await phone.close();
        server.stop();
      }
    }
  }
} finally {
  await browser.close();
}
