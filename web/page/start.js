// The first thing the page runs, at the top of its head: it asks for what
// the console's first picture needs, the catalogue and the pictures the
// console starts with, and starts decoding those pictures while the browser
// is still reading the rest of the page and its main script (page.js), which
// takes them from here. It also holds what both share: the site's names of
// files and the reading and decoding of picture bundles.
'use strict';

window.mombaroStart = (() => {
  // The site's name of each file the page asks for (make_site.py writes the
  // table first in the page's head: assets/first.bin ->
  // assets/first.<hash>.bin); a name not in it is the site's name too.
  const siteNames = (() => {
    try {
      return JSON.parse(document.getElementById('site-files').textContent).files || {};
    } catch (e) {
      return {};
    }
  })();
  const siteFile = (name) => siteNames[name] || name;

  // WebCodecs' ImageDecoder takes the bytes as they are, without the round
  // trip of a Blob: about twice as fast as createImageBitmap on a Blob, with
  // the same pixels. Browsers without it use createImageBitmap.
  async function decodePng(data) {
    if (typeof ImageDecoder === 'function') {
      try {
        const decoder = new ImageDecoder({ data, type: 'image/png' });
        const frame = (await decoder.decode()).image;
        decoder.close();
        try {
          return await createImageBitmap(frame);
        } finally {
          frame.close();
        }
      } catch (e) {
        /* decoded below */
      }
    }
    return createImageBitmap(new Blob([data], { type: 'image/png' }));
  }

  // A bundle of pictures (bundle_pictures.py): a 4-byte little-endian length,
  // a JSON index {name: [offset, size]}, then the PNG files. Null when it
  // cannot be had or read.
  function fetchBundle(address) {
    return fetch(address)
      .then((r) => (r.ok ? r.arrayBuffer() : null))
      .then((bytes) => {
        if (!bytes || bytes.byteLength < 4) return null;
        const size = new DataView(bytes).getUint32(0, true);
        const index = JSON.parse(new TextDecoder().decode(new Uint8Array(bytes, 4, size)));
        return { index, bytes, start: 4 + size, decoded: {} };
      })
      .catch(() => null);
  }

  // One picture of a bundle, decoded once (null when it cannot be).
  function bundledPicture(bundle, name) {
    if (!bundle.decoded[name]) {
      const [offset, size] = bundle.index[name];
      bundle.decoded[name] = decodePng(new Uint8Array(bundle.bytes, bundle.start + offset, size)).catch(() => null);
    }
    return bundle.decoded[name];
  }

  // The head's preload links have asked for both already: these requests
  // take their answers. Every starting picture is decoded as soon as it is
  // here.
  const catalogue = fetch(siteFile('assets/catalogue.json'))
    .then((r) => (r.ok ? r.json() : null))
    .catch(() => null);
  const first = fetchBundle(siteFile('assets/first.bin')).then((bundle) => {
    if (bundle) Object.keys(bundle.index).forEach((name) => bundledPicture(bundle, name));
    return bundle;
  });

  return { siteFile, fetchBundle, bundledPicture, catalogue, first };
})();
