// The view realised with OpenGL 1.1 in immediate mode and GLU, on the context of a GraphWindow.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/Graph.h"
#include "graphics/GraphWindow.h"

namespace talu {

template <class T>
class GraphOpengl : public Graph<T> {
 public:
  // Selection buffer of a pick: records of four words (name count, depths, the one name).
  static constexpr int SelectionBufferSize = 4096;
  static constexpr GLuint FontListBase = 1000;

  GraphWindow* DeviceContext = nullptr;  // the window drawn on, none without a window
  bool RenderContext = false;            // the window's context was made current by Initialize

  void Render(bool pick, bool swap) override;
  bool Initialize(GraphWindow* window) override;
  void Release() override;
  void SetProjection(T width, T height) override;
  int Pick(int x, int y, int aperture, PickNames& names) override;
  // Glyphs 0 to 255 of the window's font into the lists 1000 to 1255, list base 1000; without a
  // window the lists are emptied. The window renders each font once for the life of the view.
  void SelectFont(int height, int weight) override;
  // The pixels the text takes in that font, as its glyphs advance and stand; none without a
  // window or with no glyph of the text drawn.
  struct TextExtent {
    T Width = 0;
    T Height = 0;
    T Descent = 0;  // of the height, below the raster position
  };
  std::optional<TextExtent> MeasureText(const std::string& text, int height, int weight);

  void Begin(GLenum mode) override;
  void CallLists(GLsizei count, GLenum type, const void* lists) override;
  void Color(T r, T g, T b) override;
  void Color(const T* rgb) override;
  void Cylinder(GLUquadric* quadric, T baseRadius, T topRadius, T height, int slices, int stacks) override;
  void DeleteLists(GLuint first, GLsizei count) override;
  void DeleteQuadric(GLUquadric* quadric) override;
  void DeleteTess(GLUtesselator* tess) override;
  void Disable(GLenum capability) override;
  void Enable(GLenum capability) override;
  void End() override;
  void Flush() override;
  void FrontFace(GLenum mode) override;
  void InitNames() override;
  void LineStipple(int factor, unsigned short pattern) override;
  void LineWidth(T width) override;
  void LoadName(GLuint name) override;
  GLUquadric* NewQuadric() override;
  GLUtesselator* NewTess() override;
  void Normal(T x, T y, T z) override;
  void Normal(const T* xyz) override;
  void PopMatrix() override;
  void PushMatrix() override;
  void PushName(GLuint name) override;
  void RasterPos(T x, T y, T z) override;
  void Rotate(T angle, T x, T y, T z) override;
  void Sphere(GLUquadric* quadric, T radius, int slices, int stacks) override;
  void TessBeginContour(GLUtesselator* tess) override;
  void TessBeginPolygon(GLUtesselator* tess, void* polygonData) override;
  void TessCallback(GLUtesselator* tess, TessErrorCallback error) override;
  void TessEndContour(GLUtesselator* tess) override;
  void TessEndPolygon(GLUtesselator* tess) override;
  void TessVertex(GLUtesselator* tess, const T* location, void* vertexData) override;
  void Translate(T x, T y, T z) override;
  void Vertex(T x, T y, T z) override;
  void Vertex(const std::vector<T>& xyz) override;

  // Display lists made with the window's context: none without one.
  bool BeginPassList(PassListSlot slot, const PassKey& key) override;
  void EndPassList(PassListSlot slot, bool complete) override;

  void PushView() override;
  void PopView() override;

 private:
  struct KeptPass {
    GLuint List = 0;  // 0 until a list name is reserved
    PassKey Key;
    bool Valid = false;  // the list holds the whole pass drawn under Key
    bool Recording = false;
  };
  std::array<KeptPass, static_cast<std::size_t>(PassListSlot::Count)> keptPasses_;
  // The glyphs of every font asked for, by height and weight: rendering a font's 256 glyphs costs
  // some milliseconds, its lists a small part of that.
  std::map<std::pair<int, int>, std::vector<GlyphBitmap>> fonts_;
  // The window's glyphs of the font, rendered once; null without a window.
  const std::vector<GlyphBitmap>* Glyphs(int height, int weight);
};

extern template class GraphOpengl<double>;

}  // namespace talu
