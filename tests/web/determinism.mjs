// The same game on every platform: the autopilot's headless runs of a few
// seeds, played by the native executable and by the page's headless run
// (?autopilot=1&seed=N&seconds=S), must sum up alike, timings and the
// store's own figures aside. The native executable is the build's
// (build/app/game/pedalosaur), or PEDALOSAUR_NATIVE; it is run here, beside
// the page. DETERMINISM_SEEDS ("1,2,3") and DETERMINISM_SECONDS (120) change
// what is played.
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { openPhone, viewports, waitFor } from "./harness.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const seeds = (process.env.DETERMINISM_SEEDS ?? "1,2,3").split(",").map((s) => s.trim());
const seconds = process.env.DETERMINISM_SECONDS ?? "120";

// What differs by platform and not by seed.
const platformOnly = ["frame_us", "store", "render"];

function comparable(summary) {
  const copy = { ...summary };
  for (const key of platformOnly) delete copy[key];
  return copy;
}

// The first path at which two JSON values differ, or null.
export function firstDifference(a, b, path = "") {
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null)) {
    return `${path || "."}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`;
  }
  if (a === null || typeof a !== "object") {
    return Object.is(a, b) ? null : `${path || "."}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`;
  }
  const keys = [...new Set([...Object.keys(a), ...Object.keys(b)])].sort();
  for (const k of keys) {
    const d = firstDifference(a[k], b[k], Array.isArray(a) ? `${path}[${k}]` : `${path}.${k}`);
    if (d) return d;
  }
  return null;
}

function nativeSummary(exe, seed) {
  const dataDir = mkdtempSync(join(tmpdir(), "pedalosaur-determinism-"));
  try {
    const r = spawnSync(
      exe,
      ["--headless", "--autopilot", "--seed", seed, "--seconds", seconds, "--data-dir", dataDir, "--summary", "-"],
      { encoding: "utf8", maxBuffer: 64 << 20 },
    );
    if (r.status !== 0) throw new Error(`native seed ${seed} exited ${r.status}: ${r.stderr}`);
    return JSON.parse(r.stdout);
  } finally {
    rmSync(dataDir, { recursive: true, force: true });
  }
}

async function webSummary(browser, server, seed) {
  const phone = await openPhone(browser, `${server.url}?autopilot=1&seed=${seed}&seconds=${seconds}`, viewports.phone390);
  try {
    const done = await waitFor(phone.page, () => Module.summary !== undefined, 600000);
    if (!done) throw new Error(`the page's run of seed ${seed} never ended: ${phone.log.slice(-5).join(" | ")}`);
    return await phone.page.evaluate(() => Module.summary);
  } finally {
    await phone.close();
  }
}

export async function run({ browser, server, out, checks }) {
  const { check } = checks;
  const exe = process.env.PEDALOSAUR_NATIVE ?? join(root, "build/app/game/pedalosaur");
  if (!check(existsSync(exe), `the native executable ${exe} is there`)) return;
  let agreeing = 0;
  for (const seed of seeds) {
    const native = nativeSummary(exe, seed);
    const web = await webSummary(browser, server, seed);
    writeFileSync(join(out, `determinism-${seed}-native.json`), JSON.stringify(native, null, 2));
    writeFileSync(join(out, `determinism-${seed}-web.json`), JSON.stringify(web, null, 2));
    const difference = firstDifference(comparable(native), comparable(web));
    const rides = (native.rides ?? []).length;
    if (check(difference === null, `seed ${seed} x ${seconds} s: native and web alike (${rides} rides)${difference ? `; first difference ${difference}` : ""}`)) {
      ++agreeing;
    }
  }
  console.log(`${agreeing} of ${seeds.length} seeds x ${seconds} s agree`);

  // A seed the page cannot read: one line says so, and the game is drawn as usual.
  const phone = await openPhone(browser, `${server.url}?autopilot=1&seed=ten&seconds=5`, viewports.phone390);
  try {
    check(await waitFor(phone.page, () => Module.firstFrameDrawn === true), "a bad seed: the page plays as usual");
    check(phone.log.some((line) => line.includes('the seed "ten" is no whole number')), "a bad seed: the log says so");
    check(await phone.page.evaluate(() => Module.summary === undefined), "a bad seed: no headless summary");
  } finally {
    await phone.close();
  }
}
