// The view realised with OpenGL 1.1 in immediate mode and GLU, on the context of a GraphWindow.
// Runs of independent lines, triangles, quads or points that follow one another with nothing but
// colours and normals between them are gathered and drawn as one vertex array: a driver that
// draws each glBegin/glEnd pair on its own (Mesa's llvmpipe) would stall on a large mesh. The
// picture is the same as the one the calls would draw one by one.
#pragma once

#include <optional>

#include "graphics/Graph.h"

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
  // window the lists are emptied.
  void SelectFont(int height, int weight) override;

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

  // Gathering runs of primitives while Render draws the scene on (the default) or off, every call
  // then going straight to GL.
  void SetBatching(bool on);

 private:
  // The colour or normal that the next vertex takes: a value of our own, not yet given to GL
  // while Pending, or, while not Known, whatever GL holds (after a display list, a quadric or
  // another owner of the context).
  struct CurrentValue {
    std::array<GLfloat, 4> Value{};
    bool Known = false;
    bool Pending = false;
  };
  // The primitives gathered: one mode, the vertices' positions and, when they were set by this
  // object, their colours and normals (otherwise every vertex takes GL's current one).
  struct Batch {
    GLenum Mode = 0;
    std::vector<GLfloat> Positions;
    std::vector<GLfloat> Colours;
    std::vector<GLfloat> Normals;
    std::size_t Vertices = 0;
    std::size_t PrimitiveStart = 0;  // first vertex of the primitive being given
    bool InheritsColour = false;
    bool InheritsNormal = false;
  };
  // Draws what was gathered and hands the current colour and normal to GL: every call other
  // than a vertex, colour, normal, Begin or End of a gathered primitive starts with it.
  void FlushBatch();
  // Draws the first vertices gathered, then gives GL the current colour and normal.
  void DrawGathered(std::size_t vertices);
  void ClearBatch();
  // The complete primitives gathered are drawn and the open one goes on straight to GL: for a
  // call that GL refuses inside a primitive, or a colour or normal set inside one whose earlier
  // vertices took GL's value.
  void OpenPrimitiveDirect();
  void Gather(GLfloat x, GLfloat y, GLfloat z);
  // Gathers again the vertex of that index: a chain's segments share their ends.
  void Repeat(std::size_t vertex);
  void TruncateBatch(std::size_t vertices);
  // Records a colour or normal; true when it must go to GL at once.
  bool KeepCurrent(CurrentValue& current, bool inherits, const std::array<GLfloat, 4>& value);
  // GL's colour, normal, line width and stipple may have been changed behind this object.
  void ForgetCurrent();

  enum class Setting { Unknown, Off, On };
  bool batching_ = true;
  bool drawing_ = false;  // inside Render's scene
  bool open_ = false;    // between Begin and End
  bool direct_ = false;  // the open primitive goes straight to GL
  Batch batch_;
  CurrentValue colour_;
  CurrentValue normal_;
  GLenum openMode_ = 0;            // the mode given to Begin for the open primitive
  std::optional<GLfloat> lineWidth_;  // GL's line width, when known
  Setting stipple_ = Setting::Unknown;

  struct KeptPass {
    GLuint List = 0;  // 0 until a list name is reserved
    PassKey Key;
    bool Valid = false;  // the list holds the whole pass drawn under Key
    bool Recording = false;
  };
  std::array<KeptPass, static_cast<std::size_t>(PassListSlot::Count)> keptPasses_;
};

extern template class GraphOpengl<double>;

}  // namespace talu
