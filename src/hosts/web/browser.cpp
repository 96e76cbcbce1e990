// SPDX-License-Identifier: MIT
#include "hosts/web/browser.h"

#include <emscripten.h>

#include <array>
#include <string>

// The pointer lives in the page's Module object: events write it, the host reads it. A pointer
// event also ends a wait for one. Mice give their own button mask, so a second button pressed
// while the first is held is seen too; fingers and pens become buttons through
// KorvantisGestures (pointer_gestures.js, packed ahead of the program), whose long press comes
// by a timer when no event does. The page may watch the buttons through onKorvantisButtons.
// (JavaScript inside: kept out of the C++ formatter's reach.)
// clang-format off
EM_JS(void, korvantis_listen_to_pointer, (), {
  var canvas = Module['canvas'];
  var pointer = {x: 320, y: 240, buttons: 0, pressed: 0};
  Module['korvantisPointer'] = pointer;
  if (!canvas) return;
  var gestures = new KorvantisGestures();
  var timer = 0;
  var wake = function() {
    var waiting = Module['korvantisWake'];
    if (waiting) waiting();
  };
  // Takes the buttons as they are now and sets the timer for a long press; true when they changed.
  var update = function() {
    var now = performance.now();
    var buttons = gestures.buttons(now);
    clearTimeout(timer);
    var next = gestures.nextChange(now);
    if (next !== null) timer = setTimeout(function() { if (update()) wake(); }, Math.max(0, next - now));
    if (buttons === pointer.buttons) return false;
    pointer.pressed |= buttons & ~pointer.buttons;
    pointer.buttons = buttons;
    if (Module['onKorvantisButtons']) Module['onKorvantisButtons'](buttons);
    return true;
  };
  var place = function(clientX, clientY) {
    var box = canvas.getBoundingClientRect();
    if (box.width <= 0 || box.height <= 0) return;
    var x = Math.floor((clientX - box.left) * 640 / box.width);
    var y = Math.floor((clientY - box.top) * 480 / box.height);
    pointer.x = Math.min(639, Math.max(0, x));
    pointer.y = Math.min(479, Math.max(0, y));
  };
  var listen = function(name, type) {
    canvas.addEventListener(name, function(event) {
      if (gestures.event(event.pointerType, type, event.pointerId, event.buttons,
                         event.clientX, event.clientY, performance.now())) {
        place(gestures.x, gestures.y);
      }
      update();
      wake();
      if (type !== 'cancel') event.preventDefault();
    });
  };
  canvas.addEventListener('pointerdown', function(event) {
    if (canvas.setPointerCapture) {
      try { canvas.setPointerCapture(event.pointerId); } catch (e) {}
    }
  });
  listen('pointerdown', 'down');
  listen('pointermove', 'move');
  listen('pointerup', 'up');
  listen('pointercancel', 'cancel');
  canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
  window.addEventListener('blur', function() {
    gestures.reset();
    if (update()) wake();
  });
});

EM_JS(void, korvantis_read_pointer, (int* out), {
  var pointer = Module['korvantisPointer'] || {x: 320, y: 240, buttons: 0, pressed: 0};
  HEAP32[(out >> 2) + 0] = pointer.x;
  HEAP32[(out >> 2) + 1] = pointer.y;
  HEAP32[(out >> 2) + 2] = pointer.buttons;
});

// The buttons pressed since the last call, let go again or not.
EM_JS(int, korvantis_take_presses, (), {
  var pointer = Module['korvantisPointer'];
  if (!pointer) return 0;
  var pressed = pointer.pressed;
  pointer.pressed = 0;
  return pressed;
});

EM_JS(void, korvantis_show_picture, (const unsigned char* rgba), {
  var canvas = Module['canvas'];
  if (!canvas) return;
  var context = Module['korvantisContext'];
  if (!context) {
    context = canvas.getContext('2d', {alpha: false});
    Module['korvantisContext'] = context;
  }
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4);
  context.putImageData(new ImageData(pixels, 640, 480), 0, 0);
  if (Module['onKorvantisFrame']) Module['onKorvantisFrame']();
});

EM_JS(void, korvantis_program_ended, (int code, const char* stop), {
  if (Module['onKorvantisEnded']) Module['onKorvantisEnded'](code, UTF8ToString(stop));
});

EM_JS(double, korvantis_clock_start, (), {
  var asked = Number(Module['korvantisClock']);
  if (typeof Module['korvantisClock'] != 'undefined' && isFinite(asked) && asked >= 0) {
    return Math.floor(asked);
  }
  return Date.now();
});

// Ends at once when a pointer event comes, otherwise after ms.
EM_JS(int, korvantis_wait_for_pointer, (int ms), {
  return Asyncify.handleSleep(function(wakeUp) {
    var done = false;
    var timer = 0;
    var finish = function(cameBy) {
      if (done) return;
      done = true;
      clearTimeout(timer);
      Module['korvantisWake'] = null;
      wakeUp(cameBy);
    };
    timer = setTimeout(function() { finish(0); }, ms);
    Module['korvantisWake'] = function() { finish(1); };
  });
});
// clang-format on

namespace browser {

void ListenToPointer() {
  korvantis_listen_to_pointer();
}

Pointer ReadPointer() {
  std::array<int, 3> raw{};
  korvantis_read_pointer(raw.data());
  Pointer pointer;
  pointer.x = raw[0];
  pointer.y = raw[1];
  pointer.left = (raw[2] & 1) != 0;
  pointer.right = (raw[2] & 2) != 0;
  pointer.middle = (raw[2] & 4) != 0;
  return pointer;
}

std::uint8_t TakePresses() {
  return static_cast<std::uint8_t>(korvantis_take_presses() & 7);
}

void ShowPicture(const std::uint8_t* rgba) {
  korvantis_show_picture(rgba);
}

void ProgramEnded(int exitCode, const std::string& stop) {
  korvantis_program_ended(exitCode, stop.c_str());
}

double MonotonicMs() {
  return emscripten_get_now();
}

std::uint64_t ClockStartMs() {
  return static_cast<std::uint64_t>(korvantis_clock_start());
}

void Sleep(int ms) {
  emscripten_sleep(static_cast<unsigned>(ms > 0 ? ms : 0));
}

bool WaitForPointer(int ms) {
  return korvantis_wait_for_pointer(ms > 0 ? ms : 0) != 0;
}

}  // namespace browser
