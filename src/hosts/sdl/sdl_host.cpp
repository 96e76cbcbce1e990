// SPDX-License-Identifier: MIT
#include "hosts/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "hosts/common/frame_paint.h"
#include "hosts/common/window_layout.h"
#include "hosts/sdl/x11_errors.h"

namespace {

// The display's refresh rate when it does not say.
constexpr int AssumedRefreshHz = 60;
// Long waits are cut into slices this long, so a quit request (a signal sets a flag that no
// event announces) ends them within a twentieth of a second.
constexpr int QuitCheckMs = 50;
// Waits up to this long are slept out without asking the display server.
constexpr int ShortWaitMs = 1;

// The exit code a signal asks for (128 + its number), 0 while none came. The handler only
// stores it; the program sees it at its next poll or sleep.
std::atomic<int> signalExitCode{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnQuitSignal(int signal) {
  signalExitCode.store(128 + signal);
}

void InstallQuitHandler(int signal, struct sigaction& old) {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, &old);
}

// Drivers that show nothing and have no mouse behind them: SDL's stand-ins for tests.
bool IsStandIn(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Unless the user names a video driver (SDL_VIDEODRIVER), the real ones are tried in SDL's
// order. The stand-ins are left out: SDL falls back on them when no display opens, and the
// program would then only find no mouse, where the cause is the display. Wayland's client
// library complains on stderr when it finds no session to connect to, and the program's console
// output must stay its own, so without any sign of a session Wayland is left out too.
void ChooseVideoDrivers() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return;
  const bool waylandSession =
      std::getenv("WAYLAND_DISPLAY") != nullptr || std::getenv("XDG_RUNTIME_DIR") != nullptr;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (IsStandIn(name) || (name == "wayland" && !waylandSession)) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Why there is no display to show the program on, in words a user can act on.
std::string CauseOfNoDisplay(bool videoUp, std::string_view driver) {
  if (videoUp) {
    return "korvantis: the " + std::string(driver) +
           " video driver was asked for (SDL_VIDEODRIVER); it shows nothing and has no mouse";
  }
  const bool display = Set("DISPLAY");
  const bool wayland = Set("WAYLAND_DISPLAY");
  if (!display && !wayland && !Set("SDL_VIDEODRIVER"))
    return "korvantis: no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set";
  std::string which;
  if (display) which += std::string("DISPLAY=") + std::getenv("DISPLAY");
  if (wayland)
    which +=
        (display ? " " : "") + std::string("WAYLAND_DISPLAY=") + std::getenv("WAYLAND_DISPLAY");
  return "korvantis: the display could not be opened" +
         (which.empty() ? std::string() : " (" + which + ")") + ": " + SDL_GetError();
}

window_layout::Point PointOf(int x, int y) {
  return window_layout::Point{x, y};
}

}  // namespace

SdlHost::SdlHost() {
  signalExitCode.store(0);
  InstallQuitHandler(SIGINT, oldInt_);
  InstallQuitHandler(SIGTERM, oldTerm_);

  // Signals are ours: SDL would turn them into quit events that look like a window close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // An idle desk utility has no reason to keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The click that activates the window also counts for the program.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  ChooseVideoDrivers();

  // Before SDL starts: SDL's own handler hands on to the one it found, and SDL puts that one
  // back before it closes its connections to the X server, where a late error shows.
  x11_errors::LetSendsToGoneWindowsPass();
  videoUp_ = SDL_Init(SDL_INIT_VIDEO) == 0;
  if (!videoUp_) {
    noDisplayCause_ = CauseOfNoDisplay(false, "");
    return;
  }
  // The stand-in drivers show nothing and have no mouse behind them.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  pointerDevice_ = !IsStandIn(driver);
  if (!pointerDevice_) noDisplayCause_ = CauseOfNoDisplay(true, driver);
}

SdlHost::~SdlHost() {
  CloseDisplay();
  SDL_Quit();
  x11_errors::Restore();
  sigaction(SIGINT, &oldInt_, nullptr);
  sigaction(SIGTERM, &oldTerm_, nullptr);
}

PointerDevice SdlHost::Pointer() {
  return videoUp_ && pointerDevice_ ? PointerDevice::Driver : PointerDevice::Absent;
}

void SdlHost::OpenDisplay() {
  if (!videoUp_ || window_ != nullptr) return;
  SDL_Rect usable{0, 0, ScreenWidth, ScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
    usable = SDL_Rect{0, 0, ScreenWidth, ScreenHeight};
  const int scale = window_layout::FitScale(usable.w, usable.h);

  // Hidden until the drawing path is chosen, which may take a fresh window.
  auto makeWindow = [scale] {
    return SDL_CreateWindow("KORVANTIS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            ScreenWidth * scale, ScreenHeight * scale,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  };
  window_ = makeWindow();
  std::string path;
  if (window_ != nullptr) screen_ = OpenWindowScreen(window_, makeWindow, path);
  if (screen_ == nullptr) {
    // Without a screen the program cannot be used; it ends at its next poll or sleep.
    std::fprintf(stderr, "korvantis: cannot open the window: %s\n", SDL_GetError());
    CloseDisplay();
    closeRequest_ = 1;
    return;
  }
  if (const char* asked = std::getenv("KORVANTIS_RENDER_REPORT");
      asked != nullptr && *asked != '\0')
    std::fprintf(stderr, "korvantis: drawing path: %s\n", path.c_str());
  x11_errors::WatchWindow(window_);
  SDL_SetWindowMinimumSize(window_, ScreenWidth, ScreenHeight);
  SDL_ShowWindow(window_);
  shownOnce_ = true;
  // The program draws its own arrow.
  SDL_ShowCursor(SDL_DISABLE);
  windowId_ = SDL_GetWindowID(window_);
  MeasureRefresh();
  gate_.Forget();
  shownPixels_.Forget();
  redrawNeeded_ = true;
}

void SdlHost::CloseDisplay() {
  screen_.reset();
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    SDL_ShowCursor(SDL_ENABLE);
  }
  window_ = nullptr;
  windowId_ = 0;
  frame_ = nullptr;
  gate_.ForgetPicture();
}

void SdlHost::MeasureRefresh() {
  SDL_DisplayMode mode{};
  const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
                     ? mode.refresh_rate
                     : AssumedRefreshHz;
  gate_.SetInterval((1000000 + static_cast<std::uint64_t>(hz) - 1) /
                    static_cast<std::uint64_t>(hz));
}

void SdlHost::Present(const Frame& frame) {
  frame_ = &frame;
  PresentIfDue();
}

bool SdlHost::SleptShortWait(int ms) {
  // Asking the display server for input costs more than such a wait saves; the next poll asks
  // it anyway.
  if (ms > ShortWaitMs) return false;
  SDL_Delay(static_cast<std::uint32_t>(ms));
  return true;
}

int SdlHost::LongestSliceMs() const {
  return QuitCheckMs;
}

bool SdlHost::WaitForEvent(int ms) {
  if (!videoUp_) {
    SDL_Delay(static_cast<std::uint32_t>(ms));
    return false;
  }
  SDL_Event event;
  const bool got = SDL_WaitEventTimeout(&event, ms) == 1;
  if (got) Handle(event);
  DrainEvents();
  return got;
}

void SdlHost::PumpEvents() {
  if (!videoUp_) return;
  SDL_PumpEvents();
  DrainEvents();
}

void SdlHost::DrainEvents() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) Handle(event);
}

void SdlHost::WarpPointer(int x, int y) {
  // Motion that happened before the move must not override it at the next poll.
  Pump();
  Tracker().MoveTo(std::clamp(x, 0, ScreenWidth - 1), std::clamp(y, 0, ScreenHeight - 1));
  if (window_ == nullptr) return;
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  const auto [outputW, outputH] = screen_->Output();
  const auto output = window_layout::Layout::Fit(outputW, outputH)
                          .ToOutput(PointOf(Tracker().Now().x, Tracker().Now().y));
  SDL_WarpMouseInWindow(window_, window_layout::Rescale(output.x, outputW, windowW),
                        window_layout::Rescale(output.y, outputH, windowH));
}

std::optional<int> SdlHost::QuitRequest() {
  if (const int code = signalExitCode.load(); code != 0) return code;
  // A window another program destroyed is closed as if by its close button.
  if (!closeRequest_ && window_ != nullptr && x11_errors::WindowGone()) closeRequest_ = 0;
  return closeRequest_;
}

std::optional<std::string> SdlHost::TakeDroppedFile() {
  return std::exchange(dropped_, std::nullopt);
}

void SdlHost::ShowStop(const std::string& message) {
  // Only where a window was shown: without one there is nobody to answer the box.
  if (!videoUp_ || !pointerDevice_ || !shownOnce_) return;
  // Scripts that drive the window and only want the exit status turn it off.
  if (const char* box = std::getenv("KORVANTIS_STOP_BOX");
      box != nullptr && std::string_view(box) == "0")
    return;
  // It waits for the user to answer; without a way to show one (no fonts, no dialog tool) it
  // returns at once, and the console line has been written anyway.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "KORVANTIS stopped", message.c_str(), nullptr);
}

void SdlHost::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closeRequest_ = 0;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != windowId_) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closeRequest_ = 0;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          redrawNeeded_ = true;
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          MeasureRefresh();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A release that goes to another window never reaches us; a button the program
          // believes held would repeat its action at every pass.
          Tracker().ReleaseAll();
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      redrawNeeded_ = true;
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.windowID == windowId_) PointerFromWindow(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.windowID != windowId_) break;
      PointerFromWindow(event.button.x, event.button.y);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT:
          Tracker().Button(LeftButton, down);
          break;
        case SDL_BUTTON_RIGHT:
          Tracker().Button(RightButton, down);
          break;
        case SDL_BUTTON_MIDDLE:
          Tracker().Button(MiddleButton, down);
          break;
        default:
          break;
      }
      break;
    }
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE:
      fileOfThisDrop_ = false;
      break;
    case SDL_DROPFILE: {
      // SDL hands over the name. Of several files dropped at once only the first counts, even
      // when the program took it before the others came.
      std::unique_ptr<char, decltype(&SDL_free)> file(event.drop.file, SDL_free);
      const bool ours = event.drop.windowID == windowId_ && windowId_ != 0;
      if (file != nullptr && ours && !fileOfThisDrop_) dropped_ = std::string(file.get());
      fileOfThisDrop_ = true;
      break;
    }
    case SDL_DROPTEXT:
      SDL_free(event.drop.file);
      break;
    default:
      break;
  }
}

void SdlHost::PointerFromWindow(int windowX, int windowY) {
  if (window_ == nullptr) return;
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  const auto [outputW, outputH] = screen_->Output();
  const auto screen = window_layout::Layout::Fit(outputW, outputH)
                          .ToScreen(PointOf(window_layout::Rescale(windowX, windowW, outputW),
                                            window_layout::Rescale(windowY, windowH, outputH)));
  Tracker().MoveTo(screen.x, screen.y);
}

bool SdlHost::PresentPending() const {
  if (window_ == nullptr || frame_ == nullptr) return false;
  return redrawNeeded_ || gate_.Changed(*frame_);
}

int SdlHost::MsUntilPresentAllowed() {
  return gate_.MsUntilAllowed(NowUs());
}

void SdlHost::PresentIfDue() {
  if (PresentPending() && MsUntilPresentAllowed() == 0) Render();
}

void SdlHost::Render() {
  const bool whole = redrawNeeded_;
  const ScreenRect changed = whole ? WholeScreen : shownPixels_.Changes(*frame_);
  gate_.Showing(*frame_);
  redrawNeeded_ = false;
  // A frame that changed only to change back looks the same: nothing to send.
  if (changed.Empty()) return;
  if (screen_->Show(*frame_, changed, whole)) {
    shownPixels_.Remember(*frame_);
  } else {
    // Whatever the window shows now, the next present paints all of it.
    shownPixels_.Forget();
    redrawNeeded_ = true;
  }
  // The interval counts from the end of a present, so a slow one (a debug build, a software
  // renderer) cannot turn every pacing sleep of the program into another present.
  gate_.PresentedAt(NowUs());
}
