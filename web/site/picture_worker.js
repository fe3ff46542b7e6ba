// Runs the module off the page's thread, so that the page never freezes: one
// request at a time, in the order they come. The page cancels a long pass by
// ending this worker and starting another. A page served cross-origin
// isolated may share memory between threads, and gets the threaded module.
const threaded = self.crossOriginIsolated === true;
importScripts(threaded ? 'pexolar_web_threads.js' : 'pexolar_web.js', 'png_file.js');

const moduleScript = new URL(threaded ? 'pexolar_web_threads.js' : 'pexolar_web.js', location.href).href;
// The threads' workers load the module's script by this address.
const ready = PexolarModule({ mainScriptUrlOrBlob: moduleScript }).then((module) => {
  const page = new module.PicturePage();
  postMessage({ type: 'ready', fields: module.paramFields(), projections: module.projections(), lessons: module.lessons(),
    roomFaces: module.roomFaces(), faceNumbers: module.faceNumbers(), maxTextBytes: module.maxTextBytes, threaded });
  return { module, page };
});

// A text as UTF-8 bytes for the module, a lone surrogate kept as the three
// bytes of its code (which the module refuses) rather than replaced.
function textBytes(text) {
  const bytes = [];
  for (const character of text) {
    const c = character.codePointAt(0);
    if (c < 0x80) bytes.push(c);
    else if (c < 0x800) bytes.push(0xc0 | (c >> 6), 0x80 | (c & 0x3f));
    else if (c < 0x10000) bytes.push(0xe0 | (c >> 12), 0x80 | ((c >> 6) & 0x3f), 0x80 | (c & 0x3f));
    else bytes.push(0xf0 | (c >> 18), 0x80 | ((c >> 12) & 0x3f), 0x80 | ((c >> 6) & 0x3f), 0x80 | (c & 0x3f));
  }
  return Uint8Array.from(bytes);
}

function overlayOf(page, parts, labelSize) {
  const layer = page.overlay(parts, labelSize || 0);
  return { rgba: new Uint8ClampedArray(layer.rgba), labels: layer.labels };
}

onmessage = async ({ data }) => {
  const { module, page } = await ready;
  try {
    if (data.type === 'draw') {
      const start = performance.now();
      const texts = data.texts.map(textBytes);
      const result = page.draw(texts, data.projection, data.turn.yaw, data.turn.roll, data.walls);
      const ms = performance.now() - start;
      if (result.state === 'refused') {
        postMessage({ type: 'drawn', id: data.id, result, ms }); // nothing drawn, the picture as it was
        return;
      }
      const rgba = new Uint8ClampedArray(page.rgba()); // a copy: the view dies with the next call
      const overlay = data.overlay ? overlayOf(page, data.overlay, data.labelSize) : null;
      // What the texts drawn say against the lesson shown, and whether their lines reach their points.
      const lessonState = {
        lesson: data.lesson,
        changed: data.lesson ? module.changedSinceLesson(data.lesson, texts, data.turn.yaw, data.turn.roll, data.walls) : '',
        linesReach: module.linesReachVanishingPoints(texts),
      };
      postMessage({ type: 'drawn', id: data.id, result, ms, rgba, overlay, lessonState }, [rgba.buffer]);
    } else if (data.type === 'restore') {
      const taken = page.restore(data.texts.map(textBytes), data.projection, data.turn.yaw, data.turn.roll, data.walls,
        data.rgba);
      postMessage({ type: 'restored', id: data.id, taken });
    } else if (data.type === 'check') {
      // Why each text (bytes from the link) cannot be taken, or ''.
      postMessage({ type: 'checked', id: data.id, faults: data.values.map(({ name, bytes }) => module.fieldTextFault(name, bytes)) });
    } else if (data.type === 'numbers') {
      // The link's yaw, roll and faces' numbers (bytes) as whole numbers,
      // each {number} or {fault}; `unit` says what the number counts.
      const read = data.values.map(({ name, bytes, unit }) => {
        const fault = module.fieldTextFault(name, bytes);
        const number = fault ? null : module.wholeNumber(bytes);
        if (number !== null) return { number };
        return { fault: fault || `The value of ${name}, '${new TextDecoder().decode(bytes)}', is not a whole number${unit}.` };
      });
      postMessage({ type: 'numbers', id: data.id, read });
    } else if (data.type === 'long-lines') {
      const { texts, before } = module.switchLongLines(data.texts.map(textBytes), data.before);
      postMessage({ type: 'long-lines', id: data.id, texts, before });
    } else if (data.type === 'overlay') {
      postMessage({ type: 'overlay', id: data.id, overlay: overlayOf(page, data.overlay, data.labelSize) });
    } else if (data.type === 'readout') {
      postMessage({ type: 'readout', id: data.id, text: page.readout(data.column, data.row) });
    } else if (data.type === 'svg') {
      postMessage({ type: 'file', id: data.id, bytes: new TextEncoder().encode(page.svg()) });
    } else if (data.type === 'png') {
      const parts = page.pngParts();
      const bytes = await encodePng({ ...parts, pixels: new Uint8Array(parts.pixels) }, 500, 500);
      postMessage({ type: 'file', id: data.id, bytes }, [bytes.buffer]);
    }
  } catch (error) {
    postMessage({ type: 'failed', id: data.id, message: String(error) });
  }
};
