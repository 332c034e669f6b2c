// xdndsource: drags files onto a window of the X display the way a file manager
// does (XDND version 5), for the tests on a real display.
//
//   xdndsource [--window ID | --name TITLE] [--at X,Y] [--move] [--leave] FILE...
//
// The target is a top-level window given by its id (decimal or 0x hex) or found by
// its title (WM_NAME or _NET_WM_NAME, searched below the root and one level into
// window-manager frames). X,Y is the drop point in the window (default: its middle).
// The program owns XdndSelection and serves text/uri-list (file:// URIs, percent-
// encoded), sends XdndEnter, then XdndPosition at a few points on the way to X,Y
// (each answered by XdndStatus before the next), then XdndDrop, and waits for
// XdndFinished. With --leave it sends XdndLeave instead of dropping.
// It prints STATUS accept|refuse <action> for each status and FINISHED accept|refuse,
// and exits 0 when the drop was accepted (or left), 1 when it was refused, 2 on
// bad arguments, 3 on a timeout (5 s per answer).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct TAtoms {
  Atom Aware, Enter, Position, StatusMsg, Leave, Drop, Finished, Selection, ActionCopy, TypeList, UriList, NetName,
      Utf8;
};

Display* gDpy = nullptr;
TAtoms A{};

std::string Encode(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-_.~", c)) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string WindowName(Window w) {
  std::string name;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(gDpy, w, A.NetName, 0, 1024, False, A.Utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    if (!name.empty()) return name;
  }
  char* old = nullptr;
  if (XFetchName(gDpy, w, &old) && old) {
    name = old;
    XFree(old);
  }
  return name;
}

bool IsAware(Window w) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  const bool aware = XGetWindowProperty(gDpy, w, A.Aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                                        &data) == Success &&
                     data && count == 1;
  if (data) XFree(data);
  return aware;
}

// A window with the title, below `parent` (two levels: frames of a window manager).
Window FindByName(Window parent, const std::string& title, int depth) {
  Window root, par, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(gDpy, parent, &root, &par, &children, &n)) return None;
  Window found = None;
  for (unsigned int i = n; i-- > 0 && !found;) {
    if (WindowName(children[i]) == title) found = children[i];
    else if (depth > 0) found = FindByName(children[i], title, depth - 1);
  }
  if (children) XFree(children);
  return found;
}

// Waits for a client message of `type` to our window; false after the timeout.
bool WaitFor(Window self, Atom type, XEvent& out, const std::vector<std::string>& uris) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    while (XPending(gDpy)) {
      XEvent e;
      XNextEvent(gDpy, &e);
      if (e.type == SelectionRequest) {
        // Serve the dragged list to whoever asks for it.
        const XSelectionRequestEvent& r = e.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        reply.xselection.property = None;
        if (r.selection == A.Selection && r.target == A.UriList && r.property != None) {
          std::string list;
          for (const auto& u : uris) list += u + "\r\n";
          XChangeProperty(gDpy, r.requestor, r.property, A.UriList, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
          reply.xselection.property = r.property;
        }
        XSendEvent(gDpy, r.requestor, False, NoEventMask, &reply);
        XFlush(gDpy);
        continue;
      }
      if (e.type == ClientMessage && e.xclient.window == self && e.xclient.message_type == type) {
        out = e;
        return true;
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{ConnectionNumber(gDpy), POLLIN, 0};
    poll(&fd, 1, int(left.count()));
  }
}

void Send(Window target, Atom type, long l1, long l2, long l3, long l4, Window self) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.display = gDpy;
  e.xclient.window = target;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(self);
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(gDpy, target, False, NoEventMask, &e);
  XFlush(gDpy);
}

int Usage() {
  std::fprintf(stderr, "usage: xdndsource [--window ID | --name TITLE] [--at X,Y] [--leave] FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string windowId, title;
  int atX = INT_MIN, atY = INT_MIN;
  bool leave = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--window" && i + 1 < argc) windowId = argv[++i];
    else if (arg == "--name" && i + 1 < argc) title = argv[++i];
    else if (arg == "--at" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%d,%d", &atX, &atY) != 2) return Usage();
    } else if (arg == "--leave") leave = true;
    else if (!arg.empty() && arg[0] == '-') return Usage();
    else files.push_back(arg);
  }
  if (files.empty() || (windowId.empty() == title.empty())) return Usage();

  gDpy = XOpenDisplay(nullptr);
  if (!gDpy) {
    std::fprintf(stderr, "xdndsource: no display\n");
    return 2;
  }
  const char* names[] = {"XdndAware",      "XdndEnter",    "XdndPosition", "XdndStatus",   "XdndLeave",
                         "XdndDrop",       "XdndFinished", "XdndSelection", "XdndActionCopy", "XdndTypeList",
                         "text/uri-list", "_NET_WM_NAME", "UTF8_STRING"};
  Atom atoms[13];
  XInternAtoms(gDpy, const_cast<char**>(names), 13, False, atoms);
  A = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6],
       atoms[7], atoms[8], atoms[9], atoms[10], atoms[11], atoms[12]};
  const Window root = DefaultRootWindow(gDpy);

  Window target = None;
  if (!windowId.empty()) target = Window(std::strtoul(windowId.c_str(), nullptr, 0));
  else target = FindByName(root, title, 2);
  if (!target) {
    std::fprintf(stderr, "xdndsource: no such window\n");
    return 2;
  }
  // The window that carries XdndAware: the one named, or a child of a frame.
  if (!IsAware(target)) {
    std::fprintf(stderr, "xdndsource: the window takes no drops\n");
    return 1;
  }
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(gDpy, target, &attrs)) return 2;
  int originX = 0, originY = 0;
  Window child;
  XTranslateCoordinates(gDpy, target, root, 0, 0, &originX, &originY, &child);
  if (atX == INT_MIN) {
    atX = attrs.width / 2;
    atY = attrs.height / 2;
  }

  std::vector<std::string> uris;
  for (const auto& f : files) {
    char resolved[PATH_MAX];
    uris.push_back(Encode(realpath(f.c_str(), resolved) ? resolved : f));
  }

  const Window self = XCreateSimpleWindow(gDpy, root, -10, -10, 1, 1, 0, 0, 0);
  XSetSelectionOwner(gDpy, A.Selection, self, CurrentTime);
  // Three types fit the message itself; the list is offered as a property too.
  XChangeProperty(gDpy, self, A.TypeList, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&A.UriList), 1);
  Send(target, A.Enter, long(5) << 24, long(A.UriList), None, None, self);

  // A few positions on the way in, as a pointer would pass, the last at the drop point.
  bool accepted = false;
  const int steps = 3;
  for (int s = 1; s <= steps; ++s) {
    const int x = originX + atX - (steps - s) * 4, y = originY + atY - (steps - s) * 3;
    Send(target, A.Position, 0, (long(x) << 16) | (y & 0xFFFF), CurrentTime, long(A.ActionCopy), self);
    XEvent status;
    if (!WaitFor(self, A.StatusMsg, status, uris)) {
      std::fprintf(stderr, "xdndsource: no XdndStatus\n");
      return 3;
    }
    accepted = status.xclient.data.l[1] & 1;
    char* action = status.xclient.data.l[4] ? XGetAtomName(gDpy, Atom(status.xclient.data.l[4])) : nullptr;
    std::printf("STATUS %s %s\n", accepted ? "accept" : "refuse", action ? action : "None");
    std::fflush(stdout);
    if (action) XFree(action);
  }
  if (leave || !accepted) {
    Send(target, A.Leave, 0, 0, 0, 0, self);
    return leave ? 0 : 1;
  }
  Send(target, A.Drop, 0, CurrentTime, 0, 0, self);
  XEvent finished;
  if (!WaitFor(self, A.Finished, finished, uris)) {
    std::fprintf(stderr, "xdndsource: no XdndFinished\n");
    return 3;
  }
  const bool taken = finished.xclient.data.l[1] & 1;
  std::printf("FINISHED %s\n", taken ? "accept" : "refuse");
  std::fflush(stdout);
  XCloseDisplay(gDpy);
  return taken ? 0 : 1;
}
