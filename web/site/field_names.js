// The fields in plain words, grouped as the window groups them: the gaze,
// the two axis-parallel families side by side, the two slanted families side
// by side. Each group's heading is the window's own caption for it; each
// field is named by its option (the parameter table's), which the page
// shows beside the name.
export const fieldGroups = [
  {
    id: 'gaze', title: 'Gaze and plane', windowCaption: '仰角 · 面までの距離', wide: true,
    fields: [
      { option: 'elevation-deg', name: 'Elevation (degrees)' },
      { option: 'plane-distance', name: 'Distance to the plane' },
    ],
  },
  {
    id: 'y-lines', title: 'Lines parallel to the y axis', windowCaption: 'y軸に平行な直線',
    fields: [
      { option: 'x-interval', name: 'Spacing in x' },
      { option: 'x-number', name: 'Lines on each side' },
      { option: 'move-y', name: 'Half-length in y' },
    ],
  },
  {
    id: 'x-lines', title: 'Lines parallel to the x axis', windowCaption: 'x軸に平行な直線',
    fields: [
      { option: 'y-interval', name: 'Spacing in y' },
      { option: 'y-number', name: 'Lines on each side' },
      { option: 'move-x', name: 'Half-length in x' },
    ],
  },
  {
    id: 'slant1', title: 'First slanted family', windowCaption: 'y = ax + b',
    fields: [
      { option: 'slant1-interval', name: 'Step of b' },
      { option: 'slant1-number', name: 'Lines on each side' },
      { option: 'slant1-slope-num', name: 'Slope a, numerator' },
      { option: 'slant1-slope-den', name: 'Slope a, denominator' },
      { option: 'slant1-move-x', name: 'Half-length in x' },
    ],
  },
  {
    id: 'slant2', title: 'Second slanted family', windowCaption: 'y = ax + b',
    fields: [
      { option: 'slant2-interval', name: 'Step of b' },
      { option: 'slant2-number', name: 'Lines on each side' },
      { option: 'slant2-slope-num', name: 'Slope a, numerator' },
      { option: 'slant2-slope-den', name: 'Slope a, denominator' },
      { option: 'slant2-move-x', name: 'Half-length in x' },
    ],
  },
];

// A parameter no group names yet still gets a field, under its option.
export const otherGroup = { id: 'other', title: 'Other parameters', windowCaption: '', wide: true };
