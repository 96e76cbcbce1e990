// SPDX-License-Identifier: MIT
// Waits for the visible KORVANTIS window to show RRGGBB at a program pixel; prints the wall
// clock in milliseconds when the window was first seen mapped and when the pixel showed.
//
//   first_frame X Y RRGGBB TIMEOUT_MS
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long long now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static Window find_window(Display* display, Window root) {
  Window parent, *children = NULL, found = 0;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    char* name = NULL;
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    if (attributes.map_state == IsViewable && XFetchName(display, children[i], &name) && name) {
      if (strcmp(name, "KORVANTIS") == 0) found = children[i];
    }
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

// A window may go away between the listing and the look at it (the previous run's, say).
static int ignore_error(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: first_frame X Y RRGGBB TIMEOUT_MS\n");
    return 2;
  }
  const int px = atoi(argv[1]), py = atoi(argv[2]);
  const unsigned long want = strtoul(argv[3], NULL, 16);
  const long long deadline = now_ms() + atoll(argv[4]);
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) return 1;
  XSetErrorHandler(ignore_error);
  Window root = DefaultRootWindow(display);
  long long mapped = 0;
  while (now_ms() < deadline) {
    Window window = find_window(display, root);
    if (window != 0) {
      if (mapped == 0) mapped = now_ms();
      XWindowAttributes a;
      Window child;
      int x = 0, y = 0;
      if (XGetWindowAttributes(display, window, &a) &&
          XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) {
        int sx = a.width / 640, sy = a.height / 480;
        int scale = sx < sy ? sx : sy;
        if (scale < 1) scale = 1;
        const int rx = x + (a.width - 640 * scale) / 2 + px * scale + scale / 2;
        const int ry = y + (a.height - 480 * scale) / 2 + py * scale + scale / 2;
        XImage* image = XGetImage(display, root, rx, ry, 1, 1, AllPlanes, ZPixmap);
        if (image != NULL) {
          const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
          XDestroyImage(image);
          if (pixel == want) {
            printf("%lld %lld\n", mapped, now_ms());
            XCloseDisplay(display);
            return 0;
          }
        }
      }
    }
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, NULL);
  }
  XCloseDisplay(display);
  return 1;
}
