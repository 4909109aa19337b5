/* What the window tests ask of the X server beyond xdotool, built by them
 * with cc and libX11:
 *
 *   x11_probe close WINDOW
 *       sends WM_DELETE_WINDOW, as a window manager's close button does;
 *   x11_probe find TITLE TIMEOUT_MS
 *       waits for a shown window of that title (the editor's dialogs carry
 *       theirs as UTF-8, which xdotool's search does not read) and prints
 *       "ID X Y WIDTH HEIGHT", its place on the screen;
 *   x11_probe close-and-time WINDOW TITLE TIMEOUT_MS
 *       sends the close and prints the milliseconds until a window of that
 *       title is shown.
 *
 * Exit status 0, or 1 when no such window came in time, 2 on bad use. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static void send_close(Display* display, Window window) {
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

static int has_title(Display* display, Window window, const char* title) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* name = NULL;
  int same = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024,
                         False, utf8, &type, &format, &count, &after, &name) == Success &&
      name) {
    same = strcmp((const char*)name, title) == 0;
    XFree(name);
  }
  return same;
}

static int is_shown(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

/* The windows of the root and, for a window manager's frames, their
 * children, two levels down. */
static Window find_below(Display* display, Window parent, const char* title, int depth) {
  Window root, up, *children = NULL, found = 0;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    if (has_title(display, children[i], title) && is_shown(display, children[i])) {
      found = children[i];
    } else if (depth > 0) {
      found = find_below(display, children[i], title, depth - 1);
    }
  }
  if (children) XFree(children);
  return found;
}

static Window await_window(Display* display, const char* title, double timeout_ms) {
  const double deadline = now_ms() + timeout_ms;
  for (;;) {
    Window found = find_below(display, DefaultRootWindow(display), title, 2);
    if (found || now_ms() > deadline) return found;
    struct timespec pause = {0, 500000}; /* 0.5 ms */
    nanosleep(&pause, NULL);
  }
}

static void print_place(Display* display, Window window) {
  XWindowAttributes attributes;
  Window child;
  int x = 0, y = 0;
  XGetWindowAttributes(display, window, &attributes);
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  printf("%lu %d %d %d %d\n", (unsigned long)window, x, y, attributes.width, attributes.height);
}

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (!display || argc < 3) return 2;
  if (strcmp(argv[1], "close") == 0) {
    send_close(display, (Window)strtoul(argv[2], NULL, 0));
  } else if (strcmp(argv[1], "find") == 0 && argc == 4) {
    Window found = await_window(display, argv[2], atof(argv[3]));
    if (!found) return 1;
    print_place(display, found);
  } else if (strcmp(argv[1], "close-and-time") == 0 && argc == 5) {
    const double start = now_ms();
    send_close(display, (Window)strtoul(argv[2], NULL, 0));
    if (!await_window(display, argv[3], atof(argv[4]))) return 1;
    printf("%.1f\n", now_ms() - start);
  } else {
    return 2;
  }
  XCloseDisplay(display);
  return 0;
}
