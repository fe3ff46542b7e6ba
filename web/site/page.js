// The page: fields from the module's parameter table, the slider, the
// projection, the turn of the gaze and the room, the picture, the readout, overlays, lessons (each sets the
// fields, the slider, the gaze, the room and its overlays, and says when the drawn parameters
// have left it), downloads and the link. Every pass runs in the worker; while one runs, only the newest
// request waits. The readout, the overlays and the downloads answer for the
// picture on screen: the worker's module holds it, also after a cancelled
// pass has replaced the worker.
import { buildFieldForm } from './field_form.js';
import { placeReadout, watchPictureGestures } from './picture_gestures.js';
import { buildRoomControls, roomLessons } from './room_controls.js';
import { faceKeyNames, queryFromTexts, readQuery } from './url_params.js';

const $ = (id) => document.getElementById(id);
const picture = $('picture');
const overlayCanvas = $('overlay');
const slider = $('elevation-slider');
const projectionSelect = $('projection');
const yawInput = $('yaw');
const rollInput = $('roll');

let worker;
let fields = [];
let lessons = [];
let projections = []; // the module's names, the default first
let inputs = [];
let room = null; // the Room group (room_controls.js)
let faceKeys = []; // the link's names of the faces' numbers, a list a face
let faceDefaults = []; // a face's seven numbers where nothing gives them
let running = null; // the request in the worker
let waiting = null; // the newest pass asked for while one runs
let nextId = 1;
let cancelTimer = 0;
const answers = new Map(); // request id -> resolve, for readouts and files
let firstPictureShown = false;
let linkNote = ''; // what the opening link held that the page could not take, said with the first picture
let linkFaults = []; // [{index, message}]: link values refused, shown with the first picture
let shown = null; // the picture on screen: {texts, projection, turn, walls, rgba}, or null before the first pass
let maxTextBytes = 0; // the longest text a field takes, in bytes of UTF-8
let lessonShown = null; // the lesson in the lesson box, or null
let shortLines = [null, null, null, null]; // what "Reach the vanishing points" replaced, for the module

function overlayParts() {
  return [...document.querySelectorAll('input[name=overlay]:checked')].reduce((n, box) => n | Number(box.value), 0);
}

function currentTexts() {
  return inputs.map((input) => input.value);
}

// The turn of the gaze the View fields hold, {yaw, roll} in whole degrees,
// or {fault: {input, message}} for a field that holds none. An empty field
// is 0.
function currentTurn() {
  const turn = {};
  for (const [key, name, input] of [['yaw', 'Yaw', yawInput], ['roll', 'Roll', rollInput]]) {
    const degrees = input.value === '' && !input.validity.badInput ? 0 : Number(input.value);
    if (input.validity.badInput || !Number.isInteger(degrees) || degrees < -(2 ** 31) || degrees >= 2 ** 31)
      return { fault: { input, message: `${name} must be a whole number of degrees.` } };
    turn[key] = degrees;
  }
  return turn;
}

// The address's query for the fields, the projection, the turn and the
// room (a View field that holds no whole number leaves the picture's turn
// or room in it).
function currentQuery(turn = currentTurn(), faces = room.walls()) {
  const heldTurn = turn.fault ? shown?.turn ?? { yaw: 0, roll: 0 } : turn;
  const heldWalls = faces.fault ? shown?.walls ?? [] : faces.walls;
  return queryFromTexts(currentTexts(), fields, projectionSelect.value, projections, heldTurn, heldWalls, faceKeys);
}

function startWorker() {
  return new Promise((resolve) => {
    worker = new Worker(new URL('picture_worker.js', import.meta.url));
    worker.onmessage = ({ data }) => {
      if (data.type === 'ready') resolve(data);
      else if (data.type === 'drawn') showPass(data);
      else if (data.type === 'overlay') showOverlay(data.overlay);
      else {
        const answer = answers.get(data.id);
        answers.delete(data.id);
        if (answer) answer(data);
      }
    };
  });
}

function ask(request) {
  const id = nextId++;
  return new Promise((resolve) => {
    answers.set(id, resolve);
    worker.postMessage({ ...request, id });
  });
}

// Asks for a pass with the fields' texts in the chosen projection; a pass
// asked for while one runs waits, and only the newest waits.
function draw() {
  const turn = currentTurn();
  const faces = room.walls();
  for (const input of [yawInput, rollInput]) input.removeAttribute('aria-invalid');
  const fault = turn.fault ?? faces.fault;
  if (fault) {
    // Nothing is drawn: the picture and what answers for it stay.
    showMessages([{ text: fault.message }], []);
    fault.input.setAttribute('aria-invalid', 'true');
    $('status').textContent = 'Not drawn: the picture is still the last one drawn.';
    return;
  }
  room.showScene(lessonShown);
  const request = {
    type: 'draw', texts: currentTexts(), projection: projectionSelect.value, turn, walls: faces.walls,
    overlay: overlayParts(), labelSize: labelSize(), lesson: lessonShown ? lessonShown.name : '',
  };
  followAddress(currentQuery(turn, faces));
  if (running) {
    waiting = request;
    return;
  }
  send(request);
}

// The address follows the texts, a moment after the last change: browsers
// refuse an address changed at every step of a dragged slider.
let addressTimer = 0;
function followAddress(query) {
  clearTimeout(addressTimer);
  addressTimer = setTimeout(() => history.replaceState(null, '', location.pathname + query), 200);
}

function send(request) {
  running = { ...request, id: nextId++ };
  picture.dataset.state = 'running';
  $('status').textContent = 'Drawing…';
  clearTimeout(cancelTimer);
  cancelTimer = setTimeout(() => ($('cancel').hidden = false), 300); // only a long pass offers it
  worker.postMessage(running);
  updateDownloads();
}

// The downloads are of the picture on screen, so there must be one, and no
// pass about to replace it.
function updateDownloads() {
  const reason = !shown ? 'Nothing is drawn yet: the downloads wait for a picture.'
    : running ? 'A pass is running: the downloads wait for its picture.' : '';
  for (const id of ['download-png', 'download-svg']) {
    $(id).disabled = reason !== '';
    $(id).title = reason;
  }
  $('download-note').textContent = reason;
  $('download-note').hidden = reason === '';
}

// The program's message in the message box, an explanation under it, and
// the fields at fault marked (indices); an empty list of messages hides it.
function showMessages(messages, faultFields) {
  const message = $('message');
  inputs.forEach((input) => input.removeAttribute('aria-invalid'));
  message.replaceChildren();
  for (const { text, explanation } of messages) {
    const strong = document.createElement('strong');
    strong.textContent = text;
    message.append(strong);
    if (explanation) {
      const p = document.createElement('p');
      p.className = 'explanation';
      p.textContent = explanation;
      message.append(p);
    }
  }
  message.hidden = messages.length === 0;
  for (const index of faultFields) if (index >= 0) inputs[index].setAttribute('aria-invalid', 'true');
}

function showPass({ result, ms, rgba, overlay, lessonState }) {
  const request = running;
  running = null;
  clearTimeout(cancelTimer);
  $('cancel').hidden = true;
  const fault = fields.findIndex((f) => f.option === result.field);
  if (result.state === 'refused') {
    // Nothing was drawn: the picture and what answers for it stay.
    showMessages([{ text: result.message }], [fault]);
    $('status').textContent = 'Not drawn: the picture is still the last one drawn.';
  } else {
    picture.getContext('2d').putImageData(new ImageData(rgba, 500, 500), 0, 0);
    shown = { texts: request.texts, projection: request.projection, turn: request.turn, walls: request.walls, rgba };
    showOverlay(overlay);
    if (overlayParts() !== request.overlay || labelSize() !== request.labelSize) askOverlay();
    $('description').textContent = result.description;
    const messages = linkFaults.map(({ message }) => ({ text: message }));
    if (result.state === 'error') messages.push({ text: result.message, explanation: result.explanation });
    showMessages(messages, [...linkFaults.map(({ index }) => index), fault]);
    linkFaults = [];
    $('status').textContent = linkNote +
      (result.state === 'error' ? `The pass stopped after ${ms.toFixed(1)} ms.` : `Drawn in ${ms.toFixed(1)} ms.`);
    linkNote = '';
    if (!firstPictureShown) {
      firstPictureShown = true;
      performance.mark('first-picture');
    }
    picture.dataset.passMs = result.passMs.toFixed(3); // the pass alone, for benchmarks
    followLesson(lessonState);
  }
  picture.dataset.state = result.state;
  updateDownloads();
  if (waiting) {
    const next = waiting;
    waiting = null;
    send(next);
  }
}

// After a pass: the lesson box's note, for the lesson the pass was asked
// for, and the long-lines box.
function followLesson({ lesson, changed, linesReach }) {
  $('long-lines').checked = linesReach;
  if (!lessonShown || lessonShown.name !== lesson) return;
  $('lesson-changed').textContent = changed;
  $('lesson-changed').hidden = changed === '';
}

// Shows the lesson at this place of the list: its texts in the fields and
// the slider, its turn of the gaze and its room (most lessons: straight
// ahead, the floor alone), its overlays switched on (the others as they
// were), its caption and question in the lesson box; then draws.
function showLesson(place) {
  const lesson = lessons[place];
  lessonShown = lesson;
  $('lesson').value = lesson.name;
  setTexts(lesson.texts);
  yawInput.value = String(lesson.turn.yaw);
  rollInput.value = String(lesson.turn.roll);
  room.setWalls(lesson.walls);
  shortLines = [null, null, null, null];
  for (const box of document.querySelectorAll('input[name=overlay]')) if (lesson.overlay & Number(box.value)) box.checked = true;
  $('lesson-title').textContent = `Lesson ${place + 1} of ${lessons.length}: ${lesson.name}`;
  $('lesson-caption').textContent = lesson.caption;
  $('lesson-question').textContent = `Look for: ${lesson.question}`;
  $('lesson-answer').textContent = `Answer: ${lesson.answer}`;
  $('lesson-answer').hidden = true;
  $('lesson-show-answer').disabled = false;
  $('lesson-changed').hidden = true;
  $('lesson-box').hidden = false;
  draw();
}

function endLesson() {
  lessonShown = null;
  $('lesson').value = '';
  $('lesson-box').hidden = true;
}

// The lesson after (step 1) or before (-1) the one shown, round the list;
// the first or the last when none is shown.
function stepLesson(step) {
  const place = lessonShown ? lessons.indexOf(lessonShown) : step > 0 ? -1 : 0;
  showLesson((place + step + lessons.length) % lessons.length);
}

// "Reach the vanishing points": the module lengthens the lines, or puts
// them back when they reach already; then a pass.
async function switchLongLines() {
  const answer = await ask({ type: 'long-lines', texts: currentTexts(), before: shortLines });
  if (answer.type !== 'long-lines') return;
  shortLines = answer.before;
  setTexts(answer.texts);
  draw();
}

// The labels' size in picture pixels: the files' 12, or more where the
// picture is shown smaller, so that a label is never under 12 CSS pixels.
function labelSize() {
  const shownWidth = overlayCanvas.getBoundingClientRect().width;
  return shownWidth > 0 && shownWidth < 500 ? Math.ceil((12 * 500 / shownWidth) * 4) / 4 : 12;
}

function askOverlay() {
  worker.postMessage({ type: 'overlay', overlay: overlayParts(), labelSize: labelSize(), id: nextId++ });
}

// The labels' face, the one every file names, loaded before they are drawn.
const labelFace = '"DejaVu Sans"';
let overlayShown = 0;

async function showOverlay(overlay) {
  const shownNow = ++overlayShown;
  const context = overlayCanvas.getContext('2d');
  context.clearRect(0, 0, 500, 500);
  if (!overlay) return;
  context.putImageData(new ImageData(overlay.rgba, 500, 500), 0, 0);
  if (overlay.labels.length === 0) return;
  try {
    await document.fonts.load(`${overlay.labels[0].size}px ${labelFace}`);
  } catch {
    // drawn in the stand-in the browser picks
  }
  if (shownNow !== overlayShown) return; // a newer overlay came meanwhile
  context.fontKerning = 'none';
  for (const label of overlay.labels) {
    context.font = `${label.size}px ${labelFace}, sans-serif`;
    context.fillStyle = label.colour;
    for (const line of label.lines) context.fillText(line.text, line.x, line.y);
  }
  overlayCanvas.dataset.labels = JSON.stringify(overlay.labels.map(({ text, size, lines }) => ({ text, size, lines })));
}

// A picture shown at another size asks for its labels again at their new size.
let shownLabelSize = null;
new ResizeObserver(() => {
  const size = labelSize();
  if (size === shownLabelSize) return;
  shownLabelSize = size;
  if (!running && shown && overlayParts()) askOverlay();
}).observe(overlayCanvas);

// Ends the running pass by ending its worker; the picture keeps what it
// showed before, and the new worker takes it back before anything else, so
// that the readout, overlays and downloads go on answering for it.
async function cancel() {
  if (!running) return;
  worker.terminate();
  running = null;
  waiting = null;
  clearTimeout(cancelTimer);
  $('cancel').hidden = true;
  for (const answer of answers.values()) answer({ type: 'failed', message: 'cancelled' });
  answers.clear();
  const started = startWorker();
  if (shown) {
    const { texts, projection, turn, walls, rgba } = shown;
    ask({ type: 'restore', texts, projection, turn, walls, rgba }).then((answer) => {
      if (answer.taken) return;
      shown = null; // cannot happen: the module drew it
      updateDownloads();
    });
  }
  $('status').textContent = shown
    ? 'Drawing cancelled. The picture, its readout, overlays and downloads are still those of the last pass drawn.'
    : 'Drawing cancelled. Nothing is drawn yet.';
  picture.dataset.state = 'cancelled';
  updateDownloads();
  await started;
}

function buildFields() {
  inputs = buildFieldForm($('fields'), fields);
  inputs.forEach((input, i) => {
    const field = fields[i];
    // As a parameter file's reader, a field takes at most maxTextBytes bytes;
    // the browser stops typing and pasting at as many characters, and the
    // module refuses what is longer in UTF-8.
    input.maxLength = maxTextBytes;
    input.addEventListener('input', () => {
      if (input.value.length >= maxTextBytes)
        $('status').textContent = `The field ${field.option} is full: a field holds at most ${maxTextBytes} bytes, as a parameter file does.`;
    });
  });
}

function setTexts(texts) {
  texts.forEach((text, i) => (inputs[i].value = text));
  syncSlider();
}

// The slider follows a typed elevation only where it can show it.
function syncSlider() {
  const value = Number(inputs[0].value);
  if (Number.isInteger(value) && value >= 0 && value <= 90) {
    slider.value = String(value);
    $('elevation-slider-value').textContent = String(value);
  }
}

async function download(type) {
  if (!shown || running) return;
  const answer = await ask({ type });
  if (answer.type !== 'file') return;
  const blob = new Blob([answer.bytes], { type: type === 'png' ? 'image/png' : 'image/svg+xml' });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = `pexolar.${type}`;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The readout follows the pointer: the pixel under it, in picture pixels.
let readoutAsked = null;
async function readoutAt(event) {
  const box = picture.getBoundingClientRect();
  const column = Math.floor(((event.clientX - box.left) / box.width) * 500);
  const row = Math.floor(((event.clientY - box.top) / box.height) * 500);
  if (column < 0 || row < 0 || column > 499 || row > 499 || !shown) return hideReadout();
  const place = { clientX: event.clientX, clientY: event.clientY, pointerType: event.pointerType };
  readoutAsked = place;
  const answer = await ask({ type: 'readout', column, row });
  if (readoutAsked !== place || answer.type !== 'readout') return;
  const readout = $('readout');
  readout.textContent = answer.text;
  readout.hidden = false;
  placeReadout(readout, place);
}

function hideReadout() {
  readoutAsked = null;
  $('readout').hidden = true;
}

// Takes the opening link's texts into the fields: a value the module would
// refuse (too long, or not text a file can carry) is refused here, and its
// field keeps its default; a link that names a parameter twice, or has
// far more parts than there are parameters, is refused whole.
async function takeLink() {
  const query = readQuery(location.search, fields, projections, maxTextBytes, faceKeys);
  const notes = [];
  if (query.refused !== null) {
    notes.push(`The link is refused: ${query.refused}.`);
  } else {
    const texts = fields.map((f) => f.defaultText);
    const measured = query.entries.filter((e) => e.bytes);
    const { faults } = await ask({ type: 'check', values: measured.map(({ name, bytes }) => ({ name, bytes })) });
    measured.forEach((entry, i) => {
      entry.fault = faults[i];
      if (!faults[i]) texts[entry.index] = new TextDecoder().decode(entry.bytes);
    });
    for (const entry of query.entries) {
      const fault = entry.bytes
        ? entry.fault
        : `The value of ${entry.name} is too long (${entry.length} characters in the link; at most ${maxTextBytes} bytes).`;
      if (fault) linkFaults.push({ index: entry.index, message: `Not taken from the link: ${fault}` });
    }
    setTexts(texts);
    projectionSelect.value = query.projection;
    await takeLinkTurn(query.turn);
    await takeLinkFaces(query.faces);
    const more = query.unknownCount - query.unknown.length;
    if (query.unknownCount)
      notes.push(`Not a parameter of the link: ${query.unknown.join(', ')}${more ? ` and ${more} more` : ''}.`);
    if (query.badProjection !== null)
      notes.push(`Not a projection: '${query.badProjection}' is not one of ${projections.join(', ')}.`);
  }
  if (notes.length) linkNote = `${notes.join(' ')} `;
}

// The link's whole numbers (yaw-deg, roll-deg, the faces' numbers), read
// by the module as a parameter file reads them: each entry gets its number,
// or a fault said with the first picture.
async function readLinkNumbers(entries, unit) {
  const measured = entries.filter((e) => e.bytes);
  const { read } = await ask({ type: 'numbers', values: measured.map(({ name, bytes }) => ({ name, bytes, unit })) });
  measured.forEach((entry, i) => Object.assign(entry, read[i]));
  for (const entry of entries) {
    if (entry.number !== undefined) continue;
    const fault = entry.fault
      ?? `The value of ${entry.name} is too long (${entry.length} characters in the link; at most ${maxTextBytes} bytes).`;
    linkFaults.push({ index: -1, message: `Not taken from the link: ${fault}` });
  }
}

// The link's yaw-deg and roll-deg into the View fields: a value that is not
// a whole number is not taken, and its field stays 0.
async function takeLinkTurn(entries) {
  await readLinkNumbers(entries, ' of degrees');
  for (const entry of entries)
    if (entry.number !== undefined) (entry.name === 'yaw-deg' ? yawInput : rollInput).value = String(entry.number);
}

// The link's faces into the Room group: a face is there when the link names
// any of its numbers, as in a file; a number the link does not give, or
// gives as no whole number, is the face's default.
async function takeLinkFaces(entries) {
  await readLinkNumbers(entries, '');
  const walls = faceKeys.map(() => null);
  for (const entry of entries) {
    walls[entry.face] ??= [...faceDefaults];
    if (entry.number !== undefined) walls[entry.face][entry.place] = entry.number;
  }
  room.setWalls(walls);
}

async function main() {
  const ready = await startWorker();
  fields = ready.fields;
  picture.dataset.threads = ready.threaded ? 'on' : 'off'; // on only where the page is served isolated
  lessons = ready.lessons;
  projections = ready.projections;
  maxTextBytes = ready.maxTextBytes;
  buildFields();
  faceKeys = faceKeyNames(ready.roomFaces, ready.faceNumbers);
  faceDefaults = ready.faceNumbers.map((number) => number.defaultValue);
  room = buildRoomControls($('room-faces'), $('scene'), ready.roomFaces, ready.faceNumbers, roomLessons(lessons));
  for (const name of projections) {
    const option = document.createElement('option');
    option.value = name;
    option.textContent = name;
    projectionSelect.append(option);
  }
  for (const lesson of lessons) {
    const option = document.createElement('option');
    option.value = lesson.name;
    option.textContent = lesson.name;
    $('lesson').append(option);
  }
  await takeLink();
  updateDownloads();

  $('params').addEventListener('submit', (event) => {
    event.preventDefault();
    syncSlider();
    draw();
  });
  slider.addEventListener('input', () => {
    // As the desktop's scroll bar: its position goes into the elevation field, then a pass.
    inputs[0].value = slider.value;
    $('elevation-slider-value').textContent = slider.value;
    draw();
  });
  $('cancel').addEventListener('click', cancel);
  $('reset').addEventListener('click', () => {
    setTexts(fields.map((f) => f.defaultText));
    // The gaze straight ahead, as the window's reset puts it, and the floor
    // alone, the defaults having no room; the projection stays.
    yawInput.value = '0';
    rollInput.value = '0';
    room.setWalls(null);
    shortLines = [null, null, null, null];
    endLesson();
    draw();
  });
  $('copy-link').addEventListener('click', async () => {
    const link = location.origin + location.pathname + currentQuery();
    try {
      await navigator.clipboard.writeText(link);
      $('status').textContent = 'Link copied.';
    } catch {
      $('status').textContent = `Link: ${link}`;
    }
  });
  $('download-png').addEventListener('click', () => download('png'));
  $('download-svg').addEventListener('click', () => download('svg'));
  for (const box of document.querySelectorAll('input[name=overlay]'))
    box.addEventListener('change', () => {
      if (!running && shown) askOverlay();
    });
  projectionSelect.addEventListener('change', draw);
  // The turn draws at once, as the projection does: a step of the arrows,
  // a typed value once it is complete (Enter or leaving the field), a drag.
  yawInput.addEventListener('change', draw);
  rollInput.addEventListener('change', draw);
  // The room draws at once too: a face switched on or off, a distance
  // changed; a scene that is a lesson's room shows that lesson.
  for (const input of room.inputs) input.addEventListener('change', draw);
  $('scene').addEventListener('change', () => {
    const place = lessons.findIndex((l) => l.name === $('scene').value);
    if (place >= 0) return showLesson(place);
    room.setWalls(null);
    draw();
  });
  $('lesson').addEventListener('change', () => {
    const place = lessons.findIndex((l) => l.name === $('lesson').value);
    if (place < 0) endLesson();
    else showLesson(place);
  });
  $('lesson-next').addEventListener('click', () => stepLesson(1));
  $('lesson-previous').addEventListener('click', () => stepLesson(-1));
  $('lesson-show-answer').addEventListener('click', () => {
    $('lesson-answer').hidden = false;
    $('lesson-show-answer').disabled = true;
  });
  $('long-lines').addEventListener('change', switchLongLines);
  // A hovering mouse or pen reads where it points; a finger, a press or a
  // drag goes through the gestures.
  picture.addEventListener('pointermove', (event) => event.buttons === 0 && event.pointerType !== 'touch' && readoutAt(event));
  picture.addEventListener('pointerleave', (event) => event.pointerType !== 'touch' && hideReadout());
  watchPictureGestures(picture, slider, yawInput, { showReadout: readoutAt, hideReadout });
  picture.tabIndex = 0;
  draw();
}

main();
