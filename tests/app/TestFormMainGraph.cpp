// The graph of the active tab through the window, on a real OpenGL panel: the mouse gestures,
// the tool-button cycles, the load-state selector and the deformation scale, the view values
// kept across tab switches, drawing, picking, the picture as a file and on the clipboard, and
// failures of the drawing reported without leaving the view unusable.
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

#include <QOpenGLWidget>

#include "PanelGraph.h"
#include "UpDown.h"
#include "WindowFixture.h"
#include "elements/Element.h"
#include "geometry/Node.h"
#include "graphics/ElementHeading.h"
#include "graphics/GraphFem.h"
#include "base/Error.h"
#include "templates/SampleProblemsBars.h"
#include "templates/SampleProblemsFields.h"
#include "templates/SampleProblemsPlane.h"
#include "templates/SampleProblemsSolids.h"

namespace {

using talu::GraphFlags;
using talu::GraphMap;

// A view that draws what the tests need: the model box from the nodes, every node as a large
// point (named in the pick pass), a black frame around the box; and that raises an Error from
// its drawing while told to.
class TestView : public talu::GraphFem<double> {
 public:
  using GraphFem::GraphFem;
  bool failing = false;
  int drawn = 0;  // pictures drawn, picks aside

  void DrawScene(bool pick) override {
    if (!pick) ++drawn;
    GraphFem::DrawScene(pick);
  }

  bool ComputeExtents() override {
    if (Fem == nullptr || Fem->Nodes.empty()) return Fem == nullptr;
    BoxMin = BoxMax = {Fem->Nodes.front()->Coordinates.at(0), Fem->Nodes.front()->Coordinates.at(1), 0};
    for (const auto& node : Fem->Nodes)
      for (int axis = 0; axis < 2; ++axis) {
        BoxMin[axis] = std::min(BoxMin[axis], node->Coordinates.at(axis));
        BoxMax[axis] = std::max(BoxMax[axis], node->Coordinates.at(axis));
      }
    ReserveX = ReserveY = 0.2;
    return false;
  }
  void DrawNode(int index) override {
    const auto& at = Fem->Nodes.at(static_cast<std::size_t>(index))->Coordinates;
    glPointSize(5);
    Begin(GL_POINTS);
    Vertex(at.at(0), at.at(1), 0);
    End();
  }
  void DrawElement(int index) override {
    const auto& nodes = Fem->Elements.at(static_cast<std::size_t>(index))->Nodes;
    // A bar is a wide line, so that the pick can hit it.
    if (nodes.size() == 2) glLineWidth(9);
    Begin(nodes.size() == 2 ? GL_LINES : GL_POLYGON);
    for (const auto* node : nodes) Vertex(node->Coordinates.at(0), node->Coordinates.at(1), 0);
    End();
    if (nodes.size() == 2) glLineWidth(1);
  }
  void DrawAxes() override {
    if (failing) throw talu::Error<std::string>(talu::ErrorCodeData, "Fallo de prueba en el dibujo");
    Color(0, 0, 0);
    LineWidth(3);
    Begin(GL_LINE_LOOP);
    Vertex(BoxMin[0], BoxMin[1], 0);
    Vertex(BoxMax[0], BoxMin[1], 0);
    Vertex(BoxMax[0], BoxMax[1], 0);
    Vertex(BoxMin[0], BoxMax[1], 0);
    End();
    for (int i = 0; i < static_cast<int>(Fem->Nodes.size()); ++i) DrawNode(i);
  }
  // Where node index shows on the panel, in panel pixels, y downwards (no rotation).
  QPoint PixelOf(int index) const { return PixelAt(Fem->Nodes.at(static_cast<std::size_t>(index))->Coordinates); }
  QPoint PixelAt(const std::vector<double>& at) const {
    const talu::ViewBox<double> box = GetViewBox();
    return {static_cast<int>((at.at(0) - box.Left) / (box.Right - box.Left) * PanelWidth),
            static_cast<int>((box.Top - at.at(1)) / (box.Top - box.Bottom) * PanelHeight)};
  }
};

// Opens a sample in the window's first tab, updated (and analysed when asked), with test views.
void OpenSample(TFormMain& window, const std::vector<talu::TemplateLine>& sample, bool analyse) {
  window.MakeGraphView = [](talu::Fem<double>* fem) { return std::make_unique<TestView>(fem); };
  window.DataEditor(0)->setPlainText(SampleText(sample));
  if (analyse)
    window.MenuAnalyzeClick();
  else
    window.MenuActualizeClick();
  QVERIFY(window.Graph(0) != nullptr);
}

TestView& View(TFormMain& window) { return dynamic_cast<TestView&>(*window.Graph(window.ActiveTab())); }

// The picked element's heading as the results pane shows it.
QString PickedHeading(talu::Fem<double>& fem) {
  std::string text;
  talu::FormatElementHeading(fem, text, *fem.Elements.at(static_cast<std::size_t>(fem.PickedElement)));
  return talu::DataTextToEditor(text);
}

int ImageOf(const QAction* button) { return button->property("ImageIndex").toInt(); }

bool IsBlank(const QImage& picture) {
  const QRgb first = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != first) return false;
  return true;
}

// The pixels of the legend's colour bar near the palette's two ends, pure blue and pure red: the
// bar lies 0.8 of the view's width long, centred, 0.03 of the view's reference size high on the
// line 0.08 of it above the view's bottom.
std::pair<int, int> PaletteEnds(const QImage& image, const talu::GraphFem<double>& graph) {
  const talu::ViewBox<double> box = graph.GetViewBox();
  const double size = graph.ViewSize(), width = graph.ViewWidth;
  const double y0 = graph.ViewCentre[1] - 0.5 * graph.ViewHeight + 0.08 * size;
  auto column = [&](double x) { return static_cast<int>((x - box.Left) / (box.Right - box.Left) * image.width()); };
  auto row = [&](double y) { return static_cast<int>((box.Top - y) / (box.Top - box.Bottom) * image.height()); };
  auto near = [](int value, int target) { return std::abs(value - target) <= 40; };
  int blue = 0, red = 0;
  for (int y = std::max(row(y0 + 0.03 * size), 0); y <= std::min(row(y0), image.height() - 1); ++y)
    for (int x = std::max(column(graph.ViewCentre[0] - 0.4 * width), 0);
         x <= std::min(column(graph.ViewCentre[0] + 0.4 * width), image.width() - 1); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (near(c.red(), 0) && near(c.green(), 0) && near(c.blue(), 255)) ++blue;
      if (near(c.red(), 255) && near(c.green(), 0) && near(c.blue(), 0)) ++red;
    }
  return {blue, red};
}

// Starts the window with one tab at the README pictures' size and analyses the sample there with
// the program's own view.
void AnalyseSampleInOwnView(TFormMain& window, const std::vector<talu::TemplateLine>& sample) {
  StartWindow(window, 1);
  window.resize(1100, 720);
  window.DataEditor(0)->setPlainText(SampleText(sample));
  window.MenuAnalyzeClick();
}

}  // namespace

class TestFormMainGraph : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

 private slots:
  // Right drag: a panel height up doubles the zoom and the pan, down halves them; a mostly
  // vertical middle drag only tilts; left and right together rotate; the press after a double
  // click starts no drag; the double click resets the rotations of a 3-D and a 2-D model.
  void mouseGesturesPanZoomRotateAndReset() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    OpenSample(window, talu::SampleProblemRigid(), false);
    talu::GraphFem<double>& view = *window.Graph(0);
    const int h = window.GraphPanel(0)->height();
    QVERIFY(h > 20);
    const auto drag = [&](Qt::MouseButton button, Qt::MouseButtons held, QPoint from, QPoint to) {
      window.PanelGraphMouseDown(button, Qt::NoModifier, from.x(), from.y());
      window.PanelGraphMouseMove(held, Qt::NoModifier, to.x(), to.y());
      window.PanelGraphMouseUp(Qt::NoModifier, to.x(), to.y());
    };
    view.PanX = 10;
    drag(Qt::RightButton, Qt::RightButton, {5, h}, {5, 0});
    QCOMPARE(view.Zoom, 2.0);
    QCOMPARE(view.PanX, 20.0);
    drag(Qt::RightButton, Qt::RightButton, {5, 0}, {5, h});
    QCOMPARE(view.Zoom, 1.0);
    QCOMPARE(view.PanX, 10.0);

    drag(Qt::MiddleButton, Qt::MiddleButton, {10, 0}, {11, h / 2});
    QCOMPARE(view.RotationX, 360.0 * (h / 2) / h);
    QCOMPARE(view.RotationY, 0.0);

    // The right button joins a left drag: rotation about both axes.
    window.PanelGraphMouseDown(Qt::LeftButton, Qt::NoModifier, 0, 0);
    window.PanelGraphMouseDown(Qt::RightButton, Qt::NoModifier, 0, 0);
    QCOMPARE(window.MouseMode, 2);
    window.PanelGraphMouseUp(Qt::NoModifier, 0, 0);

    window.PanelGraphDblClick();
    QCOMPARE(view.Zoom, 1.0);
    QCOMPARE(view.PanX, 0.0);
    QCOMPARE(view.RotationX, 0.0);
    QCOMPARE(view.RotationY, 0.0);
    window.PanelGraphMouseDown(Qt::LeftButton, Qt::NoModifier, 0, 0);
    window.PanelGraphMouseMove(Qt::LeftButton, Qt::NoModifier, 30, 30);
    QCOMPARE(view.PanX, 0.0);
    window.PanelGraphMouseUp(Qt::NoModifier, 30, 30);

    // A pinch that would take the zoom through zero holds it positive.
    window.PanelGraphGesture(h, true);
    window.PanelGraphGesture(3 * h, false);
    QVERIFY(view.Zoom > 0 && std::isfinite(view.Zoom));

    OpenSample(window, talu::SampleProblemSolid(), false);
    window.PanelGraphDblClick();
    QCOMPARE(window.Graph(0)->RotationX, 20.0);
    QCOMPARE(window.Graph(0)->RotationY, -40.0);
    QCOMPARE(script.errors, QStringList{});
  }

  // Sections: off, x1, x2, x4, off, with images 9, 10, 11, 9; Scale toggles with at most two
  // states; a map button twice leaves no map, another one replaces it.
  void toolButtonsCycle() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    OpenSample(window, talu::SampleProblemRigid(), true);
    talu::GraphFem<double>& view = *window.Graph(0);
    QCOMPARE(view.Flags & GraphFlags::Sections, 0);
    const struct {
      bool on;
      double factor;
      int image;
    } sections[] = {{true, 1, 9}, {true, 2, 10}, {true, 4, 11}, {false, 1, 9}};
    for (const auto& step : sections) {
      window.ToolButtonSections->trigger();
      QCOMPARE((view.Flags & GraphFlags::Sections) != 0, step.on);
      QCOMPARE(window.ToolButtonSections->isChecked(), step.on);
      QCOMPARE(view.SectionFactor, step.factor);
      QCOMPARE(ImageOf(window.ToolButtonSections), step.image);
    }

    QVERIFY(window.Model(0)->LoadStateCount <= 2);
    const bool scaleOn = (view.Flags & GraphFlags::Scale) != 0;
    window.ToolButtonScale->trigger();
    QCOMPARE((view.Flags & GraphFlags::Scale) != 0, !scaleOn);
    window.ToolButtonScale->trigger();
    QCOMPARE((view.Flags & GraphFlags::Scale) != 0, scaleOn);
    QCOMPARE(view.ScaleKind, 1);

    window.ToolButtonDisplacement->trigger();
    QCOMPARE(view.Map, int(GraphMap::Displacement));
    window.ToolButtonDisplacement->trigger();
    QCOMPARE(view.Map, int(GraphMap::None));
    window.ToolButtonDisplacement->trigger();
    window.ToolButtonEquivalentStress->trigger();
    QCOMPARE(view.Map, int(GraphMap::EquivalentStress));
    QVERIFY(!window.ToolButtonDisplacement->isChecked());

    // Any button returns a special view to the model.
    window.Model(0)->ShowSection = 1;
    window.ToolButtonSupports->trigger();
    QCOMPARE(window.Model(0)->ShowSection, char(0));
    QCOMPARE(script.errors, QStringList{});
  }

  // The numbering cycle shows only what the model has: a frame's points and lines, no areas,
  // and result labels only once a diagram is shown.
  void numberingSkipsWhatTheModelLacks() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    OpenSample(window, talu::SampleProblemRigid(), false);
    talu::GraphFem<double>& view = *window.Graph(0);
    QCOMPARE(view.NumberingSelector, 0x40);
    QVERIFY(!window.Model(0)->Points.empty() && window.Model(0)->Areas.empty());
    const bool numberedLines = window.Model(0)->Lines.front()->Number != talu::UnsetInteger;
    QList<int> selectors;
    for (int click = 0; click < 6; ++click) {
      window.ToolButtonNumbering->trigger();
      selectors << view.NumberingSelector;
      QCOMPARE(window.ToolButtonNumbering->isChecked(), view.NumberingSelector != 1);
    }
    const QList<int> expected =
        numberedLines ? QList<int>{1, 2, 4, 0x10, 0x40, 1} : QList<int>{1, 2, 0x10, 0x40, 1, 2};
    QCOMPARE(selectors, expected);
  }

  // A state sets the state shown; 123456 in the scale edit is 99999, an empty edit 0, and the
  // up-down step for 50 is 7; the automatic scale leaves a model alone before its analysis and
  // a field problem always.
  void loadStateAndDeformationScale() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    OpenSample(window, talu::SampleProblemRigid(), false);
    window.Model(0)->DeformScale = 12;
    window.UpdateDeformScale(0, 0);
    QCOMPARE(window.Model(0)->DeformScale, 12.0);

    window.MenuAnalyzeClick();
    talu::Fem<double>& fem = *window.Model(0);
    QVERIFY(fem.Analysed);
    QVERIFY((window.Graph(0)->Flags & GraphFlags::Deform) != 0);
    QVERIFY(window.EditDeform->isEnabled());
    const struct {
      QString typed;
      double scale;
      int step;
    } entries[] = {{"123456", 99999, 316}, {"99999999999999999999999", 99999, 316}, {"", 0, 1}, {"50", 50, 7}};
    for (const auto& entry : entries) {
      window.EditDeform->setText(entry.typed);
      window.EditDeformExit();
      QCOMPARE(fem.DeformScale, entry.scale);
      QCOMPARE(window.EditDeform->text(), QString::number(entry.scale));
      QCOMPARE(window.UpDownDeform->Increment, entry.step);
    }
    window.UpDownDeform->Click(true);
    QCOMPARE(fem.DeformScale, 57.0);
    QCOMPARE(window.EditDeform->text(), QString("57"));

    if (window.ComboBoxCase->count() > 0) {
      window.ComboBoxCase->setCurrentIndex(0);
      window.ComboBoxCaseChange();
      QCOMPARE(fem.StateShown, 1);
    }
    // A state at or above the count is an envelope: no deformed shape, no reactions.
    window.ComboBoxCase->addItem("E");
    fem.StateDerived.push_back(1);
    window.ComboBoxCase->setCurrentIndex(window.ComboBoxCase->count() - 1);
    window.ComboBoxCaseChange();
    QVERIFY(fem.StateShown >= fem.LoadStateCount);
    QCOMPARE(window.Graph(0)->Flags & GraphFlags::Deform, 0);
    QVERIFY(!window.ToolButtonDeform->isEnabled() && !window.ToolButtonReactions->isEnabled());
    QVERIFY(!window.EditDeform->isEnabled());

    OpenSample(window, talu::SampleProblemHeat(), true);
    QVERIFY(window.Model(0)->Analysed && !window.Model(0)->HasMechanicalElements());
    window.Model(0)->DeformScale = 3;
    window.UpdateDeformScale(0, 0);
    QCOMPARE(window.Model(0)->DeformScale, 3.0);
    QCOMPARE(script.errors, QStringList{});
  }

  // Only the active tab has a view; the view values of a tab come back when it is entered again.
  void viewValuesSurviveTabSwitches() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    OpenSample(window, talu::SampleProblemRigid(), false);
    window.Graph(0)->Zoom = 3;
    window.Graph(0)->RotationY = 15;
    window.Graph(0)->Flags = GraphFlags::Axes;
    window.CreateTab(folder.filePath("dos.talu"));
    window.DataEditor(1)->setPlainText(SampleText(talu::SampleProblemLink()));
    window.MenuActualizeClick();
    QVERIFY(window.Graph(1) != nullptr);
    QVERIFY(window.Graph(0) == nullptr);
    window.PageControl()->setCurrentIndex(0);
    QVERIFY(window.Graph(0) != nullptr && window.Graph(1) == nullptr);
    QCOMPARE(window.Graph(0)->Zoom, 3.0);
    QCOMPARE(window.Graph(0)->RotationY, 15.0);
    QCOMPARE(window.Graph(0)->Flags, int(GraphFlags::Axes));
    QCOMPARE(window.StatusPanel(3)->text(),
             QString("%1x%2 px").arg(window.GraphPanel(0)->width()).arg(window.GraphPanel(0)->height()));
    QCOMPARE(script.errors, QStringList{});
  }

  // The sample frame draws; Ctrl and the left button on a node's pixel pick it in a continuum;
  // Save graphics writes a picture that opens; Copy without a selection puts it on the
  // clipboard; a resize redraws.
  void drawsPicksSavesAndCopies() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    OpenSample(window, talu::SampleProblemRigid(), true);
    const QImage frame = window.GraphPanel(0)->grabFramebuffer();
    QVERIFY(!frame.isNull() && !IsBlank(frame));

    OpenSample(window, talu::SampleProblemPlaneStress(), false);
    window.MenuMeshClick();
    talu::Fem<double>& fem = *window.Model(0);
    QVERIFY(fem.Meshed && !fem.Nodes.empty());
    TestView& view = View(window);
    const int node = static_cast<int>(fem.Nodes.size()) / 2;
    window.RedrawGraph(0, false);
    const QPoint at = view.PixelOf(node);
    QTest::mouseClick(window.GraphPanel(0), Qt::LeftButton, Qt::ControlModifier, at);
    // The node under the cursor, or a node of a geometry point within the pick aperture.
    QVERIFY(fem.PickedNode >= 0);
    const QPoint pixel = view.PixelOf(fem.PickedNode);
    QVERIFY(fem.PickedNode == node || (std::abs(pixel.x() - at.x()) <= 16 && std::abs(pixel.y() - at.y()) <= 16));
    QCOMPARE(fem.ProfileStart, fem.PickedNode);
    // Ctrl and the left button on empty space clear the pick.
    QTest::mouseClick(window.GraphPanel(0), Qt::LeftButton, Qt::ControlModifier, QPoint(1, 1));
    QCOMPARE(fem.PickedNode, -1);

    const QString path = folder.filePath("picture.bmp");
    script.saveNames.push_back(path);
    window.MenuSaveGraphsClick();
    QImage saved;
    QVERIFY(saved.load(path));
    QCOMPARE(saved.size(), window.GraphPanel(0)->grabFramebuffer().size());
    QVERIFY(!IsBlank(saved));

    QGuiApplication::clipboard()->clear();
    window.MenuCopyClick();
    QVERIFY(!QGuiApplication::clipboard()->image().isNull());

    window.resize(window.width() - 60, window.height() - 40);
    QTRY_COMPARE(window.StatusPanel(3)->text(),
                 QString("%1x%2 px").arg(window.GraphPanel(0)->width()).arg(window.GraphPanel(0)->height()));
    QVERIFY(!IsBlank(window.GraphPanel(0)->grabFramebuffer()));
    QCOMPARE(script.errors, QStringList{});
  }

  // Ctrl and the left button pick a node of a bar model too: the results pane shows the row of
  // its point in the listing, selected; before the analysis the pick keeps the summary.
  void aNodePickOnBarsShowsItsResults() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    OpenSample(window, talu::SampleProblemLink(), false);
    talu::Fem<double>* fem = window.Model(0);
    const auto nodeOfLastPoint = [&] {
      const talu::Node<double>* node = fem->Points.back()->Node;
      return static_cast<int>(std::find_if(fem->Nodes.begin(), fem->Nodes.end(),
                                           [node](const auto& each) { return each.get() == node; }) -
                              fem->Nodes.begin());
    };
    window.RedrawGraph(0, false);
    const QString summary = window.ResultsEditor(0)->toPlainText();
    QTest::mouseClick(window.GraphPanel(0), Qt::LeftButton, Qt::ControlModifier, View(window).PixelOf(nodeOfLastPoint()));
    QCOMPARE(fem->PickedNode, nodeOfLastPoint());
    QCOMPARE(window.ResultsEditor(0)->toPlainText(), summary);

    window.MenuAnalyzeClick();
    fem = window.Model(0);
    QVERIFY(fem->Analysed);
    window.RedrawGraph(0, false);
    QTest::mouseClick(window.GraphPanel(0), Qt::LeftButton, Qt::ControlModifier, View(window).PixelOf(nodeOfLastPoint()));
    QCOMPARE(fem->PickedNode, nodeOfLastPoint());
    QCOMPARE(fem->ProfileStart, fem->PickedNode);
    // The number, then the displacements and reactions of a plane pin-jointed model.
    const QStringList row = window.ResultsEditor(0)->textCursor().selectedText().split(QChar(0xA0), Qt::SkipEmptyParts);
    QCOMPARE(row.size(), 5);
    QCOMPARE(row.front().trimmed(), QString::number(fem->Points.back()->Number));
    QTest::mouseClick(window.GraphPanel(0), Qt::LeftButton, Qt::ControlModifier, QPoint(1, 1));
    QCOMPARE(fem->PickedNode, -1);
    QCOMPARE(script.errors, QStringList{});
  }

  // An Error raised while drawing marks the model and is reported with its text; the view stays
  // and draws again once the cause is gone.
  void anErrorWhileDrawingIsReportedAndTheViewStays() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    OpenSample(window, talu::SampleProblemRigid(), false);
    View(window).failing = true;
    window.RedrawGraph(0, false);
    QCOMPARE(script.errors, QStringList{Q("Fallo de prueba en el dibujo")});
    QVERIFY(window.Model(0)->DataError);
    QVERIFY(window.Graph(0) != nullptr);
    View(window).failing = false;
    window.MenuZoomInClick();
    QCOMPARE(window.Graph(0)->Zoom, 1.05);
    QVERIFY(!IsBlank(window.GraphPanel(0)->grabFramebuffer()));
    QCOMPARE(script.errors.size(), 1);
  }

  // Ctrl and the right button on an element pick it and show its heading; during a running
  // analysis the pick is refused, since it would compute matrices and clear the loads of the
  // model at work.
  void anElementPickShowsItsHeadingAndWaitsForTheProcess() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    OpenSample(window, talu::SampleProblemPlaneStress(), false);
    window.MenuMeshClick();
    talu::Fem<double>& fem = *window.Model(0);
    QVERIFY(fem.Meshed && !fem.Elements.empty());
    TestView& view = View(window);
    window.RedrawGraph(0, false);
    // The centre of the first element's first three nodes lies inside it.
    const auto& nodes = fem.Elements.front()->Nodes;
    QPoint centre;
    for (int i = 0; i < 3; ++i) centre += view.PixelOf(static_cast<int>(std::find_if(fem.Nodes.begin(), fem.Nodes.end(), [&](const auto& n) { return n.get() == nodes.at(static_cast<std::size_t>(i)); }) - fem.Nodes.begin()));
    centre /= 3;
    window.ResultsEditor(0)->clear();
    QTest::mouseClick(window.GraphPanel(0), Qt::RightButton, Qt::ControlModifier, centre);
    QVERIFY(fem.PickedElement >= 0);
    QVERIFY(!window.ResultsEditor(0)->toPlainText().isEmpty());
    QCOMPARE(script.errors, QStringList{});

    // Once the new mesh shows and the analysis goes on.
    const std::size_t elementCount = fem.Elements.size(), nodeCount = fem.Nodes.size();
    bool ran = false, refused = false;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
      talu::Fem<double>* running = window.Model(0);
      if (ran || running == nullptr || running->StopFlag || !running->Meshed || window.Graph(0) == nullptr ||
          running->Elements.size() != elementCount || running->Nodes.size() != nodeCount ||
          window.Graph(0)->Fem != running)
        return;
      ran = true;
      during.stop();
      running->PickedElement = -1;
      window.RedrawGraph(0, false);
      window.PanelGraphMouseDown(Qt::RightButton, Qt::ControlModifier, centre.x(), centre.y());
      window.PanelGraphMouseUp(Qt::ControlModifier, centre.x(), centre.y());
      refused = running->PickedElement == -1;
    });
    during.start(0);
    window.MenuAnalyzeClick();
    QVERIFY(ran && refused);
    QVERIFY(window.Model(0)->Analysed);
    QCOMPARE(script.errors, QStringList{});
  }

  // Ctrl and the middle button on a bar of an analysed model toggle its line in the selection of
  // bar lines, but the selection's only line stays; empty space, a node or element pick and the
  // double click give the selection up.
  void barLineSelectionToggles() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    OpenSample(window, talu::SampleProblemRigid(), true);
    talu::Fem<double>& fem = *window.Model(0);
    QVERIFY(fem.Analysed && fem.Lines.size() == 2);
    TestView& view = View(window);
    window.RedrawGraph(0, false);
    // The middle of line k's first bar.
    const auto middleOf = [&](std::size_t k) {
      const auto& nodes = fem.Lines.at(k)->Elements.at(0)->Nodes;
      const auto& a = nodes.front()->Coordinates;
      const auto& b = nodes.back()->Coordinates;
      return view.PixelAt({(a.at(0) + b.at(0)) / 2, (a.at(1) + b.at(1)) / 2});
    };
    const auto select = [&](QPoint at) {
      QTest::mouseClick(window.GraphPanel(0), Qt::MiddleButton, Qt::ControlModifier, at);
    };
    const auto selected = [&] {
      return std::vector<int>{fem.LinesSelected, fem.Lines[0]->Selected, fem.Lines[1]->Selected};
    };
    select(middleOf(0));
    QCOMPARE(selected(), (std::vector<int>{1, 1, 0}));
    QCOMPARE(fem.PickedElement, -1);
    select(middleOf(0));  // the only selected line
    QCOMPARE(selected(), (std::vector<int>{1, 1, 0}));
    select(middleOf(1));
    QCOMPARE(selected(), (std::vector<int>{1, 1, 1}));
    select(middleOf(0));
    QCOMPARE(selected(), (std::vector<int>{1, 0, 1}));
    select(QPoint(1, 1));
    QCOMPARE(selected(), (std::vector<int>{0, 0, 0}));

    select(middleOf(1));
    QTest::mouseClick(window.GraphPanel(0), Qt::RightButton, Qt::ControlModifier, middleOf(1));
    QVERIFY(fem.PickedElement >= 0);
    QCOMPARE(selected(), (std::vector<int>{0, 0, 0}));
    select(middleOf(1));
    window.PanelGraphDblClick();
    QCOMPARE(selected(), (std::vector<int>{0, 0, 0}));
    QCOMPARE(script.errors, QStringList{});
  }

  // Hiding the graph pane empties status panel 3; no view is made for a hidden pane.
  // The program's own view draws the analysed sample frame, and the picture follows the
  // deformation scale, the diagram buttons and the reactions. With TALU_SCREENSHOT set to a file name, the
  // window is saved there (the README's picture).
  void theAnalysedFrameDrawsWithTheProgramsView() {
    DialogScript script;
    script.Install();
    TFormMain window;
    AnalyseSampleInOwnView(window, talu::SampleProblemRigid());
    QVERIFY(window.Model(0)->Analysed);
    QVERIFY(window.Graph(0) != nullptr && dynamic_cast<TestView*>(window.Graph(0)) == nullptr);
    const QImage analysed = window.GraphPanel(0)->grabFramebuffer();
    QVERIFY(!IsBlank(analysed));
    window.UpdateDeformScale(0, 3 * window.Model(0)->DeformScale);
    window.RedrawGraph(0, false);
    const QImage deformed = window.GraphPanel(0)->grabFramebuffer();
    QVERIFY(deformed != analysed);
    window.UpdateDeformScale(0, 0);
    // The analysis shows the bending moments of a frame; without them the picture changes.
    QVERIFY((window.Graph(0)->Flags & talu::GraphFlags::Bend) != 0);
    window.ToolButtonBend->trigger();
    const QImage withoutDiagram = window.GraphPanel(0)->grabFramebuffer();
    QVERIFY(withoutDiagram != analysed && !IsBlank(withoutDiagram));
    window.ToolButtonBend->trigger();
    QCOMPARE(window.GraphPanel(0)->grabFramebuffer(), analysed);
    // The reactions are drawn where the supports hold the frame.
    window.ToolButtonReactions->trigger();
    QVERIFY(window.GraphPanel(0)->grabFramebuffer() != analysed);
    QCOMPARE(script.errors, QStringList{});
    if (qEnvironmentVariableIsSet("TALU_SCREENSHOT")) QVERIFY(window.grab().save(qEnvironmentVariable("TALU_SCREENSHOT")));
  }

  // The panel is white before the first model. A Gmsh box with a hole through it, updated with
  // F7, shows every face's number in the program's own view: dark blue marks on the grey faces.
  // With TALU_SCREENSHOT_FACES set to a file name, the window is saved there.
  void theFacesOfABoxWithAHoleAreNamedAfterAnUpdate() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.resize(1100, 720);
    const QImage empty = window.GraphPanel(0)->grabFramebuffer();
    QVERIFY(!empty.isNull() && IsBlank(empty));
    QCOMPARE(empty.pixel(0, 0), qRgb(255, 255, 255));
    window.DataEditor(0)->setPlainText(Q("VOLÚMENES\n"
                                         "  1   BLOQUE    0 0 0   4 4 1\n"
                                         "  2   CILINDRO  2 2 -1  0 0 3  1\n"
                                         "  3   RESTA     1 2\n"));
    QTest::keyClick(window.DataEditor(0), Qt::Key_F7);
    QVERIFY(window.Model(0) != nullptr && window.Graph(0) != nullptr);
    QCOMPARE(window.Model(0)->Areas.size(), std::size_t{7});
    QCOMPARE(window.Graph(0)->NumberingSelector, 0x40);
    const QImage faces = window.GraphPanel(0)->grabFramebuffer();
    int blue = 0;
    for (int y = 0; y < faces.height(); ++y)
      for (int x = 0; x < faces.width(); ++x) {
        const QColor colour = faces.pixelColor(x, y);
        if (colour.blue() > colour.red() + 60 && colour.blue() > colour.green() + 60) ++blue;
      }
    QVERIFY(blue > 0);
    QCOMPARE(script.errors, QStringList{});
    if (qEnvironmentVariableIsSet("TALU_SCREENSHOT_FACES"))
      QVERIFY(window.grab().save(qEnvironmentVariable("TALU_SCREENSHOT_FACES")));
  }

  // The analysed plane-stress sample under the stress maps chosen by the map buttons: each map
  // colours the plate and the legend's bar runs from the palette's blue end to its red end. With
  // TALU_SCREENSHOT_MAP set to a file name, the window with the von Mises map is saved there (the
  // README's second picture).
  void theStressMapsDrawWithTheirLegend() {
    DialogScript script;
    script.Install();
    TFormMain window;
    AnalyseSampleInOwnView(window, talu::SampleProblemPlaneStress());
    QVERIFY(window.Model(0)->Analysed);
    talu::GraphFem<double>* graph = window.Graph(0);
    QVERIFY(graph != nullptr && dynamic_cast<TestView*>(graph) == nullptr);
    // The analysis shows the von Mises map; its button raised again shows no map.
    QCOMPARE(graph->Map, int(GraphMap::EquivalentStress));
    QVERIFY(window.ToolButtonEquivalentStress->isChecked());
    const QImage vonMises = window.GraphPanel(0)->grabFramebuffer();
    window.ToolButtonEquivalentStress->trigger();
    QCOMPARE(graph->Map, int(GraphMap::None));
    const QImage plain = window.GraphPanel(0)->grabFramebuffer();
    QVERIFY(!IsBlank(plain) && plain != vonMises);
    QCOMPARE(PaletteEnds(plain, *graph), std::make_pair(0, 0));
    window.ToolButtonDisplacement->trigger();
    QCOMPARE(graph->Map, int(GraphMap::Displacement));
    const QImage displacement = window.GraphPanel(0)->grabFramebuffer();
    QVERIFY(displacement != plain && displacement != vonMises);
    window.ToolButtonEquivalentStress->trigger();
    QCOMPARE(graph->Map, int(GraphMap::EquivalentStress));
    QVERIFY(!window.ToolButtonDisplacement->isChecked());
    QCOMPARE(window.GraphPanel(0)->grabFramebuffer(), vonMises);
    for (const QImage& map : {displacement, vonMises}) {
      const auto [blue, red] = PaletteEnds(map, *graph);
      QVERIFY2(blue > 20 && red > 20, qPrintable(QString("blue %1, red %2").arg(blue).arg(red)));
    }
    QCOMPARE(script.errors, QStringList{});
    if (qEnvironmentVariableIsSet("TALU_SCREENSHOT_MAP"))
      QVERIFY(window.grab().save(qEnvironmentVariable("TALU_SCREENSHOT_MAP")));
  }

  // Every command that changes what the graph shows draws it again: the assembly and section
  // views, the wire-model and long-format switches, the language switch (the graph's titles are
  // translated when drawn), and a change of integration order, which also gives up the map of
  // the results it discards.
  void theCommandsThatChangeTheGraphDrawItAgain() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    OpenSample(window, talu::SampleProblemRigid(), true);
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Ensamblaje", [&] { window.MenuViewAssembly->trigger(); }},
        {"Secci\xF3n m\xE1s solicitada", [&] { window.MenuViewSection->trigger(); }},
        {"Modelo al\xE1mbrico", [&] { window.MenuWireModel->trigger(); }},
        {"Formato largo", [&] { window.MenuLongFormat->trigger(); }},
        {"Ingl\xE9s", [&] { window.MenuEnglishClick(); }},
        {"Espa\xF1ol", [&] { window.MenuSpanishClick(); }},
    };
    QStringList notDrawn;
    for (const auto& [name, command] : commands) {
      const int drawn = View(window).drawn;
      command();
      if (View(window).drawn == drawn) notDrawn << Q(name);
    }
    QCOMPARE(notDrawn, QStringList{});
    QVERIFY(window.Model(0)->WireModel && window.Model(0)->LongFormat);

    OpenSample(window, talu::SampleProblemPlaneStress(), true);
    QCOMPARE(window.Graph(0)->Map, int(GraphMap::EquivalentStress));
    const int drawn = View(window).drawn;
    window.MenuIntegrationOrders[2]->trigger();
    QVERIFY(!window.Model(0)->Analysed);
    QVERIFY(View(window).drawn > drawn);
    QCOMPARE(window.Graph(0)->Map, int(GraphMap::None));
    QCOMPARE(window.Graph(0)->Flags & (GraphFlags::Deform | GraphFlags::Fem), int(GraphFlags::Fem));
    window.MenuIntegrationDefect->trigger();
    QCOMPARE(script.errors, QStringList{});
  }

  // The pane draws whenever Qt asks it to, from what the view holds then; the paint that shows a
  // command's picture does not draw it a second time.
  void thePaneDrawsWhenQtAsksForIt() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    OpenSample(window, talu::SampleProblemRigid(), false);
    TestView& view = View(window);
    auto* surface = window.GraphPanel(0)->findChild<QOpenGLWidget*>();
    QVERIFY(surface != nullptr);
    QCoreApplication::processEvents();
    int drawn = view.drawn;
    window.MenuZoomInClick();
    QCoreApplication::processEvents();
    QCOMPARE(view.drawn, drawn + 1);
    const QImage before = window.GraphPanel(0)->grabFramebuffer();

    view.Zoom *= 2;
    drawn = view.drawn;
    surface->update();
    QTRY_VERIFY(view.drawn > drawn);
    const QImage asked = window.GraphPanel(0)->grabFramebuffer();
    QVERIFY(asked != before && !IsBlank(asked));
    window.RedrawGraph(0, false);
    QCOMPARE(window.GraphPanel(0)->grabFramebuffer(), asked);
    QCOMPARE(script.errors, QStringList{});
  }

  // The picked element's heading stays in the results pane through the language switch, a tab
  // change and the long-format switch; a change of integration order shows the element's
  // matrices under the new order.
  void thePickedElementKeepsItsHeading() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    OpenSample(window, talu::SampleProblemPlaneStress(), true);
    talu::Fem<double>& fem = *window.Model(0);
    QVERIFY(fem.Analysed && fem.Elements.size() > 3);
    fem.PickedElement = 3;
    const QPlainTextEdit* pane = window.ResultsEditor(0);
    window.MenuEnglishClick();
    QCOMPARE(RawText(pane), PickedHeading(fem));
    QVERIFY(RawText(pane).contains("element 4 area 1"));
    window.MenuSpanishClick();
    QCOMPARE(RawText(pane), PickedHeading(fem));

    window.CreateTab(folder.filePath("otro.talu"));
    window.PageControl()->setCurrentIndex(0);
    QCOMPARE(window.ActiveTab(), 0);
    QCOMPARE(RawText(pane), PickedHeading(fem));

    window.MenuLongFormat->trigger();
    QVERIFY(fem.LongFormat);
    QCOMPARE(RawText(pane), PickedHeading(fem));
    window.MenuLongFormat->trigger();

    const QString defaultOrder = RawText(pane);
    window.MenuIntegrationOrders[0]->trigger();
    QVERIFY(!fem.Analysed && fem.IntegrationOrder == 1);
    QCOMPARE(RawText(pane), PickedHeading(fem));
    QVERIFY(RawText(pane) != defaultOrder);
    window.MenuIntegrationDefect->trigger();
    QCOMPARE(RawText(pane), defaultOrder);
    QCOMPARE(script.errors, QStringList{});
  }

  // The controls that an update shows or hides resize the panel on the way: the update draws the
  // view at its end, at the size the panel has then, rather than at every resize as well.
  void anUpdateDrawsItsModelAtItsEndAtThePanelsSize() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.MakeGraphView = [](talu::Fem<double>* fem) { return std::make_unique<TestView>(fem); };
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemRigid()));
    const QSize before = window.GraphPanel(0)->size();
    window.MenuActualizeClick();
    QVERIFY(window.GraphPanel(0)->size() != before);
    const TestView& view = View(window);
    QCOMPARE(view.drawn, 1);
    const double ratio = window.GraphPanel(0)->devicePixelRatioF();
    QCOMPARE(view.PanelWidth, window.GraphPanel(0)->width() * ratio);
    QCOMPARE(view.PanelHeight, window.GraphPanel(0)->height() * ratio);
    QCOMPARE(script.errors, QStringList{});
  }

  void theGraphPaneToggles() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.MenuGraphWin->trigger();
    QVERIFY(!window.MenuGraphWin->isChecked() && !window.GraphPanel(0)->isVisible());
    QCOMPARE(window.StatusPanel(3)->text(), QString());
    window.MakeGraphView = [](talu::Fem<double>* fem) { return std::make_unique<TestView>(fem); };
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemRigid()));
    window.MenuActualizeClick();
    QVERIFY(window.Graph(0) == nullptr);
    window.MenuGraphWin->trigger();
    QVERIFY(window.GraphPanel(0)->isVisible());
    QTRY_VERIFY(window.Graph(0) != nullptr);
    QCOMPARE(script.errors, QStringList{});
  }
};

QTEST_MAIN(TestFormMainGraph)
#include "TestFormMainGraph.moc"
