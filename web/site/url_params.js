// The page's address holds the parameters by their command-line names:
// index.html?elevation-deg=30&slant1-number=2 draws that picture. Only texts
// that differ from the defaults are written, and the projection as
// projection=NAME only when it is not the default (the first offered).

// Texts (in the table's order) and the projection from a query string;
// unknown names are listed, and a projection name the page does not offer is
// given as badProjection (the default is drawn).
export function textsFromQuery(query, fields, projections) {
  const texts = fields.map((f) => f.defaultText);
  let projection = projections[0];
  let badProjection = null;
  const unknown = [];
  for (const [name, value] of new URLSearchParams(query)) {
    if (name === 'projection') {
      if (projections.includes(value)) projection = value;
      else badProjection = value;
      continue;
    }
    const index = fields.findIndex((f) => f.option === name);
    if (index < 0) unknown.push(name);
    else texts[index] = value;
  }
  return { texts, projection, badProjection, unknown };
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
