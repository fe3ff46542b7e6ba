// What a finger, a pen or a pressed mouse does on the picture. A tap, or a
// press held still, shows the readout at that place, and it stays when the
// finger lifts; a held finger that then moves takes the readout along. A
// horizontal drag turns the elevation slider in its own steps, the width of
// the picture being its whole range, as if the slider were dragged. A
// vertical swipe scrolls the page, as it does anywhere else (the picture's
// touch-action lets the browser pan only vertically).

const holdMs = 350; // a press held this long without moving shows the readout
const slopPx = 10; // movement below this is still a press, not a drag

export function watchPictureGestures(picture, slider, { showReadout, hideReadout }) {
  let gesture = null; // {pointerId, pointerType, x, y, elevation, mode: 'press' | 'hold' | 'drag', timer}
  let readoutByTouch = false;

  const show = (place) => {
    readoutByTouch = true;
    showReadout(place);
  };
  const hide = () => {
    readoutByTouch = false;
    hideReadout();
  };

  const end = () => {
    if (gesture) clearTimeout(gesture.timer);
    gesture = null;
  };

  picture.addEventListener('pointerdown', (event) => {
    if (!event.isPrimary || event.button !== 0) return;
    end();
    gesture = { pointerId: event.pointerId, pointerType: event.pointerType, x: event.clientX, y: event.clientY,
      elevation: Number(slider.value), mode: 'press', timer: 0 };
    if (event.pointerType !== 'mouse') {
      const place = { clientX: event.clientX, clientY: event.clientY, pointerType: event.pointerType };
      gesture.timer = setTimeout(() => {
        if (gesture?.mode !== 'press') return;
        gesture.mode = 'hold';
        show(place);
      }, holdMs);
    }
  });

  picture.addEventListener('pointermove', (event) => {
    if (!gesture || event.pointerId !== gesture.pointerId) return;
    const dx = event.clientX - gesture.x;
    const dy = event.clientY - gesture.y;
    if (gesture.mode === 'press' && Math.abs(dx) > slopPx && Math.abs(dx) > Math.abs(dy)) {
      clearTimeout(gesture.timer);
      gesture.mode = 'drag';
      picture.setPointerCapture(event.pointerId);
      hide();
    } else if (gesture.mode === 'press' && Math.abs(dy) > slopPx) {
      end(); // a vertical swipe: the browser scrolls
      return;
    }
    if (gesture.mode === 'drag') turnSlider(slider, gesture.elevation, dx / picture.getBoundingClientRect().width);
    else if (gesture.mode === 'hold') show({ clientX: event.clientX, clientY: event.clientY, pointerType: event.pointerType });
  });

  picture.addEventListener('pointerup', (event) => {
    if (!gesture || event.pointerId !== gesture.pointerId) return;
    if (gesture.mode === 'press' && gesture.pointerType !== 'mouse')
      show({ clientX: event.clientX, clientY: event.clientY, pointerType: event.pointerType });
    end();
  });

  picture.addEventListener('pointercancel', () => {
    end();
    if (readoutByTouch) hide();
  });

  // Once a finger holds the readout or drags, the page must not scroll under
  // it; before that, the browser may still take the gesture as a swipe.
  picture.addEventListener('touchmove', (event) => {
    if (gesture && gesture.mode !== 'press' && event.cancelable) event.preventDefault();
  }, { passive: false });

  // A long press is the readout's, not the browser's menu.
  picture.addEventListener('contextmenu', (event) => {
    if (gesture && gesture.pointerType !== 'mouse') event.preventDefault();
  });

  // A readout left by a finger stays until the finger goes elsewhere or the
  // page moves under it.
  document.addEventListener('pointerdown', (event) => {
    if (readoutByTouch && event.target !== picture) hide();
  });
  addEventListener('scroll', () => readoutByTouch && hide(), { passive: true });
  addEventListener('resize', () => readoutByTouch && hide());

  return { readoutByTouch: () => readoutByTouch };
}

// Moves the slider from `start` by `fraction` of its range, in its steps,
// and tells the page as the slider itself would.
function turnSlider(slider, start, fraction) {
  const min = Number(slider.min);
  const max = Number(slider.max);
  const step = Number(slider.step) || 1;
  const steps = Math.round((fraction * (max - min)) / step);
  const value = Math.min(max, Math.max(min, start + steps * step));
  if (String(value) === slider.value) return;
  slider.value = String(value);
  slider.dispatchEvent(new Event('input', { bubbles: true }));
}

// Where the readout goes: beside a mouse or pen pointer, above a finger (so
// that the finger does not cover it), always inside the window.
export function placeReadout(readout, { clientX: x, clientY: y, pointerType }) {
  // Measured at the window's left edge, where the whole width is free to it.
  readout.style.left = '0px';
  readout.style.top = '0px';
  const width = readout.offsetWidth;
  const height = readout.offsetHeight;
  let left;
  let top;
  if (pointerType === 'touch') {
    left = x - width / 2;
    top = y - height - 40;
    if (top < 4) top = y + 40;
  } else {
    left = x + 16;
    top = y + 16;
  }
  readout.style.left = `${Math.max(4, Math.min(left, innerWidth - width - 4))}px`;
  readout.style.top = `${Math.max(4, Math.min(top, innerHeight - height - 4))}px`;
}
