// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Keeps the page's files, so that it opens without a network after its first visit. Each build
// names its own cache after what it holds; a changed build is a changed worker, which the browser
// installs beside the old one, and which takes over, dropping the old files, once it has them all.
// The voice's chunks (voice/NAME, named by their contents) are not fetched at install: each is kept
// in a cache of their own as the page first fetches it, so that what was heard once is heard
// offline too; a new build's worker drops the chunks that build no longer has.
"use strict";
const version = '@VERSION@';
const files = @FILES@;
const voiceCache = 'fuwariko-voice';  // also written by the page before a worker controls it
const voice = new Set(@VOICE@);
const voiceFolder = new URL('voice/', self.registration.scope).pathname;

// Each file is asked for again of the server (a copy the browser keeps could be an older build's),
// but as a question: what the page has just downloaded comes back "not modified" and is taken from
// the browser's own cache, so that a first visit does not download the program twice.
self.addEventListener('install', event => {
  event.waitUntil(caches.open(version)
    .then(cache => cache.addAll(files.map(file => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name !== version && name !== voiceCache)
                                    .map(name => caches.delete(name))))
    .then(() => caches.open(voiceCache))
    .then(cache => cache.keys().then(requests => Promise.all(requests
      .filter(request => !voice.has(new URL(request.url).pathname.slice(voiceFolder.length)))
      .map(request => cache.delete(request)))))
    .then(() => self.clients.claim()));
});

function voiceChunk(request) {
  return caches.open(voiceCache).then(cache => cache.match(request).then(kept => kept ||
    fetch(request).then(response => {
      if (response.ok) return cache.put(request, response.clone()).then(() => response);
      return response;
    })));
}

self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin) return;
  if (url.pathname.startsWith(voiceFolder)) {
    event.respondWith(voiceChunk(request));
    return;
  }
  event.respondWith(caches.open(version)
    .then(cache => cache.match(request, { ignoreSearch: true }))
    .then(kept => kept || fetch(request)));
});
