// The model of one problem tab: the data text being read, everything it defines, the mesh made
// from it, the options of the tab, the names and kept expressions of the data language, the
// Gmsh model and the state flags the main window enables its commands by.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/MatrixCsr.h"
#include "base/PhaseTimer.h"
#include "base/ProgressCallback.h"
#include "base/ProgressPacer.h"
#include "elements/Material.h"
#include "elements/PropertySet.h"
#include "expression/ControlStatements.h"
#include "expression/ExpressionEvaluator.h"
#include "geometry/GeometryGmsh.h"
#include "geometry/Node.h"
#include "model/ElementKindCounts.h"
#include "model/EntityNumberIndex.h"
#include "model/MatrixStorage.h"
#include "model/PointGroupIndex.h"
#include "model/PointLineIndex.h"
#include "model/ModelExtent.h"
#include "model/PointPlaceIndex.h"

namespace talu {

template <class T>
class Point;
template <class T>
class Line;
template <class T>
class Area;
template <class T>
class Volume;
template <class T>
class LineCoupling;
template <class T>
class AreaCoupling;
template <class T>
class VolumeCoupling;
template <class T>
class Element;
struct SolverCostEstimate;

// Look-ahead classes of PeekToken, one bit each so that readers test several with one mask.
enum TokenClass : int {
  TokenNumber = 1,
  TokenExpression = 2,
  TokenCommand = 8,
  TokenSubcommand = 16,
  TokenIdentifier = 32,
  TokenColon = 64,
  TokenComma = 128,
  TokenEnd = 256,
  TokenInvalid = 512,
};

// What the user picked in the graph; written and read by the main window and the drawing only.
struct PickState {
  std::array<int, 6> Indices{-1, -1, -1, -1, -1, -1};
  std::array<char, 3> Flags{0, 0, 0};
  int Index = -1;
};

// Marker of an integer the data did not give.
constexpr int UnsetInteger = 0x3fffffff;

template <class T>
class Fem {
 public:
  // Titles keep at most this many characters.
  static constexpr std::size_t TitleLimit = 255;

  std::stringstream DataStream;
  char DataRead = 0;
  char Meshed = 0;
  char Analysed = 0;
  char StopFlag = 1;
  talu::PickState PickState;
  Element<T>* ErrorElement = nullptr;
  std::string Title;
  std::vector<std::unique_ptr<Point<T>>> Points;
  std::vector<std::unique_ptr<Line<T>>> Lines;
  std::vector<std::unique_ptr<Area<T>>> Areas;
  std::vector<std::unique_ptr<Volume<T>>> Volumes;
  std::vector<std::unique_ptr<Material<T>>> Materials;
  std::vector<std::unique_ptr<PropertySet<T>>> Properties;
  int LoadStateCount = 0;
  std::vector<std::vector<T>> GravityAccelerations;
  std::vector<std::vector<int>> CombinationStates;
  std::vector<std::vector<T>> CombinationCoefficients;
  std::vector<std::vector<int>> EnvelopeStates;
  std::vector<char> StateDerived;
  std::vector<std::unique_ptr<Point<T>>> SemirigidJointPoints;
  // Coupling groups, named by what they list: points or nodes, lines, areas or elements.
  std::vector<std::unique_ptr<LineCoupling<T>>> CouplingPoints;
  std::vector<std::unique_ptr<AreaCoupling<T>>> CouplingLines;
  std::vector<std::unique_ptr<VolumeCoupling<T>>> CouplingAreas;
  std::vector<std::unique_ptr<PropertySet<T>>> SemirigidJointProperties;
  std::vector<std::unique_ptr<Line<T>>> SemirigidJointSprings;
  int IntegrationOrder = 0;
  char ExactLoads = 1;
  MatrixStorageKind MatrixStorage = MatrixStorageSparse;
  char Iterative = 1;
  char Renumbering = 0;
  char WireModel = 0;
  char LongFormat = 0;
  char StressAveragingWeighted = 1;
  int ProgressId = 0;
  int ElementProductMode = 1;
  int DeviceIndex = -1;
  std::vector<std::unique_ptr<Node<T>>> Nodes;
  std::vector<std::unique_ptr<Element<T>>> Elements;
  int DofCount = 0;
  talu::SurfaceTriangulation<T> SurfaceTriangulation;
  int FailedState = 0;
  ExpressionEvaluator<T> Evaluator;
  int StateShown = -1;
  // The element picked in the graph, whose heading the results pane shows; negative when none.
  int PickedElement = -1;
  // The node picked in the graph and the two end nodes of the result profile (indices in Nodes),
  // -1 when none; written by the main window only.
  int PickedNode = -1;
  int ProfileStart = -1;
  int ProfileEnd = -1;
  // Some bar lines are selected: the diagrams and the section search keep to them.
  char LinesSelected = 0;
  T DeformScale = 0.0;
  char DataError = 0;
  int ErrorLineStart = -1;
  int ErrorLineLength = 0;
  T TotalVolume = 0.0;
  T TotalMass = 0.0;
  T DensityExponent = 1.0;
  T DensityShowLow = 0.001;
  T DensityShowHigh = 0.9;
  T DensityStiffnessFloor = 1e-9;
  int IterationCount = 0;
  T ConditionNumber = 0.0;
  T ErrorBound = 0.0;  // the largest over the states of the iterative solver's proved error bound
  // The load states of the last analysis whose loads and prescribed displacements all came to zero.
  std::vector<int> UnloadedStates;
  // Warnings of the last load application, one per load row that reaches nothing.
  std::vector<std::string> LoadWarnings;
  std::array<T, 3> ResultMaxima{0.0, 0.0, 0.0};
  char DesignModel = 0;
  char ElementModel = 0;
  // Every section belongs to a design model or to a finite-element model given by its nodes:
  // sets that model's flag, refusing a text that mixes the two.
  void OpenModelSection(bool elementModel);
  char SecondPass = 0;
  std::unique_ptr<GeometryGmsh<T>> Gmsh;
  char ElseIfPending = 0;
  talu::ConditionalStack ConditionalStack;
  std::vector<int> ControlBlocks;
  talu::LoopStack<T> LoopStack;

  // Progress of ReadData: its callback, null outside a reading, is called at most ten times a
  // second while the text is read (from the tokeniser and on every turn of a loop) and while the
  // read model is checked; a report may throw the stop request.
  ProgressCallback ReadProgress = nullptr;
  ProgressPacer ReadPacer;
  // The furthest the reading has come: a loop that reads its rows again does not move it back.
  std::streamoff ReadFurthest = 0;
  void ReportReadProgress();
  void ReportCheckProgress(std::size_t done, std::size_t total);
  // Look-up by number: the first entity of the list, in stored order, with that number, or null.
  // The lists of points, lines, materials and property sets are found through their indexes;
  // any other list is searched.
  template <class Entity>
  Entity* FindByNumber(const std::vector<std::unique_ptr<Entity>>& list, int number);
  // Whoever renumbers, moves, regroups or reorders entities of the indexed lists in place calls this.
  void ResetEntityIndexes();
  EntityNumberIndex<Point<T>> PointNumbers{Points};
  EntityNumberIndex<Line<T>> LineNumbers{Lines};
  EntityNumberIndex<Material<T>> MaterialNumbers{Materials};
  EntityNumberIndex<PropertySet<T>> PropertyNumbers{Properties};
  // Points near a place, for FindPoint; the first point-coupling group that holds a point.
  PointPlaceIndex<T> PointPlaces{Points};
  PointGroupIndex<T> PointGroups{CouplingPoints};
  // The lines holding each point, for the point's degree-of-freedom count (a const query).
  mutable PointLineIndex<T> PointLines{Lines};
  // The box of the points: the model's size and the length negligible at that size.
  mutable ModelExtent<T> Extent{Points};
  // The element kinds that the points, lines, areas and volumes carry; kinds are given through
  // them (Assign), so that the questions about the kinds of the whole model cost no search.
  mutable ElementKindCounts<Point<T>> PointKinds{Points};
  mutable ElementKindCounts<Line<T>> LineKinds{Lines};
  mutable ElementKindCounts<Area<T>> AreaKinds{Areas};
  mutable ElementKindCounts<Volume<T>> VolumeKinds{Volumes};

  explicit Fem(int tab);
  virtual ~Fem();
  Fem(const Fem&) = delete;
  Fem& operator=(const Fem&) = delete;

  // Back to the state before any reading; the options, SecondPass, the Gmsh model and the
  // data text are kept.
  virtual void Clear();
  void DeleteEntities(bool withMaterials);

  // Reads the whole data text into the model; every fault is an Error. The callback, when given,
  // receives the progress of the reading and the checks after it and may throw the stop request.
  virtual void ReadData(const std::string& text, ProgressCallback callback = nullptr);
  // Marks the line of the data text where reading stopped; correction -1 turns positions in the
  // CR LF text into positions of the editor, which counts a line end as one character.
  void LocateErrorLine(int correction);

  // Section readers: false, with nothing consumed, when the word is not their keyword; true once
  // the whole section is read.
  bool ReadTitle(std::istream& stream, std::string& word);
  virtual bool ReadParameters(std::istream& stream, std::string& word);
  virtual bool ReadMaterials(std::istream& stream, std::string& word);
  virtual bool ReadProperties(std::istream& stream, std::string& word);
  // Mesh sizes of points and areas, divisions and spacing ratios of lines; in a three-dimensional
  // model the first point or area section clears the model and starts the second reading.
  virtual bool ReadMeshing(std::istream& stream, std::string& word);

  // Tokeniser: the class of the next token, consuming blanks and comments only; with
  // runStatements the control statements that stand there are executed first.
  int PeekToken(std::istream& stream, bool runStatements);
  // The next blank-delimited word, cut before a comment or the end mark; with peek nothing of
  // it is consumed.
  void ReadWord(std::istream& stream, std::string& word, bool peek);
  bool IsExpressionNameNext(std::istream& stream);
  bool PeekKeywordKind(std::istream& stream, int* keywordClass);
  bool IsIdentifierNext(std::istream& stream);

  // One number or expression into *value (its ValueKind, or ValueKindInvalid with the rejected
  // word in text). Values that use names stay registered with the evaluator by the address of
  // *value, which must therefore not move while the model lives.
  int ReadValue(std::istream& stream, T* value, std::string& text, bool runStatements, bool expressionsAllowed,
                bool commaEnds);
  // The same into a place that lives only for the statement: nothing stays registered.
  int ReadValueOnce(std::istream& stream, T* value, std::string& text, bool runStatements, bool commaEnds);
  // Items v, a:b and a:b:c separated by commas, expanded; true on failure.
  bool ReadValueList(std::istream& stream, std::vector<T>& values, std::string& text);
  // Entity or load-state numbers, or the word for all of them; true on failure.
  bool ReadNumberList(std::istream& stream, std::vector<int>& numbers, std::string& text, bool& all);
  // A whole number (a record number, within 0.001 of it) that does not vary along a line; false,
  // with the word in text, when the value is refused.
  bool ReadRecordNumber(std::istream& stream, std::string& text, int* number);
  // Rewrites a refused value word as the reason that ends the caller's message.
  void DescribeInvalidValue(std::string& text, const std::string& defaultWords);

  // Control statements: true when one IF, ELSEIF, ELSE, END or FOR was consumed.
  bool ProcessControlStatement(std::istream& stream, bool executing);
  // Skips blanks, line ends and comments; true at the end of the text or at '#'.
  bool SkipBlanksAndComments(std::istream& stream);
  // Raises the message of text written after a statement word on its line.
  void CheckStatementEnd(std::istream& stream, const std::string& word);

  // Geometry sections ("PUNTOS", "NODOS", "LÍNEAS", ...) and the construction services of lines.
  virtual bool ReadGeometry(std::istream& stream, std::string& word);
  // The two ends of the newest line, found or made.
  void CreateStraightLineEnds(T x1, T y1, T x2, T y2);
  // At each point, the newest line becomes the arc of that radius tangent to the two straight
  // lines that end there, and those lines are shortened to the tangent points.
  void FilletLines(const std::vector<Point<T>*>& points, T radius);

  // Plane and solid geometry built by the program. Every point, line and area a builder needs is
  // found or made through FindPoint, FindLine and FindArea, so that new geometry shares what it
  // meets. The area or volume being built is the last of Areas or Volumes.
  // The first area with exactly these lines, in any order; made as a prepared mapped area when asked.
  Area<T>* FindArea(const std::vector<Line<T>*>& lines, bool create);
  Volume<T>* FindVolume(const std::vector<Area<T>*>& areas);
  // A two-point list A, B becomes A, P, B when a point P of the model lies at their middle.
  void InsertExistingMidPoint(std::vector<Point<T>*>& points);
  // A three-point list drops a middle point far from the middle that only one line uses.
  void DropOffCentreMiddlePoint(std::vector<Point<T>*>& points);
  // Takes the line out of the operands and of the newest area, and deletes it unless another area
  // holds it.
  void RemoveLine(Line<T>* line, const std::vector<Area<T>*>& operands);
  // Deletes the point unless an area other than the operands and the newest one uses it.
  void DeleteUnusedPoint(Point<T>* point, const std::vector<Area<T>*>& operands);
  void DeleteArea(Area<T>* area);
  // The mapped area, given more lines than a mapped area can hold, becomes a free area of the same
  // lines in its place in Areas. What the data gave the area stays with it; only the mesh kind and
  // the contour form are the free area's own. Every reference to the mapped area is turned to the
  // replacement before the mapped area is deleted.
  Area<T>& ReplaceByFreeArea(Area<T>& mapped);
  void CreateAreaTriangle(const std::vector<T>& coordinates);
  void CreateAreaQuadrangle(const std::vector<T>& coordinates);
  void CreateAreaRectangle(const std::vector<T>& corner, const std::vector<T>& sizes);
  void CreateVolumeBlock(const std::vector<T>& corner, const std::vector<T>& sizes);
  void CreateAreaPolygon(const std::vector<T>& centre, T radius, T startAngle, int sides);
  void CreateAreaCircle(const std::vector<T>& centre, T radius);
  // The crossing of two straight lines or circular arcs of a plane model into point[0..1].
  bool IntersectLines(const Line<T>& a, const Line<T>& b, std::vector<T>& point) const;
  // Cuts the contour lines of different areas at their crossings; true when a line that had to be
  // cut is of a kind that cannot be. A refusal (true or an error) first turns every mapped area it
  // cut into a free one, so that the listed pointers to those areas are stale then.
  bool SplitIntersectingLines(const std::vector<Area<T>*>& areas);
  bool SplitLine(Area<T>& area, Line<T>& line, Point<T>* point);
  // At the end of an areas section of a plane model built by the program.
  void ResolveAreaIntersections();
  bool IsPointInArea(const std::vector<T>& point, const Area<T>& area, bool onBoundary);
  void CreateAreaUnion(const std::vector<Area<T>*>& operands);
  void CreateAreaDifference(const std::vector<Area<T>*>& operands);
  void CreateAreaIntersection(const std::vector<Area<T>*>& operands);
  // The newest area becomes the source area with the corners rounded by arcs of the radius.
  void FilletArea(Area<T>& source, const std::vector<Point<T>*>& corners, T radius);
  // The newest volume becomes the mapped volume the base area sweeps along the path line.
  void CreateVolumeExtrusionAlongLine(Area<T>& base, Line<T>& path);

  // Points, lines, areas and swept volumes built through Gmsh. Each builder sends its .geo chunk
  // to the Gmsh model and rebuilds the design entities from it (a Gmsh error is an Error), so
  // every Point, Line or Area pointer given to it is stale afterwards. A number below 1 lets
  // Gmsh choose the tag of a point or line; areas and volumes take the user's number, by a
  // renumbering where Gmsh chooses the tag of the new surface or volume.
  void AddGeoPoint(int number, const std::vector<T>& coordinates);
  // Two points a straight line, three a spline through them.
  void AddGeoLine(int number, const std::vector<Point<T>*>& points);
  // Initial point, centre, final point.
  void AddGeoCircle(int number, const std::vector<Point<T>*>& points);
  void AddGeoSpline(int number, const std::vector<Point<T>*>& points);
  // Sizes along x, y (and z, one of them zero); corners rounded by a radius above the double
  // epsilon. A plane rectangle or circle in a solid model lies in the plane z = 0.
  void AddGeoRectangle(int area, const std::vector<T>& corner, const std::vector<T>& sizes, T radius);
  // Radii: the radius (plane, bounded by that many equal arcs), or one value per axis (space).
  void AddGeoDisk(int area, const std::vector<T>& centre, const std::vector<T>& radii, int sectors);
  // The surface bounded by the lines (at least one), one loop per contour; the lines are put in
  // chain order in place.
  void AddGeoSurface(int area, std::vector<Line<T>*>& lines);
  void AddGeoExtrudeLines(int area, int line, const std::vector<T>& translation);
  void AddGeoRevolveLines(int area, int line, const std::vector<T>& axis, const std::vector<T>& point, T angle);
  void AddGeoExtrudeAreas(int volume, int area, const std::vector<T>& translation);
  void AddGeoRevolveAreas(int volume, int area, const std::vector<T>& axis, const std::vector<T>& point, T angle);
  // The first operand with the others under the new area's number; the operands are deleted.
  void AddGeoAreaUnion(int area, const std::vector<Area<T>*>& operands);
  void AddGeoAreaDifference(int area, const std::vector<Area<T>*>& operands);
  void AddGeoAreaIntersection(int area, const std::vector<Area<T>*>& operands);

  // Geometry built through Gmsh: the Gmsh model is the master copy, and the design entities are
  // rebuilt from it, numbered by their Gmsh tags (materials and property sets survive).
  // With checkErrors, a model Gmsh cannot give back or a Gmsh error counted since the last reset
  // (all but the failed projection of a point onto a surface) is an Error; with mergePoints, a
  // Gmsh point within 1e-6 of one already imported is that point.
  void ImportGmshEntities(bool checkErrors, bool mergePoints);
  // Makes the Gmsh model conformal ("Coherence;"), imports it merging coincident points, gives
  // back to points, lines and areas of unchanged geometry their numbers from before, moves the
  // inner points of splines to the higher numbers and refreshes the display triangulation.
  void ApplyGmshCoherence();
  // The Gmsh surface or volume tagged current takes the tag wanted, and the model is imported
  // again without error checks.
  void AddGeoRenumberSurface(int wanted, int current);
  void AddGeoRenumberVolume(int wanted, int current);
  // Volumes built through Gmsh under the user's number n. Each sends its statements to the Gmsh
  // model and imports it (Gmsh's errors tested); a move or fillet then renumbers its result to n.
  // Intermediate volumes take tags above every volume tag in use. A Boolean that leaves no volume
  // n is an Error ("... sin volumen resultante"), an empty step of a chained intersection too,
  // after the operands it did not take are deleted. Fillet edges are the lines' own Gmsh curves;
  // a listed number that names no line is an Error.
  void AddGeoBlock(int n, const std::vector<T>& corner, const std::vector<T>& extents);
  void AddGeoWedge(int n, const std::vector<T>& corner, const std::vector<T>& extents, T top);
  void AddGeoSphere(int n, const std::vector<T>& centre, T radius, const std::vector<T>& angles, int sectors);
  void AddGeoCylinder(int n, const std::vector<T>& base, const std::vector<T>& axis, T radius, T angle, int sectors);
  void AddGeoCone(int n, const std::vector<T>& base, const std::vector<T>& axis, T r1, T r2, T angle, int sectors);
  void AddGeoTorus(int n, const std::vector<T>& centre, T R, T r, T angle, int sectors, int half);
  // Volume m itself is moved (no copy) and becomes volume n.
  void AddGeoTranslateVolumes(int n, int m, const std::vector<T>& translation);
  void AddGeoRotateVolumes(int n, int m, const std::vector<T>& axis, const std::vector<T>& point, T angle);
  // The operands are deleted; the difference takes the others from the first.
  void AddGeoVolumeUnion(int n, const std::vector<Volume<T>*>& operands);
  void AddGeoVolumeDifference(int n, const std::vector<Volume<T>*>& operands);
  void AddGeoVolumeIntersection(int n, const std::vector<Volume<T>*>& operands);
  void AddGeoFilletVolumes(int n, int m, const std::vector<int>& lines, T radius);
  // The first point within 1e-4 (sum of the coordinate differences) of a Gmsh point's coordinates.
  Point<T>* FindPointOfGmshPoint(const std::vector<T>& coordinates);
  // The first line running from the point of the record's first Gmsh point to that of its last,
  // of two points for a two-point record, of three or more for a longer one.
  Line<T>* FindLineOfGmshCurve(const std::vector<int>& pointPositions);
  // The point lies on a contour line of an area (of a volume's area when there are volumes),
  // other than as an arc's centre.
  bool IsPointOnContour(const Point<T>* point) const;
  // The first area whose lines are those of the Gmsh surface's curves (degenerate curves left
  // out), or null.
  Area<T>* FindAreaOfGmshSurface(const std::vector<int>& surfaceLines);
  // The mesh read back from Gmsh becomes the model's nodes (the mesh being empty) and the element
  // lists of its areas (no volumes) or volumes, of the areas on Gmsh surfaces, of the lines on
  // Gmsh curves and the nodes of its points; nodes no area (volume) element uses are dropped,
  // and so are the lists of lines and areas that held them. Lists that do not belong to this
  // model's Gmsh entities are an Error.
  void ImportGmshMesh(ProgressCallback callback);

  // Element assignment of points and lines.
  virtual bool ReadElements(std::istream& stream, std::string& word);
  // Makes the bar end *end a semi-rigid joint: a twin point that shares its translations, joined
  // to it by a rotational spring line; *end becomes the twin.
  void CreateSemirigidJointPoint(Point<T>*& end);

  // Supports, couplings, loads, combinations and envelopes, and the entity queries they rely on.
  virtual bool ReadCouplings(std::istream& stream, std::string& word);
  virtual bool ReadDisplacements(std::istream& stream, std::string& word);
  virtual bool ReadLoads(std::istream& stream, std::string& word);
  virtual bool ReadLoadCombinations(std::istream& stream, std::string& word);
  virtual bool ReadLoadEnvelopes(std::istream& stream, std::string& word);

  // Checks, preparation, meshing, mesh phases and entity queries of the read model.
  virtual void CheckData();
  virtual void PrepareGmshMeshing();
  // Meshing a model Gmsh holds (second reading, no reading failure): the .geo statements that
  // tell Gmsh the points' characteristic lengths, or, once any line has divisions, the
  // transfinite lines (divisions carried across four-line areas first), surfaces and volumes;
  // quadrangles when the first volume or area asks for them. Empty otherwise. Refuses mapped
  // volumes without six areas, areas without four lines and hexahedra in a free volume.
  std::string ComposeGmshMeshingDirectives();
  // Hands a non-empty directive text to the Gmsh model.
  void AddGmshMeshingDirectives();
  // Whether Gmsh is told to recombine its cells into quadrangles (and hexahedra): the first
  // volume, or without volumes the first area, has elements that are not simplices.
  bool GmshRecombines() const;
  virtual void Mesh(ProgressCallback callback);
  virtual void ComputeElementMatrices(ProgressCallback callback);
  // Takes the mesh off the entities (and deletes it with deleteMesh), but only a numbered one.
  virtual void ClearMesh(bool deleteMesh);
  virtual void GenerateMesh(ProgressCallback callback);
  // A plane design model's areas with elements may not overlap: "Áreas solapadas".
  void RefuseOverlappingAreas();
  virtual void ImposeDisplacements(ProgressCallback callback);
  virtual void ApplyLoads(ProgressCallback callback);
  void CheckMesh(ProgressCallback callback);
  // Fills Node::Elements of every node; true when a list turned out too short.
  bool BuildNodeElementLists();
  bool IsArticulatedPoint(const Point<T>& point) const;
  bool IsCouplingAtRigidEnd(const LineCoupling<T>& group) const;
  // a stands before b in Lines.
  bool AreLinesOverlapping(const Line<T>& a, const Line<T>& b) const;
  bool IsPointOnLine(const Point<T>& point, const Line<T>& line, bool endsIncluded) const;
  // Whether p lies on the segment a b (the arc from s about c to e) within the negligible length.
  static bool IsPointOnSegment(T px, T py, T ax, T ay, T bx, T by, bool endsIncluded, T negligible);
  static bool IsPointOnArc(T px, T py, T sx, T sy, T cx, T cy, T ex, T ey, bool endsIncluded, T negligible);
  T ComputeBoundingDiagonal() const;
  // Below this length two places are one and a point lies on a line; every check of places asks here.
  T NegligibleLength() const { return Extent.Negligible(); }
  int GetModelDofCount() const;
  virtual bool HasLinkBars() const;
  // Some line is a rigid, hinged, semi-rigid or elastic-medium bar (element kinds 3 to 12).
  bool HasFrameBars() const;
  // The nearest point within scale * factor in every coordinate; made and numbered when asked.
  virtual Point<T>* FindPoint(const std::vector<T>& coordinates, T scale, T factor, bool create);
  virtual Line<T>* FindLine(const std::vector<Point<T>*>& points, bool create);
  virtual int GetDimension() const;
  virtual int GetPointDofCount(const Point<T>* point) const;
  virtual int GetLineDofCount(const Line<T>* line, bool rotations) const;
  virtual int GetAreaDofCount(const Area<T>* area) const;
  bool HasMechanicalElements() const;
  // Some area or volume carries a field, plane, axisymmetric or solid element kind (14 to 18).
  bool HasContinuumElements() const;
  // The solver options taken while they are automatic: continuum meshes are large and sparse, so
  // conjugate gradients on compressed rows; bar models are small and banded once renumbered, so a
  // direct solution of the profile. Any other model keeps its options.
  void TakeAutomaticSolverOptions();
  bool HasSpringLines(bool checkLength) const;
  bool HasAssignedElements() const;
  // Some area, or else some volume, has the field element kind: loads are fluxes there.
  bool IsFieldProblem() const;
  // 840 bytes and the allocated storage of the node's lists.
  static std::int64_t CountNodeMemory(const Node<T>& node);

  // Results listing of one load state or envelope, or of all of them for a negative state (src/results).
  std::string WriteResultsListing(int requestedState) const;
  // The counts, volume and mass of the design or finite-element model, into text (emptied
  // first); empty after a failed read.
  std::string& WriteModelSummary(std::string& text) const;
  // The storage costs of the system above 64 equations, the assembled system itself up to 64
  // (src/results/AssemblyReport.cpp). The results of the last analysis survive it on every path.
  std::string& WriteAssemblyReport(std::string& text);
  // The results pane shows the assembly report; the graph pane the most stressed section of the
  // bar line SectionLine (-1: of every line). At most one of the two is set.
  char ShowAssembly = 0;
  char ShowSection = 0;
  int SectionLine = -1;

  // Equations, supports and loads onto the mesh, assembly of the system and the phase timer.
  PhaseTimer Timer;
  void NumberDofs(ProgressCallback callback, bool renumber);
  void CoupleDofs(ProgressCallback callback);
  // What each storage of the system of the numbered mesh would cost; with renumbering on, a
  // model numbered without it is renumbered (and coupled) on the way.
  SolverCostEstimate EstimateSolverCost();
  void ComputeElementMasses(ProgressCallback callback);
  bool HasInclinedSupports() const;
  bool HasFieldElements() const;
  void AssembleStiffness(MatrixCsr<T>& matrix, bool naturalNumbering, ProgressCallback callback);
  void AssembleLoads(int state, std::vector<T>& loads, std::vector<T>& unknowns, std::vector<char>& prescribed,
                     bool naturalNumbering);
  void ImposePointDisplacements(Point<T>& point, int state);
  void ImposeLineDisplacements(Line<T>& line, int state);
  // A partial row of an area of the own meshers keeps the faces whose first node falls in the
  // window of its distances; an area meshed by Gmsh takes the whole row.
  void ImposeAreaDisplacements(Area<T>& area, int state);
  void ApplyPointLoads(Point<T>& point, int state);
  void ApplyLineLoads(Line<T>& line, int state);
  // The surface loads of the state integrated over the area's mesh faces onto their nodes, its
  // body loads into its elements.
  void ApplyAreaLoads(Area<T>& area, int state, ProgressCallback callback);
  // Of the surface at that position of Areas: its normals never point to both sides of the axis
  // (0 x, 1 y, else z), so it projects one-to-one across it. Always so outside the Gmsh path.
  bool IsSurfaceNormalUniform(int position, int axis) const;
  // Into the source elements of the volume, each once: an element that reuses another's matrices is
  // skipped, its source being in the list itself.
  void ApplyVolumeLoads(Volume<T>& volume, int state);
  void ApplyLineDistributedLoads(Line<T>& line, int state, bool local);
  // rho^p (1 - Emin) + Emin, or 1 for an element whose density is fixed.
  T DensityFactor(const Element<T>& element) const;

 private:
  void ReadIf(std::istream& stream, bool executing);
  bool ReadCondition(std::istream& stream);
  void ReadElse(std::istream& stream, const std::string& word, bool isElseIf);
  // start: where the END word begins, for the END that also closes a chained IF.
  void ReadEnd(std::istream& stream, const std::string& word, std::streampos start);
  void ReadFor(std::istream& stream);
  // Whether the text after a loop's first line holds the END that closes it, or a block opened
  // inside it stays open to the end (that block is then the one to name). The stream is left
  // where it was.
  bool LoopHasEnd(std::istream& stream);
  // Reads and drops text until the block's closing condition holds.
  template <class Done>
  void SkipBlock(std::istream& stream, const char* unclosedMessage, Done done);
  void ReadMaterialProperties(std::istream& stream, std::string& word, Material<T>& material);
  void ReadPropertyValues(std::istream& stream, std::string& word, PropertySet<T>& set);
  // Geometry reader steps.
  // Rewinds the text and clears the model for the second reading, in which Gmsh builds the
  // geometry; the caller's section then ends so that the read loop starts again.
  void RestartReadingWithGmsh(std::istream& stream);
  // What an instruction of the Gmsh road starts from: its place in the text, the Gmsh script and
  // the coordinate count written to Gmsh before it.
  struct GmshInstructionMark {
    std::streampos Start;
    std::string Script;
    unsigned Dimension = 0;
  };
  // Taken where the instruction's number begins; empty off the Gmsh road.
  GmshInstructionMark MarkGmshInstruction(std::istream& stream) const;
  // Runs the definition of the newest entity of the list; when it fails, the program's own road
  // takes that entity out again, and the Gmsh road rebuilds the Gmsh model from the kept script,
  // imports it without error checks, refreshes the display triangulation and moves the stream
  // back to the instruction's start. Then the failure travels on.
  template <class Entity>
  void DefineNewestEntity(std::istream& stream, const GmshInstructionMark& mark,
                          std::vector<std::unique_ptr<Entity>>& entities, const std::function<void()>& definition);
  struct EntityWords {
    const char* Name;          // heads the messages: "Punto", "Nodo", "Línea"
    const char* DefaultWords;  // of a number that is not whole
    const char* NotPositive;   // " no positivo [" (second pass)
    const char* Repeated;      // " repetido ["
  };
  // The whole number that starts an instruction, not yet used by the section's entities.
  template <class List>
  int ReadEntityNumber(std::istream& stream, const EntityWords& words, const List& entities);
  // A finite value that does not vary along a line; false with text rewritten as the phrase that
  // ends the caller's message.
  bool ReadFiniteValue(std::istream& stream, T& value, std::string& text, const char* defaultWords);
  void ReadPointInstructions(std::istream& stream, const char* name);
  void ReadLineInstructions(std::istream& stream, std::string& word);
  void ReadLinePoints(std::istream& stream, Line<T>& line);
  void CheckLinePoints(Line<T>& line);
  // A line of points on the Gmsh road: its statement sent, every entity rebuilt.
  void SendLineToGmsh(const Line<T>& line);
  void ReadStraightLine(std::istream& stream, int number);
  void ReadFilletLine(std::istream& stream, int number);
  // The areas section, read by a reader class of its own that works on the steps above.
  void ReadAreaInstructions(std::istream& stream, std::string& word);
  template <class>
  friend class AreaInstructionReader;
  // Volumes: the program's own mapped volumes; any solid only Gmsh builds restarts the reading,
  // and in the second reading every volume is Gmsh's, read by a reader class of its own.
  void ReadVolumeInstructions(std::istream& stream, std::string& word);
  template <class>
  friend class GmshVolumeReader;
  void ReadMappedVolume(std::istream& stream, Volume<T>& volume);
  // The values up to the end of the line; head, number and what open the message of a refused
  // one, whose phrase takes defaultWords.
  std::vector<T> ReadVolumeParameters(std::istream& stream, const char* head, int number,
                                      const char* what = "] con parámetro", const char* defaultWords = "no válido");
  // The block's corner and sizes, checked.
  std::vector<T> ReadVolumeBlock(std::istream& stream, int number);
  // The base area of an extrusion, taken by the volume being read.
  Area<T>& ReadVolumeExtrusionBase(std::istream& stream, int number);
  void ReadVolumeExtrusion(std::istream& stream, Volume<T>& volume);
  // Rows of an entity list and fields, as the element-assignment and mesh-size sections write them:
  // every entity of a row's list reads the fields after the list again. missingFields follows
  // "prefix [number" when the list ends the row.
  template <class Entity>
  void ReadEntityRows(std::istream& stream, const char* prefix, const char* listWords, const char* missingFields,
                      std::vector<std::unique_ptr<Entity>>& entities, const std::function<void(Entity&)>& readFields);
  void AssignPointElement(std::istream& stream, Point<T>& point);
  void AssignLineElement(std::istream& stream, Line<T>& line);
  // The material field: false when absent or a number (then *material is set); true with the
  // word read in word otherwise.
  bool ReadElementMaterial(std::istream& stream, const char* prefix, int number, Material<T>*& material,
                           std::string& word);
  PropertySet<T>* ReadElementPropertyNumber(std::istream& stream, const char* prefix, int number);
  // What ends a property field ("NO", a section) must end the row.
  void RefuseTextAfterProperty(std::istream& stream, const char* prefix, int number);
  void ReadLineProperties(std::istream& stream, Line<T>& line);
  // Continua: areas, volumes and elements given by their nodes. place follows "Elemento <kind>" in
  // the kind's messages (" en área", " en volumen" or nothing).
  void AssignAreaElement(std::istream& stream, Area<T>& area);
  void AssignVolumeElement(std::istream& stream, Volume<T>& volume);
  void ReadNodeElements(std::istream& stream);
  void ReadNodeElementNodes(std::istream& stream, int number, std::size_t count, std::vector<Point<T>*>& nodes);
  Material<T>& AppendPredefinedMaterial(const std::string& name, const std::vector<double>& constants);
  void ReadContinuumMaterial(std::istream& stream, const char* prefix, int number, int kind, const char* place,
                             Material<T>*& material);
  // A list of set numbers to the row end, or one set at most (single); "NO" ends the field.
  void ReadContinuumProperties(std::istream& stream, const char* prefix, int number, bool single,
                               std::vector<PropertySet<T>*>& sets);
  // sides: the contour lines that a plane-stress kind may give one thickness each.
  void CheckContinuumElement(int kind, const char* place, int number, const Material<T>* material,
                             const std::vector<PropertySet<T>*>& sets, std::size_t sides) const;
  // The problem-kind mixing rules first to last (1 field with structural, 2 to 4 the plane and
  // axisymmetric pairs, 5 to 7 bars with them), over the whole model.
  void RefuseMixedProblems(int first, int last) const;
  void ReadLineSection(std::istream& stream, Line<T>& line, const std::string& word, std::vector<double>& values);
  void ApplyStiffnessDegrees(Line<T>& line, const PropertySet<T>& set, bool written);
  void CoupleSpringPoints(Line<T>& line);
  // The joint springs below this position all have their property set: a spring never loses it,
  // and the list only grows until it is emptied.
  std::size_t jointSpringsWithSet_ = 0;
};

// Appends the file to text with CR LF line ends (a lone CR stays); true when it cannot be
// opened. Reaching the limit (unless negative) raises an Error with an empty message.
bool ReadTextFile(const std::string& fileName, std::string& text, int limit);

extern template class Fem<double>;

}  // namespace talu
