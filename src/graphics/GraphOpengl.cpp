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
  fonts_.clear();
  RenderContext = false;
  DeviceContext = nullptr;
}

template <class T>
void GraphOpengl<T>::Render(bool pick, bool swap) {
  glDisable(GL_CULL_FACE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  this->DrawScene(pick);
  glPopMatrix();
  if (swap && DeviceContext != nullptr) DeviceContext->SwapBuffers();
}

template <class T>
void GraphOpengl<T>::SetProjection(T width, T height) {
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
  KeptPass& kept = keptPasses_.at(static_cast<std::size_t>(slot));
  if (kept.Valid && kept.Key == key) {
    glCallList(kept.List);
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
  return false;
}

template <class T>
void GraphOpengl<T>::EndPassList(PassListSlot slot, bool complete) {
  KeptPass& kept = keptPasses_.at(static_cast<std::size_t>(slot));
  if (!kept.Recording) return;
  glEndList();
  kept.Recording = false;
  kept.Valid = complete;
  if (complete) glCallList(kept.List);
}

template <class T>
const std::vector<GlyphBitmap>* GraphOpengl<T>::Glyphs(int height, int weight) {
  if (DeviceContext == nullptr) return nullptr;
  const std::pair<int, int> key{height, weight};
  auto font = fonts_.find(key);
  if (font == fonts_.end()) font = fonts_.emplace(key, DeviceContext->RenderGlyphs(height, weight)).first;
  return &font->second;
}

template <class T>
std::optional<typename GraphOpengl<T>::TextExtent> GraphOpengl<T>::MeasureText(const std::string& text, int height,
                                                                              int weight) {
  const std::vector<GlyphBitmap>* glyphs = Glyphs(height, weight);
  if (glyphs == nullptr) return std::nullopt;
  TextExtent extent;
  bool drawn = false;
  for (const char c : text) {
    const auto code = static_cast<std::size_t>(static_cast<unsigned char>(c));
    if (code >= glyphs->size()) continue;
    const GlyphBitmap& glyph = (*glyphs)[code];
    extent.Width += glyph.AdvanceX;
    if (glyph.Height <= 0) continue;
    drawn = true;
    extent.Height = std::max<T>(extent.Height, glyph.Height);
    extent.Descent = std::max<T>(extent.Descent, glyph.OriginY);
  }
  if (!drawn) return std::nullopt;
  return extent;
}

template <class T>
void GraphOpengl<T>::SelectFont(int height, int weight) {
  static const std::vector<GlyphBitmap> none;
  const std::vector<GlyphBitmap>* found = Glyphs(height, weight);
  const std::vector<GlyphBitmap>& glyphs = found != nullptr ? *found : none;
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
  glBegin(mode);
}
template <class T>
void GraphOpengl<T>::CallLists(GLsizei count, GLenum type, const void* lists) {
  glCallLists(count, type, lists);
}
template <class T>
void GraphOpengl<T>::Color(T r, T g, T b) {
  glColor3f(static_cast<GLfloat>(r), static_cast<GLfloat>(g), static_cast<GLfloat>(b));
}
template <class T>
void GraphOpengl<T>::Color(const T* rgb) {
  glColor3f(static_cast<GLfloat>(rgb[0]), static_cast<GLfloat>(rgb[1]), static_cast<GLfloat>(rgb[2]));
}
template <class T>
void GraphOpengl<T>::Cylinder(GLUquadric* quadric, T baseRadius, T topRadius, T height, int slices, int stacks) {
  gluCylinder(quadric, baseRadius, topRadius, height, slices, stacks);
}
template <class T>
void GraphOpengl<T>::DeleteLists(GLuint first, GLsizei count) {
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
  glDisable(capability);
}
template <class T>
void GraphOpengl<T>::Enable(GLenum capability) {
  glEnable(capability);
}
template <class T>
void GraphOpengl<T>::End() {
  glEnd();
}
template <class T>
void GraphOpengl<T>::Flush() {
  glFlush();
}
template <class T>
void GraphOpengl<T>::FrontFace(GLenum mode) {
  glFrontFace(mode);
}
template <class T>
void GraphOpengl<T>::InitNames() {
  glInitNames();
}
template <class T>
void GraphOpengl<T>::LineStipple(int factor, unsigned short pattern) {
  glLineStipple(factor, pattern);
}
template <class T>
void GraphOpengl<T>::LineWidth(T width) {
  glLineWidth(static_cast<GLfloat>(width));
}
template <class T>
void GraphOpengl<T>::LoadName(GLuint name) {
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
  glNormal3f(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}
template <class T>
void GraphOpengl<T>::Normal(const T* xyz) {
  glNormal3f(static_cast<GLfloat>(xyz[0]), static_cast<GLfloat>(xyz[1]), static_cast<GLfloat>(xyz[2]));
}
template <class T>
void GraphOpengl<T>::PopMatrix() {
  glPopMatrix();
}
template <class T>
void GraphOpengl<T>::PushMatrix() {
  glPushMatrix();
}
template <class T>
void GraphOpengl<T>::PushName(GLuint name) {
  glPushName(name);
}
template <class T>
void GraphOpengl<T>::RasterPos(T x, T y, T z) {
  glRasterPos3f(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}
template <class T>
void GraphOpengl<T>::Rotate(T angle, T x, T y, T z) {
  glRotatef(static_cast<GLfloat>(angle), static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}
template <class T>
void GraphOpengl<T>::Sphere(GLUquadric* quadric, T radius, int slices, int stacks) {
  gluSphere(quadric, radius, slices, stacks);
}
template <class T>
void GraphOpengl<T>::TessBeginContour(GLUtesselator* tess) {
  gluTessBeginContour(tess);
}
template <class T>
void GraphOpengl<T>::TessBeginPolygon(GLUtesselator* tess, void* polygonData) {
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
  gluTessEndContour(tess);
}
template <class T>
void GraphOpengl<T>::TessEndPolygon(GLUtesselator* tess) {
  gluTessEndPolygon(tess);
}
template <class T>
void GraphOpengl<T>::TessVertex(GLUtesselator* tess, const T* location, void* vertexData) {
  // The tessellator copies the location at once; it keeps only the vertex data.
  GLdouble copy[3] = {location[0], location[1], location[2]};
  gluTessVertex(tess, copy, vertexData);
}
template <class T>
void GraphOpengl<T>::Translate(T x, T y, T z) {
  glTranslatef(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}
template <class T>
void GraphOpengl<T>::Vertex(T x, T y, T z) {
  glVertex3f(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}
template <class T>
void GraphOpengl<T>::Vertex(const std::vector<T>& xyz) {
  if (xyz.size() == 2)
    glVertex2f(static_cast<GLfloat>(xyz[0]), static_cast<GLfloat>(xyz[1]));
  else
    glVertex3f(static_cast<GLfloat>(xyz.at(0)), static_cast<GLfloat>(xyz.at(1)), static_cast<GLfloat>(xyz.at(2)));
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
