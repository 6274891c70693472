// A GLX window for the tests that draw for real; the X11 headers stay in its source, away from
// the names they would take from the tests.
#pragma once

#include <memory>
#include <vector>

#include "graphics/GraphWindow.h"

namespace talu::testing_support {

// A mapped double-buffered RGBA window with a depth buffer on the default display. Its glyphs
// are solid blocks height / 2 wide (twice that when bold), so that a font shows by the size of
// what its characters draw.
class GlxWindow : public GraphWindow {
 public:
  GlxWindow(int width, int height);
  ~GlxWindow() override;
  GlxWindow(const GlxWindow&) = delete;
  GlxWindow& operator=(const GlxWindow&) = delete;
  bool Ready() const;
  // What failed when the window is not ready: "display", "visual" or "context".
  const char* Failure() const { return failure_; }

  bool MakeCurrent() override;
  void DoneCurrent() override;
  void SwapBuffers() override;
  std::vector<GlyphBitmap> RenderGlyphs(int height, int weight) override;
  int swaps = 0;
  int glyphRenders = 0;  // fonts asked of the window

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  const char* failure_ = "";
};

// The program's window of this size, made on first use and never closed: closing the connection
// unloads the GL driver, whose caches would then be reported as leaks that no suppression can name.
GlxWindow& LastingWindow(int width, int height);

}  // namespace talu::testing_support
