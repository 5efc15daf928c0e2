/*
 * Reads the X server the program draws on through the harness's own Xlib connection: root-window
 * pixels turned into 0xBBGGRR, the viewable top-level children of the root with their titles,
 * positions and sizes, and selection contents fetched through a hidden 1x1 requestor window. The
 * connection is opened in the constructor and closed in the destructor. The constructor also
 * installs an X error handler that ignores every error, so a query about a window that vanished
 * fails quietly and the methods fall back to empty, missing or zero results.
 */
#include "XScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "CloseRequest.h"

namespace blackbox {

namespace {

// The shift that brings a visual's colour mask down to bit 0.
int MaskShift(unsigned long mask) {
  // Counts trailing zero bits, e.g. 0xFF00 gives 8; a zero mask gives 0 rather than looping for
  // ever.
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// A window can vanish between listing it and asking about it; the answer
// is then simply missing, not the end of the test process.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

TXScreen::TXScreen(const std::string& displayName) {
  // XSetErrorHandler is process-wide, so the handler also covers any other Xlib connection in this
  // process.
  XSetErrorHandler(IgnoreXError);
  display_ = XOpenDisplay(displayName.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot connect to X display " + displayName);
  // Our children must not inherit the connection.
  ::fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
}

TXScreen::~TXScreen() { XCloseDisplay(display_); }

uint32_t TXScreen::Pixel(int x, int y) { return Pixels(x, y, 1, 1).at(0); }

std::vector<uint32_t> TXScreen::Pixels(int x, int y, int width, int height) {
  // A rectangle reaching outside the root makes XGetImage fail; with errors ignored, that shows up
  // here as nullptr.
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                            ZPixmap);
  if (image == nullptr) throw std::runtime_error("cannot read the screen");
  const int redShift = MaskShift(image->red_mask), greenShift = MaskShift(image->green_mask),
            blueShift = MaskShift(image->blue_mask);
  std::vector<uint32_t> colours;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const unsigned long value = XGetPixel(image, column, row);
      // Each channel is masked, shifted down and cut to 8 bits, e.g. value 0x123456 with red mask
      // 0xFF0000 gives red 0x12.
      const uint32_t red = ((value & image->red_mask) >> redShift) & 0xFF;
      const uint32_t green = ((value & image->green_mask) >> greenShift) & 0xFF;
      const uint32_t blue = ((value & image->blue_mask) >> blueShift) & 0xFF;
      // Red goes in the low byte, blue in the high one: red 0x12, green 0x34, blue 0x56 give
      // 0x563412.
      colours.push_back(red | green << 8 | blue << 16);
    }
  XDestroyImage(image);
  return colours;
}

std::vector<TXWindow> TXScreen::ViewableTopLevels() {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<TXWindow> viewable;
  // XQueryTree lists the root's children bottom to top in stacking order; if it fails the list is
  // empty.
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
    return viewable;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // A child destroyed since the listing fails XGetWindowAttributes and is skipped; IsViewable
    // also needs all its ancestors mapped.
    if (XGetWindowAttributes(display_, children[i], &attributes) &&
        attributes.map_state == IsViewable)
      viewable.push_back(children[i]);
  }
  if (children) XFree(children);
  return viewable;
}

std::optional<TXWindow> TXScreen::TopLevelTitled(const std::string& title) {
  const std::vector<TXWindow> windows = ViewableTopLevels();
  // Walking from the top of the stack means the topmost window with the title wins.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (Title(*it) == title) return *it;
  return std::nullopt;
}

bool TXScreen::IsOverrideRedirect(TXWindow window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, window, &attributes) && attributes.override_redirect;
}

// _NET_WM_NAME in UTF-8 where the window sets it, else WM_NAME.
std::string TXScreen::Title(TXWindow window) {
  const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, rest = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length 1024 is in 32-bit units, so at most 4096 bytes of title are read; a property of
  // another type leaves `type` unequal to UTF8_STRING and falls back to WM_NAME.
  if (XGetWindowProperty(display_, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &rest, &data) == Success &&
      data != nullptr && type == utf8) {
    title.assign(reinterpret_cast<char*>(data), count);
  } else {
    char* name = nullptr;
    if (XFetchName(display_, window, &name) && name != nullptr) title = name;
    if (name) XFree(name);
  }
  // Freed after either branch, since the first request may have returned data even when its type
  // did not match.
  if (data) XFree(data);
  return title;
}

void TXScreen::Origin(TXWindow window, int& x, int& y) {
  Window child = 0;
  x = y = 0;
  // Translates the window's (0, 0) into root coordinates; x and y start at 0.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
}

void TXScreen::Size(TXWindow window, int& width, int& height) {
  XWindowAttributes attributes{};
  width = height = 0;
  // A window that no longer exists reports size 0 x 0.
  if (XGetWindowAttributes(display_, window, &attributes)) {
    width = attributes.width;
    height = attributes.height;
  }
}

void TXScreen::ScreenSize(int& width, int& height) {
  width = DisplayWidth(display_, DefaultScreen(display_));
  height = DisplayHeight(display_, DefaultScreen(display_));
}

// The leading :: selects the global function, not this member, which would otherwise call itself.
void TXScreen::SendCloseRequest(TXWindow window) { ::SendCloseRequest(display_, window); }

void TXScreen::Focus(TXWindow window) {
  // XSync makes the focus change reach the server before the test sends the next input.
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

std::optional<std::string> TXScreen::SelectionText(const std::string& selection, int timeoutMs) {
  const Atom selectionAtom = XInternAtom(display_, selection.c_str(), False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  const Atom into = XInternAtom(display_, "KORVA_TEST_SELECTION", False);
  // The requestor is never mapped; it only receives SelectionNotify and holds the converted
  // property.
  const Window requestor = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1,
                                               0, 0, 0);
  XConvertSelection(display_, selectionAtom, utf8, into, requestor, CurrentTime);
  XFlush(display_);
  std::optional<std::string> text;
  XEvent event;
  // One attempt per millisecond sleep, so the wait lasts at least `timeoutMs` ms.
  for (int waited = 0; waited < timeoutMs; ++waited) {
    if (!XCheckTypedWindowEvent(display_, requestor, SelectionNotify, &event)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    // The server reports no owner, or a refused conversion, as a notify with property None; the
    // result then stays empty.
    if (event.xselection.property == None) break;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, rest = 0;
    unsigned char* data = nullptr;
    // Deleting the property on read cleans up the requestor; up to 65536 32-bit units are read,
    // and only 8-bit data counts as text.
    if (XGetWindowProperty(display_, requestor, into, 0, 65536, True, AnyPropertyType, &type,
                           &format, &count, &rest, &data) == Success &&
        data != nullptr && format == 8)
      text.emplace(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    break;
  }
  XDestroyWindow(display_, requestor);
  XSync(display_, False);
  return text;
}

}  // namespace blackbox
