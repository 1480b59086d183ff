// Start-up of web builds from navigation to a playable main menu (the page's
// Module.menuPlayableMs, its "menu-playable" mark), against the first frame
// of the smallest WebGL2 page (minimal.html beside this file), on Chromium's
// software rasteriser as a 390x844 phone at pixel ratio 3. Every load is a
// fresh phone (no cache, no service worker) from a local server; the pages
// take turns, three times over (ROUNDS=n for more), so that a busy machine
// weighs on each alike.
//   node bench/web/startup.mjs <build dir> [<build dir> ...]
// (uses the playwright-core of tests/web: run `npm ci` there first)
import { createRequire } from "node:module";
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";

const require = createRequire(new URL("../../tests/web/package.json", import.meta.url));
const harness = await import(new URL("../../tests/web/harness.mjs", import.meta.url));
require("playwright-core");

const builds = process.argv.slice(2).map((b) => resolve(b));
if (!builds.length) {
  console.error("usage: startup.mjs <build dir> [...]");
  process.exit(2);
}
const minimalPage = fileURLToPath(new URL("minimal.html", import.meta.url));

// Opens `url` on a fresh phone and answers what `field` of the page's
// window becomes, in ms from navigation.
async function timeToField(browser, url, field, route) {
  const phone = await harness.openPhone(browser, url, harness.viewports.phone390, { goto: false });
  try {
    if (route) await phone.context.route(url, (r) => r.fulfill({ path: route, contentType: "text/html" }));
    await phone.page.goto(url);
    // The game's page keeps it on its Module, the minimal page on the window.
    const read = (f) => [window[f], window.Module?.[f]].find((v) => typeof v === "number");
    const ok = await harness.waitFor(phone.page, read, 60000, field);
    if (!ok) throw new Error(`${url}: no ${field} (${phone.log.slice(-3).join(" | ")})`);
    return await phone.page.evaluate(read, field);
  } finally {
    await phone.close();
  }
}

const figures = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  return { min: sorted[0], median, max: sorted[sorted.length - 1] };
};
const line = (what, f) =>
  `${what}  min ${f.min.toFixed(0)}  median ${f.median.toFixed(0)}  max ${f.max.toFixed(0)} ms`;

const browser = await harness.launch();
const times = new Map(builds.map((b) => [b, []]));
const minimal = [];
try {
  const rounds = Number(process.env.ROUNDS ?? 3);
  for (let round = 0; round < rounds; ++round) {
    for (const build of builds) {
      const server = await harness.serve(build);
      try {
        const menu = await timeToField(browser, server.url, "menuPlayableMs");
        const first = await timeToField(browser, `${server.origin}/bench-minimal.html`, "firstFrameMs", minimalPage);
        times.get(build).push(menu);
        minimal.push(first);
        console.log(`${build} round ${round + 1}: playable menu ${menu.toFixed(0)} ms, minimal page ${first.toFixed(0)} ms`);
      } finally {
        server.stop();
      }
    }
  }
} finally {
  await browser.close();
}
const yardstick = figures(minimal);
console.log(line("minimal WebGL2 page, first frame", yardstick));
for (const build of builds) {
  const f = figures(times.get(build));
  console.log(`${line(`${build}, playable menu`, f)}  (${(f.median / yardstick.median).toFixed(1)}x the minimal page)`);
}
