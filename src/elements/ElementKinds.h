// What an element kind is. The codes are kept on points, lines, areas, volumes and elements; every
// question about a code outside this folder is asked here, through its record, never by a range
// of numbers.
#pragma once

#include <array>

namespace talu {

// The element code (0 = none).
enum ElementKind : int {
  ElementKindNone = 0,
  ElementKindMass = 1,
  ElementKindLink = 2,
  ElementKindRigid = 3,
  ElementKindLinkLink = 4,
  ElementKindLinkRigid = 5,
  ElementKindRigidLink = 6,
  ElementKindSemirigid = 7,
  ElementKindLinkSemirigid = 8,
  ElementKindSemirigidLink = 9,
  ElementKindRigidSemirigid = 10,
  ElementKindSemirigidRigid = 11,
  ElementKindRigidEnvironment = 12,
  ElementKindSpring = 13,
  ElementKindField = 14,
  ElementKindPlaneStress = 15,
  ElementKindPlaneStrain = 16,
  ElementKindAxisymmetric = 17,
  ElementKindSolid = 18,
};

inline constexpr int ElementKindCount = 19;

// Bar: the pin-jointed bar; Frame: every bar with bending stiffness (hinged, semi-rigid and
// elastically supported ones included); Plane: plane stress and plane strain.
enum class ElementFamily : unsigned char { None, Mass, Bar, Frame, Spring, Field, Plane, Axisymmetric, Solid };

// How a bar's code joins each of its two ends.
enum class BarJoint : unsigned char { None, Rigid, Hinged, Semirigid };

struct ElementKindRecord {
  ElementFamily Family;
  // In plane and in space models; 0 where the kind is not made in that dimension. A spring has
  // 3d - 3 DOFs per node between coincident points (a rotational joint), d otherwise.
  std::array<int, 2> DofsPerNode;
  std::array<int, 2> ResultCount;  // result components per node of an element
  std::array<BarJoint, 2> Joints;  // bars: first end (node 0), last end (node 1); None otherwise
};

namespace kinds_detail {
using F = ElementFamily;
using J = BarJoint;
constexpr J N = J::None, R = J::Rigid, H = J::Hinged, S = J::Semirigid;
}  // namespace kinds_detail

inline constexpr std::array<ElementKindRecord, ElementKindCount> ElementKindRecords = [] {
  using namespace kinds_detail;
  return std::array<ElementKindRecord, ElementKindCount>{{
      {F::None, {0, 0}, {0, 0}, {N, N}},
      {F::Mass, {2, 3}, {0, 0}, {N, N}},
      {F::Bar, {2, 3}, {1, 1}, {H, H}},
      {F::Frame, {3, 6}, {3, 6}, {R, R}},
      {F::Frame, {3, 6}, {3, 6}, {H, H}},
      {F::Frame, {3, 6}, {3, 6}, {H, R}},
      {F::Frame, {3, 6}, {3, 6}, {R, H}},
      {F::Frame, {3, 6}, {3, 6}, {S, S}},
      {F::Frame, {3, 6}, {3, 6}, {H, S}},
      {F::Frame, {3, 6}, {3, 6}, {S, H}},
      {F::Frame, {3, 6}, {3, 6}, {R, S}},
      {F::Frame, {3, 6}, {3, 6}, {S, R}},
      {F::Frame, {3, 6}, {3, 6}, {R, R}},
      {F::Spring, {2, 3}, {0, 0}, {N, N}},
      {F::Field, {1, 1}, {2, 3}, {N, N}},
      {F::Plane, {2, 0}, {3, 0}, {N, N}},
      {F::Plane, {2, 0}, {4, 0}, {N, N}},
      {F::Axisymmetric, {2, 0}, {4, 0}, {N, N}},
      {F::Solid, {0, 3}, {0, 6}, {N, N}},
  }};
}();

// The record of the code; a code outside 0 to 18 is an std::out_of_range.
inline const ElementKindRecord& KindRecord(int code) { return ElementKindRecords.at(static_cast<std::size_t>(code)); }

inline ElementFamily FamilyOf(int code) { return KindRecord(code).Family; }
inline bool IsMass(int code) { return FamilyOf(code) == ElementFamily::Mass; }
inline bool IsLinkBar(int code) { return FamilyOf(code) == ElementFamily::Bar; }
inline bool IsFrame(int code) { return FamilyOf(code) == ElementFamily::Frame; }
// A pin-jointed or a frame bar.
inline bool IsBar(int code) { return IsLinkBar(code) || IsFrame(code); }
inline bool IsSpring(int code) { return FamilyOf(code) == ElementFamily::Spring; }
inline bool IsLineKind(int code) { return IsBar(code) || IsSpring(code); }
inline bool IsField(int code) { return FamilyOf(code) == ElementFamily::Field; }
inline bool IsAxisymmetric(int code) { return FamilyOf(code) == ElementFamily::Axisymmetric; }
// The continuum elasticity kinds: plane stress, plane strain, axisymmetric and solid.
inline bool IsSolidMechanics(int code) {
  const ElementFamily family = FamilyOf(code);
  return family == ElementFamily::Plane || family == ElementFamily::Axisymmetric || family == ElementFamily::Solid;
}
inline bool IsContinuum(int code) { return IsField(code) || IsSolidMechanics(code); }

// In a model of dimension 2 or 3; any other dimension is an std::out_of_range.
inline int DofsPerNodeOf(int code, int dimension) {
  return KindRecord(code).DofsPerNode.at(static_cast<std::size_t>(dimension - 2));
}
inline int ResultCountOf(int code, int dimension) {
  return KindRecord(code).ResultCount.at(static_cast<std::size_t>(dimension - 2));
}

// Whether the code joins the bar by that joint where the point lies: at both ends when both ends
// have it, wherever the point is; at one end only when the point is that end.
inline bool JoinsAt(int code, BarJoint joint, bool atFirst, bool atLast) {
  const auto& joints = KindRecord(code).Joints;
  const bool first = joints[0] == joint, last = joints[1] == joint;
  if (first && last) return true;
  return (first && atFirst) || (last && atLast);
}

// The kind of bar e of the count bars of a frame line of the code: the line's joints at its two
// ends, rigid joints inside. Kinds other than hinged or semi-rigid frames keep their code.
int BarKindInLine(int lineCode, int bar, int count);

}  // namespace talu
