// The box of the model's points and the one answer to "what length is negligible in this model":
// a fixed fraction of the box's diagonal, so that every check of places gives the same verdict
// wherever the model stands and whatever its unit. It follows the point list as
// EntityListFollower says (widening as points are read); a point moved in place needs a Reset.
#pragma once

#include <array>
#include <cstddef>
#include <limits>

#include "geometry/Point.h"
#include "model/EntityListFollower.h"

namespace talu {

template <class T>
class ModelExtent : public EntityListFollower<Point<T>> {
 public:
  using typename EntityListFollower<Point<T>>::List;

  // The part of the diagonal below which two places are one: about a millionth, far below the
  // details of sound models (a spike 1.3e-5 of its model wide, a hole 1.4e-4 of it across).
  static constexpr T NegligibleFraction = 0x1p-20;
  // Never below what the coordinates themselves resolve: some 64 of the values a double holds at
  // the farthest coordinate, only reached by a model far smaller than its distance from the origin.
  static constexpr T ResolvedFraction = 0x1p-46;

  explicit ModelExtent(const List& list) : EntityListFollower<Point<T>>(list) {}

  // The diagonal of the box of every point (0 without points).
  T Diagonal();
  // NegligibleAt of the box.
  T Negligible();
  // NegligibleFraction of the diagonal, at least the resolution of the farthest coordinate and
  // the smallest normal double (so that one place always coincides with itself): also for a box
  // known before its points are (a Gmsh model's).
  static T NegligibleAt(T diagonal, T farthest);

 private:
  void Forget() override;
  void Take(std::size_t position) override;

  static constexpr T Infinity = std::numeric_limits<T>::infinity();
  // Per coordinate; low above high where no point gave that coordinate.
  std::array<T, 3> low_{Infinity, Infinity, Infinity}, high_{-Infinity, -Infinity, -Infinity};
};

}  // namespace talu
