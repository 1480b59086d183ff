// The day's ride in the browser: the day's seed is the one native builds
// draw (the native tests pin the same number), today is the browser's UTC
// date, and the main menu's button starts a run from a tap.
import { atMainMenu, openPhone, viewports, waitFor, widgets } from "./harness.mjs";

export async function run({ browser, server, checks }) {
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
}
