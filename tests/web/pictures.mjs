// Pictures for a person: the loading screen on a slow line, then the main
// menu, a ride and the character select on a 390x844 phone at ratio 3 with a
// notch and a home bar (the insets are drawn over the picture in see-through
// red); the sideways phone's picture is taken by the screens check.
import { join } from "node:path";
import { atMainMenu, openPhone, tapCentre, viewports, waitFor, widgets } from "./harness.mjs";

export const INSETS = { top: 47, right: 0, bottom: 34, left: 0 };

// Where the browser has it, the page's env(safe-area-inset-*) take these values.
export async function setInsets(context, page, insets) {
  const cdp = await context.newCDPSession(page);
  try {
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    return true;
  } catch {
    return false;
  }
}

async function pictureWithInsets(page, path) {
  await page.evaluate((i) => {
    for (const [edge, size] of [["top", i.top], ["bottom", i.bottom]]) {
      const band = document.createElement("div");
      band.className = "inset-band";
      band.style.cssText = `position:fixed;left:0;right:0;${edge}:0;height:${size}px;background:rgba(255,0,0,0.35);z-index:9;pointer-events:none`;
      document.body.appendChild(band);
    }
  }, INSETS);
  await page.screenshot({ path });
  await page.evaluate(() => document.querySelectorAll(".inset-band").forEach((b) => b.remove()));
}

async function loadingPicture({ browser, server, out, checks }) {
  const phone = await openPhone(browser, server.url, viewports.phone390, { goto: false });
  const { page, context } = phone;
  try {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false,
      latency: 40,
      downloadThroughput: 400 * 1024,
      uploadThroughput: 100 * 1024,
    });
    await page.goto(server.url);
    const midway = await waitFor(
      page,
      () => {
        const p = parseInt(document.querySelector("#loading .percent").textContent, 10);
        return p >= 30 && p < 90;
      },
      60000,
    );
    checks.check(midway, "pictures: the loading screen shows its progress on a slow line");
    if (midway) await page.screenshot({ path: join(out, "loading.png") });
  } finally {
    await phone.close();
  }
}

export async function run({ browser, server, out, checks }) {
  const { check } = checks;
  await loadingPicture({ browser, server, out, checks });
  const phone = await openPhone(browser, server.url, viewports.phone390, { goto: false });
  const { page, context } = phone;
  try {
    const insets = await setInsets(context, page, INSETS);
    if (!insets) console.log("note: this Chromium cannot emulate safe-area insets; pictures show the bands only");
    await page.goto(server.url);
    check(await atMainMenu(page), "pictures: main menu");
    await page.waitForTimeout(1500);
    await pictureWithInsets(page, join(out, "menu.png"));

    const dinos = (await widgets(page)).find((w) => w.kind === "button" && w.name === "CharactersButton");
    check(dinos !== undefined, "pictures: the main menu has its Dinos button");
    if (dinos) {
      await page.touchscreen.tap(dinos.x + dinos.w / 2, dinos.y + dinos.h / 2);
      await page.waitForTimeout(2500);
      const back = (await widgets(page)).find((w) => w.kind === "button" && w.name === "BackButton");
      check(back !== undefined, "pictures: the character select is open");
      await pictureWithInsets(page, join(out, "characters.png"));
      if (back) await page.touchscreen.tap(back.x + back.w / 2, back.y + back.h / 2);
      check(await atMainMenu(page), "pictures: Back returns to the main menu");
      await page.waitForTimeout(1500);
    }
    await tapCentre(page);
    check(await waitFor(page, () => Module.gameState === "Playing", 20000), "pictures: a ride starts");
    await page.waitForTimeout(4000);
    await pictureWithInsets(page, join(out, "ride.png"));
  } finally {
    await phone.close();
  }
}
