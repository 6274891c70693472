// The View and Results tool bars, the load-state selector and the deformation scale of the
// active tab's graph.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "ModelText.h"
#include "TFormMain.h"
#include "UpDown.h"
#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Volume.h"
#include "language/Translate.h"
#include "model/Fem.h"

using talu::Fem;
using talu::GraphFlags;

namespace {

// The glyphs of the view and results buttons by the form's image numbers: a short drawn label
// each, as no icon theme has pictures for them.
QString GlyphLabel(int image) {
  // Position in this table is the image number minus 7, so the order is fixed: image 7 is "Ap" and
  // image 47 is "er". A label put in the middle would shift the glyph of each button after it.
  // Images 10, 11 and 14 belong to no button at build time; the section and scale buttons switch
  // to them later.
  static const char* const labels[] = {
      "Ap", "Q",  "S",  "S2", "S4", "#",  "E",  "E*", "xyz", "M",  "R",  "D",  "N",  "V",  "T",  "Mf", "vM",
      "El", "P",  "Gx", "Gy", "Gz", "G",  "Fx", "Fy", "Fz",  "F",  "ux", "uy", "uz", "u",  "sx", "sy", "sz",
      "txy", "txz", "tyz", "s1", "s2", "se", "er"};
  const int index = image - 7;
  // A number outside 7 to 47 gives an empty string, and DrawnGlyph then makes a fully transparent
  // icon.
  return index >= 0 && index < static_cast<int>(std::size(labels)) ? QString::fromLatin1(labels[index]) : QString();
}

QIcon DrawnGlyph(int image) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QFont font;
  // Labels of three characters, such as "xyz" or "txy", take the smaller font so that they fit the
  // 16 pixel square.
  font.setPixelSize(GlyphLabel(image).size() > 2 ? 7 : 9);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0, 0, 128));
  painter.drawText(pixmap.rect(), Qt::AlignCenter, GlyphLabel(image));
  return QIcon(pixmap);
}

// Shared by the rounding, the arrows' range and the typed entry, so that the three agree on the
// largest scale. The casts of a scale to int rely on this bound too.
constexpr double UpDownMaximum = 99999;

// A scale as the edit and the up-down show it: a whole number within the up-down range, rounded
// half away from zero; not a number shows as 0.
double WholeScale(double scale) {
  // std::clamp would pass a NaN through, and the callers cast the result to int, which is
  // undefined for NaN.
  if (std::isnan(scale)) return 0;
  // Examples: 2.5 gives 3, 0.4 gives 0, -3 gives 0 and infinity gives 99999.
  return std::clamp(std::round(scale), 0.0, UpDownMaximum);
}

}  // namespace

// The number is kept as a property beside the icon, because the drawn pixels alone no longer tell
// which image was set.
void TFormMain::SetButtonImage(QAction* button, int image) {
  button->setIcon(DrawnGlyph(image));
  button->setProperty("ImageIndex", image);
}

// Creates the actions and widgets that the other methods here dereference without a check, so it
// has to run before them. The results and deformation bars start hidden; UpdateViewControls shows
// them once a model calls for them.
void TFormMain::BuildViewToolBars() {
  auto toolBar = [this](const char* name) {
    QToolBar* bar = addToolBar(QString::fromLatin1(name));
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(16, 16));
    connect(bar, &QToolBar::topLevelChanged, this, &TFormMain::ControlBarEndBandMove);
    return bar;
  };
  // Handlers hang on triggered, which a click emits after Qt has flipped the checked state. It is
  // not emitted by setChecked, so code can press or raise a button without running its handler.
  // The hint is only recorded in the list here, and an empty handler leaves the connection to the
  // caller.
  auto button = [this](QToolBar* bar, const char* name, const char* hint, int image, std::function<void()> handler) {
    QAction* action = bar->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    hints.emplace_back(action, hint);
    SetButtonImage(action, image);
    if (handler) connect(action, &QAction::triggered, this, std::move(handler));
    return action;
  };
  // The inner lambda holds its own copy of the bit, as it runs long after this builder has
  // returned.
  auto flag = [this](int bit) { return [this, bit] { ToggleGraphFlag(bit); }; };

  ToolBarView = toolBar("ToolBarView");
  ToolButtonSupports = button(ToolBarView, "ToolButtonSupports", "Ver desplazamientos impuestos", 7, flag(GraphFlags::Supports));
  ToolButtonLoads = button(ToolBarView, "ToolButtonLoads", "Ver cargas", 8, flag(GraphFlags::Loads));
  ToolButtonSections = button(ToolBarView, "ToolButtonSections", "Ver secciones", 9, [this] { ToolButtonSectionsClick(); });
  ToolButtonNumbering =
      button(ToolBarView, "ToolButtonNumbering", "Ver numeración", 12, [this] { ToolButtonNumberingClick(); });
  ToolButtonScale = button(ToolBarView, "ToolButtonScale", "Ver escalas", 13, [this] { ToolButtonScaleClick(); });
  ToolButtonAxes = button(ToolBarView, "ToolButtonAxes", "Ver ejes", 15, flag(GraphFlags::Axes));
  ToolButtonFem = button(ToolBarView, "ToolButtonFem", "Ver mallado", 16, flag(GraphFlags::Fem));

  addToolBarBreak();
  ToolBarResults = toolBar("ToolBarResults");
  ToolButtonReactions = button(ToolBarResults, "ToolButtonReactions", "Reacciones", 17, flag(GraphFlags::Reactions));
  ToolButtonDeform = button(ToolBarResults, "ToolButtonDeform", "Deformada", 18, [this] { ToolButtonDeformClick(); });
  ToolButtonAxil = button(ToolBarResults, "ToolButtonAxil", "Diagrama esfuerzos axiales", 19, flag(GraphFlags::Axil));
  ToolButtonShear = button(ToolBarResults, "ToolButtonShear", "Diagrama esfuerzos cortantes", 20, flag(GraphFlags::Shear));
  ToolButtonTorsor = button(ToolBarResults, "ToolButtonTorsor", "Diagrama momentos torsores", 21, flag(GraphFlags::Torsor));
  ToolButtonBend = button(ToolBarResults, "ToolButtonBend", "Diagrama momentos flectores", 22, flag(GraphFlags::Bend));
  ToolButtonVonMises = button(ToolBarResults, "ToolButtonVonMises", "Diagrama tensiones equivalentes von Mises máximas",
                              23, flag(GraphFlags::VonMises));
  ToolButtonElementsSolution = button(ToolBarResults, "ToolButtonElementsSolution", "Solución elementos", 24,
                                      flag(GraphFlags::ElementsSolution));

  // One row ties a member pointer to its object name, hint and map code. The slot is the address
  // of the member, which the loop below fills once the action exists.
  struct MapButton {
    QAction** slot;
    const char* name;
    const char* hint;
    int map;
  };
  using talu::GraphMap;
  const MapButton maps[] = {
      {&ToolButtonPotential, "ToolButtonPotential", "Mapa potencial", GraphMap::Potential},
      {&ToolButtonGradientX, "ToolButtonGradientX", "Mapa gradiente X potencial", GraphMap::GradientX},
      {&ToolButtonGradientY, "ToolButtonGradientY", "Mapa gradiente Y potencial", GraphMap::GradientY},
      {&ToolButtonGradientZ, "ToolButtonGradientZ", "Mapa gradiente Z potencial", GraphMap::GradientZ},
      {&ToolButtonGradient, "ToolButtonGradient", "Mapa módulo gradiente potencial", GraphMap::Gradient},
      {&ToolButtonFluxX, "ToolButtonFluxX", "Mapa flujo X", GraphMap::FluxX},
      {&ToolButtonFluxY, "ToolButtonFluxY", "Mapa flujo Y", GraphMap::FluxY},
      {&ToolButtonFluxZ, "ToolButtonFluxZ", "Mapa flujo Z", GraphMap::FluxZ},
      {&ToolButtonFlux, "ToolButtonFlux", "Mapa módulo flujo", GraphMap::Flux},
      {&ToolButtonDisplacementX, "ToolButtonDisplacementX", "Mapa desplazamiento X", GraphMap::DisplacementX},
      {&ToolButtonDisplacementY, "ToolButtonDisplacementY", "Mapa desplazamiento Y", GraphMap::DisplacementY},
      {&ToolButtonDisplacementZ, "ToolButtonDisplacementZ", "Mapa desplazamiento Z", GraphMap::DisplacementZ},
      {&ToolButtonDisplacement, "ToolButtonDisplacement", "Mapa módulo desplazamiento", GraphMap::Displacement},
      {&ToolButtonNormalStressX, "ToolButtonNormalStressX", "Mapa tensión normal X", GraphMap::NormalStressX},
      {&ToolButtonNormalStressY, "ToolButtonNormalStressY", "Mapa tensión normal Y", GraphMap::NormalStressY},
      {&ToolButtonNormalStressZ, "ToolButtonNormalStressZ", "Mapa tensión normal Z", GraphMap::NormalStressZ},
      {&ToolButtonTangentialStressXY, "ToolButtonTangentialStressXY", "Mapa tensión tangencial XY",
       GraphMap::TangentialStressXY},
      {&ToolButtonTangentialStressXZ, "ToolButtonTangentialStressXZ", "Mapa tensión tangencial XZ",
       GraphMap::TangentialStressXZ},
      {&ToolButtonTangentialStressYZ, "ToolButtonTangentialStressYZ", "Mapa tensión tangencial YZ",
       GraphMap::TangentialStressYZ},
      {&ToolButtonPrincipal1Stress, "ToolButtonPrincipal1Stress", "Mapa tensión principal 1", GraphMap::Principal1Stress},
      {&ToolButtonPrincipal2Stress, "ToolButtonPrincipal2Stress", "Mapa tensión principal 2", GraphMap::Principal2Stress},
      {&ToolButtonEquivalentStress, "ToolButtonEquivalentStress", "Mapa tensión equivalente von Mises",
       GraphMap::EquivalentStress},
      {&ToolButtonStructuralError, "ToolButtonStructuralError", "Mapa error estructural", GraphMap::StructuralError},
  };
  // At most one map at a time, and none when its button is raised again.
  auto* group = new QActionGroup(this);
  group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  // Image numbers follow the order of the rows: the first map gets 25, the label "P", and the
  // twenty-third gets 47, the label "er". A row moved here needs its label moved in GlyphLabel as
  // well.
  int image = 25;
  for (const MapButton& map : maps) {
    QAction* action = button(ToolBarResults, map.name, map.hint, image++, nullptr);
    // The code is copied out of the row because the table is local and is gone when the click
    // arrives.
    const int code = map.map;
    // Connected here and not through the button helper, since the handler needs the action itself,
    // which exists only after the helper returns.
    connect(action, &QAction::triggered, this, [this, action, code] { MapButtonClick(action, code); });
    group->addAction(action);
    *map.slot = action;
    MapButtons.emplace_back(action, code);
  }

  ToolBarCase = toolBar("ToolBarCase");
  LabelCase = new QLabel(ToolBarCase);
  LabelCase->setMinimumWidth(40);  // wider where the font needs it, never clipped
  LabelCase->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ToolBarCase->addWidget(LabelCase);
  ComboBoxCase = new QComboBox(ToolBarCase);
  ComboBoxCase->setFixedWidth(39);
  ComboBoxCase->setMaxVisibleItems(9);
  ComboBoxCase->setFocusPolicy(Qt::NoFocus);
  ToolBarCase->addWidget(ComboBoxCase);
  // A choice of the user, not a refill of the list, changes the state shown.
  connect(ComboBoxCase, &QComboBox::activated, this, &TFormMain::ComboBoxCaseChange);

  ToolBarDeform = toolBar("ToolBarDeform");
  LabelDeform = new QLabel(ToolBarDeform);
  LabelDeform->setMinimumWidth(70);
  LabelDeform->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ToolBarDeform->addWidget(LabelDeform);
  EditDeform = new QLineEdit(QStringLiteral("0"), ToolBarDeform);
  EditDeform->setFixedWidth(38);
  EditDeform->setFocusPolicy(Qt::ClickFocus);
  // The pattern sets no length and also accepts an empty text, so that editingFinished still fires
  // for both; EditDeformExit turns either into a number within the range.
  EditDeform->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditDeform));
  ToolBarDeform->addWidget(EditDeform);
  // Leaving the edit and Enter in it both end the entry.
  connect(EditDeform, &QLineEdit::editingFinished, this, &TFormMain::EditDeformExit);
  UpDownDeform = new UpDown(EditDeform, ToolBarDeform);
  UpDownDeform->setFixedWidth(12);
  UpDownDeform->Maximum = static_cast<int>(UpDownMaximum);
  // The arrows write the edit with setText, which does not emit editingFinished, so this callback
  // is what carries an arrow click to the model.
  UpDownDeform->OnClick = [this] { UpDownDeformClick(); };
  ToolBarDeform->addWidget(UpDownDeform);
  ToolBarDeform->setVisible(false);
  ToolBarResults->setVisible(false);
}

// Derives a set of facts from the model, then applies them in turn to visibility, enabling, texts,
// tool tips and images. Without a model each fact is false, so no separate branch is needed. The
// checked states are touched only when setDown is given; otherwise they stay as the clicks left
// them.
void TFormMain::UpdateViewControls(int tab, bool setDown) {
  const Fem<double>* fem = Model(tab);
  const talu::GraphFem<double>* graph = Graph(tab);
  // One matching area is enough, so a model of mixed kinds shows the buttons of all the kinds it
  // holds.
  const auto anyArea = [fem](auto test) {
    return fem != nullptr && std::any_of(fem->Areas.begin(), fem->Areas.end(),
                                         [&](const auto& area) { return test(area->ElementKind); });
  };
  const auto anyVolume = [fem](auto test) {
    return fem != nullptr && std::any_of(fem->Volumes.begin(), fem->Volumes.end(),
                                         [&](const auto& volume) { return test(volume->ElementKind); });
  };
  const bool hasModel = fem != nullptr;
  const bool space = hasModel && fem->GetDimension() == 3;
  const bool mechanical = hasModel && fem->HasMechanicalElements();
  const bool continuum = hasModel && fem->HasContinuumElements();
  const bool rigidBars = hasModel && fem->HasFrameBars();
  const bool bars = hasModel && (fem->HasLinkBars() || rigidBars);
  const bool field = anyArea(talu::IsField) || anyVolume(talu::IsField);
  const bool solid = anyVolume([](int kind) { return talu::FamilyOf(kind) == talu::ElementFamily::Solid; });
  const bool elastic = anyArea(talu::IsSolidMechanics) || solid;
  const bool axisymmetric = anyArea(talu::IsAxisymmetric);
  const bool normalZ = anyArea([](int kind) { return kind == talu::ElementKindPlaneStrain || talu::IsAxisymmetric(kind); }) || solid;
  const bool meshed = hasModel && fem->Meshed, analysed = hasModel && fem->Analysed;

  // Each row pairs buttons with the one condition that shows them, and a button stands in one row
  // only. A plane frame has bars and rigidBars but not space: it gets sections, axial, von Mises,
  // shear and bending, while the torsion button stays hidden. ToolBarButtonCounts adds up the same
  // conditions, so a change here needs the same change there.
  const std::pair<std::vector<QAction*>, bool> visibility[] = {
      {{ToolButtonSections, ToolButtonAxil, ToolButtonVonMises}, bars},
      {{ToolButtonFem, ToolButtonElementsSolution, ToolButtonStructuralError}, continuum},
      {{ToolButtonReactions, ToolButtonDeform}, mechanical},
      {{ToolButtonShear, ToolButtonBend}, rigidBars},
      {{ToolButtonTorsor}, rigidBars && space},
      {{ToolButtonPotential, ToolButtonGradientX, ToolButtonGradientY, ToolButtonGradient, ToolButtonFluxX,
        ToolButtonFluxY, ToolButtonFlux},
       field},
      {{ToolButtonGradientZ, ToolButtonFluxZ}, field && space},
      {{ToolButtonDisplacementX, ToolButtonDisplacementY, ToolButtonDisplacement, ToolButtonNormalStressX,
        ToolButtonNormalStressY, ToolButtonTangentialStressXY, ToolButtonEquivalentStress},
       elastic},
      {{ToolButtonDisplacementZ, ToolButtonTangentialStressXZ, ToolButtonTangentialStressYZ}, solid},
      {{ToolButtonNormalStressZ}, normalZ},
      {{ToolButtonPrincipal1Stress, ToolButtonPrincipal2Stress}, elastic && !solid},
  };
  bool anyResult = false;
  for (const auto& [buttons, visible] : visibility)
    for (QAction* button : buttons)
      if (button->isVisible() != visible) button->setVisible(visible);
  // An action's visibility is its own property and does not depend on the bar being shown, so this
  // works while the bar is hidden. It has to follow the loop above, which sets those properties.
  for (QAction* button : ToolBarResults->actions()) anyResult = anyResult || button->isVisible();
  if (ToolBarResults->isVisible() != anyResult) ToolBarResults->setVisible(anyResult);
  if (ToolBarDeform->isVisible() != mechanical) ToolBarDeform->setVisible(mechanical);

  for (QAction* button : {ToolButtonSupports, ToolButtonLoads, ToolButtonNumbering, ToolButtonScale, ToolButtonAxes})
    button->setEnabled(hasModel);
  // The model is dereferenced safely because bars is true only with a model, and it is tested
  // first. The same holds for meshed on the next line.
  ToolButtonSections->setEnabled(bars && fem->GetDimension() == 2 && !fem->DataError);
  ToolButtonFem->setEnabled(meshed && (analysed || !fem->ElementModel));
  // This looks at the analysis alone and knows nothing of envelopes, so ComboBoxCaseChange has to
  // switch off the reactions and deformation buttons after a refresh, not before it.
  for (QAction* button : ToolBarResults->actions()) button->setEnabled(analysed);
  const bool states = hasModel && fem->LoadStateCount > 1;
  // A widget put on a tool bar is wrapped in an action, so going through the actions reaches the
  // label and the list together.
  for (QAction* control : ToolBarCase->actions()) control->setEnabled(states);
  const bool deform = graph != nullptr && analysed && (graph->Flags & GraphFlags::Deform) != 0;
  for (QAction* control : ToolBarDeform->actions()) control->setEnabled(deform);
  if (!states) ComboBoxCase->clear();
  // The condition includes analysed, which implies a model, so the scale can be read without a
  // further test.
  if (deform)
    EditDeform->setText(QString::number(static_cast<int>(WholeScale(fem->DeformScale))));
  else
    EditDeform->clear();

  if (hasModel) {
    // For axisymmetric models the first text of each pair is used: X becomes R, Y becomes Z, and
    // the normal stress in Z becomes C. A single axisymmetric area switches all six tool tips.
    const std::pair<QAction*, std::pair<const char*, const char*>> renamed[] = {
        {ToolButtonDisplacementX, {"Mapa desplazamiento R", "Mapa desplazamiento X"}},
        {ToolButtonDisplacementY, {"Mapa desplazamiento Z", "Mapa desplazamiento Y"}},
        {ToolButtonNormalStressX, {"Mapa tensión normal R", "Mapa tensión normal X"}},
        {ToolButtonNormalStressY, {"Mapa tensión normal Z", "Mapa tensión normal Y"}},
        {ToolButtonNormalStressZ, {"Mapa tensión normal C", "Mapa tensión normal Z"}},
        {ToolButtonTangentialStressXY, {"Mapa tensión tangencial RZ", "Mapa tensión tangencial XY"}},
    };
    for (const auto& [button, texts] : renamed)
      button->setToolTip(talu::TranslatedText(axisymmetric ? texts.first : texts.second));
  }
  if (graph != nullptr) {
    // Factor 1 shows image 9, factor 2 image 10 and anything else, in the click cycle only 4,
    // image 11. The graph is the source, so changing tabs brings back the right glyph.
    SetButtonImage(ToolButtonSections, graph->SectionFactor == 1.0 ? 9 : graph->SectionFactor == 2.0 ? 10 : 11);
    SetButtonImage(ToolButtonScale, graph->ScaleKind == 1 ? 13 : 14);
  }
  if (!setDown) return;
  const int flags = graph != nullptr ? graph->Flags : 0;
  const std::pair<QAction*, int> pressed[] = {
      {ToolButtonSupports, GraphFlags::Supports}, {ToolButtonLoads, GraphFlags::Loads},
      {ToolButtonSections, GraphFlags::Sections}, {ToolButtonNumbering, GraphFlags::Numbering},
      {ToolButtonScale, GraphFlags::Scale},       {ToolButtonFem, GraphFlags::Fem},
      {ToolButtonDeform, GraphFlags::Deform},     {ToolButtonAxil, GraphFlags::Axil},
      {ToolButtonBend, GraphFlags::Bend},         {ToolButtonVonMises, GraphFlags::VonMises},
  };
  // setChecked emits toggled but not triggered, so restoring the buttons does not flip the flags
  // they were read from.
  for (const auto& [button, bit] : pressed) button->setChecked((flags & bit) != 0);
  for (QAction* button : {ToolButtonAxes, ToolButtonReactions, ToolButtonElementsSolution, ToolButtonShear, ToolButtonTorsor})
    button->setChecked(false);
  const int map = graph != nullptr ? graph->Map : talu::GraphMap::None;
  for (const auto& [button, code] : MapButtons)
    button->setChecked(graph != nullptr && code == map &&
                       (code == talu::GraphMap::Potential || code == talu::GraphMap::Displacement ||
                        code == talu::GraphMap::NormalStressX || code == talu::GraphMap::EquivalentStress));
}

// The click handlers that change a flag, the map, the sections, the numbering or the scale kind
// end here. It first drops the assembly and section being shown, then renews the results text and
// the drawing. The load-state and deformation-scale handlers redraw directly and so leave those
// three fields as they are.
void TFormMain::RefreshView(int tab) {
  Fem<double>* fem = Model(tab);
  if (fem == nullptr) return;
  fem->ShowAssembly = 0;
  fem->ShowSection = 0;
  fem->SectionLine = -1;
  ShowResultsText(tab, false);
  RedrawGraph(tab, true);
}

// The exclusive or flips this one bit and keeps the others. Without a graph on the active tab
// nothing happens.
void TFormMain::ToggleGraphFlag(int bit) {
  const int tab = ActiveTab();
  if (Graph(tab) == nullptr) return;
  Graph(tab)->Flags ^= bit;
  RefreshView(tab);
}

void TFormMain::ToolButtonDeformClick() {
  const int tab = ActiveTab();
  if (Graph(tab) == nullptr) return;
  // The bit has to change before the refresh, because UpdateViewControls enables the scale
  // controls from the graph's flags and not from the button.
  Graph(tab)->Flags ^= GraphFlags::Deform;
  // The deformation-scale controls follow the bit.
  UpdateControls(tab, false);
  RefreshView(tab);
}

void TFormMain::MapButtonClick(QAction* button, int map) {
  const int tab = ActiveTab();
  if (Graph(tab) == nullptr) return;
  // Qt has already updated the button and its group when the click arrives, so a checked button
  // means its map was chosen, and an unchecked one that the current map was switched off. The
  // graph holds one map code, so a new map replaces the old one.
  Graph(tab)->Map = button->isChecked() ? map : talu::GraphMap::None;
  RefreshView(tab);
}

// Clicks run through a cycle of four: off, on with factor 1, factor 2, factor 4, and off again
// with the factor back at 1. The first click finds the bit clear and takes the else branch, which
// sets it; the fourth finds factor 4 and takes the same branch, which clears it.
void TFormMain::ToolButtonSectionsClick() {
  const int tab = ActiveTab();
  talu::GraphFem<double>* graph = Graph(tab);
  if (graph == nullptr) return;
  if ((graph->Flags & GraphFlags::Sections) != 0 && std::abs(graph->SectionFactor - 4) > 2.220446049250313e-16) {
    graph->SectionFactor *= 2;
    SetButtonImage(ToolButtonSections, graph->SectionFactor == 2 ? 10 : 11);
  } else {
    graph->Flags ^= GraphFlags::Sections;
    graph->SectionFactor = 1;
    SetButtonImage(ToolButtonSections, 9);
  }
  // Qt flips a checkable button on each click, but the bit stays set through three steps of the
  // cycle. Without this line the button would look raised at factor 2.
  ToolButtonSections->setChecked((graph->Flags & GraphFlags::Sections) != 0);
  RefreshView(tab);
}

// The selector is a single bit that moves up one place per click, from 1 to 0x40. The click that
// finds 1 turns the numbering on, the one that finds 0x40 turns it off and starts over. With
// nothing skipped the values are 2, 4, 8, 0x10, 0x20, 0x40 and then 1, so seven clicks make a
// round.
void TFormMain::ToolButtonNumberingClick() {
  const int tab = ActiveTab();
  talu::GraphFem<double>* graph = Graph(tab);
  const Fem<double>* fem = Model(tab);
  if (graph == nullptr || fem == nullptr) return;
  int& selector = graph->NumberingSelector;
  if (selector == 1 || selector == 0x40) graph->Flags ^= GraphFlags::Numbering;
  if (selector == 0x40) {
    selector = 1;
  } else {
    // Only the first item is looked at: a list whose first item has no number counts as
    // unnumbered, as does an empty one.
    const auto unnumbered = [](const auto& list) { return list.empty() || list.front()->Number == talu::UnsetInteger; };
    const bool barLines = std::any_of(fem->Lines.begin(), fem->Lines.end(),
                                      [](const auto& line) { return talu::IsBar(line->ElementKind); });
    const int results = GraphFlags::Deform | GraphFlags::Axil | GraphFlags::Shear | GraphFlags::Torsor |
                        GraphFlags::Bend | GraphFlags::VonMises;
    selector <<= 1;
    // The tests stand in ascending order and each sees the result of the one before, so one click
    // can skip several steps. Without points and with unnumbered lines but numbered areas, the
    // selector goes from 1 to 2, 4 and stops at 8. In another order an empty step could be shown.
    if (selector == 2 && fem->Points.empty()) selector <<= 1;
    if (selector == 4 && unnumbered(fem->Lines)) selector <<= 1;
    if (selector == 8 && unnumbered(fem->Areas)) selector <<= 1;
    // This step needs both bar lines and at least one of the results gathered above switched on.
    // Skipping it lands on 0x40, so the next click still ends the round.
    if (selector == 0x20 && !(barLines && (graph->Flags & results) != 0)) selector <<= 1;
  }
  ToolButtonNumbering->setChecked((graph->Flags & GraphFlags::Numbering) != 0);
  RefreshView(tab);
}

void TFormMain::ToolButtonScaleClick() {
  const int tab = ActiveTab();
  talu::GraphFem<double>* graph = Graph(tab);
  const Fem<double>* fem = Model(tab);
  if (graph == nullptr || fem == nullptr) return;
  // The second scale kind is offered only with a LoadStateCount above 2. With 3 the clicks go off,
  // kind 1, kind 2, off; with 2 they just switch the scale on and off.
  const int largest = fem->LoadStateCount > 2 ? 2 : 1;
  if ((graph->Flags & GraphFlags::Scale) != 0 && graph->ScaleKind < largest) {
    ++graph->ScaleKind;
    SetButtonImage(ToolButtonScale, 14);
  } else {
    graph->Flags ^= GraphFlags::Scale;
    graph->ScaleKind = 1;
    SetButtonImage(ToolButtonScale, 13);
  }
  ToolButtonScale->setChecked((graph->Flags & GraphFlags::Scale) != 0);
  RefreshView(tab);
}

// The list is shared by the tabs, so a call for a tab in the background is ignored. Entry 0 of
// StateDerived is not offered, which makes a state's position its number minus 1: with four
// entries the list reads 1, 2, 3, and state 3 is at position 2.
void TFormMain::FillLoadStates(int tab) {
  const Fem<double>* fem = Model(tab);
  if (fem == nullptr || tab != ActiveTab()) return;
  ComboBoxCase->clear();
  for (std::size_t state = 1; state < fem->StateDerived.size(); ++state)
    ComboBoxCase->addItem(QString::number(state));
  if (fem->StateShown > 0) ComboBoxCase->setCurrentIndex(fem->StateShown - 1);
}

// Stores the chosen state, refreshes the controls, then adjusts the deformation for that state
// before drawing. An empty list has the current index -1 and is left alone.
void TFormMain::ComboBoxCaseChange() {
  const int tab = ActiveTab();
  Fem<double>* fem = Model(tab);
  if (fem == nullptr || ComboBoxCase->currentIndex() < 0) return;
  fem->StateShown = ComboBoxCase->currentIndex() + 1;
  UpdateControls(tab, false);
  talu::GraphFem<double>* graph = Graph(tab);
  // States numbered from LoadStateCount up are envelopes: with a count of 3, states 1 and 2 are
  // not and state 3 is. The test comes after the refresh, so it sees the button as the refresh
  // left it.
  if (ToolButtonDeform->isEnabled() && fem->StateShown >= fem->LoadStateCount) {
    // An envelope has neither a deformed shape nor reactions.
    if (graph != nullptr) graph->Flags &= ~GraphFlags::Deform;
    ToolButtonReactions->setEnabled(false);
    ToolButtonDeform->setEnabled(false);
    for (QAction* control : ToolBarDeform->actions()) control->setEnabled(false);
  } else if (graph != nullptr) {
    // An envelope clears the bit but leaves the button's checked state alone, so that state tells
    // here whether the deformed shape is to come back.
    graph->Flags = ToolButtonDeform->isChecked() ? graph->Flags | GraphFlags::Deform : graph->Flags & ~GraphFlags::Deform;
  }
  // Zero asks for a scale computed anew, as the one in use belongs to the state shown before.
  UpdateDeformScale(tab, 0);
  ShowResultsText(tab, false);
  RedrawGraph(tab, false);
}

void TFormMain::ShowDeformScale(int tab) {
  const Fem<double>* fem = Model(tab);
  if (fem == nullptr || tab != ActiveTab()) return;
  const double scale = WholeScale(fem->DeformScale);
  EditDeform->setText(QString::number(static_cast<int>(scale)));
  UpDownDeform->SetPosition(static_cast<int>(scale));
  // The step is the rounded square root of the scale, so that it grows with the value: 100 gives
  // 10 and 2000 gives 45. At scale 0 the root is 0, and the lower bound of 1 keeps the arrows
  // working.
  UpDownDeform->Increment = std::max(1, static_cast<int>(std::lround(std::sqrt(scale))));
}

// A scale other than 0 is taken as given, while 0 has the graph compute one. The result is rounded
// and stored back, so that the drawing uses the number the edit shows: 12.6 becomes 13. Without
// nodes, mechanical elements or an analysis the old scale stays.
void TFormMain::UpdateDeformScale(int tab, double scale) {
  Fem<double>* fem = Model(tab);
  talu::GraphFem<double>* graph = Graph(tab);
  if (fem == nullptr || graph == nullptr || fem->Nodes.empty() || !fem->HasMechanicalElements() || !fem->Analysed)
    return;
  if (scale != 0)
    fem->DeformScale = scale;
  else
    graph->ComputeDeformationScale();
  fem->DeformScale = WholeScale(fem->DeformScale);
  ShowDeformScale(tab);
}

void TFormMain::EditDeformExit() {
  const int tab = ActiveTab();
  Fem<double>* fem = Model(tab);
  if (fem == nullptr) return;
  if (EditDeform->text().isEmpty()) EditDeform->setText(QStringLiteral("0"));
  // The edit takes digits only; a number too long for any integer is as large as the range allows.
  const std::string digits = EditDeform->text().toStdString();
  // Three cases meet here: "250" gives 250, "150000" parses and is cut to 99999 by the clamp
  // below, and a text beyond long long fails to parse and is set to 99999 directly.
  long long value = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (failure == std::errc::result_out_of_range) value = static_cast<long long>(UpDownMaximum);
  if (failure != std::errc() && failure != std::errc::result_out_of_range) value = 0;
  fem->DeformScale = std::clamp(static_cast<double>(value), 0.0, UpDownMaximum);
  // Writing the value back tidies the entry, so "007" becomes "7", and moves the arrows' position
  // so that the next click starts from the typed number.
  ShowDeformScale(tab);
  RedrawGraph(tab, true);
}

// The arrows have already written the new number into the edit, so only the model and the step are
// left to update. From 0, upward clicks give 1, 2, 3, 5, 7, 10, as the step is worked out again
// each time.
void TFormMain::UpDownDeformClick() {
  const int tab = ActiveTab();
  Fem<double>* fem = Model(tab);
  if (fem == nullptr) return;
  fem->DeformScale = UpDownDeform->Position();
  UpDownDeform->Increment = std::max(1, static_cast<int>(std::lround(std::sqrt(fem->DeformScale))));
  RedrawGraph(tab, true);
}
