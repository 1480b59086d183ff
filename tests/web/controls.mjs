// The page as a phone, a keyboard and a game pad play it: widgets kept clear
// of the notch and home bar, no text too small to read, keys and pads that
// start runs, jump and change lanes, a back key that never leaves a dead
// page, and a sound toggle that comes back as the player left it.
import { setInsets, INSETS } from "./pictures.mjs";
import { atMainMenu, openPhone, tapCentre, viewports, waitFor, widgets } from "./harness.mjs";

const find = async (page, name) => (await widgets(page)).find((w) => w.kind === "button" && w.name === name);
const tapWidget = async (page, w) => page.touchscreen.tap(w.x + w.w / 2, w.y + w.h / 2);
const playing = (page) => waitFor(page, () => Module.gameState === "Playing", 15000);

// The screens a player meets first: the main menu, the character select, a ride.
async function eachScreen(page, visit) {
  check: {
    await page.waitForTimeout(1500);
    await visit("main menu");
    const dinos = await find(page, "CharactersButton");
    if (!dinos) break check;
    await tapWidget(page, dinos);
    await page.waitForTimeout(2500);
    await visit("character select");
    const back = await find(page, "BackButton");
    if (back) await tapWidget(page, back);
    await atMainMenu(page);
    await page.waitForTimeout(1500);
  }
  await tapCentre(page);
  await playing(page);
  await page.waitForTimeout(3000);
  await visit("ride");
}

async function safeArea({ browser, server, checks }) {
  const { check } = checks;
  const phone = await openPhone(browser, server.url, viewports.phone390, { goto: false });
  const { page, context } = phone;
  try {
    check(await setInsets(context, page, INSETS), "safe area: this Chromium emulates the insets");
    await page.goto(server.url);
    check(await atMainMenu(page), "safe area: main menu");
    const height = viewports.phone390.height;
    await eachScreen(page, async (screen) => {
      const all = await widgets(page);
      // A full-screen button (tap anywhere) or backdrop may fill the bands.
      const placed = all.filter((w) => w.h < 0.9 * height);
      const inside = placed.filter((w) => w.y < INSETS.top - 0.5 || w.y + w.h > height - INSETS.bottom + 0.5);
      check(
        placed.length > 0 && inside.length === 0,
        `safe area: ${screen}: ${placed.length} widgets clear of ${INSETS.top}/${INSETS.bottom} px` +
          inside.map((w) => ` [${w.name} ${w.text ?? ""} y ${w.y.toFixed(0)}..${(w.y + w.h).toFixed(0)}]`).join(""),
      );
    });
  } finally {
    await phone.close();
  }
}

async function readableText({ browser, server, checks }) {
  const { check } = checks;
  const phone = await openPhone(browser, server.url, viewports.phone360);
  const { page } = phone;
  try {
    check(await atMainMenu(page), "text: main menu at 360 wide");
    await eachScreen(page, async (screen) => {
      const small = (await widgets(page)).filter((w) => w.kind === "text" && w.drawnFontCss < 12);
      check(
        small.length === 0,
        `text: ${screen}: nothing under 12 CSS px` +
          small.map((w) => ` [${w.text} ${w.drawnFontCss.toFixed(1)} px]`).join(""),
      );
    });
  } finally {
    await phone.close();
  }
}

// The back key on the main menu: if it asks to quit, Yes must leave a page that plays.
async function backKey({ browser, server, checks }) {
  const { check } = checks;
  for (const key of ["Escape", "KeyP"]) {
    const phone = await openPhone(browser, server.url, viewports.phone390);
    const { page } = phone;
    try {
      check(await atMainMenu(page), `back key ${key}: main menu`);
      await page.waitForTimeout(1500);
      await page.keyboard.press(key);
      await page.waitForTimeout(1000);
      const yes = await find(page, "YesButton");
      if (yes) await tapWidget(page, yes);
      await page.waitForTimeout(1000);
      await tapCentre(page);
      check(await playing(page), `back key ${key}${yes ? " then Yes" : ""}: a tap still starts a run`);
    } finally {
      await phone.close();
    }
  }
}

// A fake standard pad the page's Gamepad API sees; the test presses its buttons.
function fakePad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  window.testPad = {
    id: "test pad",
    index: 0,
    connected: true,
    mapping: "standard",
    timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons,
  };
  window.pressPad = (b, down) => {
    buttons[b].pressed = down;
    buttons[b].value = down ? 1 : 0;
    window.testPad.timestamp = performance.now();
  };
  navigator.getGamepads = () => [window.testPad, null, null, null];
}

// Steps through the tutorial with `turn` (left, right, jump in turn) until
// `seen` holds for the rider, or gives up.
async function rideUntil(page, turn, seen) {
  const start = await page.evaluate(() => Module.player());
  for (let i = 0; i < 24; ++i) {
    await turn(i % 3);
    for (let k = 0; k < 6; ++k) {
      await page.waitForTimeout(100);
      const p = await page.evaluate(() => Module.player());
      if (seen(start, p)) return true;
    }
    if ((await page.evaluate(() => Module.gameState)) !== "Playing") return false;
  }
  return false;
}

async function keysAndPads({ browser, server, checks }) {
  const { check } = checks;
  const starters = [
    { what: "Enter", press: (page) => page.keyboard.press("Enter") },
    { what: "Space", press: (page) => page.keyboard.press("Space") },
    {
      what: "the pad's A",
      press: async (page) => {
        await page.evaluate(() => window.pressPad(0, true));
        await page.waitForTimeout(200);
        await page.evaluate(() => window.pressPad(0, false));
      },
    },
  ];
  for (const s of starters) {
    const phone = await openPhone(browser, server.url, viewports.phone390, { before: fakePad });
    const { page } = phone;
    try {
      check(await atMainMenu(page), `${s.what}: main menu`);
      await page.waitForTimeout(1500);
      await s.press(page);
      check(await playing(page), `${s.what} on the main menu starts a run`);
    } finally {
      await phone.close();
    }
  }

  const phone = await openPhone(browser, server.url, viewports.phone390, { before: fakePad });
  const { page } = phone;
  try {
    check(await atMainMenu(page), "keys: main menu");
    await page.waitForTimeout(1500);
    await tapCentre(page);
    check(await playing(page), "keys: a run");
    await page.waitForTimeout(1500);
    const keys = ["ArrowLeft", "ArrowRight", "Space"];
    check(
      await rideUntil(page, (i) => page.keyboard.press(keys[i]), (a, b) => b.y > a.y + 0.5),
      "Space jumps",
    );
    const pad = [14, 15, 0]; // d-pad left, right; A
    const hold = async (i) => {
      await page.evaluate((b) => window.pressPad(b, true), pad[i]);
      await page.waitForTimeout(150);
      await page.evaluate((b) => window.pressPad(b, false), pad[i]);
    };
    check(await rideUntil(page, hold, (a, b) => Math.abs(b.x - a.x) > 0.5), "the pad's d-pad changes lane");
  } finally {
    await phone.close();
  }
}

async function soundToggle({ browser, server, checks }) {
  const { check } = checks;
  const phone = await openPhone(browser, server.url, viewports.phone390);
  const { page } = phone;
  try {
    check(await atMainMenu(page), "sound: main menu");
    for (let round = 0; round < 2; ++round) {
      await page.waitForTimeout(1500);
      const before = await find(page, "SoundToggle");
      if (!check(before && typeof before.isOn === "boolean", "sound: the toggle says whether it is on")) return;
      await tapWidget(page, before);
      await page.waitForTimeout(800);
      const after = await find(page, "SoundToggle");
      check(after.isOn !== before.isOn, `sound: a tap turns it ${after.isOn ? "on" : "off"}`);
      await page.reload();
      check(await atMainMenu(page), "sound: reloaded");
      await page.waitForTimeout(1500);
      const back = await find(page, "SoundToggle");
      check(back.isOn === after.isOn, `sound: after the reload the toggle is ${after.isOn ? "on" : "off"} as left`);
    }
  } finally {
    await phone.close();
  }
}

export async function run(t) {
  for (const part of [safeArea, readableText, backKey, keysAndPads, soundToggle]) {
    try {
      await part(t);
    } catch (e) {
      t.checks.check(false, `${part.name}: ${e.stack ?? e}`);
    }
  }
}
