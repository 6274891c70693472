// The graph pane of a tab: what its view shows after each step, the view values kept while it
// has no view, its size in the status bar, its toggle, and its picture as a file or on the
// clipboard.
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>

#include <cerrno>

#include "Dialogs.h"
#include "FileSaving.h"
#include "ModelText.h"
#include "PanelGraph.h"
#include "TFormMain.h"
#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Volume.h"
#include "language/Translate.h"
#include "base/Error.h"
#include "model/Fem.h"

using talu::GraphFlags;
using talu::GraphMap;

namespace {

// Tests the ElementKind stored on the geometric entities, not on the elements of a mesh. It stops
// at the first match, and an empty list gives false.
template <class List>
bool AnyKind(const List& entities, bool (*test)(int)) {
  for (const auto& entity : entities)
    if (test(entity->ElementKind)) return true;
  return false;
}

}  // namespace

// Overwrites Flags, Map and NumberingSelector as a whole, so display choices held there before the
// call are lost. A null model, or one neither meshed nor analysed, gets the base flags and no map.
void TFormMain::SelectGraphContent(int tab) {
  talu::GraphFem<double>* graph = Graph(tab);
  if (graph == nullptr) return;
  const talu::Fem<double>* fem = Model(tab);
  constexpr int base = GraphFlags::Supports | GraphFlags::Loads | GraphFlags::Numbering | GraphFlags::Scale;
  int flags = base, map = GraphMap::None;
  if (fem != nullptr && fem->Analysed) {
    // The first kind found decides for the whole model, so the order of these tests matters. An
    // analysed model with a field area and a frame line gets the potential map and the base flags,
    // without Bend or Deform; one with frames and link bars gets Bend, not Axil.
    if (AnyKind(fem->Areas, talu::IsField) || AnyKind(fem->Volumes, talu::IsField)) {
      map = GraphMap::Potential;
    } else if (AnyKind(fem->Areas, talu::IsSolidMechanics) || AnyKind(fem->Volumes, talu::IsSolidMechanics)) {
      flags = base | GraphFlags::Deform;
      map = GraphMap::EquivalentStress;
    } else if (AnyKind(fem->Lines, talu::IsFrame)) {
      flags = base | GraphFlags::Bend | GraphFlags::Deform;
    } else if (fem->HasLinkBars()) {
      flags = base | GraphFlags::Axil | GraphFlags::Deform;
    } else if (AnyKind(fem->Lines, talu::IsSpring)) {
      flags = base | GraphFlags::Deform;
    }
  } else if (fem != nullptr && fem->Meshed) {
    flags = base | GraphFlags::Fem;
  }
  graph->Flags = flags;
  graph->Map = map;
  graph->NumberingSelector = 0x40;
}

// CreateGraph calls this for every tab just before it deletes their views. A tab without a view
// returns early, which leaves the values kept earlier in its ViewState untouched.
void TFormMain::SaveViewState(int tab) {
  if (Model(tab) == nullptr || Graph(tab) == nullptr) return;
  talu::SaveViewState(*Graph(tab), tabs[tab]->ViewState);
}

void TFormMain::RestoreViewState(int tab) {
  if (Model(tab) == nullptr || Graph(tab) == nullptr) return;
  talu::RestoreViewState(*Graph(tab), tabs[tab]->ViewState);
}

// The model may be null here: the view then gets a flat position and the base flags.
void TFormMain::BindGraphToModel(int tab) {
  talu::GraphFem<double>* graph = Graph(tab);
  if (graph == nullptr) return;
  talu::Fem<double>* fem = Model(tab);
  graph->Fem = fem;
  ResetView(tab);
  SelectGraphContent(tab);
}

// Changes values only and draws nothing; the caller redraws. The deformation scale belongs to the
// model and is not reset here, so PanelGraphDblClick updates it separately.
void TFormMain::ResetView(int tab) {
  talu::GraphFem<double>* graph = Graph(tab);
  if (graph == nullptr) return;
  const talu::Fem<double>* fem = Model(tab);
  graph->PanX = graph->PanY = 0;
  const int dimension = fem != nullptr ? fem->GetDimension() : 0;
  // A model that still reports dimension 0 counts as spatial once SecondPass is set; without a
  // model the view stays flat.
  const bool spatial = dimension == 3 || (dimension == 0 && fem != nullptr && fem->SecondPass);
  graph->RotationX = spatial ? 20 : 0;
  graph->RotationY = spatial ? -40 : 0;
  graph->Zoom = 1;
  graph->ScaleKind = 1;
  graph->SymbolFactor = graph->SectionFactor = graph->TextScale = graph->DiagramFactor = 1;
  SetButtonImage(ToolButtonSections, 9);
  SetButtonImage(ToolButtonScale, 13);
}

// The size is in Qt's logical pixels, while DrawView multiplies by the device pixel ratio: at
// ratio 2 a panel shown as 800x600 is drawn at 1600x1200.
void TFormMain::ShowGraphSize(int tab) {
  const PanelGraph* panel = GraphPanel(tab);
  if (panel == nullptr || !MenuGraphWin->isChecked()) {
    statusPanels[3]->clear();
    return;
  }
  // The unit says what the numbers are, and needs no translation.
  statusPanels[3]->setText(QStringLiteral("%1x%2 px").arg(panel->width()).arg(panel->height()));
}

void TFormMain::MenuGraphWinClick() {
  FormResize();
  const int tab = ActiveTab();
  ShowGraphSize(tab);
  const talu::Fem<double>* fem = Model(tab);
  // A scale of 0 is taken as not yet computed, so it is worked out before the redraw.
  if (MenuGraphWin->isChecked() && fem != nullptr && fem->DeformScale == 0) {
    UpdateDeformScale(tab, 0.0);
    RedrawGraph(tab, true);
  }
}

void TFormMain::MenuSaveGraphsClick() {
  const int tab = ActiveTab();
  if (Model(tab) == nullptr) return;
  const QString path =
      talu::AskSaveFile(this, talu::TranslatedText("Guardar gráficos"), ProposedFile(tab, ProposedSaveName(tab, "bmp")),
                        talu::TranslatedText("Archivos de gráficos (*.bmp)|*.bmp"), QStringLiteral("bmp"));
  // A cancelled dialog must end here, because CaptureGraph takes an empty path as a request for
  // the clipboard.
  if (path.isEmpty()) return;
  // The panel is painted again after the dialog before it is read.
  RedrawGraph(tab, false);
  CaptureGraph(tab, path);
}

void TFormMain::CaptureGraph(int tab, const QString& path) {
  PanelGraph* panel = GraphPanel(tab);
  if (panel == nullptr) return;
  // The framebuffer holds the picture as last drawn; painting does not change it.
  const QImage picture = panel->grabFramebuffer();
  if (path.isEmpty()) {
    QGuiApplication::clipboard()->setImage(picture);
    return;
  }
  // The bitmap is encoded in memory first, so a failed encoding leaves the target file untouched.
  QByteArray bitmap;
  QBuffer buffer(&bitmap);
  buffer.open(QIODevice::WriteOnly);
  const talu::SaveOutcome failure =
      picture.save(&buffer, "BMP")
          ? talu::WriteFileReplacing(QFile::encodeName(path).toStdString(), bitmap.toStdString())
          : talu::SaveOutcome(ENOMEM);
  // An outcome that tests true is a failure; a failed encoding is reported through the same path,
  // as ENOMEM.
  if (failure)
    ReportMessage(tab, talu::ErrorCodeData,
                  talu::SaveFailureMessage(talu::ToModelText(QFileInfo(path).fileName()), failure), true);
}
