// What a player who installs the page relies on: a manifest with its icons,
// a host that serves the right types and compressed copies, and a service
// worker after which the page loads and plays with the network off.
import { request } from "node:http";
import { atMainMenu, openPhone, tapCentre, viewports, waitFor } from "./harness.mjs";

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
}
