// Storage that lets the game down: full, turned off, or holding an item the
// game cannot read (with a NUL in it, which must cross into the game and
// back whole). Each time the game's own alert says so once, and no item the
// page held before is lost.
import { atMainMenu, openPhone, tapCentre, viewports, waitFor, widgets } from "./harness.mjs";

const ITEM = "pedalosaur.settings";
const EARLIER = '{"format":1,"values":[{"k":"coins","i":1234}]}';
const DAMAGED = '{"format":1,"values":[\u0000{"k":"coins","i":99}]}';
const NEIGHBOUR = "a neighbour's item \u0000 with a NUL";

// Runs ahead of the page's scripts: seeds the storage once a session, then
// breaks it as the case asks.
function breakStorage({ seed, mode }) {
  if (!sessionStorage.getItem("seeded")) {
    for (const [name, text] of Object.entries(seed)) localStorage.setItem(name, text);
    sessionStorage.setItem("seeded", "1");
  }
  if (mode === "full") {
    const real = Storage.prototype.setItem;
    Storage.prototype.setItem = function (name, text) {
      if (this === window.localStorage) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      return real.call(this, name, text);
    };
  } else if (mode === "disabled") {
    Object.defineProperty(window, "localStorage", {
      get() {
        throw new DOMException("The operation is insecure.", "SecurityError");
      },
    });
  }
}

const cases = [
  { what: "full storage", mode: "full", seed: { [ITEM]: EARLIER }, notice: "CannotSave", title: "Can't save" },
  { what: "storage turned off", mode: "disabled", seed: { [ITEM]: EARLIER }, notice: "CannotSave", title: "Can't save" },
  {
    what: "an unreadable item with a NUL",
    mode: "corrupt",
    seed: { [ITEM]: DAMAGED, neighbour: NEIGHBOUR },
    notice: "SetAside",
    title: "Save unreadable",
  },
];

// The alert draws its title in capitals.
const alertShown = async (page, title) =>
  (await widgets(page)).some((w) => w.kind === "text" && w.text.toUpperCase() === title.toUpperCase());

export async function run({ browser, server, checks }) {
  const { check } = checks;
  for (const c of cases) {
    const phone = await openPhone(browser, server.url, viewports.phone360, { goto: false });
    const { page, context } = phone;
    try {
      // Only this page breaks its storage; a second page of the phone reads it whole.
      await page.addInitScript(breakStorage, { seed: c.seed, mode: c.mode });
      await page.goto(server.url);
      check(await atMainMenu(page), `${c.what}: the game plays on`);
      check(await waitFor(page, (n) => Module.storeNotice === n, 20000, c.notice), `${c.what}: the store reports ${c.notice}`);
      let shown = false;
      for (let i = 0; i < 50 && !shown; ++i) {
        shown = await alertShown(page, c.title);
        if (!shown) await page.waitForTimeout(200);
      }
      check(shown, `${c.what}: the alert "${c.title}" is shown`);
      const ok = (await widgets(page)).find((w) => w.kind === "button" && w.name === "OkButton");
      check(ok !== undefined, `${c.what}: the alert has its OK button`);
      if (ok) await page.touchscreen.tap(ok.x + ok.w / 2, ok.y + ok.h / 2);
      await page.waitForTimeout(1000);
      check(!(await alertShown(page, c.title)), `${c.what}: OK closes the alert`);
      // Saves go on failing as the player plays; the alert does not come back.
      await tapCentre(page);
      await waitFor(page, () => Module.gameState === "Playing", 20000);
      let again = false;
      for (let i = 0; i < 15 && !again; ++i) {
        again = await alertShown(page, c.title);
        await page.waitForTimeout(200);
      }
      check(!again, `${c.what}: the alert is shown once`);

      const reader = await context.newPage();
      await reader.goto(`${server.origin}/version.txt`);
      const items = await reader.evaluate(() => Object.fromEntries(Object.entries(localStorage)));
      for (const [name, text] of Object.entries(c.seed)) {
        if (name === ITEM && c.mode === "corrupt") continue;
        check(items[name] === text, `${c.what}: ${name} is kept whole`);
      }
      if (c.mode === "corrupt") {
        const asides = Object.keys(items).filter((n) => n.startsWith(`${ITEM}.corrupt-`));
        check(
          asides.length === 1 && items[asides[0]] === DAMAGED,
          `${c.what}: the unreadable item is kept aside whole, NUL and all (${asides.map((n) => JSON.stringify(items[n])).join(", ")})`,
        );
        check((items[ITEM] ?? "").includes('"format":1') && !items[ITEM].includes("\u0000"), `${c.what}: a fresh save replaced it`);
      }
    } finally {
      await phone.close();
    }
  }
}
