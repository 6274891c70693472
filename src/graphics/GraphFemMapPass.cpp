// The map pass (the picked node's line, its markers, the result profile between two picked nodes
// and the map over the elements) and the legend (colour bar, scale rulers and the view's title).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/NumberFormat.h"
#include "elements/Element.h"
#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemGeometry.h"
#include "graphics/GraphFemNumbering.h"
#include "language/Translate.h"
#include "model/Fem.h"
#include "results/ResultsAtPoint.h"

namespace talu {

namespace {

// Draws the picked node's overlays, the result profile and the colour map through DrawMap, and the
// bottom scale with its title through DrawLegend. DrawMap checks the model and the picked node
// before it calls the selection methods, which rely on that check. The overlays and the element
// map are drawn between PushView and PopView, while text lines and scales are placed from the
// view's centre and size. StartLabelPlaces marks the areas of these texts and scales as taken, so
// its fractions of the view size must change together with those in the drawing methods.
constexpr unsigned short ProfileStipple = 0x5555;
constexpr int ProfileStippleFactor = 3;
constexpr int LegendBarSteps = 200;
constexpr int LegendLabelIntervals = 8;

// A missing component reads as 0, so a plane node has z = 0 and a short displacement vector can be
// used without a size check.
template <class T>
T Coordinate(const std::vector<T>& v, std::size_t i) {
  return i < v.size() ? v[i] : T(0);
}

// The node of index `index` in the model, null for -1 or an index beyond the node list.
template <class T>
const Node<T>* NodeOf(const Fem<T>& fem, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= fem.Nodes.size()) return nullptr;
  return fem.Nodes[static_cast<std::size_t>(index)].get();
}

// The node's own results of the state; a state it has no entry for leaves them empty.
template <class T>
PointResults<T> NodeResults(const Node<T>& node, int state) {
  PointResults<T> results;
  results.Node = &node;
  // A negative state keeps only the node pointer. Each list below is tested against its own
  // length, because one quantity may have an entry for the state when another has none.
  if (state < 0) return results;
  const auto s = static_cast<std::size_t>(state);
  if (s < node.Displacements.size()) results.Displacements = node.Displacements[s];
  if (s < node.Strains.size()) results.Strains = node.Strains[s];
  if (s < node.Stresses.size()) results.Stresses = node.Stresses[s];
  if (s < node.EquivalentStress.size()) results.Equivalent = node.EquivalentStress[s];
  if (s < node.ErrorEstimate.size()) results.Error = node.ErrorEstimate[s];
  return results;
}

// The results at a point of the profile; a state beyond the results is not found.
template <class T>
bool ResultsAt(const Fem<T>& fem, const std::vector<T>& at, PointResults<T>& found) {
  try {
    // The profile treats false as a point outside the mesh. Only out_of_range is turned into false
    // here; any other exception goes on to the caller.
    return EvaluateResultsAtPoint(fem, at, fem.StateShown, found, T(1e-6));
  } catch (const std::out_of_range&) {
    return false;
  }
}

// The first point meshed at the node, or null.
template <class T>
const Point<T>* PointAtNode(const Fem<T>& fem, const Node<T>& node) {
  // A linear search by address: if several points share the node, the first in the list gives the
  // number shown.
  for (const auto& point : fem.Points)
    if (point->Node == &node) return point.get();
  return nullptr;
}

// Gives "x, y", or "x, y, z" in a model of dimension 3, with precision 5, or 9 in the long format.
template <class T>
std::string NodeCoordinates(const Fem<T>& fem, const Node<T>& node) {
  const int precision = fem.LongFormat != 0 ? 9 : 5;
  std::string text = FormatNumber(static_cast<double>(Coordinate(node.Coordinates, 0)), 0, precision) + ", " +
                     FormatNumber(static_cast<double>(Coordinate(node.Coordinates, 1)), 0, precision);
  if (fem.GetDimension() == 3)
    text += ", " + FormatNumber(static_cast<double>(Coordinate(node.Coordinates, 2)), 0, precision);
  return text;
}

// A value of the selection line; the error estimate takes a shorter field.
template <class T>
std::string MapValueText(const Fem<T>& fem, int map, T value) {
  // The first pair of numbers is the field width and the second the precision: 14 and 8 normally,
  // 22 and 16 in the long format, and 10 and 4 or 14 and 8 for the error estimate.
  const bool error = map == GraphMap::StructuralError;
  const bool longer = fem.LongFormat != 0;
  return FormatNumber(static_cast<double>(value), error ? (longer ? 14 : 10) : (longer ? 22 : 14),
                      error ? (longer ? 8 : 4) : (longer ? 16 : 8), NotationScientific);
}

// A ruler's value: the smallest of 1, 2, 5 or 10 times a power of ten not below the target.
template <class T>
T RulerValue(T target) {
  // The unit is the power of ten that puts target / unit between 1 and 10. For 0.37 the unit is
  // 0.1, the digit ceil(3.7) = 4 goes up to 5, and the result is 0.5; for 13 the unit is 10, the
  // digit 2, and the result 20. The logarithm needs a positive finite target, which
  // DrawScaleRulers tests before it draws anything with the result.
  const T unit = std::pow(T(10), std::ceil(std::log10(target)) - 1);
  const T digit = std::ceil(target / unit);
  return (digit <= 2 ? digit : digit <= 5 ? T(5) : T(10)) * unit;
}

// The title of a map by code (empty for the codes without one), with the axisymmetric reading of
// the axes where it differs.
struct MapTitle {
  const char* Plain;
  // Null where the plain title also serves an axisymmetric model.
  const char* Axisymmetric;
};

// The map code is the index, so the order of the rows is fixed: code 13 reads "Desplazamiento Y",
// or "Desplazamiento Z" in an axisymmetric model. A row added or removed in the middle would shift
// the titles of all later codes.
constexpr std::array<MapTitle, 27> MapTitles{{
    {"", nullptr},
    {"Potencial", nullptr},
    {"Gradiente X potencial", nullptr},
    {"Gradiente Y potencial", nullptr},
    {"Gradiente Z potencial", nullptr},
    {"Módulo gradiente potencial", nullptr},
    {"", nullptr},
    {"Flujo X", nullptr},
    {"Flujo Y", nullptr},
    {"Flujo Z", nullptr},
    {"Módulo flujo", nullptr},
    {"", nullptr},
    {"Desplazamiento X", "Desplazamiento R"},
    {"Desplazamiento Y", "Desplazamiento Z"},
    {"Desplazamiento Z", nullptr},
    {"Módulo desplazamiento", nullptr},
    {"", nullptr},
    {"Tensión normal X", "Tensión normal R"},
    {"Tensión normal Y", "Tensión normal Z"},
    {"Tensión normal Z", "Tensión normal C"},
    {"Tensión tangencial XY", "Tensión tangencial RZ"},
    {"Tensión tangencial XZ", nullptr},
    {"Tensión tangencial YZ", nullptr},
    {"Tensión principal 1", nullptr},
    {"Tensión principal 2", nullptr},
    {"Tensión equivalente von Mises", nullptr},
    {"Error estructural (%)", nullptr},
}};

// The title of the bar diagrams shown, by the bits axial 1, shear 2, bending 4, von Mises 8.
constexpr std::array<const char*, 16> DiagramTitles{{
    "",
    "Esfuerzos axiales",
    "Esfuerzos cortantes",
    "Esfuerzos axiales y cortantes",
    "Momentos flectores",
    "Esfuerzos axiales y momentos flectores",
    "Esfuerzos cortantes y momentos flectores",
    "Esfuerzos axiales y cortantes, y momentos flectores",
    "Tensiones equivalentes von Mises máximas",
    "Esfuerzos axiales y tensiones equivalentes von Mises máximas",
    "Esfuerzos cortantes y tensiones equivalentes von Mises máximas",
    "Esfuerzos axiales y cortantes, y tensiones equivalentes von Mises máximas",
    "Momentos flectores y tensiones equivalentes von Mises máximas",
    "Esfuerzos axiales, momentos flectores y tensiones equivalentes von Mises máximas",
    "Esfuerzos cortantes, momentos flectores y tensiones equivalentes von Mises máximas",
    "Esfuerzos axiales y cortantes, momentos flectores y tensiones equivalentes von Mises máximas",
}};

}  // namespace

// The selection line comes before PushView because it is text at a fixed place in the view;
// markers and profile use model coordinates and go inside. The test of PickedNode is what allows
// DrawSelectionLine and DrawSelectionMarkers to dereference that node unchecked.
template <class T>
void GraphFem<T>::DrawMap() {
  if (Fem == nullptr) return;
  if (NodeOf(*Fem, Fem->PickedNode) != nullptr) {
    DrawSelectionLine();
    this->PushView();
    DrawSelectionMarkers();
    DrawResultProfile();
    this->PopView();
  }
  // Without a map the selection overlays above have still been drawn.
  if (Map == GraphMap::None) return;
  // The PassList object lives until the end of the if statement, so it is destroyed after the
  // element loop and before PopView. When it has been replayed, the loop is skipped.
  this->PushView();
  // The map changes with the model, its results, the state, the map code and range, not with the
  // view's rotation or pan: kept as a list, a large mesh turns at the speed of its list.
  if (const PassList<T> list(*this, PassListSlot::Map, ComputeMeshPassKey()); !list.Replayed())
    for (int i = static_cast<int>(Fem->Elements.size()) - 1; i >= 0; --i)
      if (IsElementShown(*Fem->Elements[static_cast<std::size_t>(i)])) DrawElement(i);
  this->PopView();
}

// Writes one line of text for the picked node and, if there is one, the profile's end node. The
// caller must have made sure that PickedNode names an existing node.
template <class T>
void GraphFem<T>::DrawSelectionLine() {
  const talu::Fem<T>& fem = *Fem;
  const Node<T>& a = *NodeOf(fem, fem.PickedNode);
  const Node<T>* b = NodeOf(fem, fem.ProfileEnd);
  this->PushMatrix();
  this->Color(0, 0, 0);
  SelectLabelFont(*this);
  const auto valueText = [&](const Node<T>& node) {
    // A node with no value for the current map adds an empty text, so its name still appears.
    const std::optional<T> value = ComputeMapValue(NodeResults(node, fem.StateShown));
    return value ? MapValueText(fem, Map, *value) : std::string();
  };
  // Three forms: node number and coordinates when no point is meshed there; the point's number
  // alone when ElementModel is set; otherwise both, such as "nodo 5 (punto 3)". Node indices start
  // at 0 and are shown from 1.
  std::string text = "nodo ";
  if (const Point<T>* point = PointAtNode(fem, a); point == nullptr)
    text += FormatNumber(a.Index + 1) + " (" + NodeCoordinates(fem, a) + ") ";
  else if (fem.ElementModel != 0)
    text += FormatNumber(point->Number) + "  ";
  else
    text += FormatNumber(a.Index + 1) + " (punto " + FormatNumber(point->Number) + ")  ";
  text += valueText(a);
  if (b != nullptr) {
    // The end node always shows its node number. With ElementModel set its point is not looked up,
    // so the coordinates follow instead.
    text += "   nodo " + FormatNumber(b->Index + 1);
    const Point<T>* point = fem.ElementModel != 0 ? nullptr : PointAtNode(fem, *b);
    text += point != nullptr ? " (punto " + FormatNumber(point->Number) + ")  " : " (" + NodeCoordinates(fem, *b) + ")  ";
    text += valueText(*b);
  }
  // Below the model's title and the legend's title when they are shown.
  const bool legendTitle = Map != GraphMap::None || (Flags & GraphFlags::Deform) != 0 || Flags > 0x3FF;
  // Counts this line and those above it, at 0.04 view sizes each: with both titles present the
  // text stands 0.12 view sizes below the top edge. DrawLegendTitle and StartLabelPlaces use the
  // same spacing.
  const T lines = 1 + (fem.Title.empty() ? 0 : 1) + (legendTitle ? 1 : 0);
  const T size = this->ViewSize();
  DrawLabel(Translate(text, 0, 0), this->ViewCentre[0] - 0.485 * this->ViewWidth,
            this->ViewCentre[1] + 0.5 * this->ViewHeight - 0.04 * lines * size, 0, 0, 0, 0, LabelRoom::Fixed);
  this->Flush();
  ReleaseLabelFont(*this);
  this->PopMatrix();
}

// Marks the picked node and the profile's end node with squares: one in a plane, three mutually
// perpendicular ones in space, so that a mark can be seen from any direction. PickedNode must be
// valid; a missing end node is skipped.
template <class T>
void GraphFem<T>::DrawSelectionMarkers() {
  const talu::Fem<T>& fem = *Fem;
  const int dimension = fem.GetDimension();
  const bool deformed = (Flags & GraphFlags::Deform) != 0;
  const T d = 0.005 * this->ViewSize();
  const auto marker = [&](const Node<T>& node) {
    // At least two components are asked for, since the marker needs x and y.
    const std::vector<T> at = deformed ? ComputeDeformedPosition(fem, node, std::max(dimension, 2))
                                       : node.Coordinates;
    const T x = Coordinate(at, 0), y = Coordinate(at, 1);
    if (dimension == 3) {
      const T z = Coordinate(at, 2);
      // Four corners per square, in the order x-y, x-z, y-z: square n takes entries 4n to 4n + 3,
      // and the loop below depends on that grouping.
      const std::array<std::array<T, 3>, 12> loops{{{x - d, y - d, z},
                                                    {x + d, y - d, z},
                                                    {x + d, y + d, z},
                                                    {x - d, y + d, z},
                                                    {x - d, y, z - d},
                                                    {x + d, y, z - d},
                                                    {x + d, y, z + d},
                                                    {x - d, y, z + d},
                                                    {x, y - d, z - d},
                                                    {x, y + d, z - d},
                                                    {x, y + d, z + d},
                                                    {x, y - d, z + d}}};
      for (std::size_t loop = 0; loop < 3; ++loop) {
        this->Begin(GL_LINE_LOOP);
        for (std::size_t k = 0; k < 4; ++k) this->Vertex(loops[4 * loop + k][0], loops[4 * loop + k][1], loops[4 * loop + k][2]);
        this->End();
      }
    } else {
      // Raised a little above z = 0, the plane in which the profile is drawn.
      const T z = 0.001 * this->ViewSize();
      this->Begin(GL_LINE_LOOP);
      this->Vertex(x - d, y - d, z);
      this->Vertex(x + d, y - d, z);
      this->Vertex(x + d, y + d, z);
      this->Vertex(x - d, y + d, z);
      this->End();
    }
  };
  if (deformed)
    this->Color(0.5, 0, 0);
  else
    this->Color(0, 0, 0);
  marker(*NodeOf(fem, fem.PickedNode));
  if (const Node<T>* end = NodeOf(fem, fem.ProfileEnd)) marker(*end);
}

// Samples the undeformed straight line between the two nodes, evaluates the map at each sample and
// plots the value at right angles to the line. Undeformed positions are used to look up results,
// displaced ones to draw. The first and last ordinates and the base line are stippled; the curve
// is a solid strip of width 2.
template <class T>
void GraphFem<T>::DrawResultProfile() {
  const talu::Fem<T>& fem = *Fem;
  const Node<T>* start = NodeOf(fem, fem.ProfileStart);
  const Node<T>* end = NodeOf(fem, fem.ProfileEnd);
  if (start == nullptr || end == nullptr || Map == GraphMap::StructuralError || !fem.HasContinuumElements() ||
      fem.GetDimension() != 2)
    return;
  const bool deformed = (Flags & GraphFlags::Deform) != 0;
  const std::vector<T> a{Coordinate(start->Coordinates, 0), Coordinate(start->Coordinates, 1)};
  const std::vector<T> b{Coordinate(end->Coordinates, 0), Coordinate(end->Coordinates, 1)};
  // Moves a sample by its own displacement times DeformScale, so the foot of each ordinate follows
  // the deformed body, which need not be the straight base line. Without deformation the point is
  // returned unchanged.
  const auto moved = [&](const std::vector<T>& p, const std::vector<T>& displacements) {
    std::vector<T> q = p;
    if (deformed)
      for (std::size_t c = 0; c < 2; ++c) q[c] += fem.DeformScale * Coordinate(displacements, c);
    return q;
  };
  const std::vector<T> a1 = deformed ? ComputeDeformedPosition(fem, *start, 2) : a;
  const std::vector<T> b1 = deformed ? ComputeDeformedPosition(fem, *end, 2) : b;
  this->Color(0, 0, 0);
  this->Enable(GL_LINE_STIPPLE);
  this->LineStipple(ProfileStippleFactor, ProfileStipple);
  this->Begin(GL_LINES);
  this->Vertex(a1);
  this->Vertex(b1);
  this->End();

  const std::size_t nodeCount = std::max<std::size_t>(1, fem.Nodes.size());
  // Fewer samples are taken as the mesh grows, which limits the total search work: 1000 up to 200
  // nodes, 200 for 1000 nodes, and never below 50, reached at 4000 nodes.
  const int steps = static_cast<int>(std::max<std::size_t>(50, nodeCount <= 200 ? 1000 : 200000 / nodeCount));
  // The largest value of the map stands 0.12 view sizes off the line; a map of nothing but
  // zeros (or of no finite range) lies on it.
  const T largest = std::max(std::abs(this->MapMin), std::abs(this->MapMax));
  // With a view size of 10, a largest value of 50 and a DiagramFactor of 1, the scale is 0.024, so
  // the value 50 stands 1.2 off the line.
  const T scale = largest > 0 && std::isfinite(largest) ? 0.12 * this->ViewSize() / largest * DiagramFactor : T(0);
  // The line's direction turned by a quarter circle. From (0, 0) to (4, 0) the offset direction is
  // (0, 1): positive values lie to the left of the way from start to end, negative ones to the
  // right.
  const T turn = std::atan2(b1[1] - a1[1], b1[0] - a1[0]) + 0.5 * std::numbers::pi_v<T>;
  const T ux = std::cos(turn), uy = std::sin(turn);
  const auto sample = [&](int i) {
    const T t = static_cast<T>(i) / static_cast<T>(steps);
    return std::vector<T>{(1 - t) * a[0] + t * b[0], (1 - t) * a[1] + t * b[1]};
  };

  this->Begin(GL_LINES);
  // True while the previous sample had results. Starting with true keeps the first sample from
  // being drawn as a return into the mesh.
  bool penDown = true;
  PointResults<T> found;
  for (int i = 0; i <= steps; ++i) {
    const std::vector<T> p = sample(i);
    if (!ResultsAt(fem, p, found)) {
      // Outside the mesh the curve drops to the line at the last sample inside.
      if (penDown && i > 0) {
        // penDown with i > 0 means that sample i - 1 was inside. It is evaluated again into a
        // separate object because the failed lookup was given `found`, and its displacement is
        // needed to place the foot.
        const std::vector<T> q = sample(i - 1);
        PointResults<T> before;
        this->Vertex(ResultsAt(fem, q, before) ? moved(q, before.Displacements) : q);
      }
      penDown = false;
      continue;
    }
    const std::vector<T> p1 = moved(p, found.Displacements);
    // Back inside the mesh, the curve restarts from its foot, so a hole in the mesh shows as a
    // stretch along the line and not as a slope between two values.
    if (!penDown) {
      this->Vertex(p1);
      penDown = true;
    }
    // A point inside the mesh without a value for this map is plotted as zero.
    const T v = ComputeMapValue(found).value_or(T(0));
    if (i == 0) this->Vertex(p1);
    const T cx = p1[0] + v * scale * ux, cy = p1[1] + v * scale * uy;
    this->Vertex(cx, cy, 0);
    if (i == 0) {
      // The start ordinate is complete. Its block is ended first because OpenGL does not accept
      // changes of line width or stipple between Begin and End; the strip then starts at the same
      // curve point.
      this->End();
      this->LineWidth(2);
      this->Disable(GL_LINE_STIPPLE);
      this->Begin(GL_LINE_STRIP);
      this->Vertex(cx, cy, 0);
    }
    // Ends the strip, goes back to thin stippled lines and draws the closing ordinate from the
    // curve to its foot. The block opened here is closed by the End after the loop.
    if (i == steps) {
      this->End();
      this->LineWidth(1);
      this->Enable(GL_LINE_STIPPLE);
      this->LineStipple(ProfileStippleFactor, ProfileStipple);
      this->Begin(GL_LINES);
      this->Vertex(cx, cy, 0);
      this->Vertex(p1);
    }
  }
  this->End();
  this->Disable(GL_LINE_STIPPLE);
}

// The colour bar and the rulers use the same strip at the bottom, so a map replaces the rulers.
// The title does not depend on the Scale flag.
template <class T>
void GraphFem<T>::DrawLegend() {
  if (Fem == nullptr) return;
  this->PushMatrix();
  SelectLabelFont(*this);
  if ((Flags & GraphFlags::Scale) != 0) {
    if (Map != GraphMap::None)
      DrawColourBar();
    else
      DrawScaleRulers();
  }
  DrawLegendTitle();
  this->Flush();
  ReleaseLabelFont(*this);
  this->PopMatrix();
}

// Draws a bar over the middle 80 % of the width, from 0.08 to 0.11 view sizes above the bottom
// edge, with nine values beneath it.
template <class T>
void GraphFem<T>::DrawColourBar() {
  const T low = this->MapMin, high = this->MapMax;
  const T size = this->ViewSize(), width = this->ViewWidth, cx = this->ViewCentre[0];
  const T y0 = this->ViewCentre[1] - 0.5 * this->ViewHeight + 0.08 * size;
  const T top = y0 + 0.03 * size;
  const T tolerance = ComputeMapTolerance();
  const T largest = std::max(std::abs(low), std::abs(high));
  // Written as a negation so that a NaN in `largest` also counts as negligible; the labels then
  // all read 0.
  const bool negligible = !(largest > tolerance);
  // The place of 0 on the bar; low * high < 0 keeps the range from being empty.
  const bool zeroInside = low * high < 0 && !negligible;
  // For a range from -1 to 3, low / (high - low) is -0.25, so zero stands 0.25 * 0.8 = 0.2 widths
  // left of the centre, a quarter of the way along the bar.
  const T zeroX = zeroInside ? cx - (low / (high - low) + 0.5) * 0.8 * width : T(0);
  if (zeroInside) {
    this->Color(0, 0, 0);
    this->Begin(GL_LINES);
    this->Vertex(zeroX, top, 0);
    this->Vertex(zeroX, y0, 0);
    this->End();
  }
  this->Begin(GL_QUAD_STRIP);
  // Both ends are included: 201 pairs of vertices bound the 200 steps, the first coloured for the
  // minimum and the last for the maximum.
  for (int i = 0; i <= LegendBarSteps; ++i) {
    const T r = static_cast<T>(i) / LegendBarSteps;
    this->Color(ComputeMapColor(low + (high - low) * r).data());
    const T x = cx + 0.8 * width * (r - 0.5);
    this->Vertex(x, top, 0);
    this->Vertex(x, y0, 0);
  }
  this->End();
  this->Color(0, 0, 0);
  // If one end is within the tolerance, that end's own label is already written as 0 and a second
  // zero would stand close beside it.
  if (zeroInside && std::abs(low) > tolerance && std::abs(high) > tolerance) DrawLabel("0", zeroX, top, 0, -0.5, 0, 0.6, LabelRoom::Fixed);
  const bool longer = Fem->LongFormat != 0;
  for (int j = 0; j <= LegendLabelIntervals; ++j) {
    const T r = static_cast<T>(j) / LegendLabelIntervals;
    T value = low + (high - low) * r;
    // The two ends and the middle (j = 0, 4, 8) are snapped to 0 within the tolerance, so a
    // symmetric range does not show a rounding remainder at its centre. The odd labels go one row
    // lower, which keeps long neighbouring numbers apart.
    if (negligible || ((j % 4) == 0 && std::abs(value) <= tolerance)) value = 0;
    DrawLabel(FormatNumber(static_cast<double>(value), longer ? 14 : 10, longer ? 8 : 4, NotationScientific),
              cx + 0.8 * width * (r - 0.5), y0, 0, -0.5, 0, j % 2 == 0 ? -1.4 : -2.9, LabelRoom::Fixed);
  }
}

// Draws one ruler for model lengths and one for each visible diagram or deformation, each in its
// own colour and with a round end value.
template <class T>
void GraphFem<T>::DrawScaleRulers() {
  const T size = this->ViewSize(), width = this->ViewWidth;
  const T bottom = this->ViewCentre[1] - 0.5 * this->ViewHeight;
  const T y0 = bottom + 0.08 * size;
  struct Ruler {
    bool Shown;
    T UnitLength;  // model units per unit of the quantity
    std::array<T, 3> Colour;
  };
  const std::array<Ruler, 5> diagrams{{
      {(Flags & GraphFlags::Deform) != 0, Fem->DeformScale, {0.5, 0, 0}},
      {(Flags & GraphFlags::Axil) != 0, DiagramScales[0], {1, 0, 1}},
      {(Flags & GraphFlags::Shear) != 0, DiagramScales[1], {0, 0.5, 0}},
      {(Flags & GraphFlags::Bend) != 0, DiagramScales[2], {0, 0, 1}},
      {(Flags & GraphFlags::VonMises) != 0, DiagramScales[3], {1, 0.5, 0}},
  }};
  std::vector<Ruler> rulers;
  // The black length ruler has one model unit per unit. It is left out for a model without points
  // or a view of zero size.
  if (!Fem->Points.empty() && size != 0) rulers.push_back({true, 1, {0, 0, 0}});
  for (const Ruler& ruler : diagrams)
    if (ruler.Shown && ruler.UnitLength != 0) rulers.push_back(ruler);
  // Slots are 0.15 widths apart; with all six rulers the last starts at 0.31 widths right of the
  // centre.
  T x0 = this->ViewCentre[0] - 0.44 * width;
  for (const Ruler& ruler : rulers) {
    // A ruler of a negative scale reads its magnitude; one of no defined length is left out.
    const T unitLength = std::abs(ruler.UnitLength);
    // The quantity that would make a ruler 0.065 view sizes long. With a size of 10 and a scale of
    // 100 it is 0.0065, which RulerValue raises to 0.01, so the ruler is 1 model unit long.
    const T target = 0.065 * size / unitLength;
    const T value = RulerValue(target);
    const T length = value * unitLength;
    if (target > 0 && std::isfinite(target) && std::isfinite(length)) {
      this->Color(ruler.Colour.data());
      this->Begin(GL_LINES);
      for (int j = 0; j <= 10; ++j) {
        const T x = x0 + j * length / 10;
        // The marks hang down from y0: 0.03 view sizes at the two ends, 0.02 in the middle and
        // 0.01 at the other tenths.
        const T reach = j == 0 || j == 10 ? 0.05 : j == 5 ? 0.06 : 0.07;
        this->Vertex(x, y0, 0.001 * size);
        this->Vertex(x, bottom + reach * size, 0.001 * size);
      }
      this->End();
      DrawLabel("0", x0, bottom + 0.05 * size, 0, -0.5, 0, -1.4, LabelRoom::Fixed);
      DrawLabel(FormatNumber(static_cast<double>(value)), x0 + length, bottom + 0.05 * size, 0, -0.5, 0, -1.4,
                LabelRoom::Fixed);
    }
    // Advanced outside the test, so a ruler that was left out still keeps its slot empty.
    x0 += 0.15 * width;
  }
}

template <class T>
void GraphFem<T>::DrawLegendTitle() {
  const std::string text = LegendTitleText();
  if (text.empty()) return;
  this->Color(0, 0, 0);
  // The first title line if the model has no title of its own, otherwise the second.
  const T below = Fem->Title.empty() ? 0.04 : 0.08;
  DrawLabel(Translate(text, 0, 0), this->ViewCentre[0] - 0.485 * this->ViewWidth,
            this->ViewCentre[1] + 0.5 * this->ViewHeight - below * this->ViewSize(), 0, 0, 0, 0, LabelRoom::Fixed);
}

// A map title takes precedence; a code outside the table or without a title falls back to the
// diagrams shown, unless Torsor is set. The deformation factor is then added, as in
// "Desplazamiento X  (deformada x 100)", or stands alone.
template <class T>
std::string GraphFem<T>::LegendTitleText() const {
  std::string text;
  if (Map >= 0 && static_cast<std::size_t>(Map) < MapTitles.size() && MapTitles[static_cast<std::size_t>(Map)].Plain[0] != 0) {
    const MapTitle& title = MapTitles[static_cast<std::size_t>(Map)];
    // One axisymmetric area is enough to switch the whole title to the R, Z and C axes.
    const bool axisymmetric = std::any_of(Fem->Areas.begin(), Fem->Areas.end(), [](const auto& area) {
      return area->ElementKind == ElementKindAxisymmetric;
    });
    text = axisymmetric && title.Axisymmetric != nullptr ? title.Axisymmetric : title.Plain;
  } else if ((Flags & GraphFlags::Torsor) == 0) {
    // The bits form the index into DiagramTitles, always 0 to 15: axial and bending give 1 | 4 =
    // 5, "Esfuerzos axiales y momentos flectores".
    const int shown = ((Flags & GraphFlags::Axil) != 0 ? 1 : 0) | ((Flags & GraphFlags::Shear) != 0 ? 2 : 0) |
                      ((Flags & GraphFlags::Bend) != 0 ? 4 : 0) | ((Flags & GraphFlags::VonMises) != 0 ? 8 : 0);
    text = DiagramTitles[static_cast<std::size_t>(shown)];
  }
  if ((Flags & GraphFlags::Deform) != 0) {
    const std::string factor = FormatNumber(static_cast<double>(Fem->DeformScale));
    text = text.empty() ? "Deformada x " + factor : text + "  (deformada x " + factor + ")";
  }
  return text;
}

// Counts the model's title, the legend title and the selection line, for StartLabelPlaces to
// reserve their height.
template <class T>
int GraphFem<T>::TitleLineCount() const {
  if (Fem == nullptr) return 0;
  return (Fem->Title.empty() ? 0 : 1) + (LegendTitleText().empty() ? 0 : 1) +
         (NodeOf(*Fem, Fem->PickedNode) != nullptr ? 1 : 0);
}

template <class T>
void GraphFem<T>::StartLabelPlaces() {
  // Converts view units to panel pixels: a panel 800 wide showing 4 units gives 200 pixels per
  // unit. All rectangles below are in pixels, with y measured upwards from the bottom edge.
  const T pixels = this->PanelWidth / this->ViewWidth;
  const T size = this->ViewSize() * pixels;  // in pixels
  const T height = LabelHeight * LabelUnit(*this) * size;
  const T width = this->PanelWidth, top = this->PanelHeight;
  // A third of the font's height apart, about a blank's width, two numbers side by side read as two.
  LabelsTaken.Start(width, top, height, T(LabelFontHeight(LabelUnit(*this))) / 3);
  // Without a model there are no titles or scales, so nothing is reserved.
  if (Fem == nullptr) return;
  // The title lines, 0.04 view sizes apart from the top down; the last with its descent.
  const int lines = TitleLineCount();
  // Two lines with a view size of 500 pixels take the top 40 pixels plus the descent, over the
  // full width. The bottom strip of 0.11 view sizes reaches exactly to the top of the colour bar.
  if (lines > 0) LabelsTaken.Take({0, top - 0.04 * lines * size - LabelDescent * height, width, top});
  // The colour bar or the rulers with their labels, and the logo in the lower right corner.
  if ((Flags & GraphFlags::Scale) != 0) LabelsTaken.Take({0, 0, width, 0.11 * size});
  LabelsTaken.Take({width - LogoIndent(), 0, width,
                    0.02 * size + (1 - LabelDescent) * height});
}

// The template bodies are defined here, so other translation units can link only the
// instantiations listed. A new method of this class defined here needs its own line if it is
// called from elsewhere.
template void GraphFem<double>::DrawMap();
template void GraphFem<double>::DrawSelectionLine();
template void GraphFem<double>::DrawSelectionMarkers();
template void GraphFem<double>::DrawResultProfile();
template void GraphFem<double>::DrawLegend();
template void GraphFem<double>::DrawColourBar();
template void GraphFem<double>::DrawScaleRulers();
template void GraphFem<double>::DrawLegendTitle();
template std::string GraphFem<double>::LegendTitleText() const;
template void GraphFem<double>::StartLabelPlaces();
template int GraphFem<double>::TitleLineCount() const;

}  // namespace talu
