// The graphics panel of a problem tab: it holds the OpenGL widget, with a compatibility-profile
// context, that the tab's view draws on, and is the source of the panel's mouse, pinch and size
// events, which it hands to the main window. Where no OpenGL context can be made the panel holds
// no OpenGL widget: the view cannot be made on it and the rest of the window works on.
#pragma once

#include <QImage>
#include <QOpenGLWidget>
#include <QWidget>

#include "graphics/GraphWindow.h"

class TFormMain;
class PanelGraphSurface;

class PanelGraph : public QWidget, public talu::GraphWindow {
  Q_OBJECT

 public:
  // Double-buffered RGBA 8/8/8/8, depth 24, OpenGL 2.1 compatibility: immediate mode, display
  // lists, selection and GLU.
  static QSurfaceFormat ContextFormat();
  // Whether this platform makes such a context, asked once. The environment variable
  // TALU_NO_OPENGL set to 1 answers no, as a system without OpenGL would.
  static bool OpenGlAvailable();

  PanelGraph(TFormMain* form, QWidget* parent);

  bool HasSurface() const { return surface != nullptr; }
  // The picture as last drawn; a null image without OpenGL.
  QImage grabFramebuffer();

  // Qt asks for the picture: the window's view of the active tab draws it on this panel.
  void Paint();
  // Inside a paint: the panel as an empty view shows, white, for a tab that has no view to draw.
  void PaintEmpty();

  bool MakeCurrent() override;
  void DoneCurrent() override;
  void SwapBuffers() override;
  std::vector<talu::GlyphBitmap> RenderGlyphs(int height, int weight) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  TFormMain* form;
  PanelGraphSurface* surface = nullptr;
};

// The OpenGL widget that fills the panel; the panel receives its input.
class PanelGraphSurface : public QOpenGLWidget {
  Q_OBJECT

 public:
  explicit PanelGraphSurface(PanelGraph* panel);
  bool contextReady = false;
  // The window has drawn the picture, or is about to: the next paint has nothing to draw again.
  bool drawn = false;

 protected:
  void initializeGL() override;
  void paintGL() override;
};
