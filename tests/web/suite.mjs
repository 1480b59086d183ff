// The web page's checks, in headless Chromium as phones and a desktop
// window would meet it. Pictures for a person land in the output folder.
//
//   node suite.mjs <build dir with app/web> [output folder] [check ...]
// Checks: play, screens, install, storage, pictures, controls, determinism,
// replay, daily (all, in that order, unless named).
import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { Checks, launch, serve } from "./harness.mjs";

const build = resolve(process.argv[2] ?? "");
const out = resolve(process.argv[3] ?? "web-smoke");
const all = ["play", "screens", "install", "storage", "pictures", "controls", "determinism", "replay", "daily"];
const chosen = process.argv.length > 4 ? process.argv.slice(4) : all;
mkdirSync(out, { recursive: true });

const checks = new Checks();
checks.check = checks.check.bind(checks);
const server = await serve(build);
const browser = await launch();
try {
  for (const name of chosen) {
    if (!all.includes(name)) throw new Error(`no check named ${name}`);
    console.log(`--- ${name}`);
    const { run } = await import(`./${name}.mjs`);
    try {
      await run({ browser, server, out, checks });
    } catch (e) {
      checks.check(false, `${name}: ${e.stack ?? e}`);
    }
  }
} finally {
  await browser.close();
  server.stop();
}

if (checks.failures.length) {
  console.log(`${checks.failures.length} check(s) failed:`);
  for (const f of checks.failures) console.log(`  ${f}`);
  process.exit(1);
}
console.log(`all checks passed; pictures in ${out}`);
