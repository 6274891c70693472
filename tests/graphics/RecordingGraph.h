// A view that draws nothing and records every primitive it is given: its name, its numeric
// arguments and the colour current at the call. Picks answer from a script per aperture. The
// tessellator is GLU's own, its triangles recorded as Begin, Vertex and End.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphics/GraphFem.h"

namespace talu::testing_support {

// The meaning of Values depends on Name: a Begin holds its mode, a Vertex its coordinates, and
// calls without numeric arguments leave it empty.
struct RecordedCall {
  std::string Name;
  std::vector<double> Values;
  std::array<double, 3> Colour{0, 0, 0};
};

// Drawing code inherited from GraphFem calls the virtual primitives, which land here as entries in
// Calls; a test then reads them through the queries. The queries that return pointers point into
// Calls, so their results must be used before anything more is recorded or cleared.
class RecordingGraph : public GraphFem<double> {
 public:
  std::vector<RecordedCall> Calls;
  // White until the first Color call. Clear leaves it alone, so calls recorded afterwards still
  // carry the last colour set.
  std::array<double, 3> CurrentColour{1, 1, 1};
  // Names returned by a pick of each aperture; an aperture missing hits nothing. A pick of an
  // aperture in PickOverflows overflows instead: it names nothing and returns -1.
  std::map<int, std::vector<int>> PickScript;
  std::set<int> PickOverflows;
  std::vector<int> PickApertures;  // apertures asked, in order

  explicit RecordingGraph(talu::Fem<double>* model) : GraphFem<double>(model) {}

  // Queries the tests read.
  int Count(const std::string& name) const {
    return static_cast<int>(std::count_if(Calls.begin(), Calls.end(), [&](const RecordedCall& c) { return c.Name == name; }));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const RecordedCall& call : Calls) names.push_back(call.Name);
    return names;
  }
  // Returned pointers refer to elements of Calls and become invalid once a further call makes that
  // vector grow.
  std::vector<const RecordedCall*> Find(const std::string& name) const {
    std::vector<const RecordedCall*> found;
    for (const RecordedCall& call : Calls)
      if (call.Name == name) found.push_back(&call);
    return found;
  }
  // Per Begin ... End block: its mode and its vertex count.
  std::vector<std::pair<GLenum, int>> Blocks() const {
    // A vertex is counted for the latest Begin, and End is not looked at; vertices ahead of the
    // first Begin are dropped.
    std::vector<std::pair<GLenum, int>> blocks;
    for (const RecordedCall& call : Calls) {
      if (call.Name == "Begin") blocks.emplace_back(static_cast<GLenum>(call.Values.at(0)), 0);
      if (call.Name == "Vertex" && !blocks.empty()) ++blocks.back().second;
    }
    return blocks;
  }
  // Per Begin ... End block of the mode, in order: its vertex calls.
  std::vector<std::vector<const RecordedCall*>> BlocksOf(GLenum mode) const {
    // A Begin of another mode switches collecting off, so with a triangle block between two line
    // loops, asking for GL_LINE_LOOP gives two entries. A matching block without vertices still
    // gives an empty entry.
    std::vector<std::vector<const RecordedCall*>> blocks;
    bool inside = false;
    for (const RecordedCall& call : Calls) {
      if (call.Name == "Begin") {
        inside = static_cast<GLenum>(call.Values.at(0)) == mode;
        if (inside) blocks.emplace_back();
      } else if (call.Name == "End") {
        inside = false;
      } else if (inside && call.Name == "Vertex") {
        blocks.back().push_back(&call);
      }
    }
    return blocks;
  }
  // The same blocks as their vertices' values.
  std::vector<std::vector<std::vector<double>>> VertexBlocksOf(GLenum mode) const {
    // Values are copied, so unlike the pointers of BlocksOf this result survives further
    // recording.
    std::vector<std::vector<std::vector<double>>> blocks;
    for (const auto& block : BlocksOf(mode)) {
      blocks.emplace_back();
      for (const RecordedCall* call : block) blocks.back().push_back(call->Values);
    }
    return blocks;
  }
  // The colours the vertices were drawn in, each change once.
  std::vector<std::array<double, 3>> VertexColours() const {
    // Only the last colour is compared, so a return to an earlier one is listed again: red, red,
    // blue, red gives three entries.
    std::vector<std::array<double, 3>> colours;
    for (const RecordedCall& call : Calls)
      if (call.Name == "Vertex" && (colours.empty() || colours.back() != call.Colour)) colours.push_back(call.Colour);
    return colours;
  }
  // Empties the recorded calls only; the colour, the pick scripts and the apertures asked so far
  // remain.
  void Clear() { Calls.clear(); }

  // The colour is copied into the entry, so later Color calls do not alter what is already
  // recorded.
  void Record(const std::string& name, std::vector<double> values = {}) {
    Calls.push_back({name, std::move(values), CurrentColour});
  }

  // The scene is drawn by the base class, whose primitives come back to the overrides here and
  // follow the Render entry in Calls. The swap flag is recorded and has no other effect.
  void Render(bool pick, bool swap) override {
    Record("Render", {pick ? 1.0 : 0.0, swap ? 1.0 : 0.0});
    PushMatrix();
    DrawScene(pick);
    PopMatrix();
  }
  bool Initialize(GraphWindow*) override {
    Record("Initialize");
    return false;
  }
  void Release() override { Record("Release"); }
  // FitView still runs, so the fitting done by the base class takes place although nothing is
  // projected.
  void SetProjection(double width, double height) override {
    Record("SetProjection", {width, height});
    FitView(width, height);
  }
  // The position is recorded but does not influence the answer, which depends on the aperture
  // alone. An overflow entry wins over a script for the same aperture.
  int Pick(int x, int y, int aperture, PickNames& names) override {
    Record("Pick", {double(x), double(y), double(aperture)});
    PickApertures.push_back(aperture);
    // Unused places hold -1, which also clears names left from an earlier pick.
    names.fill(-1);
    if (PickOverflows.contains(aperture)) return -1;
    const auto script = PickScript.find(aperture);
    if (script == PickScript.end()) return 0;
    // At most PickNameCount - 1 names are copied, so the last place stays -1 and ends the list.
    // The value returned is the full length of the script: {4, 9} gives the names 4, 9, -1 and
    // returns 2.
    const auto count = std::min<std::size_t>(script->second.size(), PickNameCount - 1);
    std::copy_n(script->second.begin(), count, names.begin());
    return static_cast<int>(script->second.size());
  }
  void SelectFont(int height, int weight) override { Record("SelectFont", {double(height), double(weight)}); }

  void Begin(GLenum mode) override { Record("Begin", {double(mode)}); }
  void CallLists(GLsizei count, GLenum type, const void* lists) override {
    // Byte lists are copied out now because only a pointer to the caller's buffer is passed: the
    // text "AB" adds 65 and 66 after the count and the type. For other types only count and type
    // are kept.
    std::vector<double> values{double(count), double(type)};
    if (type == GL_UNSIGNED_BYTE)
      for (GLsizei k = 0; k < count; ++k) values.push_back(static_cast<const unsigned char*>(lists)[k]);
    Record("CallLists", std::move(values));
  }
  void Color(double r, double g, double b) override {
    // The colour changes before the call is recorded, so a Color entry carries its own new colour.
    CurrentColour = {r, g, b};
    Record("Color", {r, g, b});
  }
  // Passing on to the three-value form gives one record, the same for both ways of calling.
  void Color(const double* rgb) override { Color(rgb[0], rgb[1], rgb[2]); }
  void Cylinder(GLUquadric*, double baseRadius, double topRadius, double height, int slices, int stacks) override {
    Record("Cylinder", {baseRadius, topRadius, height, double(slices), double(stacks)});
  }
  void DeleteLists(GLuint first, GLsizei count) override { Record("DeleteLists", {double(first), double(count)}); }
  void DeleteQuadric(GLUquadric* quadric) override {
    Record("DeleteQuadric");
    // NewQuadric hands out a genuine GLU object, so it has to be freed here and not merely
    // recorded.
    gluDeleteQuadric(quadric);
  }
  void DeleteTess(GLUtesselator* tess) override {
    Record("DeleteTess");
    // As with quadrics, the tessellator is real and needs its GLU deletion.
    gluDeleteTess(tess);
  }
  void Disable(GLenum capability) override { Record("Disable", {double(capability)}); }
  void Enable(GLenum capability) override { Record("Enable", {double(capability)}); }
  void End() override { Record("End"); }
  void Flush() override { Record("Flush"); }
  void FrontFace(GLenum mode) override { Record("FrontFace", {double(mode)}); }
  void InitNames() override { Record("InitNames"); }
  void LineStipple(int factor, unsigned short pattern) override { Record("LineStipple", {double(factor), double(pattern)}); }
  void LineWidth(double width) override { Record("LineWidth", {width}); }
  void LoadName(GLuint name) override { Record("LoadName", {double(name)}); }
  // GLU's quadrics and tessellators need no context.
  GLUquadric* NewQuadric() override {
    Record("NewQuadric");
    return gluNewQuadric();
  }
  GLUtesselator* NewTess() override {
    Record("NewTess");
    return gluNewTess();
  }
  void Normal(double x, double y, double z) override { Record("Normal", {x, y, z}); }
  void Normal(const double* xyz) override { Normal(xyz[0], xyz[1], xyz[2]); }
  void PopMatrix() override { Record("PopMatrix"); }
  void PushMatrix() override { Record("PushMatrix"); }
  void PushName(GLuint name) override { Record("PushName", {double(name)}); }
  void RasterPos(double x, double y, double z) override { Record("RasterPos", {x, y, z}); }
  void Rotate(double angle, double x, double y, double z) override { Record("Rotate", {angle, x, y, z}); }
  void Sphere(GLUquadric*, double radius, int slices, int stacks) override {
    Record("Sphere", {radius, double(slices), double(stacks)});
  }
  void TessBeginContour(GLUtesselator* tess) override {
    Record("TessBeginContour");
    gluTessBeginContour(tess);
  }
  void TessBeginPolygon(GLUtesselator* tess, void* polygonData) override {
    Record("TessBeginPolygon");
    // GLU calls plain functions that carry no view, so the current one is stored before the
    // polygon opens, in time for any callback.
    Tessellating() = this;
    gluTessBeginPolygon(tess, polygonData);
  }
  // As the real view: the vertex callback takes the vertex data for three doubles.
  void TessCallback(GLUtesselator* tess, TessErrorCallback error) override {
    Record("TessCallback");
    using Callback = void (*)();
    // GLU takes callbacks of differing signatures through one argument-free function type, hence
    // the casts; it calls each with the arguments of its kind. The error callback is the caller's
    // own.
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<Callback>(&TessBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<Callback>(&TessVertexData));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<Callback>(&TessEnd));
    gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<Callback>(error));
  }
  void TessEndContour(GLUtesselator* tess) override {
    Record("TessEndContour");
    gluTessEndContour(tess);
  }
  void TessEndPolygon(GLUtesselator* tess) override {
    Record("TessEndPolygon");
    // Triangles are delivered during this call, so their Begin, Vertex and End entries follow the
    // TessEndPolygon record. The view is forgotten only afterwards, or they would be lost.
    gluTessEndPolygon(tess);
    Tessellating() = nullptr;
  }
  // The location recorded here is the contour point, while the triangle vertices recorded later
  // are read from vertexData. That pointer must therefore lead to three doubles and stay valid
  // until TessEndPolygon returns.
  void TessVertex(GLUtesselator* tess, const double* location, void* vertexData) override {
    Record("TessVertex", {location[0], location[1], location[2]});
    GLdouble copy[3] = {location[0], location[1], location[2]};
    gluTessVertex(tess, copy, vertexData);
  }
  void Translate(double x, double y, double z) override { Record("Translate", {x, y, z}); }
  void Vertex(double x, double y, double z) override { Record("Vertex", {x, y, z}); }
  // As the real view: two values make a two-component vertex, more the first three.
  void Vertex(const std::vector<double>& xyz) override {
    // Vectors of fewer than two values end in the exception thrown by at; values beyond the third
    // are ignored.
    if (xyz.size() == 2)
      Record("Vertex", {xyz[0], xyz[1]});
    else
      Record("Vertex", {xyz.at(0), xyz.at(1), xyz.at(2)});
  }
  void PushView() override { Record("PushView"); }
  void PopView() override { Record("PopView"); }

 private:
  // One pointer is shared by all views, so only one polygon can be tessellated at a time. It is
  // returned by reference so that opening and closing a polygon can assign it.
  static RecordingGraph*& Tessellating() {
    static RecordingGraph* view = nullptr;
    return view;
  }
  static void TessBegin(GLenum mode) {
    // Going through the view's own Begin gives triangles the same kind of record, with the current
    // colour, as directly drawn primitives. Without an open polygon the callback does nothing.
    if (Tessellating() != nullptr) Tessellating()->Begin(mode);
  }
  static void TessVertexData(void* data) {
    const auto* xyz = static_cast<const double*>(data);
    if (Tessellating() != nullptr) Tessellating()->Vertex(xyz[0], xyz[1], xyz[2]);
  }
  static void TessEnd() {
    if (Tessellating() != nullptr) Tessellating()->End();
  }
};

// The centres of the markers drawn in a colour: the translation that opens each marker's frame.
inline std::vector<std::array<double, 2>> MarkerCentres(const RecordingGraph& view, std::array<double, 3> colour) {
  // A marker is recognised by a GL_LINE_LOOP begun in exactly the given colour. From there the
  // search runs backwards to the nearest Translate: Translate(3, 4, 0) followed by such a loop
  // gives {3, 4}. A loop with no Translate before it adds nothing, and two loops after one
  // Translate give the same centre twice.
  std::vector<std::array<double, 2>> centres;
  const auto& calls = view.Calls;
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].Name == "Begin" && calls[i].Values.at(0) == GL_LINE_LOOP && calls[i].Colour == colour)
      for (std::size_t j = i; j-- > 0;)
        if (calls[j].Name == "Translate") {
          // Only x and y are kept, and the break stops the search from reaching the frames of
          // earlier markers.
          centres.push_back({calls[j].Values.at(0), calls[j].Values.at(1)});
          break;
        }
  return centres;
}

}  // namespace talu::testing_support
