#include "PanelGraph.h"

#include <QGestureEvent>
#include <QImage>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QPinchGesture>
#include <cmath>

#include "ModelText.h"
#include "TFormMain.h"

QSurfaceFormat PanelGraph::ContextFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(2, 1);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setAlphaBufferSize(8);
  format.setDepthBufferSize(24);
  return format;
}

bool PanelGraph::OpenGlAvailable() {
  static const bool available = [] {
    if (qEnvironmentVariable("TALU_NO_OPENGL") == QLatin1String("1")) return false;
    // The offscreen platform offers contexts on which an OpenGL widget does not work.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
    QOffscreenSurface probe;
    probe.setFormat(ContextFormat());
    probe.create();
    QOpenGLContext context;
    context.setFormat(ContextFormat());
    return probe.isValid() && context.create() && context.makeCurrent(&probe);
  }();
  return available;
}

PanelGraph::PanelGraph(TFormMain* owner, QWidget* parent) : QWidget(parent), form(owner) {
  setMinimumSize(1, 1);
  setMouseTracking(false);
  grabGesture(Qt::PinchGesture);
  if (!OpenGlAvailable()) return;
  surface = new PanelGraphSurface(this);
  surface->setGeometry(rect());
}

void PanelGraph::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (surface == nullptr) return;
  // The surface takes the panel's size at once; once it has a context, the framebuffer was made
  // again at the new size and its picture is gone until the window's redraw that follows, which
  // the paint of the new framebuffer leaves to it.
  surface->drawn = true;
  surface->setGeometry(rect());
  if (surface->contextReady) form->PanelGraphResize();
}

PanelGraphSurface::PanelGraphSurface(PanelGraph* owner) : QOpenGLWidget(owner) {
  setFormat(PanelGraph::ContextFormat());
  // The framebuffer keeps the last picture between compositions: a command's drawing is shown
  // as it is, and a paint that Qt asks for draws only when the window has not just drawn.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  setMinimumSize(1, 1);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QImage PanelGraph::grabFramebuffer() { return surface != nullptr ? surface->grabFramebuffer() : QImage(); }

bool PanelGraph::MakeCurrent() {
  if (surface == nullptr) return false;
  // A panel never shown has no context yet: a grab makes it, at the panel's size even while
  // the panel's own resizing waits to be delivered.
  if (!surface->contextReady) {
    surface->setGeometry(rect());
    surface->grabFramebuffer();
  }
  if (!surface->contextReady || surface->context() == nullptr || !surface->context()->isValid()) return false;
  surface->makeCurrent();
  return QOpenGLContext::currentContext() == surface->context();
}

void PanelGraph::DoneCurrent() {
  if (surface != nullptr && surface->contextReady) surface->doneCurrent();
}

void PanelGraph::SwapBuffers() {
  if (surface == nullptr) return;
  surface->drawn = true;
  surface->update();
}

void PanelGraphSurface::initializeGL() { contextReady = context() != nullptr && context()->isValid(); }

void PanelGraphSurface::paintGL() {
  // An expose, a grab or a framebuffer made again: the view draws what its model holds now.
  if (drawn) {
    drawn = false;
    return;
  }
  static_cast<PanelGraph*>(parentWidget())->Paint();
}

void PanelGraph::Paint() { form->PaintGraph(this); }

void PanelGraph::PaintEmpty() {
  QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
  gl->glClearColor(1, 1, 1, 1);
  gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::vector<talu::GlyphBitmap> PanelGraph::RenderGlyphs(int height, int weight) {
  QFont font = this->font();
  font.setPixelSize(std::max(1, height));
  font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics metrics(font);
  const int rows = std::max(1, metrics.ascent() + metrics.descent());
  std::vector<talu::GlyphBitmap> glyphs(256);
  for (int code = 32; code < 256; ++code) {
    const std::string byte(1, static_cast<char>(code));
    const QString text = talu::ToQString(byte);
    talu::GlyphBitmap& glyph = glyphs[static_cast<std::size_t>(code)];
    const int advance = metrics.horizontalAdvance(text);
    glyph.AdvanceX = static_cast<float>(advance);
    glyph.OriginY = static_cast<float>(metrics.descent());
    const int columns = std::max(advance, metrics.boundingRect(text).right() + 1);
    if (columns <= 0) continue;
    QImage image(columns, rows, QImage::Format_Grayscale8);
    image.fill(0);
    {
      QPainter painter(&image);
      painter.setFont(font);
      painter.setPen(Qt::white);
      painter.drawText(0, metrics.ascent(), text);
    }
    glyph.Width = columns;
    glyph.Height = rows;
    const int rowBytes = (columns + 7) / 8;
    glyph.Bits.assign(static_cast<std::size_t>(rowBytes * rows), 0);
    // glBitmap reads the rows from the bottom up.
    for (int y = 0; y < rows; ++y) {
      const uchar* line = image.constScanLine(rows - 1 - y);
      for (int x = 0; x < columns; ++x)
        if (line[x] >= 128) glyph.Bits[static_cast<std::size_t>(y * rowBytes + x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
  }
  return glyphs;
}

void PanelGraph::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  form->PanelGraphMouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void PanelGraph::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  form->PanelGraphMouseMove(event->buttons(), event->modifiers(), at.x(), at.y());
}

void PanelGraph::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  form->PanelGraphMouseUp(event->modifiers(), at.x(), at.y());
}

void PanelGraph::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends the double click in place of the second press; that press still follows it.
  form->PanelGraphDblClick();
  mousePressEvent(event);
}

bool PanelGraph::event(QEvent* event) {
  if (event->type() != QEvent::Gesture) return QWidget::event(event);
  auto* gestures = static_cast<QGestureEvent*>(event);
  if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
    // The distance between the fingers, taken as half the panel height when the pinch begins:
    // spreading them to twice their distance doubles the zoom.
    const int distance = static_cast<int>(std::lround(pinch->totalScaleFactor() * height() / 2.0));
    form->PanelGraphGesture(distance, pinch->state() == Qt::GestureStarted);
    gestures->accept(pinch);
  }
  return true;
}
