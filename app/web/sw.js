// The page's service worker: after one visit the game loads and plays with
// the network off. Each build has its own cache, named by the build's
// version, and fills it only with files whose hashes this worker carries,
// so a page never mixes one build's script with another's wasm.
const BUILD = "@PEDALOSAUR_BUILD@";
const CACHE = `pedalosaur-${BUILD}`;
const FILES = {
/* @PEDALOSAUR_FILES@ */
};
// The page asks for these three with its build in the query.
const VERSIONED = new Set(["pedalosaur.js", "pedalosaur.wasm", "pedalosaur.data"]);
const keyFor = (name) => (VERSIONED.has(name) ? `${name}?v=${BUILD}` : name);

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      for (const [name, sha256] of Object.entries(FILES)) {
        const response = await fetch(name, { cache: "no-store" });
        if (!response.ok) throw new Error(`${name}: ${response.status}`);
        const body = await response.clone().arrayBuffer();
        // A host already serving a newer build: this worker is stale, and
        // the next visit brings the worker that matches.
        if (hex(await crypto.subtle.digest("SHA-256", body)) !== sha256) throw new Error(`${name} is of another build`);
        await cache.put(new URL(keyFor(name), self.registration.scope).href, response);
      }
    })(),
  );
});

// A page that has drawn its first frame holds all it needs; only then does
// it let a waiting new build take over, for the next load.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith("pedalosaur-") && name !== CACHE) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

// From this build's cache only, and without opening it: opening would make
// a cache of this name again after a newer build dropped it.
const cached = (url) => caches.match(url, { cacheName: CACHE });

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = request.mode === "navigate" ? new URL("pedalosaur.html", self.registration.scope).href : request.url;
  event.respondWith(cached(url).then((hit) => hit ?? fetch(request)));
});
