// What the real-window test needs of the X server beyond xdotool, without a window manager:
//   x_tool windows PID   prints "ID NAME" for every mapped top-level window of the process PID
//   x_tool close ID      asks the window to close, as a window manager's close box does
//   x_tool maximize ID on|off   asks the window manager to maximise the window or to restore it, as
//                        its title bar's button does
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A window property of 32-bit items, or of bytes; empty when absent.
std::string property(Display* d, Window w, const char* name, Atom type, long* number = nullptr) {
  Atom actual;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      data) {
    if (number && format == 32 && count >= 1) *number = *reinterpret_cast<long*>(data);
    if (format == 8) out.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return out;
}

int windows(Display* d, long pid) {
  Window root = DefaultRootWindow(d), parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 1;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    long owner = -1;
    property(d, children[i], "_NET_WM_PID", XA_CARDINAL, &owner);
    if (owner != pid) continue;
    std::string name = property(d, children[i], "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False));
    std::printf("%lu %s\n", children[i], name.c_str());
  }
  if (children) XFree(children);
  return 0;
}

int close(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
  return 0;
}

int maximize(Display* d, Window w, bool on) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = on ? 1 : 0;  // add, remove
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  e.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  e.xclient.data.l[3] = 1;  // asked by the user's means
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(d, False);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::strcmp(argv[1], "maximize") == 0)) {
    std::fprintf(stderr, "usage: x_tool windows PID | x_tool close ID | x_tool maximize ID on|off\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x_tool: cannot open the display\n");
    return 1;
  }
  int rc = 2;
  if (std::strcmp(argv[1], "windows") == 0) rc = windows(d, std::strtol(argv[2], nullptr, 10));
  if (std::strcmp(argv[1], "close") == 0) rc = close(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  if (std::strcmp(argv[1], "maximize") == 0)
    rc = maximize(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), std::strcmp(argv[3], "on") == 0);
  XCloseDisplay(d);
  return rc;
}
