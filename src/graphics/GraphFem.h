// The graphics view of one problem: the model drawn, the display selections of the tool buttons,
// the reference values the drawing passes share, and the scene: its extents, its dispatcher, the
// passes in the dispatcher's order and the node pick.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "graphics/GraphFlags.h"
#include "graphics/GraphOpengl.h"
#include "graphics/PanelMarks.h"
#include "graphics/PlacedLabels.h"

namespace talu {

template <class T>
class Fem;
template <class T>
class Area;
template <class T>
class Element;
template <class T>
class LineCoupling;
template <class T>
class Line;
template <class T>
struct PointResults;
template <class T>
class Node;
template <class T>
class Volume;

// The larger von Mises stress of the two extreme fibres of the line's section at the arc length,
// taken beside the web of a catalogue profile and on the middle axis of other sections.
template <class T>
T ComputeSectionStressMaximum(const talu::Fem<T>& fem, const Line<T>& line, T arcLength, T axial, T shear,
                              T bending);

// The mean normal angle, in radians, of the first two boundary lines through the node; through a
// coupling line, the angle at the node coupled to it; 0 when none.
template <class T>
T ComputeBoundaryAngleAtNode(const talu::Fem<T>& fem, const Node<T>& node);

// How a label meets the labels drawn before it in the frame: drawn in any case and its place kept;
// drawn only where it overlaps none and lies on the panel, its place then kept (value and
// numbering labels, of which a large model asks far more than a panel can show); or a text fixed
// on the panel (title, legend, logo), whose band the frame keeps from its start.
enum class LabelRoom { Kept, WhereFree, Fixed };

// A value label of the bar diagrams, one for each extreme of a diagram along a chain of bar lines,
// planned before it is drawn: where DrawLabel puts it, the label group (one kind on one chain) it
// belongs to, and its claim to room. The labels claim their room before the other labels of the
// frame are drawn, the larger ordinate first.
template <class T>
struct DiagramLabel {
  std::string Text;
  T X = 0, Y = 0;                          // the diagram's tip
  T PerCharacter = 0, Across = 0, Up = 0;  // DrawLabel's shifts
  LabelBox<T> Box;
  std::size_t Group = 0;
  T Ordinate = 0;  // the tip's distance from the bar
  bool Kept = false;
};

template <class T>
struct DiagramLabelPlan {
  bool Made = false;
  std::vector<int> GroupKinds;          // in drawing order
  std::vector<DiagramLabel<T>> Labels;  // group by group
  std::vector<std::size_t> Order;       // of the claims to room
};

template <class T>
class GraphFem : public GraphOpengl<T> {
 public:
  // Not owned. Within the view and its subclasses `Fem` names this member: the model's class is
  // talu::Fem there.
  talu::Fem<T>* Fem = nullptr;
  int Flags = 0;                // GraphFlags bits
  int Map = GraphMap::None;
  int NumberingSelector = 1;  // one bit of 1, 2, 4 ... 0x40
  int ScaleKind = 1;          // scales of the state shown (1) or of all states (2)
  T SymbolFactor = 1.0;
  T SectionFactor = 1.0;
  T TextScale = 1.0;
  T DiagramFactor = 1.0;
  bool UseTextScale = true;  // label fonts follow TextScale
  // Within a load pass the value labels of all its symbols share one label font, made when the
  // first of them needs it (LabelFontPass in GraphFemSymbols.h).
  bool LabelFontShared = false;
  bool LabelFontMade = false;
  std::array<T, 4> DiagramScales{0, 0, 0, 0};
  // The places of the labels of the frame drawn, started by the normal pass; the texts and panel
  // anchors of the distributed loads' values of the line-load pass drawn.
  PlacedLabels<T> LabelsTaken;
  std::vector<std::pair<std::string, std::array<T, 2>>> SpreadValuesShown;
  // The diagram labels of the frame, planned as it starts.
  DiagramLabelPlan<T> DiagramLabels;
  // The sign markers of the diagram pass drawn.
  PanelMarks<T> DiagramMarks;
  // Largest loads shown: forces, moments, distributed loads, other local components.
  std::array<T, 4> LoadMaxima{0, 0, 0, 0};
  // Largest body force shown, as the magnitude of its vector (a field's source as its value).
  T BodyForceMaximum = 0;
  bool AreaFillFailed = false;

  explicit GraphFem(talu::Fem<T>* model) : Fem(model) {}

  // Normal pass: extents, then the model view, or the stiffness pattern (Fem->ShowAssembly) or
  // the section stresses (Fem->ShowSection) in its place; pick pass: active nodes and elements
  // under their selection names.
  void DrawScene(bool pick) override;
  // Index in Fem->Nodes of the node under the position, or -1.
  int PickNode(int x, int y);
  void ComputeDeformationScale() override;
  bool ComputeExtents() override;

  // The passes of the model view, in the dispatcher's order.
  virtual void DrawPickedElement();
  virtual void DrawAxes();
  virtual void DrawCouplings();
  virtual void DrawSupportsStates();
  virtual void DrawLoadsPointsStates();
  virtual void DrawLoadsLinesStates();
  virtual void DrawLoadsAreasStates();
  virtual void DrawLoadsVolumesStates();
  virtual void DrawGravityStates();
  virtual void DrawLoadsNodesStates();
  virtual void DrawReactionsStates();
  virtual void DrawPoints();
  void DrawLines() override;
  virtual void DrawAreas();
  virtual void DrawDeformed();
  virtual void DrawOutlines();
  // Element `element` of Fem->Elements outlined in the current matrix; highlighted, red and wide.
  void DrawElementOutline(int element, bool highlight);
  // One vertex per listed local node of the element, displaced while the deformed shape is shown;
  // stops at the first node, coordinate or displacement missing. The caller opens the primitive.
  void EmitElementVertices(int element, std::span<const int> localNodes);
  virtual void DrawShadedFaces();
  virtual void DrawDiagrams();
  virtual void DrawTitle(bool withState);
  virtual void DrawLogo();
  virtual void DrawLegend();
  virtual void DrawMap();
  virtual void DrawNumbering();
  // Closing step of the shaded faces while the deformed shape is shown: the frame bars' marks.
  virtual void DrawDeformedBarMarkers();
  // The special views drawn instead of the model.
  virtual void DrawStiffnessMatrix();
  virtual void DrawSectionStresses();
  // One coupling group's symbol; mask: x, y translation and a further DOF coupled.
  virtual void DrawCouplingGroup(LineCoupling<T>& group, const std::array<bool, 3>& mask);
  // The bar cross-sections (Sections flag), drawn by the shaded-faces pass.
  virtual void DrawSections();
  // The section of bar line `line` (index in Fem->Lines) at arc length s, centred at
  // ViewCentre + (dx, dy), turned by angle (radians), its contour divided by divisor.
  virtual void DrawSectionShape(int line, T s, T dx, T dy, T angle, T divisor);
  // What the pick pass names: node `index` of Fem->Nodes, element `index` of Fem->Elements.
  virtual void DrawNode(int index);
  virtual void DrawElement(int index);
  // A circle or arc about (x, y, z) in the x-y plane, angles in radians, turned by angle about Y;
  // filled as a fan from the centre; colour r, g, b or null. A coloured full outline covers its
  // inside in white.
  void DrawArc(T x, T y, T z, T radius, T angle, T from, T to, bool filled, const T* colour, int segments);
  // The bar diagrams: the scale of each diagram kind (0 axial, 1 shear, 2 moment, 3 von Mises)
  // over the states the view measures; a framed sign marker centred at (x, y) with its local x
  // axis at angle; the outline vertices of element `element` of line `line` in the state shown.
  void ComputeDiagramScales();
  void DrawDiagramMarker(int kind, T x, T y, T angle, T value);
  void SampleDiagramElement(int line, int element, int component);
  // The same for the maximum or the minimum envelope of the envelope shown; range 0 emits every
  // sample, -1 the first only, any other value the last only.
  void SampleEnvelopeElement(int line, int element, int component, bool maximum, int range);
  // The current map's value at node position `node` of element `element` in `state`.
  virtual T ComputeMapValue(int element, int node, int state);
  // The current map's value of a node's or a point's results, none for a code without a value.
  std::optional<T> ComputeMapValue(const PointResults<T>& results) const;
  // The palette: the zero tolerance of the current map, and the colour of a value within the map
  // range, blue through cyan, green and yellow to red.
  T ComputeMapTolerance() const;
  std::array<T, 3> ComputeMapColor(T value) const;
  // One face of the element through its local nodes in boundary order, sampled along its edges
  // and cut into triangles coloured by the map.
  void DrawMapPolygon(int element, const std::vector<int>& nodes);
  // The vertices of a bar's axis for the caller's line strip: with `colour` in the map's colour
  // for bars, with `deformed` along the bar's deflected shape while it is shown.
  void DrawMapLine(int element, bool colour, bool deformed);

  // The symbols called by the state passes, and the spring symbol of DrawLines.
  void DrawSupports(int state) override;
  void DrawLoadsPoints(int state, T factor) override;
  void DrawLoadsLines(int state, T factor) override;
  void DrawLoadsAreas(int state, T factor) override;
  void DrawLoadsVolumes(int state, T factor) override;
  void DrawSupportsLine(Line<T>& line, int state) override;
  void DrawSupportsArea(Area<T>& area, int state) override;
  void DrawLoadsPoint(Point<T>& point, int state, T factor) override;
  void DrawSpring(Line<T>* line) override;
  // The symbols of one load kind over one area or volume, values times the factor.
  virtual void DrawLoadsAreaGlobal(Area<T>& area, int state, T factor);
  virtual void DrawLoadsAreaLocal(Area<T>& area, int state, T factor);
  virtual void DrawLoadsAreaHydrostatic(Area<T>& area, int state, T factor);
  virtual void DrawLoadsAreaCircumferential(Area<T>& area, int state, T factor);
  virtual void DrawLoadsAreaVolumetric(Area<T>& area, int state, T factor);
  virtual void DrawLoadsAreaThermal(Area<T>& area, int state, T factor);
  virtual void DrawLoadsAreaCentrifugal(Area<T>& area, int state, T factor);
  virtual void DrawLoadsVolumeVolumetric(Volume<T>& volume, int state, T factor);
  virtual void DrawLoadsVolumeThermal(Volume<T>& volume, int state, T factor);
  // Gravity of one state as double-headed arrows at the box centre; the accelerations given.
  void DrawGravity(int state, T factor);
  void DrawAccelerationArrows(const std::vector<T>& accelerations);
  // Reactions of one state: stippled force arrows and, in plane models, moment arcs.
  void DrawReactions(int state, T factor);
  void DrawReactionsNode(const Node<T>& node, int state, T factor);
  // An arrow of direction angle at a node of a bar structure leaves the node (else it arrives).
  bool IsReactionArrowOutward(const Node<T>& node, T angle) const;
  // The loads of one line: one slot of a concentrated or distributed kind, or its marks.
  void DrawLoadsLineGlobalPoint(Line<T>& line, int state, int slot, T factor);
  void DrawLoadsLineLocalPoint(Line<T>& line, int state, int slot, T factor);
  void DrawLoadsLineGlobalDistributed(Line<T>& line, int state, int slot, T factor);
  void DrawLoadsLineLocalDistributed(Line<T>& line, int state, int slot, T factor);
  void DrawLoadsLineThermal(Line<T>& line, int state, T factor);
  void DrawLoadsLineFit(Line<T>& line, int state, T factor);
  // In red at (x, y, z): a thermometer, or a ring under a frame, with the value labelled in the
  // direction of the angle.
  void DrawThermalMark(T value, T x, T y, T z, T angle);
  void DrawFitMark(T value, T x, T y, T z, T angle);
  // The direction (radians) leaves the point away from its bars rather than into them; on a tie,
  // the direction has a positive x (tieByCosine) or points away from the model box's centre.
  bool IsDirectionOutwardAtPoint(const Point<T>& point, T angle, bool tieByCosine) const;

  // The symbol primitives. Angles are in radians; a symbol is built along its local x axis (an arc
  // in the local x-y plane), then turned by a1 about Y and by a2 about Z at its anchor. A colour is
  // r, g, b, or null to keep the current one; the transform is left as it was.
  // A straight arrow from the anchor, or ending on it when the length is negative; head factor k
  // (1 the standard head, 0.25 |length| long).
  void DrawArrow(T x, T y, T z, T length, T a1, T a2, T head, const T* colour = nullptr);
  // A moment arrow on the circle of |radius| about the anchor, from arc angle a to b (head at b) for
  // a positive radius, from b to a for a negative one.
  void DrawArrowArc(T x, T y, T z, T radius, T a1, T a, T b, T head, const T* colour = nullptr);
  // An arrow from (x, y, z) to (x + dx, y + dy, z + dz).
  void DrawVectorLine(T x, T y, T z, T dx, T dy, T dz, const T* colour = nullptr);
  // The text beside (x, y, z) on the side the angle points to, through the current font; true when
  // it found room.
  bool DrawValueLabel(const std::string& text, T x, T y, T z, T angle);
  // The same for the value of a distributed load, left out where the same value of a distributed
  // load stands written near: a load spread over many short lines reads once, not along a band.
  void DrawSpreadValueLabel(const std::string& text, T x, T y, T z, T angle);

  // The support symbols of one state. The symbol of a point, oriented by its lines, its local axes
  // and its place in the model box; one symbol at a position (the restrained components of flags
  // give its shape; a plane one points along angle, with its displaced copy while the deformed
  // shape is shown, at the displacements given or found at the position); the spatial restraint
  // cone at the current origin, its body along -x; a prescribed potential with its value; cones
  // along the rows of local axes for the first three flags set.
  void DrawSupportsPoint(Point<T>& point, int state);
  void DrawSupportSymbol(const std::vector<T>& position, const std::vector<T>& displacements, T angle,
                         const std::vector<char>& flags);
  void DrawSupportCone(bool translation);
  void DrawFieldSupport(const std::vector<T>& position, T angle, char restrained, T value);
  void DrawSupportsLocalAxes(const std::vector<T>& position, const std::vector<T>& displacements,
                             const std::vector<std::vector<T>>& axes, const std::vector<char>& flags);

  // The text through the current font at (x, y, z), moved kx times its width and ox label widths
  // across and oy times its height up (its width len label widths and its height a label height,
  // or as the window's glyphs measure it); exponents lose their leading zero ("1e-05" becomes
  // "1e-5"). True when drawn: a label that must find room may be left out.
  bool DrawLabel(std::string text, T x, T y, T z, T kx, T ox, T oy, LabelRoom room = LabelRoom::Kept);
  // The panel box of that label.
  LabelBox<T> LabelBoxOf(std::string text, T x, T y, T z, T kx, T ox, T oy);
  // The value labels of the bar diagrams of the state shown, when they are asked: their places,
  // their room taken from the frame's label places.
  void PlanDiagramLabels();
  // Empties the label places for the frame and keeps the bands of the title lines at the top and
  // of the legend at the bottom.
  void StartLabelPlaces();
  // The lines at the top of the panel: the model's title, the legend's and the picked node's.
  int TitleLineCount() const;
  // How far the logo's start stands in from the panel's right edge, in pixels.
  T LogoIndent() const;

 protected:
  // Active and dense enough to be drawn: only such elements are drawn and picked.
  bool IsElementShown(const Element<T>& element) const;
  // The states whose results the scales measure: every state but 0 (ScaleKind 2), the state
  // shown, or the members of the envelope shown.
  std::vector<int> ShownStates() const;
  // What the mesh passes kept as display lists draw from: the view's selections and sizes, and
  // the model's nodes and elements with the results of the state shown, folded into a checksum.
  PassKey ComputeMeshPassKey() const;
  // The faces of every area: side 0 flat, 1 the top and -1 the bottom of a plane model's slabs.
  void DrawAreaFaces(int side);
  // The shaded-faces pass's elements: bars, volume faces and area blocks.
  void DrawElementFaces(bool mesh, bool continuum, bool deformed);

 private:
  void ComputeModelBox();
  void ComputeReserves();
  void ComputeMapRange();
  void ComputeLoadMaxima();
  // The steps of the bar diagrams of a load state, each over every line.
  void DrawDiagramMarkers();
  void DrawDiagramOutlines();
  void DrawDiagramLabels();
  // Whether the diagram pass draws: a diagram asked of a model that has them.
  bool DrawsDiagrams() const;
  // Widens the view fitted to the model box where the bar diagrams of the state shown, with room
  // for their value labels, would reach past the panel or into the bands of the title lines and
  // the rulers.
  void FitDiagrams();
  // Takes the room of the planned label when it is free.
  void ClaimDiagramLabel(DiagramLabel<T>& label);
  // The bar diagrams of the envelope shown: both envelopes of each kind with markers and labels.
  void DrawEnvelopeDiagrams();
  // The steps of the map pass and of the legend.
  void DrawSelectionLine();
  void DrawSelectionMarkers();
  void DrawResultProfile();
  void DrawColourBar();
  void DrawScaleRulers();
  void DrawLegendTitle();
  // The legend's title line: the map's title or the diagrams', with the deformed shape's factor;
  // empty when there is none.
  std::string LegendTitleText() const;
  // The panel box of the label text whose raster position is (x, y, z) in model coordinates
  // turned by the view: as the window's label font draws it.
  LabelBox<T> LabelBoxAt(T x, T y, T z, const std::string& text);
  // DrawLabel's text, its exponents shortened in place, and its raster position.
  std::array<T, 3> LabelRaster(std::string& text, T x, T y, T z, T kx, T ox, T oy);
  // The panel pixel, y upwards, of (x, y, z) in model coordinates turned by the view.
  std::array<T, 2> PanelPoint(T x, T y, T z) const;
  // The panel box of the points of the area's contour lines.
  LabelBox<T> PanelExtent(const Area<T>& area) const;
  // Keeps the labels drawn later off a round symbol of the radius about (x, y, z): a moment.
  void TakeSymbolRoom(T x, T y, T z, T radius);
  // A plane concentrated force and moment at p of a line with normal angle theta there.
  void DrawLineConcentrated(const std::array<T, 3>& p, T theta, T force, T phi, T moment);
  T UpperLabelAngle(const Line<T>& line) const;
  void DrawMarkOutline(T left, T right, T bottom, T top, T z);
  void DrawMarkLabel(T value, T x, T y, T z, T angle);
};

extern template class GraphFem<double>;

}  // namespace talu
