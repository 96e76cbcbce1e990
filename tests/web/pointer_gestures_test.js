// SPDX-License-Identifier: MIT
// The browser host's pointer gestures (src/hosts/web/pointer_gestures.js) on a clock of the
// test's own: each case is a run of pointer events and the buttons expected at given times.
// Buttons: 1 left, 2 right, 4 middle, as the program reads them.
'use strict';

const path = require('path');
const Gestures = require(path.join(__dirname, '../../src/hosts/web/pointer_gestures.js'));

// Steps: [ms, kind, type, id, buttons, x, y] feeds an event; [ms, 'expect', buttons] looks.
const Cases = [
  {
    name: 'a tap is the left button while the finger is down, and nothing after',
    steps: [[0, 'touch', 'down', 7, 0, 50, 50], [0, 'expect', 1], [120, 'expect', 1],
            [150, 'touch', 'up', 7, 0, 50, 50], [150, 'expect', 0], [900, 'expect', 0]],
  },
  {
    name: 'a finger held still adds the right button at half a second, until it lifts',
    steps: [[0, 'touch', 'down', 1, 0, 50, 50], [499, 'expect', 1], [500, 'expect', 3],
            [900, 'touch', 'move', 1, 0, 55, 46], [2000, 'expect', 3],
            [2100, 'touch', 'up', 1, 0, 55, 46], [2100, 'expect', 0]],
  },
  {
    name: 'a finger that wanders before half a second is a drag: the left button only',
    steps: [[0, 'touch', 'down', 1, 0, 50, 50], [200, 'touch', 'move', 1, 0, 61, 50],
            [200, 'touch', 'move', 1, 0, 50, 50], [1500, 'expect', 1],
            [1600, 'touch', 'up', 1, 0, 50, 50], [1600, 'expect', 0]],
  },
  {
    name: 'a finger may tremble within ten pixels and still be a long press',
    steps: [[0, 'touch', 'down', 1, 0, 50, 50], [100, 'touch', 'move', 1, 0, 60, 40],
            [300, 'touch', 'move', 1, 0, 41, 59], [600, 'expect', 3]],
  },
  {
    name: 'two fingers are the right button alone, for as long as either stays',
    steps: [[0, 'touch', 'down', 1, 0, 50, 50], [0, 'expect', 1],
            [40, 'touch', 'down', 2, 0, 90, 50], [40, 'expect', 2], [2000, 'expect', 2],
            [2100, 'touch', 'up', 1, 0, 50, 50], [2100, 'expect', 2],
            [2200, 'touch', 'up', 2, 0, 90, 50], [2200, 'expect', 0]],
  },
  {
    name: 'a touch the browser takes over lets every button go',
    steps: [[0, 'touch', 'down', 1, 0, 50, 50], [600, 'expect', 3],
            [700, 'touch', 'cancel', 1, 0, 50, 50], [700, 'expect', 0]],
  },
  {
    name: 'a new touch after a long press starts afresh',
    steps: [[0, 'touch', 'down', 1, 0, 50, 50], [600, 'touch', 'up', 1, 0, 50, 50],
            [700, 'touch', 'down', 2, 0, 50, 50], [700, 'expect', 1], [1199, 'expect', 1],
            [1200, 'expect', 3]],
  },
  {
    name: 'a mouse gives its own buttons, all three, as they are',
    steps: [[0, 'mouse', 'down', 1, 1, 5, 5], [0, 'expect', 1], [10, 'mouse', 'down', 1, 3, 5, 5],
            [10, 'expect', 3], [20, 'mouse', 'move', 1, 7, 5, 5], [20, 'expect', 7],
            [2000, 'expect', 7], [2100, 'mouse', 'up', 1, 0, 5, 5], [2100, 'expect', 0]],
  },
  {
    name: 'a pen tip is a finger, its barrel button the right button, hovering nothing',
    steps: [[0, 'pen', 'move', 3, 0, 5, 5], [0, 'expect', 0], [10, 'pen', 'down', 3, 1, 5, 5],
            [10, 'expect', 1], [509, 'expect', 1], [510, 'expect', 3],
            [700, 'pen', 'up', 3, 0, 5, 5], [700, 'expect', 0],
            [800, 'pen', 'down', 3, 2, 5, 5], [800, 'expect', 2], [850, 'pen', 'move', 3, 3, 5, 5],
            [850, 'expect', 3], [900, 'pen', 'up', 3, 0, 5, 5], [900, 'expect', 0]],
  },
  {
    name: 'a lost focus lets go of everything',
    steps: [[0, 'touch', 'down', 1, 0, 50, 50], [0, 'mouse', 'down', 2, 4, 5, 5],
            [10, 'expect', 5], [20, 'reset'], [20, 'expect', 0], [1000, 'expect', 0]],
  },
];

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) ++failures;
}

for (const {name, steps} of Cases) {
  const gestures = new Gestures();
  const wrong = [];
  for (const [ms, kind, type, id, buttons, x, y] of steps) {
    if (kind === 'expect') {
      const got = gestures.buttons(ms);
      if (got !== type) wrong.push(`at ${ms} ms ${got} instead of ${type}`);
    } else if (kind === 'reset') {
      gestures.reset();
    } else {
      gestures.event(kind, type, id, buttons, x, y, ms);
    }
  }
  check(wrong.length === 0, name + (wrong.length ? ` (${wrong.join('; ')})` : ''));
}

// The listener sets its timer by nextChange: it must name the moment the long press comes, and
// nothing once no event can be missed.
{
  const gestures = new Gestures();
  check(gestures.nextChange(0) === null, 'no timer while nothing touches');
  gestures.event('touch', 'down', 1, 0, 50, 50, 100);
  check(gestures.nextChange(100) === 600, 'a finger down asks to be looked at when the long press comes');
  check(gestures.nextChange(600) === null, 'no timer once the long press has come');
  gestures.event('touch', 'up', 1, 0, 50, 50, 700);
  gestures.event('touch', 'down', 2, 0, 50, 50, 800);
  gestures.event('touch', 'move', 2, 0, 80, 50, 900);
  check(gestures.nextChange(900) === null, 'no timer for a drag');
  gestures.event('touch', 'down', 3, 0, 50, 50, 950);
  check(gestures.nextChange(950) === null, 'no timer for two fingers');
}

// The pointer follows the first finger, not the second; the mouse and the pen wherever they are.
{
  const gestures = new Gestures();
  const places = [];
  const feed = (kind, type, id, x, y) => {
    if (gestures.event(kind, type, id, 0, x, y, 0)) places.push(`${gestures.x},${gestures.y}`);
  };
  feed('touch', 'down', 1, 10, 20);
  feed('touch', 'down', 2, 300, 300);
  feed('touch', 'move', 2, 310, 300);
  feed('touch', 'move', 1, 12, 22);
  feed('touch', 'up', 2, 310, 300);
  feed('touch', 'up', 1, 13, 23);
  feed('pen', 'move', 5, 40, 41);
  feed('mouse', 'move', 6, 70, 71);
  check(places.join(' ') === '10,20 12,22 13,23 40,41 70,71',
        `the pointer follows the first finger, the pen and the mouse (${places.join(' ')})`);
}

if (failures) {
  console.log(`${failures} check(s) failed`);
  process.exit(1);
}
