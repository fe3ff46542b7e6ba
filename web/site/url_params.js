// The page's address holds the parameters by their command-line names:
// index.html?elevation-deg=30&slant1-number=2 draws that picture. Only texts
// that differ from the defaults are written, and the projection as
// projection=NAME only when it is not the default (the first offered), the
// gaze's turn as yaw-deg=N and roll-deg=N only when it is not 0, and the
// faces of a room beside the floor, each present face with its seven
// numbers named as in parameter files (left-wall-distance=20&...).

// How much of a name a message shows, and how many unknown names.
const shownNameLength = 64;
const shownUnknownNames = 10;

// The most name=value parts a link may have (empty ones too): far more than
// the parameters, few enough that a link of megabytes is read at once.
const maxQueryParts = 64;

// The turn of the gaze, by the command line's names, in the order written.
export const turnNames = ['yaw-deg', 'roll-deg'];

// The link's names of the faces' numbers: one list a face, in the module's
// orders of faces and numbers ("left-wall-distance", ...).
export function faceKeyNames(roomFaces, faceNumbers) {
  return roomFaces.map((face) => faceNumbers.map((number) => `${face.key}-${number.name}`));
}

// The bytes a piece of a query stands for, read as URLSearchParams reads it
// ('+' a space, %XX a byte, any other character its UTF-8); null for a piece
// longer than 3 · maxBytes characters, which stands for more than maxBytes
// bytes however it is written, and is not looked through.
function queryBytes(raw, maxBytes) {
  if (raw.length > 3 * maxBytes) return null;
  const isHex = (c) => /[0-9A-Fa-f]/.test(c ?? '');
  const bytes = [];
  const encoder = new TextEncoder();
  for (let i = 0; i < raw.length; i++) {
    if (raw[i] === '%' && isHex(raw[i + 1]) && isHex(raw[i + 2])) {
      bytes.push(parseInt(raw.slice(i + 1, i + 3), 16));
      i += 2;
    } else if (raw[i] === '+') {
      bytes.push(0x20);
    } else {
      const c = raw.codePointAt(i);
      bytes.push(...encoder.encode(String.fromCodePoint(c)));
      if (c > 0xffff) i++;
    }
  }
  return Uint8Array.from(bytes);
}

// A name of the query as text; a long one cut for messages.
function queryName(raw) {
  const head = raw.slice(0, shownNameLength);
  const name = /[%+]/.test(head) ? new TextDecoder().decode(queryBytes(head, shownNameLength)) : head;
  return raw.length > shownNameLength ? `${name}…` : name;
}

// What a query string asks for, without looking through a value that is
// plainly longer than maxBytes (the longest text a field takes):
// {entries: [{index, name, bytes, length}] for the fields (bytes null for
// such a value, length its characters in the query), turn: the same for
// yaw-deg and roll-deg (name, bytes, length), faces: the same for the faces'
// numbers with face and place their places in faceKeys (faceKeyNames),
// projection, badProjection, unknown: the first few unknown names, unknownCount,
// refused: why the whole link is refused, or null}. A link is refused, and
// read no further, when it names a parameter twice (as a parameter file is)
// or has more than maxQueryParts parts. The caller checks the bytes before
// they become texts.
export function readQuery(query, fields, projections, maxBytes, faceKeys = []) {
  const entries = [];
  const turn = [];
  const faces = [];
  let projection = projections[0];
  let badProjection = null;
  const unknown = [];
  let unknownCount = 0;
  const seen = new Set();
  const refusal = (refused) => ({ entries: [], turn: [], faces: [], projection: projections[0], badProjection: null, unknown: [],
    unknownCount: 0, refused });
  const pieces = (query.startsWith('?') ? query.slice(1) : query).split('&', maxQueryParts + 1);
  if (pieces.length > maxQueryParts) return refusal(`it has more than ${maxQueryParts} parts`);
  for (const piece of pieces) {
    if (!piece) continue;
    const equals = piece.indexOf('=');
    const name = queryName(equals < 0 ? piece : piece.slice(0, equals));
    const rawValue = equals < 0 ? '' : piece.slice(equals + 1);
    const index = fields.findIndex((f) => f.option === name);
    const face = faceKeys.findIndex((names) => names.includes(name));
    // As a parameter file, a link names each parameter once.
    if (index >= 0 || face >= 0 || name === 'projection' || turnNames.includes(name)) {
      if (seen.has(name)) return refusal(`"${name}" is given twice`);
      seen.add(name);
    }
    if (name === 'projection') {
      const bytes = queryBytes(rawValue, maxBytes);
      const value = bytes ? new TextDecoder().decode(bytes) : null;
      if (projections.includes(value)) projection = value;
      else badProjection = value ?? queryName(rawValue);
      continue;
    }
    if (turnNames.includes(name)) turn.push({ name, bytes: queryBytes(rawValue, maxBytes), length: rawValue.length });
    else if (face >= 0) {
      faces.push({ face, place: faceKeys[face].indexOf(name), name, bytes: queryBytes(rawValue, maxBytes),
        length: rawValue.length });
    }
    else if (index >= 0) entries.push({ index, name, bytes: queryBytes(rawValue, maxBytes), length: rawValue.length });
    else if (unknownCount++ < shownUnknownNames) unknown.push(name);
  }
  return { entries, turn, faces, projection, badProjection, unknown, unknownCount, refused: null };
}

// The query string for the texts, projection, turn ({yaw, roll} in degrees)
// and faces (one a face of faceKeys: null, or its seven numbers):
// "?name=value&..." or "" for the defaults.
export function queryFromTexts(texts, fields, projection, projections, { yaw, roll }, walls = [], faceKeys = []) {
  const query = new URLSearchParams();
  fields.forEach((f, i) => {
    if (texts[i] !== f.defaultText) query.append(f.option, texts[i]);
  });
  if (projection !== projections[0]) query.append('projection', projection);
  [yaw, roll].forEach((degrees, i) => degrees !== 0 && query.append(turnNames[i], String(degrees)));
  walls.forEach((numbers, face) => numbers?.forEach((n, i) => query.append(faceKeys[face][i], String(n))));
  const text = query.toString();
  return text ? `?${text}` : '';
}
