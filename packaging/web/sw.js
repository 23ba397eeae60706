// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Keeps the page's files, so that it opens without a network after its first visit. Each build
// names its own cache after what it holds; a changed build is a changed worker, which the browser
// installs beside the old one once it has every file of that build. It then waits: the page of the
// old build asks it to take over when no exercise is open (index.html, "take") and loads itself
// again from it; the new build's page, once it runs ("running"), has the other builds' files
// dropped. Until then a page of an older build still finds its own files (their names carry their
// contents' hash), so that no page is ever served files of two builds.
// The voice's chunks (voice/NAME, named by their contents) are not fetched at install: each is kept
// in a cache of their own as the page first fetches it, so that what was heard once is heard
// offline too; the new build drops the chunks it no longer has along with the old files.
"use strict";
const version = '@VERSION@';
const files = @FILES@;
const voiceCache = 'fuwariko-voice';  // also written by the page before a worker controls it
const voice = new Set(@VOICE@);
const voiceFolder = new URL('voice/', self.registration.scope).pathname;

// Each file is asked for again of the server (a copy the browser keeps could be an older build's),
// but as a question: what the page has just downloaded comes back "not modified" and is taken from
// the browser's own cache, so that a first visit does not download the program twice.
// The page is kept only as this build's: a server caught halfway through an update, with the new
// worker beside the old page, fails the install, which the browser tries again later.
self.addEventListener('install', event => {
  event.waitUntil(caches.open(version)
    .then(cache => cache.addAll(files.map(file => new Request(file, { cache: 'no-cache' })))
      .then(() => Promise.all(['./', 'index.html'].map(page => cache.match(page)
        .then(kept => kept.text())
        .then(text => {
          if (!text.includes(version)) throw new Error(`${page} is not of ${version}`);
        }))))
      .catch(error => caches.delete(version).then(() => { throw error; }))));
});

self.addEventListener('activate', event => {
  event.waitUntil(self.clients.claim());
});

// Everything kept that this build does not have: the caches of other builds, the chunks it no
// longer says.
function dropOthers() {
  return caches.keys()
    .then(names => Promise.all(names.filter(name => name !== version && name !== voiceCache)
                                    .map(name => caches.delete(name))))
    .then(() => caches.open(voiceCache))
    .then(cache => cache.keys().then(requests => Promise.all(requests
      .filter(request => !voice.has(new URL(request.url).pathname.slice(voiceFolder.length)))
      .map(request => cache.delete(request)))));
}

self.addEventListener('message', event => {
  if (event.data === 'take') {
    self.skipWaiting();
  } else if (event.data && event.data.running === version) {
    event.waitUntil(dropOthers());
  }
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
  // This build's file, or else an older build's, which only an older page still asks for.
  event.respondWith(caches.open(version)
    .then(cache => cache.match(request, { ignoreSearch: true }))
    .then(kept => kept || caches.match(request, { ignoreSearch: true }))
    .then(kept => kept || fetch(request)));
});
