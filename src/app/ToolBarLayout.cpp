/*
 * Works out tool bar widths from a model's content without touching a widget, by turning each fact
 * into 0 or 1 and adding up the buttons it brings in.
 */
#include "ToolBarLayout.h"

#include <algorithm>

#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "geometry/Volume.h"
#include "model/Fem.h"

using namespace talu;

ToolBarWidths ToolBarButtonCounts(const Fem<double>* fem) {
  ToolBarWidths widths;
  if (fem == nullptr) return widths;
  const auto anyArea = [fem](auto test) {
    return std::any_of(fem->Areas.begin(), fem->Areas.end(), [&](const auto& area) { return test(area->ElementKind); });
  };
  const auto anyVolume = [fem](auto test) {
    return std::any_of(fem->Volumes.begin(), fem->Volumes.end(),
                       [&](const auto& volume) { return test(volume->ElementKind); });
  };
  const bool space = fem->GetDimension() == 3;
  const int mechanical = fem->HasMechanicalElements();
  const int continuum = fem->HasContinuumElements();
  const int frames = fem->HasFrameBars();
  const int bars = fem->HasLinkBars() || frames;
  const int frames3D = frames && space;
  const int potential = anyArea(IsField) || anyVolume(IsField);
  const int potential3D = potential && space;
  const int solid = anyVolume([](int kind) { return FamilyOf(kind) == ElementFamily::Solid; });
  const int elastic = anyArea(IsSolidMechanics) || solid;
  const int thick = anyArea([](int kind) { return kind == ElementKindPlaneStrain || IsAxisymmetric(kind); }) || solid;
  const int designed = fem->ElementModel == 0;
  widths.Process = continuum ? 3 + designed : 3;
  widths.View = 5 + bars + continuum;
  // Each factor is the number of buttons its condition shows in UpdateViewControls, so the two
  // must change together. A plane frame with mechanical elements gives 2 + 2 + 2 = 6: reactions,
  // deformation, axial, von Mises, shear and bending. In space frames3D adds torsion, making 7.
  widths.Results = 2 * mechanical + 2 * bars + 2 * frames + frames3D + 2 * continuum + 7 * potential +
                   2 * potential3D + 7 * elastic + thick + 3 * solid + 2 * (elastic && !solid);
  widths.Deform = mechanical != 0;
  return widths;
}
