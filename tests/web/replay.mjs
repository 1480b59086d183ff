// A run recorded in the browser: a tap to play and a few seconds of swipes,
// then the run as a replay file, pulled out of the page into the output
// folder (web-run.pdr) for the native game to replay (.ci/run does). Then
// that run, and every .pdr in $PEDALOSAUR_REPLAYS (runs recorded natively),
// replay in a page of their own (given before it loads, the page replays a
// run instead of starting a game) with every check passed.
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { atMainMenu, canvasBox, openPhone, tapCentre, viewports, waitFor } from "./harness.mjs";

export async function run({ browser, server, out, checks }) {
  const { check } = checks;
  const { page, context } = await openPhone(browser, server.url, viewports.phone360);
  try {
    check(await atMainMenu(page), "replay: main menu");
    await tapCentre(page);
    check(await waitFor(page, () => Module.gameState === "Playing", 20000), "replay: a tap starts the run");
    const box = await canvasBox(page);
    const touch = await context.newCDPSession(page);
    const finger = (type, x, y) =>
      touch.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y }] });
    const x0 = box.x + box.width / 2;
    const y0 = box.y + box.height * 0.75;
    const swipes = [[-1, 0], [0, -1], [1, 0], [1, 0], [0, -1], [-1, 0]];
    for (let i = 0; i < 24 && (await page.evaluate(() => Module.gameState)) === "Playing"; ++i) {
      const [dx, dy] = swipes[i % swipes.length];
      await finger("touchStart", x0, y0);
      await page.waitForTimeout(100);
      await finger("touchMove", x0 + dx * 120, y0 + dy * 120);
      await page.waitForTimeout(100);
      await finger("touchEnd");
      await page.waitForTimeout(300);
    }
    const b64 = await page.evaluate(() => Module.replaySoFar());
    const bytes = Buffer.from(b64, "base64");
    check(bytes.subarray(0, 4).toString() === "PDRP", `replay: the page hands out the run (${bytes.length} bytes)`);
    writeFileSync(join(out, "web-run.pdr"), bytes);
  } finally {
    await context.close();
  }

  const files = [["web-run.pdr", readFileSync(join(out, "web-run.pdr"))]];
  const folder = process.env.PEDALOSAUR_REPLAYS;
  if (folder) {
    for (const name of readdirSync(folder).filter((n) => n.endsWith(".pdr")).sort()) {
      files.push([name, readFileSync(join(folder, name))]);
    }
  }
  for (const [name, data] of files) {
    const given = (b64) => {
      window.pedalosaurReplay = b64;
    };
    const checker = await openPhone(browser, server.url, viewports.phone360, {
      before: given,
      arg: data.toString("base64"),
    });
    try {
      const done = await waitFor(checker.page, () => window.pedalosaurReplayResult !== undefined, 120000);
      const r = done ? await checker.page.evaluate(() => window.pedalosaurReplayResult) : {};
      const desync = r.divergence ? `, desync at second ${r.divergence.second}: ${r.divergence.field}` : "";
      check(
        r.played === true && r.divergence === null && r.checks > 0 && r.checks_passed === r.checks,
        `replay ${name} in the page: ${r.checks_passed}/${r.checks} checks${desync}${r.refused ? `, refused: ${r.refused}` : ""}`,
      );
    } finally {
      await checker.close();
    }
  }
}
