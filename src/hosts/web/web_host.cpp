// SPDX-License-Identifier: MIT
#include "hosts/web/web_host.h"

#include <algorithm>
#include <cmath>

#include "hosts/common/frame_paint.h"
#include "hosts/web/browser.h"

namespace {

// The browser gets its turn at least this often, whatever the program does.
constexpr std::uint64_t LongestTurnUs = 50000;

// The canvas takes R, G, B, A bytes; the painter writes 0xAARRGGBB words, which lie in memory
// as B, G, R, A on this little-endian machine.
constexpr std::uint32_t SwapRedAndBlue(std::uint32_t argb) {
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}
static_assert(SwapRedAndBlue(0xFF112233u) == 0xFF332211u);

}  // namespace

WebHost::WebHost()
    : startMs_(browser::MonotonicMs()),
      picture_(static_cast<std::size_t>(ScreenWidth) * ScreenHeight, frame_paint::Opaque) {
  browser::ListenToPointer();
}

void WebHost::OpenDisplay() {
  displayOpen_ = true;
  gate_.Forget();
}

void WebHost::CloseDisplay() {
  if (!displayOpen_) return;
  displayOpen_ = false;
  frame_ = nullptr;
  gate_.ForgetPicture();
  // Back to "text mode": a black canvas.
  std::fill(picture_.begin(), picture_.end(), SwapRedAndBlue(frame_paint::Opaque));
  browser::ShowPicture(reinterpret_cast<const std::uint8_t*>(picture_.data()));
}

void WebHost::ShowEnded(int exitCode) {
  browser::ProgramEnded(exitCode, stop_);
}

void WebHost::Present(const Frame& frame) {
  frame_ = &frame;
  PresentIfDue();
  LetBrowserBreathe();
}

PointerState WebHost::Poll() {
  PresentIfDue();
  LetBrowserBreathe();
  const browser::Pointer seen = browser::ReadPointer();
  if (warp_ && (seen.x != warpedFrom_.first || seen.y != warpedFrom_.second)) warp_.reset();
  PointerState pointer{seen.x, seen.y, seen.left, seen.right, seen.middle};
  pointer.pressedSince = browser::TakePresses();
  if (warp_) {
    pointer.x = warp_->first;
    pointer.y = warp_->second;
  }
  backoff_.Polled(pointer);
  return pointer;
}

void WebHost::WaitForInput(int maxMs) {
  PresentIfDue();
  // Input ends a wait the moment it arrives, so an idle loop may wait long; a held button may not.
  maxMs = backoff_.WaitMs(maxMs);
  const std::uint64_t deadline = NowUs() + static_cast<std::uint64_t>(std::max(maxMs, 0)) * 1000;
  for (;;) {
    const std::uint64_t now = NowUs();
    // A wait always gives the browser a turn: only then can input arrive.
    int slice = static_cast<int>((std::max(deadline, now) - now + 999) / 1000);
    if (PresentPending()) slice = std::min(slice, MsUntilPresentAllowed());
    const bool gotInput = browser::WaitForPointer(slice);
    lastTurnUs_ = NowUs();
    PresentIfDue();
    if (gotInput || lastTurnUs_ >= deadline) return;
  }
}

std::uint64_t WebHost::NowUs() const {
  return static_cast<std::uint64_t>(std::llround((browser::MonotonicMs() - startMs_) * 1000.0));
}

std::uint64_t WebHost::NowMs() {
  // The clock counts from its first reading, which shows what the page asked for, so that a
  // page started with a fixed clock draws the same stars every time.
  const std::uint64_t now = NowUs() / 1000;
  if (!clockStart_) {
    clockStart_ = browser::ClockStartMs();
    firstReadingMs_ = now;
  }
  return *clockStart_ + (now - firstReadingMs_);
}

void WebHost::SleepMs(int ms) {
  // The program's sleeps keep a schedule, as on the desktop: the time spent drawing in between,
  // and what the browser's timers add to short sleeps, is taken off the next ones.
  backoff_.Slept();
  const std::uint64_t due = schedule_.Due(ms, NowUs());
  PresentIfDue();
  while (NowUs() < due) SleepSlice(due);
  LetBrowserBreathe();
}

void WebHost::SleepSlice(std::uint64_t untilUs) {
  const std::uint64_t now = NowUs();
  int slice = static_cast<int>((untilUs - now + 999) / 1000);
  if (PresentPending()) slice = std::min(slice, MsUntilPresentAllowed());
  browser::Sleep(slice);
  lastTurnUs_ = NowUs();
  PresentIfDue();
}

void WebHost::LetBrowserBreathe() {
  if (NowUs() - lastTurnUs_ < LongestTurnUs) return;
  browser::Sleep(0);
  lastTurnUs_ = NowUs();
}

void WebHost::WarpPointer(int x, int y) {
  // A page cannot move the user's pointer; the program's pointer stays where it was put until
  // the user's moves away from where it was then (a button let go there leaves it in place).
  warp_ = std::make_pair(std::clamp(x, 0, ScreenWidth - 1), std::clamp(y, 0, ScreenHeight - 1));
  const browser::Pointer seen = browser::ReadPointer();
  warpedFrom_ = std::make_pair(seen.x, seen.y);
}

bool WebHost::PresentPending() const {
  return displayOpen_ && frame_ != nullptr && gate_.Changed(*frame_);
}

int WebHost::MsUntilPresentAllowed() const {
  return gate_.MsUntilAllowed(WholeMsUs());
}

std::uint64_t WebHost::WholeMsUs() const {
  return NowUs() / 1000 * 1000;
}

void WebHost::PresentIfDue() {
  if (PresentPending() && MsUntilPresentAllowed() == 0) Render();
}

void WebHost::Render() {
  frame_paint::Paint(*frame_, picture_.data(), ScreenWidth);
  for (std::uint32_t& pixel : picture_) pixel = SwapRedAndBlue(pixel);
  browser::ShowPicture(reinterpret_cast<const std::uint8_t*>(picture_.data()));
  gate_.Showing(*frame_);
  gate_.PresentedAt(WholeMsUs());
}
