#include "mesh/FreeMeshRecords.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace talu {

namespace {

template <class T>
bool IsEndOf(const Node<T>* node, const FreeMeshEdge<T>& edge) {
  return node == edge.Nodes[0] || node == edge.Nodes[1];
}

}  // namespace

template <class T>
void FreeMeshEdge<T>::ComputeLength() {
  const auto& a = Nodes[0]->Coordinates;
  const auto& b = Nodes[1]->Coordinates;
  Length = std::hypot(b[0] - a[0], b[1] - a[1]);
}

template <class T>
void FreeMeshFace<T>::ComputeGeometry(T extent) {
  Node<T>* a = Edges[0]->Nodes[0];
  Node<T>* b = Edges[1]->Nodes[0] == Edges[0]->Nodes[1] ? Edges[1]->Nodes[0] : Edges[1]->Nodes[1];
  Node<T>* c = Edges[2]->Nodes[0] == Edges[1]->Nodes[1] ? Edges[2]->Nodes[0] : Edges[2]->Nodes[1];
  Vertices = {a, b, c};
  const T ax = a->Coordinates[0], ay = a->Coordinates[1];
  const T bx = b->Coordinates[0], by = b->Coordinates[1];
  const T cx = c->Coordinates[0], cy = c->Coordinates[1];
  Centroid = {(ax + bx + cx) / 3, (ay + by + cy) / 3};
  // The centre lies where the perpendicular bisectors of AB and BC meet; a bisector of a horizontal
  // side is vertical and has no slope.
  const T abx = (ax + bx) / 2, aby = (ay + by) / 2;
  const T bcx = (bx + cx) / 2, bcy = (by + cy) / 2;
  const T ab = std::hypot(bx - ax, by - ay), bc = std::hypot(cx - bx, cy - by);
  T x = ax, y = ay;
  if (std::max(ab, bc) >= T(1e-12) * extent) {
    // Each side is level by its own length: a short slanted side beside a long one is no level side.
    const bool abLevel = std::fabs(by - ay) <= T(1e-6) * ab;
    const bool bcLevel = std::fabs(cy - by) <= T(1e-6) * bc;
    if (abLevel && bcLevel) {
      x = Centroid[0];
      y = Centroid[1];
    } else if (abLevel) {
      x = abx;
      y = bcy + (bx - cx) / (cy - by) * (x - bcx);
    } else if (bcLevel) {
      x = bcx;
      y = aby + (ax - bx) / (by - ay) * (x - abx);
    } else {
      const T kab = (ax - bx) / (by - ay);
      const T kbc = (bx - cx) / (cy - by);
      if (std::fabs(kab - kbc) <= T(DBL_EPSILON)) {
        x = abx;
        y = aby;
      } else {
        x = (abx * kab + (bcy - aby) - kbc * bcx) / (kab - kbc);
        y = kab * (x - abx) + aby;
      }
    }
  }
  Circumcentre = {x, y};
  Circumradius = std::hypot(ax - x, ay - y);
}

template <class T>
void FreeMeshFace<T>::OrientEdges() {
  Edges[0]->Forward = IsEndOf(Edges[0]->Nodes[1], *Edges[1]);
  for (int k = 1; k < 4 && Edges[k] != nullptr; ++k) Edges[k]->Forward = IsEndOf(Edges[k]->Nodes[0], *Edges[k - 1]);
}

template struct FreeMeshEdge<double>;
template struct FreeMeshFace<double>;

}  // namespace talu
