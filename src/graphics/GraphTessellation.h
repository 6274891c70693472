// A polygon filled through the view's GLU tessellator without any exception crossing GLU: the
// error callback only records, the polygon is always ended, the tessellator always deleted, and
// the caller raises once its own matrices are popped.
#pragma once

#include <array>
#include <cstddef>
#include <new>
#include <vector>

#include "graphics/Graph.h"

namespace talu {

template <class T>
class ViewTessellation {
 public:
  // A tessellator GLU could not make is a want of memory, not a refused contour.
  explicit ViewTessellation(Graph<T>& view) : view_(view), tess_(view.NewTess()) {
    if (tess_ == nullptr) throw std::bad_alloc();
    view_.TessCallback(tess_, &RecordError);
  }
  ViewTessellation(const ViewTessellation&) = delete;
  ViewTessellation& operator=(const ViewTessellation&) = delete;
  ~ViewTessellation() { view_.DeleteTess(tess_); }

  // One polygon through the points, a new contour beginning at each index of contourStarts
  // (ascending, above 0). The points are the vertex data GLU hands back, so they stay in place
  // until the polygon ends. False when the tessellator refused the contours.
  bool Fill(const std::vector<std::array<T, 3>>& points, const std::vector<std::size_t>& contourStarts) {
    Refused() = false;
    view_.TessBeginPolygon(tess_, nullptr);
    view_.TessBeginContour(tess_);
    std::size_t next = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
      if (next < contourStarts.size() && contourStarts[next] == k) {
        view_.TessEndContour(tess_);
        view_.TessBeginContour(tess_);
        ++next;
      }
      // GLU keeps the data pointer only; it never writes through it.
      view_.TessVertex(tess_, points[k].data(), const_cast<T*>(points[k].data()));
    }
    view_.TessEndContour(tess_);
    view_.TessEndPolygon(tess_);
    return !Refused();
  }

 private:
  Graph<T>& view_;
  GLUtesselator* tess_;

  // GLU's error callback carries no data of ours; the drawing runs on one thread.
  static bool& Refused() {
    thread_local bool refused = false;
    return refused;
  }
  static void RecordError(GLenum) { Refused() = true; }
};

}  // namespace talu
