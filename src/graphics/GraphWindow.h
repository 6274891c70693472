// What the view needs of the window system, implemented by the window that shows it: a current
// OpenGL context, the presentation of a finished frame and the glyph bitmaps of a font.
#pragma once

#include <vector>

namespace talu {

// One glyph as glBitmap draws it: Width x Height pixels, rows from the bottom up, each row in
// whole bytes with the leftmost pixel in the most significant bit; the origin is the pixel of the
// bitmap that lands on the raster position, the advance moves the raster position afterwards.
struct GlyphBitmap {
  int Width = 0;
  int Height = 0;
  float OriginX = 0;
  float OriginY = 0;
  float AdvanceX = 0;
  float AdvanceY = 0;
  std::vector<unsigned char> Bits;  // Height rows of (Width + 7) / 8 bytes
};

class GraphWindow {
 public:
  virtual ~GraphWindow() = default;
  // Makes the window's context current: double-buffered RGBA with a depth buffer, compatibility
  // profile (OpenGL 1.1 immediate mode, display lists, selection). False when it cannot.
  virtual bool MakeCurrent() = 0;
  // Leaves no context current; the view calls it when it is released.
  virtual void DoneCurrent() = 0;
  // Presents the frame just drawn.
  virtual void SwapBuffers() = 0;
  // The glyphs of character codes 0 to 255 (Windows-1252) of the default face at this height in
  // pixels and weight (400 normal, 700 bold); fewer than 256 entries leave the rest empty.
  virtual std::vector<GlyphBitmap> RenderGlyphs(int height, int weight) = 0;
};

}  // namespace talu
