// The Room group of the View controls: the scene (the floor alone, or a room
// from a lesson whose file has faces), then a box and a distance for each
// face beside the floor. The faces go to the module as a list in its order
// of faces, each null or its seven numbers in its order of numbers.

const capitalised = (words) => words.charAt(0).toUpperCase() + words.slice(1);

// Builds the rows into `box` and returns the controls' state:
// {walls(), setWalls(walls), showScene(lesson), inputs}. roomFaces and
// faceNumbers are the module's tables; rooms the lessons with faces.
export function buildRoomControls(box, sceneSelect, roomFaces, faceNumbers, rooms) {
  const defaults = faceNumbers.map((number) => number.defaultValue);
  // The numbers each face had last, so that a face switched off and on again
  // keeps them; the distance is its field's.
  const lines = roomFaces.map(() => [...defaults]);
  const rows = roomFaces.map((face) => {
    const row = document.createElement('span');
    row.className = 'room-face';
    const label = document.createElement('label');
    const check = document.createElement('input');
    check.type = 'checkbox';
    check.id = `face-${face.key}`;
    check.name = face.key;
    label.append(check, capitalised(face.words));
    const distance = document.createElement('input');
    distance.type = 'number';
    distance.step = '1';
    distance.id = `face-${face.key}-distance`;
    distance.name = `${face.key}-distance`;
    distance.autocomplete = 'off';
    distance.value = String(defaults[0]);
    distance.disabled = true;
    distance.setAttribute('aria-label', `${capitalised(face.words)} distance`);
    distance.setAttribute('aria-describedby', 'room-help');
    distance.title = faceNumbers[0].meaning;
    check.addEventListener('change', () => (distance.disabled = !check.checked));
    row.append(label, distance);
    box.append(row);
    return { face, check, distance };
  });
  for (const lesson of rooms) {
    const option = document.createElement('option');
    option.value = lesson.name;
    option.textContent = lesson.name;
    sceneSelect.append(option);
  }

  // The faces the controls hold: {walls} or {fault: {input, message}} for a
  // distance that is no whole number (an empty one too).
  function walls() {
    const list = [];
    for (const [i, { face, check, distance }] of rows.entries()) {
      distance.removeAttribute('aria-invalid');
      if (!check.checked) {
        list.push(null);
        continue;
      }
      const value = Number(distance.value);
      if (distance.value === '' || !Number.isInteger(value) || value < -(2 ** 31) || value >= 2 ** 31)
        return { fault: { input: distance, message: `${capitalised(face.words)} distance must be a whole number.` } };
      lines[i][0] = value;
      list.push([...lines[i]]);
    }
    return { walls: list };
  }

  // Shows these faces (null for none), as a lesson, a link or the scene sets them.
  function setWalls(list) {
    rows.forEach(({ check, distance }, i) => {
      const numbers = list?.[i] ?? null;
      check.checked = numbers !== null;
      distance.disabled = numbers === null;
      distance.removeAttribute('aria-invalid');
      if (numbers) {
        lines[i] = [...numbers];
        distance.value = String(numbers[0]);
      }
    });
  }

  // The scene the faces are: the lesson shown when they are its room, else
  // the first room that has them, the floor alone for none, else an own room.
  function showScene(lessonShown) {
    const { walls: list } = walls();
    if (!list) return;
    const same = (lesson) => JSON.stringify(lesson.walls) === JSON.stringify(list);
    if (list.every((face) => face === null)) sceneSelect.value = '';
    else if (lessonShown && rooms.includes(lessonShown) && same(lessonShown)) sceneSelect.value = lessonShown.name;
    else sceneSelect.value = rooms.find(same)?.name ?? 'own';
  }

  return { walls, setWalls, showScene, inputs: rows.flatMap(({ check, distance }) => [check, distance]) };
}

// The lessons whose files set a room.
export function roomLessons(lessons) {
  return lessons.filter((lesson) => lesson.walls.some((face) => face !== null));
}
