// The free mesher's questions about its triangulation: whether a face lies outside the area, which
// face to refine next, which neighbour a triangle merges with into a quadrangle, and the release
// of the records.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <numbers>

#include "geometry/AreaFree.h"
#include "geometry/Node.h"

namespace talu {

namespace {

// The interior angle of the triangle at its vertex at: between the directions to its other two
// vertices, 0 when one of them has no length.
template <class T>
T InteriorAngle(const FreeMeshFace<T>& face, const Node<T>* at) {
  const Node<T>* other[2];
  int found = 0;
  for (const Node<T>* vertex : face.Vertices)
    if (vertex != at && found < 2) other[found++] = vertex;
  if (found < 2) return 0;
  const auto& x = at->Coordinates;
  const T ux = other[0]->Coordinates[0] - x[0], uy = other[0]->Coordinates[1] - x[1];
  const T vx = other[1]->Coordinates[0] - x[0], vy = other[1]->Coordinates[1] - x[1];
  const T lengths = std::hypot(ux, uy) * std::hypot(vx, vy);
  if (lengths == 0) return 0;
  const T cosine = (ux * vx + uy * vy) / lengths;
  if (cosine <= -1) return std::numbers::pi_v<T>;
  if (cosine >= 1) return 0;
  return std::acos(cosine);
}

}  // namespace

template <class T>
typename AreaFree<T>::NodeRanks AreaFree<T>::RankNodes() const {
  NodeRanks ranks;
  ranks.Rank.reserve(NodeList.size());
  std::size_t k = 0;
  for (const Node<T>* node : NodeList) ranks.Rank.emplace(node, k++);
  for (const Node<T>* start : InnerContourStarts) {
    const auto found = ranks.Rank.find(start);
    if (found != ranks.Rank.end()) ranks.HoleStarts.push_back(found->second);
  }
  std::sort(ranks.HoleStarts.begin(), ranks.HoleStarts.end());
  return ranks;
}

template <class T>
bool AreaFree<T>::IsFaceOutside(const FreeMeshFace<T>& face) const {
  return IsFaceOutside(face, RankNodes());
}

template <class T>
bool AreaFree<T>::IsFaceOutside(const FreeMeshFace<T>& face, const NodeRanks& ranks) const {
  // The vertices in the order of the node list; each after the first must be reached without
  // passing the start of another contour.
  std::pair<std::size_t, const Node<T>*> inOrder[3];
  for (std::size_t k = 0; k < 3; ++k) {
    const auto found = ranks.Rank.find(face.Vertices[k]);
    if (found == ranks.Rank.end()) return false;
    inOrder[k] = {found->second, face.Vertices[k]};
  }
  std::sort(std::begin(inOrder), std::end(inOrder));
  const auto hole = std::upper_bound(ranks.HoleStarts.begin(), ranks.HoleStarts.end(), inOrder[0].first);
  if (hole != ranks.HoleStarts.end() && *hole <= inOrder[2].first) return false;
  const auto& p1 = inOrder[0].second->Coordinates;
  const auto& p2 = inOrder[1].second->Coordinates;
  const auto& p3 = inOrder[2].second->Coordinates;
  return (p2[0] - p1[0]) * (p3[1] - p1[1]) - (p2[1] - p1[1]) * (p3[0] - p1[0]) < 0;
}

template <class T>
T AreaFree<T>::CornerSize(const FreeMeshFace<T>& face) const {
  const auto& v = face.Vertices;
  const T product = (v[0]->Size / Extent) * (v[1]->Size / Extent) * (v[2]->Size / Extent);
  return Extent * std::cbrt(std::max(product, T(0)));
}

template <class T>
bool AreaFree<T>::SelectFaceToRefine(FreeMeshFace<T>*& selected) {
  const bool areaSized = std::fabs(this->Size - Node<T>::UnsetSize) > DBL_EPSILON;
  auto ratioOf = [&](const FreeMeshFace<T>& face) {
    T longest = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      const FreeMeshEdge<T>& edge = *face.Edges[k];
      if (!edge.OnContour && edge.Length > 0) longest = std::max(longest, edge.Length);
    }
    T target = CornerSize(face);
    if (areaSized) target = std::max(target, this->Size);
    return longest / target;
  };
  // The faces added since the last call stand at the back, where the ranking takes them in.
  auto unranked = FaceList.end();
  while (unranked != FaceList.begin() && !Ranking.Holds(**std::prev(unranked))) --unranked;
  for (; unranked != FaceList.end(); ++unranked) Ranking.Append(unranked->get());
  // New faces stand at the back: rate them, and bring the ones too large forward, the largest to
  // the very front so that refinement works from the coarsest face down.
  auto it = FaceList.end();
  while (it != FaceList.begin()) {
    --it;
    FreeMeshFace<T>& face = **it;
    if (std::fabs(face.SizeRatio) > DBL_EPSILON) break;
    const T ratio = face.SizeRatio = ratioOf(face);
    Ranking.Rerate(&face);
    if (!(ratio > 1)) continue;
    const T front = FaceList.front()->SizeRatio;
    auto to = FaceList.begin();
    if (ratio >= (front - 1) * T(0.2) + 1) {
      if (ratio < front) ++to;
    } else {
      // In front of the first face, from the front, whose ratio is not above this one's.
      FreeMeshFace<T>* stop = Ranking.FirstNotAbove(ratio);
      to = stop != nullptr ? stop->Position : FaceList.end();
    }
    // The walk goes on from the face that stood in front of this one.
    const bool first = it == FaceList.begin();
    const auto previous = first ? FaceList.end() : std::prev(it);
    FaceList.splice(to, FaceList, it);  // the iterator, and so the face's Position, stays valid
    Ranking.MoveBefore(&face, to != FaceList.end() ? to->get() : nullptr);
    if (first) break;
    it = std::next(previous);
  }
  // Faces too large all stand in front of the others, so the search ends at the first face that is not.
  for (const auto& face : FaceList) {
    if (!(face->SizeRatio > 1)) break;
    if (FindCavity(face->Centroid, face.get(), 3)) {
      selected = face.get();
      return true;
    }
  }
  Ranking.Clear();  // refinement is over
  return false;
}

template <class T>
bool AreaFree<T>::FindQuadrangleMerge(const FreeMeshFace<T>& face, FreeMeshFace<T>*& neighbour, int& faceEdge,
                                      int& neighbourEdge) const {
  if (face.Edges[3] != nullptr) return false;
  T best = 2 * std::numbers::pi_v<T>;
  for (FreeMeshFace<T>* other : face.Neighbours) {
    if (other->Edges[3] != nullptr) continue;
    int a = -1, b = -1;
    for (int i = 0; i < 3 && a < 0; ++i)
      for (int j = 0; j < 3; ++j)
        if (face.Edges[static_cast<std::size_t>(i)] == other->Edges[static_cast<std::size_t>(j)]) {
          a = i;
          b = j;
          break;
        }
    if (a < 0) continue;
    const FreeMeshEdge<T>& shared = *face.Edges[static_cast<std::size_t>(a)];
    const Node<T>* p = shared.Nodes[0];
    const Node<T>* q = shared.Nodes[1];
    const T atP = InteriorAngle(face, p) + InteriorAngle(*other, p);
    const T atQ = InteriorAngle(face, q) + InteriorAngle(*other, q);
    const T worst = std::max(atP, atQ);
    if (worst < best) {
      best = worst;
      neighbour = other;
      faceEdge = a;
      neighbourEdge = b;
    }
  }
  return best < T(2.5);
}

template <class T>
void AreaFree<T>::ReleaseTriangulation() {
  Ranking.Clear();
  FaceList.clear();
  SpareFaces.clear();
  EdgeList.clear();
  SpareEdges.clear();
  NodeList.clear();
  InnerContourStarts.clear();
  Cavity.clear();
}

template AreaFree<double>::NodeRanks AreaFree<double>::RankNodes() const;
template bool AreaFree<double>::IsFaceOutside(const FreeMeshFace<double>&) const;
template bool AreaFree<double>::IsFaceOutside(const FreeMeshFace<double>&, const NodeRanks&) const;
template double AreaFree<double>::CornerSize(const FreeMeshFace<double>&) const;
template bool AreaFree<double>::SelectFaceToRefine(FreeMeshFace<double>*&);
template bool AreaFree<double>::FindQuadrangleMerge(const FreeMeshFace<double>&, FreeMeshFace<double>*&, int&, int&) const;
template void AreaFree<double>::ReleaseTriangulation();

}  // namespace talu
