#include "geometry/VolumeMapped.h"

#include <stdexcept>

#include "elements/ShapeFunctions.h"
#include "geometry/Line.h"

namespace talu {

namespace {

// The corners at the ends of each edge, in the edge order of the class.
constexpr int EdgeEnds[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                 {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

}  // namespace

template <class T>
void VolumeMapped<T>::MeshNodes(NodeOwnerList<T>&, int, int, int, int, int, bool, ProgressCallback, int) {
  throw std::logic_error("the structured mesher of mapped volumes is not part of this build");
}

template <class T>
void VolumeMapped<T>::ComputePosition(T u, T v, T w, std::vector<T>& point) const {
  std::vector<T> n(20);
  ComputeShapeFunctionsVolume(u, v, w, n);
  point.assign(3, T(0));
  for (int k = 0; k < 20; ++k)
    for (int c = 0; c < 3; ++c) {
      T x;
      if (k < 8) {
        x = Corners[k]->Coordinates.at(c);
      } else if (const Point<T>* middle = MidPoints[k - 8]) {
        x = middle->Coordinates.at(c);
      } else {
        const auto& ends = EdgeEnds[k - 8];
        x = (Corners[ends[0]]->Coordinates.at(c) + Corners[ends[1]]->Coordinates.at(c)) / 2;
      }
      point[c] += n[k] * x;
    }
}

template class VolumeMapped<double>;

}  // namespace talu
