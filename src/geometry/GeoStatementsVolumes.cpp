/*
 * Turns volume operations into .geo text, one statement per string; nothing here calls Gmsh or
 * keeps state between calls. A chained intersection comes back as separate steps, so that a caller
 * can stop at the one that leaves no volume and pass its index, with the same operand list, to the
 * function that deletes the rest. Fillets also take two calls: line numbers are first resolved to
 * curve tags, which then go into the statement.
 */
#include "geometry/GeoStatementsVolumes.h"

#include <array>
#include <cmath>
#include <string_view>

#include "base/Error.h"
#include "geometry/GeoStatements.h"

namespace talu {

namespace {

// Leaves the brace open so that a wedge can append its top extent; the caller closes it with "};".
std::string Primitive(const char* kind, int volume, std::span<const double> corner,
                      std::span<const double> extents) {
  return std::string(kind) + "(" + GeoNumber(volume) + ") = {" + GeoList(corner) + ", " + GeoList(extents);
}

// A statement with a comment of the program's own words before its line end.
std::string Commented(const std::string& statement, std::string_view comment) {
  // The line end moves behind the comment, as the next statement would otherwise be swallowed by
  // the "//". The statement must therefore end in GeoLineEnd, whose length is cut off unchecked.
  return statement.substr(0, statement.size() - std::string_view(GeoLineEnd).size()) + " // " +
         std::string(comment) + GeoLineEnd;
}

std::string PairIntersection(int result, int object, int tool) {
  const std::array<int, 2> operands{object, tool};
  return GeoBooleanStatement(GeoBoolean::Intersection, GeoEntity::Volume, result, operands);
}

}  // namespace

std::string GeoBlockStatement(int volume, std::span<const double> corner, std::span<const double> extents) {
  return Primitive("Block", volume, corner, extents) + "};" + GeoLineEnd;
}

std::string GeoWedgeStatement(int volume, std::span<const double> corner, std::span<const double> extents,
                              double top) {
  std::string text = Primitive("Wedge", volume, corner, extents);
  // Written as a negated equality because NaN compares unequal to 0 and so still reaches the text.
  if (!(top == 0)) text += ", " + GeoNumber(top);
  return text + "};" + GeoLineEnd;
}

std::string GeoTranslateVolumeStatement(int volume, std::span<const double> translation) {
  return "Translate {" + GeoList(translation) + "} {Volume{" + GeoNumber(volume) + "};}" + GeoLineEnd;
}

std::string GeoRotateVolumeStatement(int volume, std::span<const double> axis, std::span<const double> point,
                                     double angle) {
  std::array<double, 3> unit{axis[0], axis[1], axis[2]};
  const double squares = unit[0] * unit[0] + unit[1] * unit[1] + unit[2] * unit[2];
  // Guards the division by zero; a NaN sum also fails the test and leaves the axis as given. An
  // axis of {0, 3, 4} has squares 25 and becomes {0, 0.6, 0.8}.
  if (squares > 0)
    for (double& component : unit) component /= std::sqrt(squares);
  return "Rotate {{" + GeoList(unit) + "}, {" + GeoList(point) + "}, " + FormatGeoAngle(angle) + "} {Volume{" +
         GeoNumber(volume) + "};}" + GeoLineEnd;
}

std::vector<std::string> GeoIntersectionSteps(int result, std::span<const int> operands, int largestTag) {
  const std::size_t count = operands.size();
  if (count <= 2) return {GeoBooleanStatement(GeoBoolean::Intersection, GeoEntity::Volume, result, operands)};
  const int scratch = GeoScratchTag(result, largestTag);
  std::vector<std::string> steps;
  steps.push_back(Commented(PairIntersection(scratch, operands[0], operands[1]),
                            "para que la intersección sea de todos ('BooleanIntersection' hace la intersección "
                            "del primer objeto con cada uno de los demás)"));
  // Each step intersects the previous result with the next operand, and the last one writes to
  // result. With operands a, b, c, d and scratch s: s = a∩b, s+1 = s∩c, result = s+1∩d.
  for (std::size_t i = 1; i + 1 < count; ++i) {
    const int step = static_cast<int>(i);
    const int tag = i + 2 == count ? result : scratch + step;
    steps.push_back(PairIntersection(tag, scratch + step - 1, operands[i + 1]));
  }
  return steps;
}

std::string GeoIntersectionRemainder(std::span<const int> operands, std::size_t emptyStep) {
  // Step k has used the operands up to index k + 1. Of four operands, an empty step 0 leaves the
  // last two to delete, and an empty step 2 leaves none.
  if (emptyStep + 2 >= operands.size()) return {};
  return "Recursive Delete{Volume{" + GeoList(operands.subspan(emptyStep + 2)) +
         "};} // se borra el resto de volúmes (si una intersección es nula, la total también lo es)" + GeoLineEnd;
}

std::vector<int> GeoFilletEdgeTags(int volume, std::span<const int> listed, std::span<const GeoLineTag> lines) {
  std::vector<int> tags;
  // A number listed twice gives its tag twice; an empty list gives no tags.
  for (int number : listed) {
    const GeoLineTag* found = nullptr;
    for (const GeoLineTag& line : lines) {
      if (line.Number == number) {
        found = &line;
        break;
      }
    }
    if (found == nullptr)
      throw Error<std::string>(ErrorCodeData, "Error en datos: Volumen radio de acuerdo [", volume,
                               "] con línea inexistente [", number, "]");
    tags.push_back(found->Tag);
  }
  return tags;
}

std::string GeoFilletStatement(int volume, std::span<const int> edgeTags, double radius) {
  return "Fillet {" + GeoNumber(volume) + "} {" + GeoList(edgeTags) + "} {" + GeoNumber(radius) + "}" + GeoLineEnd;
}

}  // namespace talu
