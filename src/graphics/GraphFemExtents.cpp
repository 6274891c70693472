// The model box and its fit into the panel, the colour-map range, the load maxima that size the
// load and reaction symbols, and the automatic scale of the deformed shape.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "elements/ElementKinds.h"
#include "elements/ElementMatrixBar.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemSymbols.h"
#include "model/Fem.h"

namespace talu {

namespace {

// Largest magnitudes of the loads of the states scanned, LoadMaxima's four references.
template <class T>
class LoadMaximaScan {
 public:
  // Zeroes nothing: the maxima are raised from what the caller left in them. The box is held by
  // reference and read during the scan, so it has to be final before a scan starts. A field
  // problem gets the finer reaction tolerance.
  LoadMaximaScan(const Fem<T>& fem, std::array<T, 4>& maxima, T& bodyForce, const std::array<T, 3>& boxMin,
                 const std::array<T, 3>& boxMax)
      : fem_(fem),
        maxima_(maxima),
        bodyForce_(bodyForce),
        boxMin_(boxMin),
        boxMax_(boxMax),
        n_(fem.GetDimension()),
        mechanical_(fem.HasMechanicalElements()),
        reactionTolerance_(fem.IsFieldProblem() ? 1e-12 : 1e-6) {}

  // The loads of a primary state as given.
  void ScanPrimary(int state) {
    const auto s = static_cast<std::size_t>(state);
    for (const auto& point : fem_.Points) {
      const std::vector<T>* loads = StateEntry(point->Loads, s);
      if (loads == nullptr) continue;
      // With n_ = 2, entries 0 and 1 are forces and entry 2 a moment; with n_ = 3, entries 0 to 2
      // are forces and 3 to 5 moments. Entries beyond 3 * n_ - 3 are ignored.
      for (int k = 0; k < Size(*loads); ++k) {
        if (k < n_)
          Raise(0, (*loads)[k], 1);
        else if (k < 3 * n_ - 3)
          Raise(1, (*loads)[k], 1);
      }
    }
    for (const auto& line : fem_.Lines) {
      ScanConcentrated(line->PointLoadsGlobal, s, 1);
      ScanConcentrated(line->PointLoadsLocal, s, 1);
      ForEachSlot(line->DistributedLoadsGlobal, s, [&](const std::vector<std::vector<T>>& slot) {
        for (int c = 0; c < std::min(n_, Size(slot)); ++c) RaiseAll(2, slot[c], 1);
      });
      // The last argument is the index of the normal component: 2 in space, 1 in the plane and 0
      // for a field problem, whose single component then counts as normal.
      ScanLocalDistributed(*line, s, 1, mechanical_ ? n_ - 1 : 0);
    }
    for (const auto& area : fem_.Areas) {
      ScanAreaSurfaceLoads(*area, s, 1);
      // The load grows linearly with y, so its largest magnitude lies at the top or the bottom of
      // the box. With a value of 10 and y from -4 to 3 the two candidates are 40 and 30. Either
      // end can win, hence both are tried.
      if (s < area->HydrostaticLoads.size() && area->HydrostaticLoads[s] != 0) {
        const T g = area->HydrostaticLoads[s];
        Raise(2, g * boxMax_[1], 1);
        Raise(2, g * boxMin_[1], 1);
      }
      const std::vector<T>* circumferential = StateEntry(area->CircumferentialLoads, s);
      // Entry 0 is multiplied by the distance from the axis, and entries 1 to 3 give the axis
      // direction, so a shorter entry cannot be evaluated.
      if (circumferential != nullptr && circumferential->size() >= 4)
        Raise(3, LargestAxisDistance(*area, *circumferential) * (*circumferential)[0], 1);
    }
    ScanBodyForces(s, 1);
  }

  // The loads of a primary state as a member of a combination, times the factor.
  void ScanCombined(int state, T factor) {
    const auto s = static_cast<std::size_t>(state);
    for (const auto& point : fem_.Points) {
      const std::vector<T>* loads = StateEntry(point->Loads, s);
      if (loads == nullptr) continue;
      for (int k = 0; k < std::min(2, Size(*loads)); ++k) Raise(0, (*loads)[k], factor);
      if (loads->size() > 2) Raise(1, (*loads)[2], 1);
    }
    for (const auto& line : fem_.Lines) {
      ScanConcentrated(line->PointLoadsGlobal, s, factor);
      ScanConcentrated(line->PointLoadsLocal, s, factor);
      ForEachSlot(line->DistributedLoadsGlobal, s, [&](const std::vector<std::vector<T>>& slot) {
        for (int c = 0; c < std::min(2, Size(slot)); ++c) RaiseAll(2, slot[c], factor);
      });
      ScanLocalDistributed(*line, s, factor, mechanical_ ? 1 : 0);
    }
    for (const auto& area : fem_.Areas) ScanAreaSurfaceLoads(*area, s, factor);
    ScanBodyForces(s, factor);
  }

  // Reactions of the active nodes; the forces count only at nodes restrained in state 0 or in it.
  void ScanReactions(int state, T factor) {
    const auto s = static_cast<std::size_t>(state);
    for (const auto& node : fem_.Nodes) {
      if (!node->Active || s >= node->Loads.size()) continue;
      const std::vector<T>& reactions = node->Loads[s];
      if (IsRestrained(*node, 0) || IsRestrained(*node, s))
        for (int k = 0; k < std::min(n_ == 3 ? 3 : 2, Size(reactions)); ++k) RaiseReaction(0, reactions[k], factor);
      // The third reaction counts at an active node whether or not it is restrained, unlike the
      // forces above.
      if (reactions.size() > 2) RaiseReaction(1, reactions[2], factor);
    }
  }

 private:
  template <class Entry>
  static const Entry* StateEntry(const std::vector<Entry>& perState, std::size_t s) {
    // The qualification is needed because this member hides the namespace function of the same
    // name; without it the call would find the member again. Callers take a null result as no
    // loads in that state.
    return talu::StateEntry(perState, static_cast<int>(s));
  }
  template <class Slot, class Visit>
  static void ForEachSlot(const std::vector<std::vector<Slot>>& perState, std::size_t s, Visit visit) {
    // The per-state lists may be shorter than the number of states, and a state past the end
    // simply has no slots.
    if (s >= perState.size()) return;
    for (const Slot& slot : perState[s])
      if (!slot.empty()) visit(slot);
  }
  template <class List>
  static int Size(const List& list) {
    return static_cast<int>(list.size());
  }

  void Raise(int index, T value, T factor) {
    // The magnitude is taken before the factor is applied, so the factor itself must not be
    // negative; a value of -30 with factor 1.5 gives 45. A NaN leaves the maximum as it was,
    // because std::max keeps its first argument when the comparison fails.
    maxima_[static_cast<std::size_t>(index)] = std::max(maxima_[static_cast<std::size_t>(index)], std::fabs(value) * factor);
  }
  void RaiseAll(int index, const std::vector<T>& values, T factor) {
    for (const T value : values) Raise(index, value, factor);
  }
  void RaiseReaction(int index, T value, T factor) {
    // Drops the round-off left at nodes that carry no real reaction. The test is on the unscaled
    // value, so a combination's factor does not change which reactions count.
    if (std::fabs(value) > reactionTolerance_) Raise(index, value, factor);
  }

  // A concentrated line load holds its components then its distance: forces first, the moment
  // third when there is one (never scaled by a combination's factor).
  void ScanConcentrated(const typename Line<T>::PointLoadList& loads, std::size_t s, T factor) {
    // The size test tells a moment from a distance: in a slot of three, index 2 is the distance
    // and must not be taken as a moment, while in a slot of four it is the moment and index 3 the
    // distance.
    ForEachSlot(loads, s, [&](const std::vector<T>& slot) {
      for (int k = 0; k < std::min(2, Size(slot)); ++k) Raise(0, slot[k], factor);
      if (slot.size() >= 4) Raise(1, slot[2], 1);
    });
  }

  // Local distributed components before `normal` are tangential, the one at it normal; a field
  // problem has its flux only.
  void ScanLocalDistributed(const Line<T>& line, std::size_t s, T factor, int normal) {
    ForEachSlot(line.DistributedLoadsLocal, s, [&](const std::vector<std::vector<T>>& slot) {
      // With normal = 1, component 0 raises maximum 3 and component 1 raises maximum 2. With
      // normal = 0 just component 0 is read, and it raises maximum 2.
      for (int c = 0; c < std::min(normal + 1, Size(slot)); ++c) RaiseAll(c < normal ? 3 : 2, slot[c], factor);
    });
  }

  void ScanAreaSurfaceLoads(const Area<T>& area, std::size_t s, T factor) {
    if (const std::vector<T>* global = StateEntry(area.GlobalLoads, s))
      for (int k = 0; k < std::min(n_, Size(*global)); ++k) Raise(2, (*global)[k], factor);
    if (const std::vector<T>* local = StateEntry(area.LocalLoads, s)) {
      // The last of the components counted is the normal one and the ones before it are
      // tangential. A field problem uses one component, which therefore lands in maximum 2.
      const int components = mechanical_ ? std::min(fem_.GetAreaDofCount(&area), Size(*local)) : 1;
      for (int k = 0; k < components; ++k) Raise(k < components - 1 ? 3 : 2, (*local)[k], factor);
    }
  }

  // The magnitude of each body force of the areas and volumes.
  void ScanBodyForces(std::size_t s, T factor) {
    const auto raise = [&](const std::vector<T>* force) {
      if (force == nullptr) return;
      // The vector's length is compared, not its separate components: a force of (3, 4) counts as
      // 5. Up to three components enter the sum.
      T sum = 0;
      for (std::size_t k = 0; k < std::min<std::size_t>(3, force->size()); ++k) sum += (*force)[k] * (*force)[k];
      bodyForce_ = std::max(bodyForce_, std::sqrt(sum) * factor);
    };
    for (const auto& area : fem_.Areas) raise(StateEntry(area->VolumetricLoads, s));
    for (const auto& volume : fem_.Volumes) raise(StateEntry(volume->VolumetricLoads, s));
  }

  // Largest distance from the load's axis through the origin of the start and middle points of
  // the area's contour lines.
  static T LargestAxisDistance(const Area<T>& area, const std::vector<T>& load) {
    const T length = std::hypot(load[1], load[2], load[3]);
    // A zero direction defines no axis and would divide by zero below. Written as a negation, the
    // test also catches a NaN length.
    if (!(length > 0)) return 0;
    const T axis[3] = {load[1] / length, load[2] / length, load[3] / length};
    T largest = 0;
    std::vector<T> position;
    for (const Line<T>* line : area.Lines)
      for (const T xi : {T(-1), T(0)}) {
        line->ComputePosition(xi, position);
        // Missing coordinates stay zero, so a plane model is handled as lying in z = 0.
        T p[3] = {0, 0, 0};
        for (std::size_t k = 0; k < std::min<std::size_t>(3, position.size()); ++k) p[k] = position[k];
        // Taking away the part of the position along the axis leaves the perpendicular part, whose
        // length is the distance. For the z axis and the point (3, 4, 7), along is 7 and the
        // remainder (3, 4, 0) gives 5.
        const T along = p[0] * axis[0] + p[1] * axis[1] + p[2] * axis[2];
        largest = std::max(largest, std::hypot(p[0] - along * axis[0], p[1] - along * axis[1], p[2] - along * axis[2]));
      }
    return largest;
  }

  bool IsRestrained(const Node<T>& node, std::size_t s) const {
    // A state without stored flags counts as unrestrained. Below, just the first n_ flags are
    // looked at, so a node held only in a later degree of freedom does not qualify.
    if (s >= node.PrescribedFlags.size()) return false;
    const std::vector<char>& flags = node.PrescribedFlags[s];
    for (int k = 0; k < std::min(n_, Size(flags)); ++k)
      if (flags[k] != 0) return true;
    return false;
  }

  const Fem<T>& fem_;
  // Index 0 holds concentrated forces and force reactions, 1 moments, 2 global and normal
  // distributed loads, and 3 tangential and circumferential ones.
  std::array<T, 4>& maxima_;
  T& bodyForce_;
  const std::array<T, 3>& boxMin_;
  const std::array<T, 3>& boxMax_;
  const int n_;
  const bool mechanical_;
  const T reactionTolerance_;
};

}  // namespace

// Lists the states that the colour map and the deformation scale range over. ScaleKind 2 takes the
// states from 1 on; otherwise it is the shown state, or an envelope's members when StateShown lies
// past the last load state. With 5 load states, StateShown 6 means envelope 1. A negative or too
// large StateShown gives an empty list, which callers must accept.
template <class T>
std::vector<int> GraphFem<T>::ShownStates() const {
  std::vector<int> states;
  const int count = Fem->LoadStateCount;
  if (ScaleKind == 2) {
    for (int s = 1; s < count; ++s) states.push_back(s);
  } else if (count >= 1) {
    const int shown = Fem->StateShown;
    if (shown < count) {
      if (shown >= 0) states.push_back(shown);
    } else if (static_cast<std::size_t>(shown - count) < Fem->EnvelopeStates.size()) {
      const std::vector<int>& envelope = Fem->EnvelopeStates[static_cast<std::size_t>(shown - count)];
      // The first entry of an envelope is not a member and is skipped. An empty envelope needs the
      // zero offset, since stepping past its end would be undefined.
      states.insert(states.end(), envelope.begin() + (envelope.empty() ? 0 : 1), envelope.end());
    }
  }
  return states;
}

template <class T>
void GraphFem<T>::ComputeModelBox() {
  const int n = Fem->GetDimension();
  auto& boxMin = this->BoxMin;
  auto& boxMax = this->BoxMax;
  const auto& display = Fem->SurfaceTriangulation.BoundingBox;
  // In the second pass a complete bounding box of the surface triangulation is taken over
  // unchanged, and the model's points and lines are not consulted.
  if (Fem->SecondPass && display.size() >= 2 && display[0].size() >= 3 && display[1].size() >= 3) {
    for (std::size_t k = 0; k < 3; ++k) {
      boxMin[k] = display[0][k];
      boxMax[k] = display[1][k];
    }
    return;
  }
  // Without points there is nothing to widen by, and the limits set below would stay inverted. A
  // box two units wide stands in.
  if (Fem->Points.empty()) {
    boxMin = {-1, 0, 0};
    boxMax = {1, 0, 0};
    return;
  }
  // Inverted limits let the first coordinate set both ends. Half of DBL_MAX keeps the difference
  // of untouched limits finite. Axes beyond the dimension are not reset here and keep their
  // earlier values.
  for (int k = 0; k < n; ++k) {
    boxMin[static_cast<std::size_t>(k)] = DBL_MAX / 2;
    boxMax[static_cast<std::size_t>(k)] = -DBL_MAX / 2;
  }
  auto widen = [&](const std::vector<T>& coordinates) {
    for (std::size_t k = 0; k < std::min(static_cast<std::size_t>(n), coordinates.size()); ++k) {
      boxMin[k] = std::min(boxMin[k], coordinates[k]);
      boxMax[k] = std::max(boxMax[k], coordinates[k]);
    }
  };
  // When there are lines, the box follows them alone and loose points do not widen it. An element
  // model, or a model without lines, uses its points instead.
  if (!Fem->Lines.empty() && !Fem->ElementModel) {
    for (const auto& line : Fem->Lines)
      if (!line->Points.empty()) {
        widen(line->Points.front()->Coordinates);
        widen(line->Points.back()->Coordinates);
      }
    // Curves are sampled finer the larger they are drawn, within 5 to 200 positions.
    std::vector<T> position;
    for (const auto& line : Fem->Lines) {
      if (line->Points.size() == 2) continue;  // its ends are in already
      // A curve half as long as the view size gets 100 intervals. ViewSize is read here before
      // ComputeExtents sets the new projection.
      const T samples = std::round(line->ComputeLength(1) * 200 / this->ViewSize());
      // Zero length over a zero view size gives NaN, which clamp would pass through and whose
      // conversion to int is undefined, so it is replaced by 5 first.
      const int count = static_cast<int>(std::clamp<T>(std::isnan(samples) ? 5 : samples, 5, 200));
      for (int j = 0; j <= count; ++j) {
        // The parameter runs from -1 to 1 inclusive, giving count + 1 positions with both ends
        // among them.
        line->ComputePosition(-1 + T(2) * j / count, position);
        widen(position);
      }
    }
  } else {
    for (const auto& point : Fem->Points) widen(point->Coordinates);
  }
  // A box shrunk to a single point would have no extent to scale by, so it is made 10 units wide
  // in x.
  if (boxMin[0] == boxMax[0] && boxMin[1] == boxMax[1] && (n == 2 || boxMin[2] == boxMax[2])) {
    boxMin[0] -= 5;
    boxMax[0] += 5;
  }
}

// Sets the shares of the panel kept free around the model, from the box, so ComputeModelBox has to
// run first. In space they follow from the turned box; in the plane they are fixed values chosen
// by where the lines lie and which bars exist.
template <class T>
void GraphFem<T>::ComputeReserves() {
  const T dx = this->BoxMax[0] - this->BoxMin[0];
  const T dy = this->BoxMax[1] - this->BoxMin[1];
  const T dz = this->BoxMax[2] - this->BoxMin[2];
  if (Fem->GetDimension() == 3) {
    // Room for the box turned by the default view angles, 20 and -40 degrees.
    const T sinX = std::fabs(std::sin(0.3490658503988659));
    const T cosX = std::cos(0.3490658503988659);
    const T sinY = std::fabs(std::sin(-0.6981317007977318));
    // The lower bound of 1e-6 keeps the divisions by s defined for a view without size.
    const T s = std::max({this->ViewHeight, 0.75 * this->ViewWidth, 1e-6});
    // The ratio test guards the division by dx, and by dy below; a side negligible against the
    // view gives 1. For a cube with sides well above that limit, a is 0.940 + 0.342 = 1.282 and b
    // is 0.643 + 0.342 + 1 = 1.985, so the reserves become about 0.376 in x and 0.647 in y.
    T a = dx / s > 1e-6 ? std::max<T>(cosX * dz / dx + sinX, 1) : 1;
    T b = dy / s > 1e-6 ? std::min<T>((sinY * dx + sinX * dz) / dy + 1, 2) : 1;
    // Smaller divisors mean smaller reserves, so this model is drawn larger: the cube's ReserveX
    // falls from 0.376 to 0.168.
    if (Fem->Volumes.size() == 1 && Fem->Areas.size() == 1) {
      a *= 0.75;
      b *= 0.75;
    }
    this->ReserveX = 1 - 0.8 / a;
    this->ReserveY = 1 - 0.7 / b;
    return;
  }
  bool onVertical = false;
  bool onHorizontal = false;
  for (const auto& line : Fem->Lines) {
    // A line of three points counts as touching both kinds of side without a test, and nothing
    // further can change the result, so the loop ends.
    if (line->Points.size() == 3) {
      onVertical = onHorizontal = true;
      break;
    }
    if (line->Points.empty()) continue;
    const std::vector<T>& first = line->Points.front()->Coordinates;
    const std::vector<T>& last = line->Points.back()->Coordinates;
    // True when both ends lie on the same limit of axis k. Exact comparison works where the box
    // limits are copies of these coordinates. A point with too few coordinates makes at() throw.
    auto onSide = [&](std::size_t k) {
      return (first.at(k) == this->BoxMin[k] && last.at(k) == this->BoxMin[k]) ||
             (first.at(k) == this->BoxMax[k] && last.at(k) == this->BoxMax[k]);
    };
    onVertical = onVertical || onSide(0);
    onHorizontal = onHorizontal || onSide(1);
  }
  this->ReserveX = onVertical ? 0.37 : 0.29;
  this->ReserveY = 0.47;
  // Only a model without areas that has a line along its lower or upper side gets more height.
  // With frame bars, the smaller 0.51 applies if the model is taller than wide.
  if (onHorizontal && Fem->Areas.empty()) {
    const T wide = 0.5499999999999999;  // just below 0.55
    if (Fem->HasFrameBars())
      this->ReserveY = dy > dx ? 0.51 : wide;
    else
      this->ReserveY = Fem->HasLinkBars() ? 0.51 : wide;
  }
}

// Without nodes the previous range stays. If no state or no element is shown, the range is left
// inverted, with MapMin above MapMax, which a reader of the range can use to detect that there
// were no values.
template <class T>
void GraphFem<T>::ComputeMapRange() {
  if (Fem->Nodes.empty()) return;
  this->MapMin = DBL_MAX / 2;
  this->MapMax = -DBL_MAX / 2;
  for (const int state : ShownStates())
    for (std::size_t e = 0; e < Fem->Elements.size(); ++e) {
      const Element<T>& element = *Fem->Elements[e];
      if (!IsElementShown(element)) continue;
      for (std::size_t k = 0; k < element.Nodes.size(); ++k) {
        // The value belongs to a node within an element, so a node shared by several shown
        // elements is evaluated once for each of them.
        const T value = ComputeMapValue(static_cast<int>(e), static_cast<int>(k), state);
        this->MapMin = std::min(this->MapMin, value);
        this->MapMax = std::max(this->MapMax, value);
      }
    }
}

template <class T>
void GraphFem<T>::ComputeLoadMaxima() {
  LoadMaxima = {0, 0, 0, 0};
  BodyForceMaximum = 0;
  const int count = Fem->LoadStateCount;
  const int shown = Fem->StateShown;
  // Having no load states, or showing an envelope, leaves the maxima at the zeros just set, even
  // for ScaleKind 2.
  if (count == 0 || shown >= count) return;
  // Combinations are numbered after the primary states. With 6 load states and 2 combinations,
  // states 0 to 3 are primary and state 4 is combination 0.
  const int primaryCount = count - static_cast<int>(Fem->CombinationStates.size());
  LoadMaximaScan<T> scan(*Fem, LoadMaxima, BodyForceMaximum, this->BoxMin, this->BoxMax);
  std::vector<int> primary;
  if (ScaleKind == 2) {
    for (int s = 0; s < primaryCount; ++s) primary.push_back(s);
  } else if (shown >= 0 && shown < primaryCount) {
    // State 0 acts together with the shown state, so both are scanned. When state 0 is itself
    // shown it is scanned twice, which does not alter a maximum.
    primary = {0, shown};
  }
  std::vector<int> combinations;
  if (ScaleKind == 2) {
    for (int c = 0; c < static_cast<int>(Fem->CombinationStates.size()); ++c) combinations.push_back(c);
  } else if (shown >= primaryCount && shown >= 0) {
    combinations.push_back(shown - primaryCount);
  }
  // Each primary state reached through a combination, with its factor: members first, then the
  // members of member combinations.
  auto forEachMember = [&](auto visit) {
    for (const int c : combinations) {
      const std::vector<int>& states = Fem->CombinationStates.at(static_cast<std::size_t>(c));
      const std::vector<T>& coefficients = Fem->CombinationCoefficients.at(static_cast<std::size_t>(c));
      // Entry 0 of the states and of the coefficients is not a member, so both loops start at 1.
      // The lists run in parallel, and a missing coefficient makes at() throw.
      for (std::size_t j = 1; j < states.size(); ++j) {
        const int member = states[j];
        // The sign is dropped because Raise needs a factor that is not negative.
        const T factor = std::fabs(coefficients.at(j));
        if (member < primaryCount) {
          visit(member, factor);
          continue;
        }
        // The factors multiply along the way: 1.5 for the inner combination and -0.8 inside it
        // give 1.2. The inner members are visited as they stand, so nesting is resolved one level
        // deep.
        const auto inner = static_cast<std::size_t>(member - primaryCount);
        const std::vector<int>& innerStates = Fem->CombinationStates.at(inner);
        const std::vector<T>& innerCoefficients = Fem->CombinationCoefficients.at(inner);
        for (std::size_t i = 1; i < innerStates.size(); ++i)
          visit(innerStates[i], factor * std::fabs(innerCoefficients.at(i)));
      }
    }
  };
  for (const int s : primary) scan.ScanPrimary(s);
  forEachMember([&](int member, T factor) {
    // State 0 is scanned again with each member's factor, so its loads are measured at the same
    // scale as the member's.
    scan.ScanCombined(0, factor);
    scan.ScanCombined(member, factor);
  });
  if ((Flags & GraphFlags::Reactions) == 0) return;
  // Over all states, the reactions of state 0 are left out, though its loads were scanned above.
  // For a single shown state it stays in the list.
  if (ScaleKind == 2 && !primary.empty()) primary.erase(primary.begin());
  for (const int s : primary) scan.ScanReactions(s, 1);
  forEachMember([&](int member, T factor) { scan.ScanReactions(member, factor); });
}

// Returns true when there is no model, in which case nothing is computed. The order matters: the
// reserves and the hydrostatic loads both read the box, so ComputeModelBox comes first and
// ComputeLoadMaxima after it.
template <class T>
bool GraphFem<T>::ComputeExtents() {
  if (Fem == nullptr) return true;
  ComputeModelBox();
  ComputeReserves();
  this->SetProjection(0, 0);
  FitDiagrams();
  ComputeMapRange();
  ComputeLoadMaxima();
  return false;
}

template <class T>
void GraphFem<T>::ComputeDeformationScale() {
  // ComputeExtents stands last so that it runs only once the other conditions have passed; its
  // true result means there is no model. It also refreshes the projection before ViewSize is read
  // below.
  if (Fem == nullptr || Fem->Nodes.empty() || !Fem->HasMechanicalElements() || ComputeExtents()) return;
  const int n = Fem->GetDimension();
  std::array<T, 3> largest{0, 0, 0};
  auto raise = [&](const std::vector<T>& values) {
    // The largest value is kept for each axis separately, and entries past the dimension, such as
    // rotations, are left out.
    for (std::size_t j = 0; j < std::min(static_cast<std::size_t>(n), values.size()); ++j)
      largest[j] = std::max(largest[j], std::fabs(values[j]));
  };
  const bool bars = Fem->HasLinkBars() || Fem->HasFrameBars();
  std::vector<T> displacement;
  for (const int state : ShownStates()) {
    const auto s = static_cast<std::size_t>(state);
    for (const auto& node : Fem->Nodes)
      if (node->Active && s < node->Displacements.size()) raise(node->Displacements[s]);
    if (!bars) continue;
    // Bars bend between their nodes: sampled at up to 200 positions per line.
    for (const auto& line : Fem->Lines) {
      if (!IsBar(line->ElementKind) || line->Elements.empty()) continue;
      const int divisions = static_cast<int>(line->Elements.size());
      // A link bar is sampled at its two ends only. Otherwise the samples are shared among the
      // line's elements: 4 elements get 50 intervals each, and 1000 elements would round to 0 and
      // are raised to 1, which also keeps the division by samples valid.
      const int samples = IsLinkBar(line->ElementKind) ? 1 : std::clamp(static_cast<int>(std::lround(200.0 / divisions)), 1, 200);
      for (Element<T>* element : line->Elements) {
        auto* bar = dynamic_cast<ElementMatrixBar<T>*>(element);
        if (bar == nullptr || !bar->Active) continue;
        for (int i = 0; i <= samples; ++i) {
          bar->ComputeDisplacementAt(state, i * bar->Length / samples, displacement, false);
          raise(displacement);
        }
      }
    }
  }
  const T maximum = *std::max_element(largest.begin(), largest.end());
  // With practically no displacement the quotient below would be huge or undefined, so the shape
  // is drawn at true scale.
  if (n == 0 || maximum < 1e-12) {
    Fem->DeformScale = 1;
    return;
  }
  // The largest displacement component is drawn at 7 percent of the view size: a view size of 10
  // and a displacement of 0.002 give 0.7 / 0.002 = 350.
  const T scale = 0.07 * this->ViewSize() / maximum;
  // The scale is a whole number from 1 to the largest 32-bit integer. Large displacements are not
  // reduced: a quotient of 0.35 rounds to 0 and becomes 1. A NaN fails the comparison and takes
  // the upper limit.
  Fem->DeformScale = scale < 2147483647.5 ? std::max<T>(1, std::round(scale)) : 2147483647;
}

// The template bodies are in this source file, so other translation units can link only to what is
// instantiated here. A new member defined here and used elsewhere needs its own line.
template std::vector<int> GraphFem<double>::ShownStates() const;
template void GraphFem<double>::ComputeModelBox();
template void GraphFem<double>::ComputeReserves();
template void GraphFem<double>::ComputeMapRange();
template void GraphFem<double>::ComputeLoadMaxima();
template bool GraphFem<double>::ComputeExtents();
template void GraphFem<double>::ComputeDeformationScale();

}  // namespace talu
