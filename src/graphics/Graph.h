// Root of the graphics view: the view geometry (camera, panel, model box, orthographic box) and
// the whole virtual interface that the drawing passes draw through. GraphOpengl realises the
// OpenGL side of it, GraphFem the model and its scene.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace talu {

template <class T>
class Point;
template <class T>
class Line;
template <class T>
class Area;
class GraphWindow;

// Names hit by a pick, then -1 up to and including the last entry.
inline constexpr int PickNameCount = 1024;
using PickNames = std::array<int, PickNameCount>;
// The side in pixels of the widest pick square: a click looks this far for what lies under it.
inline constexpr int LargestPickAperture = 16;
using TessErrorCallback = void (*)(GLenum);
// What a pass kept as a display list depends on, word by word: the list is replayed only while
// the key stays the same.
using PassKey = std::vector<std::uint64_t>;
// The passes that may be kept as display lists.
enum class PassListSlot { Bars, PickMesh, Map, Count };

// The orthographic box of a projection.
template <class T>
struct ViewBox {
  T Left = 0;
  T Right = 0;
  T Bottom = 0;
  T Top = 0;
  T Near = 0;
  T Far = 0;
};

template <class T>
class Graph {
 public:
  T PanX = 0;  // pixels
  T PanY = 0;
  T RotationX = 0;  // degrees
  T RotationY = 0;
  T Zoom = 1.0;  // divisor of the fitted view size
  T PanelWidth = 1.0;  // pixels, the last positive size given to SetProjection
  T PanelHeight = 1.0;
  bool PanelFitted = false;  // a positive panel width has been given
  std::array<T, 3> BoxMin{0, 0, 0};  // the model box
  std::array<T, 3> BoxMax{1, 1, 0};
  std::array<T, 3> ViewCentre{0.5, 0.5, 0};
  T MapMin = 0;  // range of the colour map over the elements shown
  T MapMax = 1.0;
  T ReserveX = 0;  // fractions of the panel kept free of the model
  T ReserveY = 0;
  T ViewWidth = 1.0;  // the orthographic box in model units
  T ViewHeight = 1.0;
  T ViewDepth = 0;
  T SymbolScale = 1.0;  // factor of every font height and symbol size

  Graph() = default;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;
  virtual ~Graph() = default;

  // The length unit of every symbol, mark and offset: they keep their size on the screen.
  T ViewSize() const;
  // The model length that one pixel of the panel shows; 0 until a panel is fitted, so that a view
  // drawn for no panel draws every symbol in full.
  T PixelSize() const { return PanelFitted ? ViewWidth / PanelWidth : T(0); }
  // Stores a positive panel size (and the symbol scale of a positive width), then fits the model
  // box with its reserves into the panel at the zoom and pan: the view box and its centre.
  void FitView(T width, T height);
  // The orthographic box of the last fit around ViewCentre.
  ViewBox<T> GetViewBox() const;

  virtual void Render(bool pick, bool swap) = 0;
  virtual void DrawScene(bool pick) = 0;
  // True on failure; a null window sets only the rendering state.
  virtual bool Initialize(GraphWindow* window) = 0;
  virtual void Release() = 0;
  virtual void SetProjection(T width, T height) = 0;
  // x, y in panel pixels, y downwards; returns the hit count (negative on overflow).
  virtual int Pick(int x, int y, int aperture, PickNames& names) = 0;
  // The names that `wanted` keeps, in hit order, from the smallest aperture of 1 to
  // LargestPickAperture pixels that hits any of them; none when none does. Every smaller square
  // lies inside the largest, so after a miss at 1 pixel a largest pick that keeps nothing and does
  // not overflow answers for every aperture between, which are then not drawn.
  std::vector<int> PickSmallestAperture(int x, int y, const std::function<bool(int)>& wanted);
  virtual void SelectFont(int height, int weight) = 0;

  // The primitives: each does the one OpenGL or GLU call of its name.
  virtual void Begin(GLenum mode) = 0;
  virtual void CallLists(GLsizei count, GLenum type, const void* lists) = 0;
  virtual void Color(T r, T g, T b) = 0;
  virtual void Color(const T* rgb) = 0;
  virtual void Cylinder(GLUquadric* quadric, T baseRadius, T topRadius, T height, int slices, int stacks) = 0;
  virtual void DeleteLists(GLuint first, GLsizei count) = 0;
  virtual void DeleteQuadric(GLUquadric* quadric) = 0;
  virtual void DeleteTess(GLUtesselator* tess) = 0;
  virtual void Disable(GLenum capability) = 0;
  virtual void Enable(GLenum capability) = 0;
  virtual void End() = 0;
  virtual void Flush() = 0;
  virtual void FrontFace(GLenum mode) = 0;
  virtual void InitNames() = 0;
  virtual void LineStipple(int factor, unsigned short pattern) = 0;
  virtual void LineWidth(T width) = 0;
  virtual void LoadName(GLuint name) = 0;
  virtual GLUquadric* NewQuadric() = 0;
  virtual GLUtesselator* NewTess() = 0;
  virtual void Normal(T x, T y, T z) = 0;
  virtual void Normal(const T* xyz) = 0;
  virtual void PopMatrix() = 0;
  virtual void PushMatrix() = 0;
  virtual void PushName(GLuint name) = 0;
  virtual void RasterPos(T x, T y, T z) = 0;
  virtual void Rotate(T angle, T x, T y, T z) = 0;
  virtual void Sphere(GLUquadric* quadric, T radius, int slices, int stacks) = 0;
  virtual void TessBeginContour(GLUtesselator* tess) = 0;
  virtual void TessBeginPolygon(GLUtesselator* tess, void* polygonData) = 0;
  // Begin, vertex and end go straight to OpenGL; the vertex callback receives the vertex data
  // given to TessVertex, so that data is the vertex's three doubles.
  virtual void TessCallback(GLUtesselator* tess, TessErrorCallback error) = 0;
  virtual void TessEndContour(GLUtesselator* tess) = 0;
  virtual void TessEndPolygon(GLUtesselator* tess) = 0;
  virtual void TessVertex(GLUtesselator* tess, const T* location, void* vertexData) = 0;
  virtual void Translate(T x, T y, T z) = 0;
  virtual void Vertex(T x, T y, T z) = 0;
  // Two values give a two-component vertex, three or more the first three.
  virtual void Vertex(const std::vector<T>& xyz) = 0;

  // A pass drawn in model coordinates (inside PushView, so that rotation, pan and zoom stay outside
  // it) kept as a display list: true when the list of the slot was made under the same key and
  // has been replayed, so the pass need not draw; otherwise the pass draws, into the list as well,
  // and closes with EndPassList, whose `complete` false (the pass was left by an exception) drops
  // what was kept. Without lists, as here, every pass draws.
  virtual bool BeginPassList(PassListSlot slot, const PassKey& key) {
    static_cast<void>(slot);
    static_cast<void>(key);
    return false;
  }
  virtual void EndPassList(PassListSlot slot, bool complete) {
    static_cast<void>(slot);
    static_cast<void>(complete);
  }

  // Model coordinates turned about Y, then about the screen X axis, through the view centre.
  virtual void PushView() = 0;
  virtual void PopView() = 0;

  virtual void ComputeDeformationScale() = 0;
  // True when there is nothing to draw (no model).
  virtual bool ComputeExtents() = 0;
  virtual void DrawLines() = 0;
  virtual void DrawSupports(int state) = 0;
  virtual void DrawLoadsPoints(int state, T factor) = 0;
  virtual void DrawLoadsLines(int state, T factor) = 0;
  virtual void DrawLoadsAreas(int state, T factor) = 0;
  virtual void DrawLoadsVolumes(int state, T factor) = 0;
  virtual void DrawSupportsLine(Line<T>& line, int state) = 0;
  virtual void DrawSupportsArea(Area<T>& area, int state) = 0;
  virtual void DrawLoadsPoint(Point<T>& point, int state, T factor) = 0;
  virtual void DrawSpring(Line<T>* line) = 0;
};

// A pass's display list for the lifetime of the pass: replayed, or made while the pass draws and
// closed on every way out.
template <class T>
class PassList {
 public:
  PassList(Graph<T>& view, PassListSlot slot, const PassKey& key)
      : view_(view), slot_(slot), replayed_(view.BeginPassList(slot, key)) {}
  PassList(const PassList&) = delete;
  PassList& operator=(const PassList&) = delete;
  ~PassList() {
    if (!replayed_) view_.EndPassList(slot_, std::uncaught_exceptions() == exceptions_);
  }
  bool Replayed() const { return replayed_; }

 private:
  Graph<T>& view_;
  PassListSlot slot_;
  int exceptions_ = std::uncaught_exceptions();
  bool replayed_;
};

extern template class Graph<double>;

}  // namespace talu
