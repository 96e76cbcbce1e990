#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The web page's icons from one of the sample icons (a 32 x 32, 16-colour icon file, the star
// the desktop icons are drawn from): favicon.ico is the icon file itself, and icon-192.png and
// icon-512.png are its picture scaled by 6 and 16, nearest neighbour, in the icon's own colours,
// with the black ground around the picture (every black pixel reached from the edge through
// black ones, four ways) transparent, like the desktop's application icons.
//
//   make_web_icons.js ICON_FILE OUT_DIR
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const Side = 32;

// The colour numbers of the icon's first image and its 16 colours, or an error.
function readIcon(bytes) {
  if (bytes.length < 22 || bytes.readUInt16LE(0) !== 0 || bytes.readUInt16LE(2) !== 1)
    throw new Error('not an icon file');
  const size = bytes.readUInt32LE(14);
  const offset = bytes.readUInt32LE(18);
  if (offset + 40 > bytes.length || offset + size > bytes.length) throw new Error('cut short');
  const header = bytes.subarray(offset);
  if (header.readInt32LE(4) !== Side || header.readInt32LE(8) !== 2 * Side ||
      header.readUInt16LE(14) !== 4)
    throw new Error('not a 32 x 32, 16-colour image');
  const paletteAt = offset + header.readUInt32LE(0);
  const pixelsAt = paletteAt + 16 * 4;
  const rowBytes = Side / 2;
  if (pixelsAt + Side * rowBytes > bytes.length) throw new Error('cut short');
  const palette = [];
  for (let i = 0; i < 16; ++i) {
    const at = paletteAt + 4 * i;
    palette.push([bytes[at + 2], bytes[at + 1], bytes[at]]);
  }
  const colours = [];
  for (let y = 0; y < Side; ++y) {
    const row = pixelsAt + (Side - 1 - y) * rowBytes;  // bottom row first
    for (let x = 0; x < Side; ++x) {
      const byte = bytes[row + (x >> 1)];
      colours.push(x % 2 === 0 ? byte >> 4 : byte & 15);
    }
  }
  return {palette, colours};
}

// Which pixels are the ground: colour 0 reached from the edge through colour 0, four ways, so
// that black inside the picture stays.
function groundOf(colours) {
  const ground = new Array(Side * Side).fill(false);
  const pending = [];
  const reach = (x, y) => {
    if (x < 0 || y < 0 || x >= Side || y >= Side) return;
    const at = y * Side + x;
    if (ground[at] || colours[at] !== 0) return;
    ground[at] = true;
    pending.push([x, y]);
  };
  for (let i = 0; i < Side; ++i) {
    reach(i, 0);
    reach(i, Side - 1);
    reach(0, i);
    reach(Side - 1, i);
  }
  while (pending.length > 0) {
    const [x, y] = pending.pop();
    reach(x + 1, y);
    reach(x - 1, y);
    reach(x, y + 1);
    reach(x, y - 1);
  }
  return ground;
}

const CrcTable = (() => {
  const table = new Int32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c;
  }
  return table;
})();

function crc32(bytes) {
  let c = -1;
  for (const byte of bytes) c = CrcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// An RGBA PNG of the picture scaled by a whole factor; no time or name inside, so the same
// icon always gives the same bytes.
function png({palette, colours}, factor) {
  const side = Side * factor;
  const ground = groundOf(colours);
  const raw = Buffer.alloc(side * (1 + 4 * side));
  for (let y = 0; y < side; ++y) {
    const row = y * (1 + 4 * side);
    raw[row] = 0;  // no filter
    for (let x = 0; x < side; ++x) {
      const at = Math.floor(y / factor) * Side + Math.floor(x / factor);
      raw.set([...palette[colours[at]], ground[at] ? 0 : 255], row + 1 + 4 * x);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header.set([8, 6, 0, 0, 0], 8);  // 8 bits, RGBA, deflate, no filter, not interlaced
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(raw, {level: 9})),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function main() {
  if (process.argv.length !== 4) {
    console.error('usage: make_web_icons.js ICON_FILE OUT_DIR');
    return 2;
  }
  const [iconFile, outDir] = process.argv.slice(2);
  let bytes, icon;
  try {
    bytes = fs.readFileSync(iconFile);
    icon = readIcon(bytes);
  } catch (error) {
    console.error(`make_web_icons.js: ${iconFile}: ${error.message}`);
    return 1;
  }
  fs.mkdirSync(outDir, {recursive: true});
  fs.writeFileSync(path.join(outDir, 'favicon.ico'), bytes);
  fs.writeFileSync(path.join(outDir, 'icon-192.png'), png(icon, 6));
  fs.writeFileSync(path.join(outDir, 'icon-512.png'), png(icon, 16));
  return 0;
}

process.exitCode = main();
