// The .geo statements of the volumes built or changed through Gmsh: blocks and wedges, moves,
// the chained intersection and fillets (number forms as in GeoStatements.h).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace talu {

std::string GeoBlockStatement(int volume, std::span<const double> corner, std::span<const double> extents);
// The corner is the right-angle point; a top extent along x other than 0 (NaN included) is written
// as the seventh value.
std::string GeoWedgeStatement(int volume, std::span<const double> corner, std::span<const double> extents,
                              double top);

// Moves of the volume itself (no copy): by a translation, or by angle radians about the axis
// through point. The axis is written as a unit vector (unchanged when it is all zeros) and the
// angle by FormatGeoAngle.
std::string GeoTranslateVolumeStatement(int volume, std::span<const double> translation);
std::string GeoRotateVolumeStatement(int volume, std::span<const double> axis, std::span<const double> point,
                                     double angle);

// The intersection of all operands (at least two) under the tag result, as statements sent one
// by one: Gmsh intersects an object with each tool separately, so three or more operands are
// intersected pairwise, each intermediate result under a tag from GeoScratchTag(result,
// largestTag) upward, largestTag being the largest volume tag in use in the Gmsh model.
std::vector<std::string> GeoIntersectionSteps(int result, std::span<const int> operands, int largestTag);

// After step emptyStep of the chain left no volume, the whole intersection is empty: the
// statement that deletes the operands no step has taken yet, or "" when none is left.
std::string GeoIntersectionRemainder(std::span<const int> operands, std::size_t emptyStep);

// A line of the model as the fillet sees it: its number and the tag of its own Gmsh curve.
struct GeoLineTag {
  int Number;
  int Tag;
};

// The curve tags of the listed line numbers, in list order, each the tag of the first line with
// that number. A listed number that names no line is an Error (code 3) of the volume being
// defined: "Error en datos: Volumen radio de acuerdo [volume] con línea inexistente [number]".
std::vector<int> GeoFilletEdgeTags(int volume, std::span<const int> listed, std::span<const GeoLineTag> lines);

// Rounds the edges (curve tags) of volume to radius; Gmsh chooses the tag of the result.
std::string GeoFilletStatement(int volume, std::span<const int> edgeTags, double radius);

}  // namespace talu
