// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Keeps the page's files, so that it opens without a network after its first visit. Each build
// names its own cache after what it holds; a changed build is a changed worker, which the browser
// installs beside the old one, and which takes over, dropping the old files, once it has them all.
"use strict";
const version = '@VERSION@';
const files = @FILES@;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(version)
    .then(cache => cache.addAll(files.map(file => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name !== version)
                                    .map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(version)
    .then(cache => cache.match(request, { ignoreSearch: true }))
    .then(kept => kept || fetch(request)));
});
