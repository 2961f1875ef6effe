// sw.js — browser (service worker): GLIMMORA offline. Every file of this
// version is cached at install, under a cache named for the version; the old
// version's cache goes once the new one is complete. The page itself comes
// from the network when there is one (so a new version is seen at once, with
// its own files) and from the cache when not; every other file has a name
// that changes with its content, so a cached one is always the right one.
"use strict";

const CACHE = "glimmora-@CACHE@";
const FILES = /* @FILES@ */ [];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("glimmora-") && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  if (request.mode === "navigate") {
    event.respondWith(fetch(request).catch(() =>
      caches.open(CACHE).then((cache) => cache.match("index.html"))));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request))
    .then((hit) => hit || fetch(request)));
});
