// The page's address holds the parameters by their command-line names:
// index.html?elevation-deg=30&slant1-number=2 draws that picture. Only texts
// that differ from the defaults are written.

// Texts (in the table's order) from a query string; unknown names are listed.
export function textsFromQuery(query, fields) {
  const texts = fields.map((f) => f.defaultText);
  const unknown = [];
  for (const [name, value] of new URLSearchParams(query)) {
    const index = fields.findIndex((f) => f.option === name);
    if (index < 0) unknown.push(name);
    else texts[index] = value;
  }
  return { texts, unknown };
}

// The query string for the texts: "?name=value&..." or "" for the defaults.
export function queryFromTexts(texts, fields) {
  const query = new URLSearchParams();
  fields.forEach((f, i) => {
    if (texts[i] !== f.defaultText) query.append(f.option, texts[i]);
  });
  const text = query.toString();
  return text ? `?${text}` : '';
}
