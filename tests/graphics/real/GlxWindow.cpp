/*
 * Opens an X11 window with a GLX context for drawing through the real driver, and makes its glyph
 * bitmaps in memory. The constructor acquires the handles in order of dependence, and those still
 * null or zero tell the destructor and Ready how far it got. Construction leaves the context not
 * current, so MakeCurrent must succeed before any GL call.
 */
#include "GlxWindow.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <map>
#include <utility>

namespace talu::testing_support {

struct GlxWindow::Handles {
  Display* display = nullptr;
  Window window = 0;
  Colormap colormap = 0;
  GLXContext context = nullptr;
};

GlxWindow::GlxWindow(int width, int height) : handles_(std::make_unique<Handles>()) {
  Handles& h = *handles_;
  h.display = XOpenDisplay(nullptr);
  if (h.display == nullptr) {
    failure_ = "display";
    return;
  }
  // GLX_RGBA and GLX_DOUBLEBUFFER stand alone, the sizes are minimums each followed by its value,
  // and None ends the list.
  int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                      GLX_DEPTH_SIZE, 16, None};
  XVisualInfo* visual = glXChooseVisual(h.display, DefaultScreen(h.display), attributes);
  if (visual == nullptr) {
    failure_ = "visual";
    return;
  }
  const Window root = RootWindow(h.display, visual->screen);
  XSetWindowAttributes set{};
  // The chosen visual may differ from the root's, whose colormap would then be refused with
  // BadMatch.
  set.colormap = h.colormap = XCreateColormap(h.display, root, visual->visual, AllocNone);
  set.event_mask = StructureNotifyMask;
  h.window = XCreateWindow(h.display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                           visual->depth, InputOutput, visual->visual, CWColormap | CWEventMask, &set);
  h.context = glXCreateContext(h.display, visual, nullptr, True);
  XFree(visual);
  if (h.context == nullptr) failure_ = "context";
  XMapWindow(h.display, h.window);
  // Waits until the window is mapped; without StructureNotifyMask above, MapNotify would not
  // arrive and this would block forever.
  for (XEvent event;;) {
    XNextEvent(h.display, &event);
    if (event.type == MapNotify) break;
  }
}

GlxWindow::~GlxWindow() {
  Handles& h = *handles_;
  if (h.display == nullptr) return;
  // A context still current would only be marked for destruction, so it is released first.
  glXMakeCurrent(h.display, None, nullptr);
  if (h.context != nullptr) glXDestroyContext(h.display, h.context);
  if (h.window != 0) XDestroyWindow(h.display, h.window);
  if (h.colormap != 0) XFreeColormap(h.display, h.colormap);
  XCloseDisplay(h.display);
}

bool GlxWindow::Ready() const { return handles_->context != nullptr; }

bool GlxWindow::MakeCurrent() {
  return Ready() && glXMakeCurrent(handles_->display, handles_->window, handles_->context);
}

void GlxWindow::DoneCurrent() {
  if (handles_->display != nullptr) glXMakeCurrent(handles_->display, None, nullptr);
}

void GlxWindow::SwapBuffers() {
  ++swaps;
  glXSwapBuffers(handles_->display, handles_->window);
}

std::vector<GlyphBitmap> GlxWindow::RenderGlyphs(int height, int weight) {
  ++glyphRenders;
  std::vector<GlyphBitmap> glyphs(256);
  for (GlyphBitmap& glyph : glyphs) {
    glyph.Width = height / 2 * (weight >= 700 ? 2 : 1);
    glyph.Height = height;
    glyph.AdvanceX = static_cast<float>(glyph.Width + 2);
    // Rows are padded to whole bytes: height 15 at weight 700 gives width 14, 2 bytes a row,
    // filled as 0xFF 0xFC.
    const int rowBytes = (glyph.Width + 7) / 8;
    glyph.Bits.assign(static_cast<std::size_t>(rowBytes * height), 0);
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < glyph.Width; ++column)
        glyph.Bits[static_cast<std::size_t>(row * rowBytes + column / 8)] |=
            static_cast<unsigned char>(0x80 >> (column % 8));
  }
  return glyphs;
}

GlxWindow& LastingWindow(int width, int height) {
  static auto* windows = new std::map<std::pair<int, int>, GlxWindow*>;
  // The reference is to the map's own slot, null on first use, so the assignment below stores the
  // window; one that failed to open is kept too.
  GlxWindow*& window = (*windows)[{width, height}];
  if (window == nullptr) window = new GlxWindow(width, height);
  return *window;
}

}  // namespace talu::testing_support
