#include "graphics/GraphOpengl.h"

#include <algorithm>
#include <cmath>

#include "graphics/GraphWindow.h"

namespace talu {

namespace {

using GluCallback = void (*)();

GLint RoundPixels(double value) {
  return static_cast<GLint>(std::lround(value));
}

// Vertices of one primitive of a mode that may be gathered; 0 for the modes drawn one by one
// (strips, loops, fans, polygons continue from vertex to vertex and cannot be joined).
std::size_t VerticesPerPrimitive(GLenum mode) {
  switch (mode) {
    case GL_POINTS: return 1;
    case GL_LINES: return 2;
    case GL_TRIANGLES: return 3;
    case GL_QUADS: return 4;
    default: return 0;
  }
}

// Strips and loops of up to this many segments (element outlines, symbols) are gathered.
constexpr std::size_t MaxGatheredChainSegments = 16;

// A run longer than this is drawn at the end of a primitive: the arrays stay small.
constexpr std::size_t MaxGatheredVertices = std::size_t{1} << 16;

}  // namespace

template <class T>
bool GraphOpengl<T>::Initialize(GraphWindow* window) {
  if (window != nullptr) {
    try {
      DeviceContext = window;
      if (!window->MakeCurrent()) return true;
      RenderContext = true;
    } catch (...) {
      return true;
    }
  }
  const GLfloat white[] = {1, 1, 1, 1};
  const GLfloat lightPosition[] = {1, 0.6f, 1, 0};  // directional
  const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 1};
  glMaterialfv(GL_FRONT, GL_AMBIENT, white);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT, GL_SPECULAR, white);
  glMaterialf(GL_FRONT, GL_SHININESS, 50);
  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glClearColor(1, 1, 1, 1);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  return false;
}

template <class T>
void GraphOpengl<T>::Release() {
  for (KeptPass& kept : keptPasses_) {
    if (kept.List != 0 && RenderContext) glDeleteLists(kept.List, 1);
    kept = KeptPass{};
  }
  if (DeviceContext != nullptr && RenderContext) DeviceContext->DoneCurrent();
  RenderContext = false;
  DeviceContext = nullptr;
}

template <class T>
void GraphOpengl<T>::Render(bool pick, bool swap) {
  glDisable(GL_CULL_FACE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  {
    // Only the scene is gathered: a caller that gives primitives and then asks GL directly finds
    // them drawn. A scene left by an exception leaves nothing gathered behind.
    struct Scene {
      GraphOpengl& view;
      ~Scene() {
        view.drawing_ = false;
        view.batch_ = Batch{};
        view.open_ = view.direct_ = false;
      }
    } scene{*this};
    drawing_ = true;
    colour_ = normal_ = CurrentValue{};
    lineWidth_.reset();
    stipple_ = glIsEnabled(GL_LINE_STIPPLE) ? Setting::On : Setting::Off;
    this->DrawScene(pick);
    FlushBatch();
  }
  glPopMatrix();
  if (swap && DeviceContext != nullptr) DeviceContext->SwapBuffers();
}

template <class T>
void GraphOpengl<T>::SetProjection(T width, T height) {
  FlushBatch();
  this->FitView(width, height);
  glViewport(0, 0, RoundPixels(this->PanelWidth), RoundPixels(this->PanelHeight));
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const ViewBox<T> box = this->GetViewBox();
  glOrtho(box.Left, box.Right, box.Bottom, box.Top, box.Near, box.Far);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

template <class T>
int GraphOpengl<T>::Pick(int x, int y, int aperture, PickNames& names) {
  FlushBatch();
  std::array<GLuint, SelectionBufferSize> buffer{};
  glSelectBuffer(SelectionBufferSize, buffer.data());
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glRenderMode(GL_SELECT);
  glLoadIdentity();
  gluPickMatrix(x, y, aperture, aperture, viewport);
  // With the vertical limits exchanged a y that grows downwards addresses the spot that the
  // normal projection shows there; the exchanged depth limits enclose the same depth range.
  const ViewBox<T> box = this->GetViewBox();
  glOrtho(box.Left, box.Right, box.Top, box.Bottom, box.Far, box.Near);
  Render(true, false);
  const GLint hits = glRenderMode(GL_RENDER);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  int copied = 0;
  // Every hit record holds one name: count, minimum depth, maximum depth, name.
  for (; copied < hits && copied < PickNameCount - 1; ++copied) names[copied] = static_cast<int>(buffer[4 * copied + 3]);
  for (int k = copied; k < PickNameCount; ++k) names[k] = -1;
  return hits;
}

template <class T>
bool GraphOpengl<T>::BeginPassList(PassListSlot slot, const PassKey& key) {
  // Lists do not nest: a pass inside one being made is kept in it.
  if (!RenderContext || std::any_of(keptPasses_.begin(), keptPasses_.end(), [](const KeptPass& k) { return k.Recording; }))
    return false;
  FlushBatch();
  KeptPass& kept = keptPasses_.at(static_cast<std::size_t>(slot));
  if (kept.Valid && kept.Key == key) {
    glCallList(kept.List);
    ForgetCurrent();
    return true;
  }
  // Making a list costs several plain draws: a key is kept only once it has lasted a frame, so that
  // a zoom, whose every frame has a new key, draws at the plain speed.
  if (!(kept.Key == key)) {
    kept.Key = key;
    kept.Valid = false;
    return false;
  }
  if (kept.List == 0) kept.List = glGenLists(1);
  if (kept.List == 0) return false;
  kept.Recording = true;
  // Made, then called: the driver draws a made list faster than it compiles and executes at once.
  glNewList(kept.List, GL_COMPILE);
  // What the list draws must take the colour and normal current where it is called.
  ForgetCurrent();
  return false;
}

template <class T>
void GraphOpengl<T>::EndPassList(PassListSlot slot, bool complete) {
  KeptPass& kept = keptPasses_.at(static_cast<std::size_t>(slot));
  if (!kept.Recording) return;
  FlushBatch();
  glEndList();
  kept.Recording = false;
  kept.Valid = complete;
  // The colours set while the list was made did not reach GL; the list's call sets them.
  ForgetCurrent();
  if (complete) glCallList(kept.List);
}

template <class T>
void GraphOpengl<T>::SelectFont(int height, int weight) {
  FlushBatch();
  std::vector<GlyphBitmap> glyphs;
  if (DeviceContext != nullptr) glyphs = DeviceContext->RenderGlyphs(height, weight);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  for (GLuint code = 0; code < 256; ++code) {
    glNewList(FontListBase + code, GL_COMPILE);
    if (code < glyphs.size()) {
      const GlyphBitmap& glyph = glyphs[code];
      const std::size_t rowBytes = static_cast<std::size_t>((glyph.Width + 7) / 8);
      // A glyph whose bits do not cover its size is drawn as an advance only.
      const bool complete = glyph.Width > 0 && glyph.Height > 0 &&
                            glyph.Bits.size() >= rowBytes * static_cast<std::size_t>(glyph.Height);
      glBitmap(complete ? glyph.Width : 0, complete ? glyph.Height : 0, glyph.OriginX, glyph.OriginY, glyph.AdvanceX,
               glyph.AdvanceY, complete ? glyph.Bits.data() : nullptr);
    }
    glEndList();
  }
  glListBase(FontListBase);
}

template <class T>
void GraphOpengl<T>::Begin(GLenum mode) {
  // A strip or a loop is the run of its segments when no stipple pattern runs along it.
  const bool chain = (mode == GL_LINE_STRIP || mode == GL_LINE_LOOP) && stipple_ == Setting::Off;
  const GLenum gathered = chain ? GL_LINES : mode;
  if (!open_ && batching_ && drawing_ && VerticesPerPrimitive(gathered) > 0) {
    if (batch_.Vertices > 0 && batch_.Mode != gathered) FlushBatch();
    batch_.Mode = gathered;
    batch_.PrimitiveStart = batch_.Vertices;
    openMode_ = mode;
    open_ = true;
    return;
  }
  FlushBatch();
  open_ = direct_ = true;
  glBegin(mode);
}
template <class T>
void GraphOpengl<T>::CallLists(GLsizei count, GLenum type, const void* lists) {
  FlushBatch();
  glCallLists(count, type, lists);
  ForgetCurrent();
}
template <class T>
void GraphOpengl<T>::Color(T r, T g, T b) {
  if (KeepCurrent(colour_, batch_.InheritsColour, {static_cast<GLfloat>(r), static_cast<GLfloat>(g), static_cast<GLfloat>(b), 1}))
    glColor3f(static_cast<GLfloat>(r), static_cast<GLfloat>(g), static_cast<GLfloat>(b));
}
template <class T>
void GraphOpengl<T>::Color(const T* rgb) {
  Color(rgb[0], rgb[1], rgb[2]);
}
template <class T>
void GraphOpengl<T>::Cylinder(GLUquadric* quadric, T baseRadius, T topRadius, T height, int slices, int stacks) {
  FlushBatch();
  gluCylinder(quadric, baseRadius, topRadius, height, slices, stacks);
  ForgetCurrent();
}
template <class T>
void GraphOpengl<T>::DeleteLists(GLuint first, GLsizei count) {
  FlushBatch();
  glDeleteLists(first, count);
}
template <class T>
void GraphOpengl<T>::DeleteQuadric(GLUquadric* quadric) {
  gluDeleteQuadric(quadric);
}
template <class T>
void GraphOpengl<T>::DeleteTess(GLUtesselator* tess) {
  gluDeleteTess(tess);
}
template <class T>
void GraphOpengl<T>::Disable(GLenum capability) {
  FlushBatch();
  if (capability == GL_LINE_STIPPLE) stipple_ = Setting::Off;
  glDisable(capability);
}
template <class T>
void GraphOpengl<T>::Enable(GLenum capability) {
  FlushBatch();
  if (capability == GL_LINE_STIPPLE) stipple_ = Setting::On;
  glEnable(capability);
}
template <class T>
void GraphOpengl<T>::End() {
  if (open_ && !direct_) {
    open_ = false;
    if (openMode_ == GL_LINE_LOOP && batch_.Vertices - batch_.PrimitiveStart >= 2) {
      Repeat(batch_.Vertices - 1);
      Repeat(batch_.PrimitiveStart);
    }
    // GL draws nothing of an incomplete last primitive: neither does the run.
    const std::size_t per = VerticesPerPrimitive(batch_.Mode);
    TruncateBatch(batch_.PrimitiveStart + (batch_.Vertices - batch_.PrimitiveStart) / per * per);
    if (batch_.Vertices >= MaxGatheredVertices) FlushBatch();
    return;
  }
  open_ = direct_ = false;
  glEnd();
}
template <class T>
void GraphOpengl<T>::Flush() {
  FlushBatch();
  glFlush();
}
template <class T>
void GraphOpengl<T>::FrontFace(GLenum mode) {
  FlushBatch();
  glFrontFace(mode);
}
template <class T>
void GraphOpengl<T>::InitNames() {
  FlushBatch();
  glInitNames();
}
template <class T>
void GraphOpengl<T>::LineStipple(int factor, unsigned short pattern) {
  FlushBatch();
  glLineStipple(factor, pattern);
}
template <class T>
void GraphOpengl<T>::LineWidth(T width) {
  // The width GL has already: the run goes on. Outside the scene every call reaches GL.
  const GLfloat value = static_cast<GLfloat>(width);
  if (drawing_ && batching_ && lineWidth_ == value) return;
  FlushBatch();
  glLineWidth(value);
  if (drawing_) lineWidth_ = value;
}
template <class T>
void GraphOpengl<T>::LoadName(GLuint name) {
  FlushBatch();
  glLoadName(name);
}
template <class T>
GLUquadric* GraphOpengl<T>::NewQuadric() {
  return gluNewQuadric();
}
template <class T>
GLUtesselator* GraphOpengl<T>::NewTess() {
  return gluNewTess();
}
template <class T>
void GraphOpengl<T>::Normal(T x, T y, T z) {
  if (KeepCurrent(normal_, batch_.InheritsNormal, {static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z), 0}))
    glNormal3f(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}
template <class T>
void GraphOpengl<T>::Normal(const T* xyz) {
  Normal(xyz[0], xyz[1], xyz[2]);
}
template <class T>
void GraphOpengl<T>::PopMatrix() {
  FlushBatch();
  glPopMatrix();
}
template <class T>
void GraphOpengl<T>::PushMatrix() {
  FlushBatch();
  glPushMatrix();
}
template <class T>
void GraphOpengl<T>::PushName(GLuint name) {
  FlushBatch();
  glPushName(name);
}
template <class T>
void GraphOpengl<T>::RasterPos(T x, T y, T z) {
  FlushBatch();
  glRasterPos3f(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}
template <class T>
void GraphOpengl<T>::Rotate(T angle, T x, T y, T z) {
  FlushBatch();
  glRotatef(static_cast<GLfloat>(angle), static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}
template <class T>
void GraphOpengl<T>::Sphere(GLUquadric* quadric, T radius, int slices, int stacks) {
  FlushBatch();
  gluSphere(quadric, radius, slices, stacks);
  ForgetCurrent();
}
template <class T>
void GraphOpengl<T>::TessBeginContour(GLUtesselator* tess) {
  FlushBatch();
  gluTessBeginContour(tess);
}
template <class T>
void GraphOpengl<T>::TessBeginPolygon(GLUtesselator* tess, void* polygonData) {
  FlushBatch();
  gluTessBeginPolygon(tess, polygonData);
}
template <class T>
void GraphOpengl<T>::TessCallback(GLUtesselator* tess, TessErrorCallback error) {
  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<GluCallback>(glBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<GluCallback>(glVertex3dv));
  gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<GluCallback>(glEnd));
  gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<GluCallback>(error));
}
template <class T>
void GraphOpengl<T>::TessEndContour(GLUtesselator* tess) {
  FlushBatch();
  gluTessEndContour(tess);
}
template <class T>
void GraphOpengl<T>::TessEndPolygon(GLUtesselator* tess) {
  FlushBatch();
  gluTessEndPolygon(tess);
}
template <class T>
void GraphOpengl<T>::TessVertex(GLUtesselator* tess, const T* location, void* vertexData) {
  FlushBatch();
  // The tessellator copies the location at once; it keeps only the vertex data.
  GLdouble copy[3] = {location[0], location[1], location[2]};
  gluTessVertex(tess, copy, vertexData);
}
template <class T>
void GraphOpengl<T>::Translate(T x, T y, T z) {
  FlushBatch();
  glTranslatef(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}
template <class T>
void GraphOpengl<T>::Vertex(T x, T y, T z) {
  if (open_ && !direct_) {
    Gather(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
    return;
  }
  FlushBatch();
  glVertex3f(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}
template <class T>
void GraphOpengl<T>::Vertex(const std::vector<T>& xyz) {
  if (xyz.size() == 2) {
    if (open_ && !direct_) {
      Gather(static_cast<GLfloat>(xyz[0]), static_cast<GLfloat>(xyz[1]), 0);
      return;
    }
    FlushBatch();
    glVertex2f(static_cast<GLfloat>(xyz[0]), static_cast<GLfloat>(xyz[1]));
  } else {
    Vertex(xyz.at(0), xyz.at(1), xyz.at(2));
  }
}

template <class T>
void GraphOpengl<T>::SetBatching(bool on) {
  FlushBatch();
  batching_ = on;
}

template <class T>
void GraphOpengl<T>::Repeat(std::size_t vertex) {
  // Copied out first: the insertion may move the vectors.
  const std::array<GLfloat, 3> position{batch_.Positions[3 * vertex], batch_.Positions[3 * vertex + 1],
                                        batch_.Positions[3 * vertex + 2]};
  batch_.Positions.insert(batch_.Positions.end(), position.begin(), position.end());
  if (!batch_.InheritsColour) {
    const std::array<GLfloat, 4> colour{batch_.Colours[4 * vertex], batch_.Colours[4 * vertex + 1],
                                        batch_.Colours[4 * vertex + 2], batch_.Colours[4 * vertex + 3]};
    batch_.Colours.insert(batch_.Colours.end(), colour.begin(), colour.end());
  }
  if (!batch_.InheritsNormal) {
    const std::array<GLfloat, 3> normal{batch_.Normals[3 * vertex], batch_.Normals[3 * vertex + 1],
                                        batch_.Normals[3 * vertex + 2]};
    batch_.Normals.insert(batch_.Normals.end(), normal.begin(), normal.end());
  }
  ++batch_.Vertices;
}

template <class T>
void GraphOpengl<T>::Gather(GLfloat x, GLfloat y, GLfloat z) {
  if (openMode_ != batch_.Mode) {
    // A long chain costs twice its vertices as segments: it goes straight to GL.
    if (batch_.Vertices - batch_.PrimitiveStart >= 2 * MaxGatheredChainSegments) {
      OpenPrimitiveDirect();
      glVertex3f(x, y, z);
      return;
    }
    // Each vertex after the first segment starts the next segment at the last vertex.
    if (batch_.Vertices - batch_.PrimitiveStart >= 2) Repeat(batch_.Vertices - 1);
  }
  batch_.Positions.insert(batch_.Positions.end(), {x, y, z});
  if (colour_.Known)
    batch_.Colours.insert(batch_.Colours.end(), colour_.Value.begin(), colour_.Value.end());
  else
    batch_.InheritsColour = true;
  if (normal_.Known)
    batch_.Normals.insert(batch_.Normals.end(), normal_.Value.begin(), normal_.Value.begin() + 3);
  else
    batch_.InheritsNormal = true;
  ++batch_.Vertices;
}

template <class T>
void GraphOpengl<T>::TruncateBatch(std::size_t vertices) {
  batch_.Vertices = vertices;
  batch_.Positions.resize(3 * vertices);
  if (!batch_.InheritsColour) batch_.Colours.resize(4 * vertices);
  if (!batch_.InheritsNormal) batch_.Normals.resize(3 * vertices);
}

template <class T>
bool GraphOpengl<T>::KeepCurrent(CurrentValue& current, bool inherits, const std::array<GLfloat, 4>& value) {
  // Vertices that took GL's value and vertices that carry their own cannot share one run.
  if (inherits && batch_.Vertices > 0) {
    if (open_ && !direct_)
      OpenPrimitiveDirect();
    else
      FlushBatch();
  }
  current.Value = value;
  current.Known = true;
  const bool now = !batching_ || !drawing_ || (open_ && direct_);
  current.Pending = !now;
  return now;
}

template <class T>
void GraphOpengl<T>::ForgetCurrent() {
  FlushBatch();
  colour_.Known = normal_.Known = false;
  lineWidth_.reset();
  stipple_ = Setting::Unknown;
}

template <class T>
void GraphOpengl<T>::FlushBatch() {
  if (open_ && !direct_) {
    OpenPrimitiveDirect();
    return;
  }
  DrawGathered(batch_.Vertices);
  ClearBatch();
}

template <class T>
void GraphOpengl<T>::ClearBatch() {
  // The vectors keep their room for the next run.
  batch_.Positions.clear();
  batch_.Colours.clear();
  batch_.Normals.clear();
  batch_.Vertices = batch_.PrimitiveStart = 0;
  batch_.InheritsColour = batch_.InheritsNormal = false;
}

template <class T>
void GraphOpengl<T>::DrawGathered(std::size_t vertices) {
  if (vertices > 0) {
    const bool colours = !batch_.InheritsColour, normals = !batch_.InheritsNormal;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, batch_.Positions.data());
    if (colours) {
      glEnableClientState(GL_COLOR_ARRAY);
      glColorPointer(4, GL_FLOAT, 0, batch_.Colours.data());
    }
    if (normals) {
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(GL_FLOAT, 0, batch_.Normals.data());
    }
    glDrawArrays(batch_.Mode, 0, static_cast<GLsizei>(vertices));
    if (colours) glDisableClientState(GL_COLOR_ARRAY);
    if (normals) glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // An array leaves GL's current value undefined: the last one set is given again.
    colour_.Pending = colour_.Pending || colours;
    normal_.Pending = normal_.Pending || normals;
  }
  if (colour_.Pending) glColor4fv(colour_.Value.data());
  if (normal_.Pending) glNormal3fv(normal_.Value.data());
  colour_.Pending = normal_.Pending = false;
}

template <class T>
void GraphOpengl<T>::OpenPrimitiveDirect() {
  const std::size_t start = batch_.PrimitiveStart;
  const bool colours = !batch_.InheritsColour, normals = !batch_.InheritsNormal;
  const bool chain = openMode_ != batch_.Mode;
  DrawGathered(start);
  direct_ = true;
  glBegin(openMode_);
  // A chain's vertices are its first and the second of each segment.
  for (std::size_t k = start; k < batch_.Vertices; k += chain && k > start ? 2 : 1) {
    if (colours) glColor4fv(&batch_.Colours[4 * k]);
    if (normals) glNormal3fv(&batch_.Normals[3 * k]);
    glVertex3fv(&batch_.Positions[3 * k]);
  }
  // The vertices' own values were given last: the current ones again.
  if (colours) glColor4fv(colour_.Value.data());
  if (normals) glNormal3fv(normal_.Value.data());
  ClearBatch();
}

template <class T>
void GraphOpengl<T>::PushView() {
  const auto& c = this->ViewCentre;
  PushMatrix();
  Translate(c[0], c[1], c[2]);
  Rotate(this->RotationX, 1, 0, 0);
  Rotate(this->RotationY, 0, 1, 0);
  Translate(-c[0], -c[1], -c[2]);
}
template <class T>
void GraphOpengl<T>::PopView() {
  PopMatrix();
}

template class GraphOpengl<double>;

}  // namespace talu
