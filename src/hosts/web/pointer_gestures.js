// SPDX-License-Identifier: MIT
// Pointers of every kind as the one mouse the program knows. A mouse is taken as it is. A
// finger or a pen tip holds the left button from the moment it lands, so a tap clicks and a
// finger held on a button or a scroll arrow keeps it pressed; held still for half a second it
// adds the right button, and a second finger turns the touch into the right button alone. Both
// last until the last finger lifts. A pen's barrel button is the right button. The pointer
// follows the mouse, the pen and the first finger.
//
// Packed into korvantis.js ahead of the program; the browser host's listener feeds it the
// canvas's pointer events. Times are milliseconds, places CSS pixels of the page.
var KorvantisGestures = (function () {
  var Left = 1;
  var Right = 2;
  var Middle = 4;
  // A pen's contact bits: the tip, and the eraser end.
  var PenContact = 1 | 32;
  var PenBarrel = 2;
  // How long a finger must stay to be a long press, and how far it may wander meanwhile.
  var LongPressMs = 500;
  var StillPx = 10;

  function Gestures() {
    this.reset();
  }

  // Every button let go, every finger forgotten (the page lost the focus).
  Gestures.prototype.reset = function () {
    this.mouseButtons = 0;
    this.penButtons = 0;
    this.fingers = new Map();  // pointer id -> where it landed and when
    this.touch = null;         // the touch from its first finger down to its last up
    this.x = 0;
    this.y = 0;
  };

  // One pointer event: kind is the event's pointerType, type 'down', 'move', 'up' or 'cancel'.
  // True when the pointer moves to (x, y).
  Gestures.prototype.event = function (kind, type, id, buttons, x, y, now) {
    if (kind === 'touch') return this.finger(type, id, x, y, now);
    if (kind === 'pen') return this.pen(type, id, buttons, x, y, now);
    this.mouseButtons = type === 'cancel' ? 0 : buttons & (Left | Right | Middle);
    this.x = x;
    this.y = y;
    return true;
  };

  Gestures.prototype.finger = function (type, id, x, y, now) {
    var lifted = type === 'up' || type === 'cancel';
    if (type === 'down' && !this.fingers.has(id)) {
      this.fingers.set(id, {x: x, y: y, since: now});
      if (this.touch === null) {
        this.touch = {primary: id, twoFingers: false, still: true};
      } else {
        this.touch.twoFingers = true;
      }
    }
    if (!this.fingers.has(id)) return false;
    var primary = this.touch.primary === id;
    if (primary && !lifted) {
      var landed = this.fingers.get(id);
      if (Math.abs(x - landed.x) > StillPx || Math.abs(y - landed.y) > StillPx) {
        // A long press that has been recognised stays one, as a held button does.
        if (!this.longPressed(now)) this.touch.still = false;
      }
    }
    if (lifted) {
      this.fingers.delete(id);
      if (this.fingers.size === 0) this.touch = null;
    }
    if (primary) {
      this.x = x;
      this.y = y;
    }
    return primary;
  };

  Gestures.prototype.longPressed = function (now) {
    var touch = this.touch;
    if (touch === null || touch.twoFingers || !touch.still) return false;
    return now - this.fingers.get(touch.primary).since >= LongPressMs;
  };

  Gestures.prototype.pen = function (type, id, buttons, x, y, now) {
    var lifted = type === 'up' || type === 'cancel';
    // The pen lands and lifts like a finger, whatever else its buttons do.
    var touching = !lifted && (buttons & PenContact) !== 0;
    var wasTouching = this.fingers.has(id);
    if (touching && !wasTouching) this.finger('down', id, x, y, now);
    else if (!touching && wasTouching) this.finger('up', id, x, y, now);
    else if (touching) this.finger('move', id, x, y, now);
    this.penButtons = !lifted && (buttons & PenBarrel) !== 0 ? Right : 0;
    this.x = x;
    this.y = y;
    return true;
  };

  // The buttons held at time now.
  Gestures.prototype.buttons = function (now) {
    var touch = 0;
    if (this.touch !== null) {
      if (this.touch.twoFingers) touch = Right;
      else if (this.longPressed(now)) touch = Left | Right;
      else touch = Left;
    }
    return this.mouseButtons | this.penButtons | touch;
  };

  // When the buttons will change if no event comes first, or null when they will not.
  Gestures.prototype.nextChange = function (now) {
    var touch = this.touch;
    if (touch === null || touch.twoFingers || !touch.still || this.longPressed(now)) return null;
    return this.fingers.get(touch.primary).since + LongPressMs;
  };

  return Gestures;
})();

if (typeof module !== 'undefined' && module.exports) module.exports = KorvantisGestures;
