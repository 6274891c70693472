// The graphics panel of a problem tab: an OpenGL widget with a compatibility-profile context that
// the tab's view draws on, and the source of the panel's mouse, pinch and size events, which it
// hands to the main window.
#pragma once

#include <QOpenGLWidget>

#include "graphics/GraphWindow.h"

class TFormMain;

class PanelGraph : public QOpenGLWidget, public talu::GraphWindow {
  Q_OBJECT

 public:
  // Double-buffered RGBA 8/8/8/8, depth 24, OpenGL 2.1 compatibility: immediate mode, display
  // lists, selection and GLU.
  static QSurfaceFormat ContextFormat();

  PanelGraph(TFormMain* form, QWidget* parent);

  bool MakeCurrent() override;
  void DoneCurrent() override;
  void SwapBuffers() override;
  std::vector<talu::GlyphBitmap> RenderGlyphs(int height, int weight) override;

 protected:
  void initializeGL() override;
  void paintGL() override;
  void resizeGL(int width, int height) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  TFormMain* form;
  bool contextReady = false;
};
