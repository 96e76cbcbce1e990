// SPDX-License-Identifier: MIT
// Keeps the site's files for use without the network, one build at a time. The build fills in
// its name and each file's SHA-256; a new build is a new worker with a cache of its own, filled
// whole and checked byte for byte before it is used, so no page ever gets files of two builds.
// The page asks a waiting build to take over once it has all its own files and is the page's
// only tab; until then the build it started with serves every tab.
'use strict';

const Build = '@KORVANTIS_BUILD@';
const Files = @KORVANTIS_SITE_FILES@;
const CacheName = 'korvantis-' + Build;

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// One file of this build from the network, checked.
async function fetchChecked(name) {
  const response = await fetch(new Request(name + '?v=' + Build, {cache: 'reload'}));
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const bytes = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== Files[name])
    throw new Error(`${name} is not of build ${Build}`);
  return new Response(bytes, {headers: response.headers});
}

async function fill() {
  const cache = await caches.open(CacheName);
  for (const name of Object.keys(Files)) await cache.put(name, await fetchChecked(name));
}

function refuse(text) {
  return new Response(text, {status: 503, headers: {'Content-Type': 'text/plain'}});
}

self.addEventListener('install', (event) => {
  event.waitUntil(fill().catch(async (error) => {
    // Tried again at the next visit.
    await caches.delete(CacheName);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('korvantis-') && name !== CacheName) await caches.delete(name);
  })());
});

self.addEventListener('message', (event) => {
  if (event.data !== 'take-over') return;
  event.waitUntil(self.clients.matchAll({type: 'window', includeUncontrolled: true})
                      .then((tabs) => (tabs.length <= 1 ? self.skipWaiting() : undefined)));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(Files, name)) return;
  // A file asked for by a page of another build: that build's files are gone, and this one's
  // would not fit the page.
  const asked = url.searchParams.get('v');
  if (asked !== null && asked !== Build) {
    event.respondWith(refuse('This page is of another build; reload it.'));
    return;
  }
  // Not in the cache (the browser may have cleared it): from the network, if it is still
  // this build's.
  event.respondWith((async () => {
    const cache = await caches.open(CacheName);
    const kept = await cache.match(name);
    if (kept) return kept;
    try {
      return await fetchChecked(name);
    } catch (error) {
      return refuse(`${name} of this build is not to be had: ${error.message}`);
    }
  })());
});
