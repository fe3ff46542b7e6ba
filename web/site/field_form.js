// The parameter fields, in groups: each field under its name in words, with
// its option name beside it in smaller type and its one-line meaning (the
// parameter table's) under it, where a finger can read it too.
import { fieldGroups, otherGroup } from './field_names.js';

const japanese = /[\u3000-\u30ff\u4e00-\u9fff]/;

function groupBox(group) {
  const box = document.createElement('fieldset');
  box.className = group.wide ? 'field-group wide' : 'field-group';
  box.id = `group-${group.id}`;
  const legend = document.createElement('legend');
  legend.textContent = group.title;
  if (group.windowCaption) {
    const caption = document.createElement('span');
    caption.className = 'window-caption';
    caption.textContent = group.windowCaption;
    if (japanese.test(group.windowCaption)) caption.lang = 'ja';
    legend.append(' ', caption);
  }
  box.append(legend);
  return box;
}

function fieldRow(field, name) {
  const row = document.createElement('div');
  row.className = 'field';
  const label = document.createElement('label');
  label.htmlFor = `field-${field.option}`;
  const words = document.createElement('span');
  words.className = 'field-name';
  words.textContent = name;
  const option = document.createElement('span');
  option.className = 'field-option';
  option.textContent = field.option;
  label.append(words, ' ', option);
  const input = document.createElement('input');
  input.id = `field-${field.option}`;
  input.name = field.option;
  input.value = field.defaultText;
  input.spellcheck = false;
  input.autocomplete = 'off';
  input.enterKeyHint = 'go'; // a phone's keyboard draws, as Enter does
  const help = document.createElement('p');
  help.className = 'field-help';
  help.id = `help-${field.option}`;
  help.textContent = field.meaning;
  input.setAttribute('aria-describedby', help.id);
  row.append(label, input, help);
  return { row, input };
}

// Fills `box` with a group per heading and returns the inputs in the order
// of `fields` (the parameter table's, which the pass reads).
export function buildFieldForm(box, fields) {
  const inputs = new Map();
  const placed = new Set(fieldGroups.flatMap((group) => group.fields.map((f) => f.option)));
  const groups = [...fieldGroups];
  const others = fields.filter((f) => !placed.has(f.option));
  if (others.length) groups.push({ ...otherGroup, fields: others.map((f) => ({ option: f.option, name: f.option })) });
  for (const group of groups) {
    const groupFields = group.fields.map((named) => [fields.find((f) => f.option === named.option), named.name])
      .filter(([field]) => field);
    if (!groupFields.length) continue;
    const fieldset = groupBox(group);
    for (const [field, name] of groupFields) {
      const { row, input } = fieldRow(field, name);
      fieldset.append(row);
      inputs.set(field.option, input);
    }
    box.append(fieldset);
  }
  return fields.map((field) => inputs.get(field.option));
}
