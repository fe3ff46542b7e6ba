// What a finger, a pen or a pressed mouse does on the picture. A tap, or a
// press held still, shows the readout at that place, and it stays when the
// finger lifts; a held finger that then moves takes the readout along. A
// horizontal drag turns the elevation slider in its own steps, the width of
// the picture being its whole range, as if the slider were dragged. A
// vertical swipe scrolls the page, as it does anywhere else (the picture's
// touch-action lets the browser pan only vertically).
//
// The yaw turns by a sideways swipe of two fingers, or by a mouse or pen
// dragged with Shift held, one degree a step and the picture's width 90
// degrees, as for the elevation; to the right the yaw grows, as the gaze
// turns right, going round from 179 to -180 as the window's yaw does. A pinch stays the browser's zoom: two fingers that spread or
// close, or move up and down, are left to it.

const holdMs = 350; // a press held this long without moving shows the readout
const slopPx = 10; // movement below this is still a press, not a drag

const turnedRangeDeg = 90; // the yaw a drag across the picture's width turns by

export function watchPictureGestures(picture, slider, yawInput, { showReadout, hideReadout }) {
  // {pointerId, pointerType, x, y, elevation, yaw, turnsYaw, mode: 'press' | 'hold' | 'drag', timer}
  let gesture = null;
  let swipe = null; // two fingers: {x, y, spread, yaw, mode: 'press' | 'swipe'}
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
      elevation: Number(slider.value), yaw: Number(yawInput.value) || 0,
      turnsYaw: event.shiftKey && event.pointerType !== 'touch', mode: 'press', timer: 0 };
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
    const fraction = dx / picture.getBoundingClientRect().width;
    if (gesture.mode === 'drag' && gesture.turnsYaw) turnYaw(yawInput, gesture.yaw, fraction);
    else if (gesture.mode === 'drag') turnSlider(slider, gesture.elevation, fraction);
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

  // A second finger makes the gesture a swipe of two, or the browser's pinch.
  picture.addEventListener('touchstart', (event) => {
    if (event.touches.length !== 2) {
      swipe = null;
      return;
    }
    end();
    if (readoutByTouch) hide();
    swipe = { ...pairOf(event.touches), yaw: Number(yawInput.value) || 0, mode: 'press' };
  }, { passive: true });

  const endSwipe = (event) => {
    if (event.touches.length !== 2) swipe = null;
  };
  picture.addEventListener('touchend', endSwipe);
  picture.addEventListener('touchcancel', endSwipe);

  // Once a finger holds the readout or drags, or two swipe, the page must
  // not scroll or zoom under them; before that, the browser may still take
  // the gesture as its own.
  picture.addEventListener('touchmove', (event) => {
    if (swipe && event.touches.length === 2) {
      const now = pairOf(event.touches);
      const dx = now.x - swipe.x;
      if (swipe.mode === 'press') {
        const spreading = Math.abs(now.spread - swipe.spread);
        if (Math.abs(dx) > slopPx && Math.abs(dx) > 2 * Math.abs(now.y - swipe.y) && spreading < Math.abs(dx) / 2) {
          swipe.mode = 'swipe';
        } else if (spreading > slopPx || Math.abs(now.y - swipe.y) > slopPx) {
          swipe = null; // a pinch or a pan: the browser's
          return;
        }
      }
      if (swipe.mode === 'swipe') {
        if (event.cancelable) event.preventDefault();
        turnYaw(yawInput, swipe.yaw, dx / picture.getBoundingClientRect().width);
      }
      return;
    }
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

// Where two fingers are: their midpoint and how far apart they are.
function pairOf(touches) {
  const [a, b] = [touches[0], touches[1]];
  return { x: (a.clientX + b.clientX) / 2, y: (a.clientY + b.clientY) / 2,
    spread: Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY) };
}

// Sets the yaw field to `start` turned by `fraction` of the picture's range
// in whole degrees, and tells the page as a changed field would.
function turnYaw(yawInput, start, fraction) {
  const turned = start + Math.round(fraction * turnedRangeDeg);
  const value = String((((turned + 180) % 360) + 360) % 360 - 180);
  if (value === yawInput.value) return;
  yawInput.value = value;
  yawInput.dispatchEvent(new Event('change', { bubbles: true }));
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
