// The day's ride in the browser: the day's seed is the one native builds
// draw (the native tests pin the same number), today is the browser's UTC
// date, and the main menu's button starts a run from a tap. For a fixed day
// (?daily=YYYY-MM-DD) the page's headless run rides the same first cells as
// the native executable's `--daily` (build/app/game/pedalosaur, or
// PEDALOSAUR_NATIVE), and a player done with the tutorial rides the day from
// the button until the game over: that run is left in the output folder as
// web-daily.pdr, with web-daily.json ({"date", "score"} as the game over
// showed it), for .ci/run to replay natively as that day's ride.
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { firstDifference } from "./determinism.mjs";
import { atMainMenu, openPhone, viewports, waitFor, widgets } from "./harness.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
// Not the 2027-01-02 whose seed is pinned below, so that a page that took
// the clock's today for ?daily's day shows.
const DAY = "2026-12-25";
const CELLS = 50;
// Long enough for the autopilot's first ride to pass the cells compared.
const SECONDS = "160";
// The saved "tutorial done" flag, under the key as the game scrambles it.
const TUTORIAL_DONE = '{"format":1,"values":[{"k":"snmFpWw","i":1}]}';

function native(exe, args) {
  const r = spawnSync(exe, args, { encoding: "utf8", maxBuffer: 64 << 20 });
  if (r.status !== 0) throw new Error(`native ${args.join(" ")} exited ${r.status}: ${r.stderr}`);
  return r.stdout;
}

// The day's ride played by the autopilot natively, on a data folder whose
// player has just played the tutorial through.
function nativeDaily(exe) {
  const dataDir = mkdtempSync(join(tmpdir(), "pedalosaur-daily-"));
  try {
    const tutorial = JSON.parse(
      native(exe, ["--headless", "--autopilot", "--seconds", "60", "--data-dir", dataDir, "--summary", "-"]),
    );
    if (tutorial.tutorial_completed !== true) throw new Error("the native autopilot did not finish the tutorial");
    const args = ["--headless", "--autopilot", "--seed", "1", "--daily", DAY, "--seconds", SECONDS];
    return JSON.parse(native(exe, [...args, "--data-dir", dataDir, "--summary", "-"])).daily;
  } finally {
    rmSync(dataDir, { recursive: true, force: true });
  }
}

async function webDaily(browser, server) {
  const url = `${server.url}?autopilot=1&seed=1&seconds=${SECONDS}&daily=${DAY}&tutorial=done`;
  const phone = await openPhone(browser, url, viewports.phone390);
  try {
    const done = await waitFor(phone.page, () => Module.summary !== undefined, 600000);
    if (!done) throw new Error(`the page's daily run never ended: ${phone.log.slice(-5).join(" | ")}`);
    return await phone.page.evaluate(() => Module.summary.daily);
  } finally {
    await phone.close();
  }
}

async function sameCells({ browser, server, out, checks }) {
  const { check } = checks;
  const exe = process.env.PEDALOSAUR_NATIVE ?? join(root, "build/app/game/pedalosaur");
  if (!check(existsSync(exe), `daily: the native executable ${exe} is there`)) return;
  const there = nativeDaily(exe);
  const here = await webDaily(browser, server);
  writeFileSync(join(out, "daily-cells.json"), JSON.stringify({ native: there, web: here }, null, 2));
  check(
    here.date === DAY && here.ridden === true && there.date === DAY && there.ridden === true,
    `daily: the page's headless run and the native one ride ${DAY}'s ride (${here.date}, ${there.date})`,
  );
  const difference = firstDifference(there.cells.slice(0, CELLS), here.cells.slice(0, CELLS));
  check(
    there.cells.length === CELLS && here.cells.length === CELLS && difference === null,
    `daily: ${DAY}'s first ${CELLS} cells alike natively and in the page (${there.cells.length} and ${here.cells.length}` +
      `${difference ? `; first difference ${difference}` : ""})`,
  );
}

// A whole number as the game draws it ("12,345").
const count = (text) => (text && /^[\d,]+$/.test(text) ? Number(text.replaceAll(",", "")) : undefined);

async function recordedRide({ browser, server, out, checks }) {
  const { check } = checks;
  const seed = (save) => {
    if (!sessionStorage.getItem("seeded")) {
      localStorage.setItem("pedalosaur.settings", save);
      sessionStorage.setItem("seeded", "1");
    }
  };
  const phone = await openPhone(browser, `${server.url}?daily=${DAY}`, viewports.phone390, {
    before: seed,
    arg: TUTORIAL_DONE,
  });
  try {
    const { page } = phone;
    check(await atMainMenu(page), "daily ride: main menu");
    const shown = await widgets(page);
    const info = shown.find((w) => w.kind === "text" && w.name === "DailyRideInfo");
    check(
      info?.text?.startsWith(DAY) && !info.text.includes("Tutorial"),
      `daily ride: the button shows ?daily's day for a player done with the tutorial (${info?.text})`,
    );
    const button = shown.find((w) => w.kind === "button" && w.name === "DailyRideButton");
    if (!check(button !== undefined, "daily ride: the button is on the main menu")) return;
    await page.touchscreen.tap(button.x + button.w / 2, button.y + button.h / 2);
    if (!check(await waitFor(page, () => Module.gameState === "Playing", 15000), "daily ride: a tap starts it")) return;

    // No swipes: the rider soon crashes, the revive's countdown runs out and
    // the game over tallies the score; it is final once the day's best shows it.
    let label, score;
    const deadline = Date.now() + 180000;
    while (Date.now() < deadline) {
      await page.waitForTimeout(500);
      const now = await widgets(page);
      label = now.find((w) => w.kind === "text" && w.name === "DailyLabel")?.text;
      score = count(now.find((w) => w.kind === "text" && w.name === "ScoreValueText")?.text);
      const best = count(label?.split("BEST ")[1]);
      if (score !== undefined && score > 0 && score === best) break;
    }
    check(
      label?.startsWith(`DAILY RIDE ${DAY}`) && score > 0 && label.endsWith(`BEST ${score.toLocaleString("en-US")}`),
      `daily ride: the game over marks ${DAY}'s ride and its best, the score ${score} (${label})`,
    );
    const bytes = Buffer.from(await page.evaluate(() => Module.replaySoFar()), "base64");
    check(bytes.subarray(0, 4).toString() === "PDRP", `daily ride: the page hands out the run (${bytes.length} bytes)`);
    writeFileSync(join(out, "web-daily.pdr"), bytes);
    writeFileSync(join(out, "web-daily.json"), `${JSON.stringify({ date: DAY, score })}\n`);
  } finally {
    await phone.close();
  }
}

export async function run({ browser, server, out, checks }) {
  const { check } = checks;
  const phone = await openPhone(browser, server.url, viewports.phone390);
  try {
    const { page } = phone;
    check(await atMainMenu(page), "daily: main menu");
    const seeds = await page.evaluate(() => [Module.dailySeed("2027-01-02"), Module.dailySeed("2027-02-30")]);
    check(seeds[0] === "7438422785487322026", `daily: 2027-01-02's seed as native builds draw it (${seeds[0]})`);
    check(seeds[1] === null, `daily: no seed for a day that does not exist (${seeds[1]})`);

    const today = await page.evaluate(() => new Date().toISOString().slice(0, 10));
    const shown = await widgets(page);
    const info = shown.find((w) => w.kind === "text" && w.name === "DailyRideInfo");
    // A new player rides the tutorial first.
    check(info?.text === `${today} \u00b7 Tutorial first`, `daily: the button shows today, ${today} (${info?.text})`);
    const button = shown.find((w) => w.kind === "button" && w.name === "DailyRideButton");
    check(button !== undefined, "daily: the button is on the main menu");
    if (button) {
      await page.touchscreen.tap(button.x + button.w / 2, button.y + button.h / 2);
      check(await waitFor(page, () => Module.gameState === "Playing", 15000), "daily: a tap on it starts a run");
    }
  } finally {
    await phone.close();
  }
  await sameCells({ browser, server, out, checks });
  await recordedRide({ browser, server, out, checks });
}
