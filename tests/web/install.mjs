// What a player who installs the page relies on: a manifest with its icons,
// a host that serves the right types and compressed copies, and a service
// worker after which the page loads and plays with the network off.
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, rmSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { atMainMenu, openPhone, serve, tapCentre, viewports, waitFor } from "./harness.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

// A raw GET, so the headers are the server's and not the browser's cache.
const get = (url, headers = {}) =>
  new Promise((done, fail) => {
    request(url, { headers }, (r) => {
      const chunks = [];
      r.on("data", (c) => chunks.push(c));
      r.on("end", () => done({ status: r.statusCode, headers: r.headers, body: Buffer.concat(chunks) }));
    })
      .on("error", fail)
      .end();
  });

const versionOf = (page) => page.evaluate(() => pedalosaurBuild);

// A host that puts up a new build under a page that is already installed:
// the next load still runs the old build whole, and the one after, the new.
async function newBuildTakesOver({ browser, server, checks }) {
  const { check } = checks;
  const copy = mkdtempSync(join(tmpdir(), "pedalosaur-site-"));
  const site = join(copy, "app/web");
  cpSync(join(server.build, "app/web"), site, { recursive: true });
  const host = await serve(copy);
  const phone = await openPhone(browser, host.url, viewports.phone360);
  const { page } = phone;
  try {
    check(await atMainMenu(page), "update: the first build plays");
    const first = await versionOf(page);
    await waitFor(page, async () => !!(await navigator.serviceWorker.getRegistration())?.active, 60000);
    // The new build: another script, stamped as the build does.
    appendFileSync(join(site, "pedalosaur.js"), "\n// a later build\n");
    execFileSync("cmake", [`-DSITE=${site}`, `-DSOURCE=${join(root, "app/web")}`, "-P", join(root, "app/web/StampSite.cmake")]);
    await page.reload();
    check(await atMainMenu(page), "update: the load that finds the new build still plays");
    check((await versionOf(page)) === first, "update: ... and it runs the old build whole");
    // The new worker fills its cache, takes over once the page has drawn, and drops the old cache.
    check(
      await waitFor(page, async (first) => {
        const keys = await caches.keys();
        return keys.length === 1 && keys[0] !== `pedalosaur-${first}`;
      }, 60000, first),
      "update: the new build's worker takes over behind the running page",
    );
    await page.waitForTimeout(3000);
    await page.reload();
    check(await atMainMenu(page), "update: the next load plays");
    const second = await versionOf(page);
    check(second !== first, `update: ... the new build (${first} -> ${second})`);
    const keys = await page.evaluate(() => caches.keys());
    check(keys.length === 1 && keys[0] === `pedalosaur-${second}`, `update: only the new build's cache is left (${keys.join(", ")})`);
  } finally {
    await phone.close();
    host.stop();
    rmSync(copy, { recursive: true, force: true });
  }
}

export async function run({ browser, server, checks }) {
  const { check } = checks;

  const served = [
    { file: "pedalosaur.wasm", type: "application/wasm" },
    { file: "pedalosaur.js", type: "text/javascript" },
    { file: "pedalosaur.data", type: "application/octet-stream" },
    { file: "manifest.webmanifest", type: "application/manifest+json" },
  ];
  for (const s of served) {
    const plain = await get(`${server.origin}/${s.file}`);
    const packed = await get(`${server.origin}/${s.file}`, { "Accept-Encoding": "gzip" });
    check(plain.status === 200 && plain.headers["content-type"].startsWith(s.type), `${s.file} served as ${s.type}`);
    check(
      packed.headers["content-encoding"] === "gzip" && packed.body.length < plain.body.length,
      `${s.file} served precompressed to a browser that takes gzip (${packed.body.length} of ${plain.body.length} bytes)`,
    );
  }

  const phone = await openPhone(browser, server.url, viewports.phone390);
  const { page, context } = phone;
  try {
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const response = await fetch(link.href);
      const m = await response.json();
      const sizes = [];
      for (const icon of m.icons) {
        const img = new Image();
        img.src = new URL(icon.src, link.href).href;
        await img.decode().catch(() => {});
        sizes.push({ declared: icon.sizes, loaded: `${img.naturalWidth}x${img.naturalHeight}` });
      }
      return { ...m, sizes };
    });
    check(manifest.name === "Pedalosaur" && manifest.short_name.length > 0, "the manifest names the game");
    check(["fullscreen", "standalone"].includes(manifest.display), `manifest display ${manifest.display}`);
    check(manifest.orientation === "portrait", "the manifest asks for portrait");
    check(/^#[0-9a-f]{6}$/i.test(manifest.theme_color) && /^#[0-9a-f]{6}$/i.test(manifest.background_color), "the manifest gives colours");
    for (const want of ["192x192", "512x512"]) {
      const icon = manifest.sizes.find((s) => s.declared === want);
      check(icon && icon.loaded === want, `the ${want} icon loads at its size (${icon ? icon.loaded : "missing"})`);
    }

    check(await atMainMenu(page), "main menu on the first visit");
    check(
      await waitFor(page, () => typeof Module.storagePersisted === "boolean", 10000),
      "the page asks for persistent storage",
    );
    const build = await page.evaluate(() => pedalosaurBuild);
    const stamped = String((await get(`${server.origin}/version.txt`)).body).trim();
    check(build === stamped && /^[0-9a-f]{16}$/.test(build), `the page is stamped with its build (${build})`);
    const asked = await page.evaluate(() => performance.getEntriesByType("resource").map((e) => e.name));
    check(
      ["pedalosaur.js", "pedalosaur.wasm", "pedalosaur.data"].every((f) => asked.some((u) => u.includes(`${f}?v=${build}`))),
      "the page asks for its own build's script, wasm and data",
    );
    const cached = await waitFor(
      page,
      async (build) => {
        const r = await navigator.serviceWorker.getRegistration();
        if (!r || !r.active) return false;
        const cache = await caches.open(`pedalosaur-${build}`);
        return (await cache.keys()).length >= 7;
      },
      60000,
      build,
    );
    check(cached, "a service worker holds the build in its own versioned cache");

    await context.setOffline(true);
    await page.reload();
    check(await atMainMenu(page), "offline, the reloaded page reaches the main menu");
    check(await page.evaluate(() => Module.framesDrawn > 0), "offline, frames are drawn");
    await page.waitForTimeout(1000);
    await tapCentre(page);
    check(await waitFor(page, () => Module.gameState === "Playing", 20000), "offline, a tap starts a run");
  } finally {
    await context.setOffline(false);
    await phone.close();
  }
  await newBuildTakesOver({ browser, server, checks });
}
