// The graph of the active tab: its view on the tab's panel, the drawing, and the mouse, pinch
// and hidden zoom commands on it.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTabWidget>
#include <algorithm>
#include <cfenv>
#include <cmath>

#include "PanelGraph.h"
#include "Settings.h"
#include "TFormMain.h"
#include "elements/Element.h"
#include "elements/ElementKinds.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "base/Error.h"
#include "model/Fem.h"

using talu::Fem;
using talu::GraphFem;

namespace {

// Overflow or division by zero in the drawing gives infinities, not a trap; the environment in
// force before is back afterwards, whatever happens.
class FloatingPointMask {
 public:
  FloatingPointMask() { std::feholdexcept(&saved); }
  ~FloatingPointMask() { std::fesetenv(&saved); }
  FloatingPointMask(const FloatingPointMask&) = delete;
  FloatingPointMask& operator=(const FloatingPointMask&) = delete;

 private:
  std::fenv_t saved;
};

constexpr auto ModifierKeys = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;

// The zoom step of a vertical drag or a pinch, never zero or negative: a step that would reach
// zero is held at a tenth.
double ZoomStep(double factor) { return std::max(factor, 0.1); }

// The selection of bar lines given up.
void ClearLineSelection(Fem<double>& fem) {
  fem.LinesSelected = 0;
  for (const auto& line : fem.Lines) line->Selected = 0;
}

}  // namespace

GraphFem<double>* TFormMain::Graph(int tab) const {
  return tab >= 0 && tab < TabCount() ? tabs[tab]->Graph.get() : nullptr;
}

PanelGraph* TFormMain::GraphPanel(int tab) const {
  return tab >= 0 && tab < TabCount() ? tabs[tab]->PanelGraph : nullptr;
}

void TFormMain::DeleteGraph(int tab) {
  if (tab < 0 || tab >= TabCount() || !tabs[tab]->Graph) return;
  tabs[tab]->Graph->Release();
  tabs[tab]->Graph.reset();
}

bool TFormMain::MakeGraphCurrent(int tab) {
  // Qt composes the window with contexts of its own: the panel's is made current again before
  // each drawing or pick.
  PanelGraph* panel = GraphPanel(tab);
  return panel != nullptr && Graph(tab) != nullptr && panel->MakeCurrent();
}

void TFormMain::CreateGraph(int tab) {
  if (tab < 0 || tab >= TabCount() || !tabs[tab]->Fem || !MenuGraphWin->isChecked()) return;
  for (int each = 0; each < TabCount(); ++each) {
    SaveViewState(each);
    DeleteGraph(each);
  }
  ProblemTab& problem = *tabs[tab];
  problem.Graph =
      MakeGraphView ? MakeGraphView(problem.Fem.get()) : std::make_unique<GraphFem<double>>(problem.Fem.get());
  // The first context of a panel is made inside this call, which resizes the panel.
  CreatingGraph = true;
  const bool failed = problem.Graph->Initialize(problem.PanelGraph);
  CreatingGraph = false;
  if (!failed) {
    RestoreViewState(tab);
    return;
  }
  DeleteGraph(tab);
  ReportMessage(tab, talu::ErrorCodeInternal, "Error al crear la librería gráfica", true);
}

void TFormMain::RedrawGraph(int tab, bool reset) {
  if (tab < 0 || IsSizing || tab != ActiveTab()) return;
  ProblemTab* problem = tabs[tab].get();
  const bool shown = problem->PanelGraph->isVisible();
  if (!problem->Graph) {
    if (!shown || !problem->Fem) return;
    CreateGraph(tab);
    BindGraphToModel(tab);
    UpdateControls(tab, true);
    if (!problem->Fem->StopFlag) DisableControls(true);
    // The messages pumped on the way may have closed the tab or taken its view.
    tab = TabIndexOf(problem);
    if (tab < 0 || tab != ActiveTab() || !problem->Graph || !problem->Fem) return;
  } else if (!shown) {
    return;
  }
  Fem<double>* fem = problem->Fem.get();
  try {
    DrawView(*problem, true);
  } catch (const talu::Error<std::string>& error) {
    fem->DataError = 1;
    const talu::Error<std::string> failure = error;
    UpdateControls(tab, false);
    if (TabIndexOf(problem) == tab) ReportMessage(tab, failure.code, failure.message, true);
  } catch (...) {
    DeleteGraph(tab);
    ReportMessage(tab, talu::ErrorCodeInternal,
                  "Error indeterminado al dibujar con la librería gráfica: Se agradecería que enviara el archivo de "
                  "datos a '" + talu::SupportEmail() + "'",
                  true);
  }
  // An error box pumps messages: the tab may be gone.
  if (reset && TabIndexOf(problem) >= 0 && problem->Fem.get() == fem) {
    fem->ShowAssembly = 0;
    fem->ShowSection = 0;
    fem->SectionLine = -1;
  }
}

void TFormMain::DrawView(ProblemTab& problem, bool swap) {
  if (!problem.PanelGraph->MakeCurrent()) throw std::runtime_error("no current context");
  const double ratio = problem.PanelGraph->devicePixelRatioF();
  problem.Graph->SetProjection(problem.PanelGraph->width() * ratio, problem.PanelGraph->height() * ratio);
  const FloatingPointMask mask;
  problem.Graph->Render(false, swap);
}

void TFormMain::PaintGraph(PanelGraph* panel) {
  const int tab = ActiveTab();
  // A paint comes at any pump of messages, also while a process is rebuilding what the view
  // reads: the picture then stays as last drawn.
  if (CreatingGraph || IsSizing || GraphPanel(tab) != panel || TabHasProcess(tab)) return;
  // Before the first model, or once the text has left it, the panel shows an empty view.
  if (Graph(tab) == nullptr) {
    panel->PaintEmpty();
    return;
  }
  try {
    DrawView(*tabs[tab], false);
  } catch (...) {
    // The same state failed in the redraw of the command that made it, which reported it.
  }
}

void TFormMain::RunGraphCommand(int tab, const std::function<void()>& command) {
  // Nothing leaves an event handler: a pick that fails (element matrices, a pass) is reported and
  // the view stays.
  ProblemTab* problem = tab >= 0 && tab < TabCount() ? tabs[tab].get() : nullptr;
  try {
    command();
  } catch (const talu::Error<std::string>& error) {
    if (TabIndexOf(problem) >= 0) ReportMessage(TabIndexOf(problem), error.code, error.message, true);
  } catch (...) {
    if (TabIndexOf(problem) >= 0)
      ReportMessage(TabIndexOf(problem), talu::ErrorCodeInternal,
                    "Error indeterminado al dibujar con la librería gráfica: Se agradecería que enviara el archivo "
                    "de datos a '" + talu::SupportEmail() + "'",
                    true);
  }
}

void TFormMain::PanelGraphResize() {
  if (CreatingGraph) return;
  const int tab = ActiveTab();
  ShowGraphSize(tab);
  // The panel calls this from inside its own resize, where pumping messages could delete it. An
  // update at work draws the view at its end, at the panel's size then: the controls it shows or
  // hides on the way would otherwise draw a large model once more for each resize.
  if (!IsActualizing) RedrawGraph(tab, false);
  if (tab >= 0) {
    tabs[tab]->MemoData->viewport()->update();
    tabs[tab]->MemoResults->viewport()->update();
  }
}

void TFormMain::PanelGraphMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  const int tab = ActiveTab();
  Fem<double>* fem = Model(tab);
  if (fem == nullptr || Graph(tab) == nullptr) return;
  const int pressed = button == Qt::LeftButton ? 0 : button == Qt::RightButton ? 1 : 2;
  if (MouseButtonDown && ((pressed == 1 && MouseMode == 0) || (pressed == 0 && MouseMode == 1)))
    MouseMode = 2;
  else
    MouseMode = pressed;
  if (SkipNextPress)
    SkipNextPress = false;
  else
    MouseButtonDown = true;
  MouseX = x;
  MouseY = y;
  GestureDistance = 0;
  if (!fem->Meshed || fem->ShowAssembly || fem->ShowSection) return;
  const Qt::KeyboardModifiers keys = shift & ModifierKeys;
  // A pick writes into the model (numbering, element matrices, loads): never into one that a
  // process is rebuilding or analysing.
  const bool picks = !TabHasProcess(tab);
  RunGraphCommand(tab, [&] {
    if (MouseMode == 0 && keys == Qt::ControlModifier && picks) {
      PickNode(tab, x, y);
    } else if (MouseMode == 1 && keys == Qt::ControlModifier && picks) {
      PickElement(tab, x, y);
    } else if (MouseMode == 1 && keys == Qt::AltModifier && picks) {
      PickSectionLine(tab, x, y);
    } else if (MouseMode == 2 && keys == Qt::ControlModifier && picks) {
      PickBarLine(tab, x, y);
    } else {
      RedrawGraph(tab, false);
    }
  });
}

std::vector<int> TFormMain::PickElements(int tab, int x, int y) {
  GraphFem<double>* graph = Graph(tab);
  if (!MakeGraphCurrent(tab)) return {};
  const int nodeCount = static_cast<int>(graph->Fem->Nodes.size());
  const double ratio = GraphPanel(tab)->devicePixelRatioF();
  // Names from the node count up are elements.
  std::vector<int> elements = graph->PickSmallestAperture(static_cast<int>(x * ratio), static_cast<int>(y * ratio),
                                                          [&](int name) { return name >= nodeCount; });
  for (int& element : elements) element -= nodeCount;
  return elements;
}

void TFormMain::PickNode(int tab, int x, int y) {
  Fem<double>& fem = *Model(tab);
  if (!fem.Analysed)
    for (std::size_t i = 0; i < fem.Nodes.size(); ++i) fem.Nodes[i]->PositionRenumbered = static_cast<int>(i);
  if (!MakeGraphCurrent(tab)) return;
  const double ratio = GraphPanel(tab)->devicePixelRatioF();
  const int node = Graph(tab)->PickNode(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
  if (node < 0) {
    if (fem.PickedNode < 0) return;
    fem.PickedNode = fem.ProfileStart = fem.ProfileEnd = -1;
    RedrawGraph(tab, false);
    return;
  }
  fem.PickedNode = fem.ProfileStart = node;
  fem.ProfileEnd = -1;
  fem.PickedElement = -1;
  ClearLineSelection(fem);
  ShowResultsText(tab, false);
  SelectPickedNodeRow(tab);
  RedrawGraph(tab, false);
}

void TFormMain::SelectPickedNodeRow(int tab) {
  const Fem<double>& fem = *Model(tab);
  if (!fem.Analysed || fem.PickedNode < 0) return;
  // The listing has a row for each point, which opens with its number; a node inside a line has none.
  const talu::Node<double>* node = fem.Nodes.at(static_cast<std::size_t>(fem.PickedNode)).get();
  const auto point = std::find_if(fem.Points.begin(), fem.Points.end(),
                                  [node](const auto& each) { return each->Node == node; });
  if (point == fem.Points.end()) return;
  QPlainTextEdit* pane = tabs[tab]->MemoResults;
  const QString wanted = QString::number((*point)->Number);
  for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
    const QStringList fields = block.text().split(QChar(0xA0), Qt::SkipEmptyParts);
    if (fields.size() < 2 || fields.front().trimmed() != wanted) continue;
    QTextCursor row(block);
    row.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    pane->setTextCursor(row);
    pane->centerCursor();
    return;
  }
}

void TFormMain::PickElement(int tab, int x, int y) {
  Fem<double>& fem = *Model(tab);
  const std::vector<int> elements = PickElements(tab, x, y);
  if (elements.empty()) {
    if (fem.PickedElement >= 0) fem.PickedElement = -1;
    RedrawGraph(tab, false);
    return;
  }
  const int picked = elements.front();
  if (!fem.Analysed) {
    // The matrices of the heading come without the loads of a state.
    for (const auto& element : fem.Elements)
      for (auto& loads : element->MatrixOwner()->Loads) std::fill(loads.begin(), loads.end(), 0.0);
    fem.ComputeElementMatrices(nullptr);
  }
  fem.PickedElement = picked;
  fem.PickedNode = fem.ProfileStart = fem.ProfileEnd = -1;
  ClearLineSelection(fem);
  ShowElementHeading(tab);
  RedrawGraph(tab, false);
}

void TFormMain::PickSectionLine(int tab, int x, int y) {
  Fem<double>& fem = *Model(tab);
  const std::vector<int> elements = fem.Analysed ? PickElements(tab, x, y) : std::vector<int>();
  if (!elements.empty()) {
    const talu::Element<double>* element = fem.Elements.at(static_cast<std::size_t>(elements.front())).get();
    // Bars only: not the bar on an elastic medium, springs, masses or continua.
    if (talu::IsBar(element->Kind) && element->Kind != talu::ElementKindRigidEnvironment)
      for (std::size_t line = 0; line < fem.Lines.size(); ++line) {
        const auto& list = fem.Lines[line]->Elements;
        if (std::find(list.begin(), list.end(), element) == list.end()) continue;
        fem.ShowAssembly = 0;
        fem.ShowSection = 1;
        fem.SectionLine = static_cast<int>(line);
        break;
      }
  }
  RedrawGraph(tab, false);
}

void TFormMain::PickBarLine(int tab, int x, int y) {
  Fem<double>& fem = *Model(tab);
  fem.PickedNode = fem.ProfileStart = fem.ProfileEnd = -1;
  fem.PickedElement = -1;
  const std::vector<int> elements = PickElements(tab, x, y);
  if (elements.empty()) {
    ClearLineSelection(fem);
    RedrawGraph(tab, false);
    return;
  }
  const int picked = elements.front();
  const talu::Element<double>* element = fem.Elements.at(static_cast<std::size_t>(picked)).get();
  fem.PickedElement = picked;
  if (talu::IsContinuum(element->Kind)) {
    fem.PickedElement = -2;
  } else if (fem.Analysed && talu::IsBar(element->Kind)) {
    const auto holds = [element](const auto& line) {
      return std::find(line->Elements.begin(), line->Elements.end(), element) != line->Elements.end();
    };
    const auto found = std::find_if(fem.Lines.begin(), fem.Lines.end(), holds);
    if (found != fem.Lines.end()) {
      talu::Line<double>& line = **found;
      // A selection never becomes empty by a toggle: its only line stays selected.
      const bool alone = line.Selected &&
                         std::none_of(fem.Lines.begin(), fem.Lines.end(),
                                      [&line](const auto& other) { return other.get() != &line && other->Selected; });
      fem.LinesSelected = 1;
      if (!alone) line.Selected = !line.Selected;
      fem.PickedElement = -1;
    }
  }
  RedrawGraph(tab, false);
}

void TFormMain::PanelGraphMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) {
  const int tab = ActiveTab();
  GraphFem<double>* graph = Graph(tab);
  if (graph == nullptr || !(buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) || !MouseButtonDown)
    return;
  MouseDragged = true;
  const PanelGraph* panel = GraphPanel(tab);
  const double width = panel->width(), height = panel->height();
  if (width <= 0 || height <= 0) return;
  const double dx = x - MouseX, dy = y - MouseY;
  const double f = dy / height;
  // Down divides by 1 + f, up multiplies by 1 - f: a whole panel height up doubles.
  const auto scale = [&](double& value) { value = dy > 0 ? value / ZoomStep(1 + f) : value * ZoomStep(1 - f); };
  const Qt::KeyboardModifiers keys = shift & ModifierKeys;
  if (keys == Qt::NoModifier) {
    if (MouseMode == 0) {
      graph->PanX += dx;
      graph->PanY -= dy;
    } else if (MouseMode == 1) {
      scale(graph->Zoom);
      scale(graph->PanX);
      scale(graph->PanY);
    } else if (0.2 * std::abs(dy) > std::abs(dx)) {
      graph->RotationX += 360 * dy / height;
    } else if (0.2 * std::abs(dx) > std::abs(dy)) {
      graph->RotationY += 360 * dx / width;
    } else {
      graph->RotationX += 360 * dy / height;
      graph->RotationY += 360 * dx / width;
    }
  } else if (keys == Qt::ShiftModifier) {
    scale(MouseMode == 0 ? graph->DiagramFactor : MouseMode == 1 ? graph->SymbolFactor : graph->TextScale);
  } else {
    return;
  }
  MouseX = x;
  MouseY = y;
  RedrawGraph(tab, false);
}

void TFormMain::PanelGraphMouseUp(Qt::KeyboardModifiers shift, int x, int y) {
  MouseButtonDown = false;
  const int tab = ActiveTab();
  Fem<double>* fem = Model(tab);
  if (fem == nullptr || Graph(tab) == nullptr || fem->PickedNode < 0 || !fem->Analysed || fem->GetDimension() != 2 ||
      (shift & ModifierKeys) != Qt::ControlModifier || MouseMode != 0 || !MouseDragged)
    return;
  MouseDragged = false;
  if (!fem->HasContinuumElements()) return;
  RunGraphCommand(tab, [&] {
    if (!MakeGraphCurrent(tab)) return;
    const double ratio = GraphPanel(tab)->devicePixelRatioF();
    const int node = Graph(tab)->PickNode(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    if (node != -1 && node != fem->PickedNode) {
      fem->ProfileStart = fem->PickedNode;
      fem->ProfileEnd = node;
    }
    RedrawGraph(tab, false);
  });
}

void TFormMain::PanelGraphDblClick() {
  MouseButtonDown = false;
  SkipNextPress = true;
  const int tab = ActiveTab();
  GraphFem<double>* graph = Graph(tab);
  if (graph == nullptr) return;
  Fem<double>* fem = Model(tab);
  ResetView(tab);
  if (fem != nullptr) {
    fem->PickedNode = fem->ProfileStart = fem->ProfileEnd = fem->PickedElement = -1;
    ClearLineSelection(*fem);
    fem->ShowAssembly = 0;
    fem->ErrorElement = nullptr;
    ShowResultsText(tab, false);
  }
  UpdateDeformScale(tab, 0);
  RedrawGraph(tab, true);
}

void TFormMain::PanelGraphGesture(int distance, bool begins) {
  const int tab = ActiveTab();
  GraphFem<double>* graph = Graph(tab);
  if (graph == nullptr) return;
  // A new pinch measures from its own start.
  if (begins) GestureDistance = 0;
  const double height = GraphPanel(tab)->height();
  if (GestureDistance != 0 && height > 0) {
    const double f = (distance - GestureDistance) / height;
    const double step = distance > GestureDistance ? 1 / ZoomStep(1 - f) : ZoomStep(1 + f);
    graph->Zoom *= step;
    graph->PanX *= step;
    graph->PanY *= step;
  }
  GestureDistance = distance;
  RedrawGraph(tab, false);
}

void TFormMain::MenuZoomInClick() {
  const int tab = ActiveTab();
  if (Graph(tab) == nullptr) return;
  Graph(tab)->Zoom *= 1.05;
  RedrawGraph(tab, false);
}

void TFormMain::MenuZoomOutClick() {
  const int tab = ActiveTab();
  if (Graph(tab) == nullptr) return;
  Graph(tab)->Zoom /= 1.05;
  RedrawGraph(tab, false);
}
