// Packs a picture into a PNG file as the desktop writes it: the same colour
// type, palette and bit depth, the Software text and the 18 parameters as
// text chunks (iTXt where a value is not ASCII), before the pixels. The
// module gives the palette, pixels and texts; the browser's own zlib
// (CompressionStream) compresses the rows. A classic script for the
// page's worker: it defines encodePng.

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = new Uint8Array(12 + data.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, data.length);
  out.set(new TextEncoder().encode(type), 4);
  out.set(data, 8);
  view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
  return out;
}

function concat(parts) {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

// A text chunk: tEXt for ASCII, else an uncompressed iTXt without language.
function textChunk(key, value) {
  const encoder = new TextEncoder();
  const ascii = /^[\x00-\x7f]*$/.test(value);
  if (ascii) return chunk('tEXt', concat([encoder.encode(key), [0], encoder.encode(value)].map((p) => Uint8Array.from(p))));
  return chunk('iTXt', concat([encoder.encode(key), [0, 0, 0, 0, 0], encoder.encode(value)].map((p) => Uint8Array.from(p))));
}

function bitsForColours(colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  if (colours <= 16) return 4;
  return 8;
}

async function zlib(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The PNG's bytes for {palette ([r,g,b,...] or null), pixels (indices, or
// RGB triples), texts ([[key, value], ...])} of a width x height picture.
async function encodePng({ palette, pixels, texts }, width, height) {
  const ihdr = new Uint8Array(13);
  const header = new DataView(ihdr.buffer);
  header.setUint32(0, width);
  header.setUint32(4, height);
  let rows;
  const parts = [];
  if (palette) {
    const bits = bitsForColours(palette.length / 3);
    ihdr[8] = bits;
    ihdr[9] = 3; // palette
    const perByte = 8 / bits;
    const rowBytes = Math.ceil(width / perByte);
    rows = new Uint8Array(height * (rowBytes + 1));
    for (let y = 0; y < height; y++) {
      const row = y * (rowBytes + 1); // filter byte 0: none
      for (let x = 0; x < width; x++) {
        const shift = 8 - bits * ((x % perByte) + 1);
        rows[row + 1 + Math.floor(x / perByte)] |= pixels[y * width + x] << shift;
      }
    }
    parts.push(chunk('IHDR', ihdr), chunk('PLTE', Uint8Array.from(palette)));
  } else {
    ihdr[8] = 8;
    ihdr[9] = 2; // RGB
    rows = new Uint8Array(height * (width * 3 + 1));
    for (let y = 0; y < height; y++) rows.set(pixels.subarray(y * width * 3, (y + 1) * width * 3), y * (width * 3 + 1) + 1);
    parts.push(chunk('IHDR', ihdr));
  }
  for (const [key, value] of texts) parts.push(textChunk(key, value));
  parts.push(chunk('IDAT', await zlib(rows)), chunk('IEND', new Uint8Array(0)));
  return concat([Uint8Array.from([137, 80, 78, 71, 13, 10, 26, 10]), ...parts]);
}
