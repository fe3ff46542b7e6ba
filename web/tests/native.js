// The desktop's side of the comparisons: pexolar-render's pictures, readout
// and parameter reading.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { renderProgram } from './browser.js';

export const scratch = mkdtempSync(join(tmpdir(), 'pexolar-web-test-'));

function optionsOf(params) {
  return Object.entries(params).map(([name, value]) => `--${name}=${value}`);
}

// The RGB bytes of a 24-bit BMP, rows from the top.
export function bmpRgb(bytes) {
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const height = bytes.readInt32LE(22);
  const stride = Math.ceil((width * 3) / 4) * 4;
  const rgb = Buffer.alloc(width * Math.abs(height) * 3);
  for (let y = 0; y < Math.abs(height); y++) {
    const row = offset + (height > 0 ? Math.abs(height) - 1 - y : y) * stride;
    for (let x = 0; x < width; x++) {
      rgb[(y * width + x) * 3] = bytes[row + x * 3 + 2];
      rgb[(y * width + x) * 3 + 1] = bytes[row + x * 3 + 1];
      rgb[(y * width + x) * 3 + 2] = bytes[row + x * 3];
    }
  }
  return rgb;
}

export function sha256(bytes) {
  return createHash('sha256').update(bytes).digest('hex');
}

// The file pexolar-render writes for the options (command-line names without
// "--"), after a picture file's parameters when one is given; `format` is
// the output's extension.
export function nativeFile(params, format, fromFile) {
  const out = join(scratch, `native-${Math.random().toString(36).slice(2)}.${format}`);
  const args = [...(fromFile ? ['--params', fromFile] : []), ...optionsOf(params), '-o', out];
  try {
    execFileSync(renderProgram, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    if (error.status !== 1) throw error; // 1: the pass stopped with an error and the picture was still written
  }
  return readFileSync(out);
}

// The hash of the RGB pixels that pexolar-render draws for the options, or
// for a picture file's parameters with the options given beside it.
export function nativePictureHash(params, fromFile) {
  return sha256(bmpRgb(nativeFile(params, 'bmp', fromFile)));
}

// The projections pexolar-render offers, from its answer to a name it does
// not know.
export function nativeProjections() {
  try {
    execFileSync(renderProgram, ['--projection=none-such', '--describe'], { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    const names = /is not one of (.*)/.exec(error.stderr.toString());
    if (error.status === 2 && names) return names[1].trim().split(', ');
    throw error;
  }
  throw new Error('pexolar-render took an unknown projection');
}

// What `pexolar-render --at X,Y` prints for the parameters.
export function nativeReadout(params, column, row) {
  return execFileSync(renderProgram, [...optionsOf(params), '--at', `${column},${row}`]).toString().trimEnd();
}
