// The page's address holds the parameters by their command-line names:
// index.html?elevation-deg=30&slant1-number=2 draws that picture. Only texts
// that differ from the defaults are written, and the projection as
// projection=NAME only when it is not the default (the first offered).

// How much of a name a message shows.
const shownNameLength = 64;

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
  const name = new TextDecoder().decode(queryBytes(raw.slice(0, shownNameLength), shownNameLength));
  return raw.length > shownNameLength ? `${name}…` : name;
}

// What a query string asks for, without looking through a value that is
// plainly longer than maxBytes (the longest text a field takes):
// {entries: [{index, name, bytes, length}] for the fields (bytes null for
// such a value, length its characters in the query), projection,
// badProjection, unknown: [names], twice: a name given more than once, or
// null}. The caller checks the bytes before they become texts.
export function readQuery(query, fields, projections, maxBytes) {
  const entries = [];
  let projection = projections[0];
  let badProjection = null;
  const unknown = [];
  const seen = new Set();
  let twice = null;
  for (const piece of query.replace(/^\?/, '').split('&')) {
    if (!piece) continue;
    const equals = piece.indexOf('=');
    const name = queryName(equals < 0 ? piece : piece.slice(0, equals));
    const rawValue = equals < 0 ? '' : piece.slice(equals + 1);
    // As a parameter file, a link names each parameter once.
    if (seen.has(name) && twice === null) twice = name;
    seen.add(name);
    if (name === 'projection') {
      const bytes = queryBytes(rawValue, maxBytes);
      const value = bytes ? new TextDecoder().decode(bytes) : null;
      if (projections.includes(value)) projection = value;
      else badProjection = value ?? queryName(rawValue);
      continue;
    }
    const index = fields.findIndex((f) => f.option === name);
    if (index < 0) unknown.push(name);
    else entries.push({ index, name, bytes: queryBytes(rawValue, maxBytes), length: rawValue.length });
  }
  return { entries, projection, badProjection, unknown, twice };
}

// The query string for the texts and projection: "?name=value&..." or "" for
// the defaults.
export function queryFromTexts(texts, fields, projection, projections) {
  const query = new URLSearchParams();
  fields.forEach((f, i) => {
    if (texts[i] !== f.defaultText) query.append(f.option, texts[i]);
  });
  if (projection !== projections[0]) query.append('projection', projection);
  const text = query.toString();
  return text ? `?${text}` : '';
}
