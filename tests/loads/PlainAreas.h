// Areas and volumes of the model given only their element kinds, lines or areas and nodes, for
// tests of what reads them before any mesher of areas or volumes is involved.
#pragma once

#include <memory>
#include <vector>

#include "elements/Element.h"
#include "geometry/AreaMapped.h"
#include "geometry/VolumeMapped.h"
#include "model/Fem.h"

namespace talu::testing {

// An area of the model bounded by the lines given, numbered in order of making.
inline Area<double>* AddPlainArea(Fem<double>& fem, std::vector<Line<double>*> lines, int kind) {
  fem.Areas.push_back(std::make_unique<AreaMapped<double>>());
  Area<double>* area = fem.Areas.back().get();
  area->Number = static_cast<int>(fem.Areas.size());
  area->ElementKind = kind;
  area->Lines = std::move(lines);
  return area;
}

inline Volume<double>* AddPlainVolume(Fem<double>& fem, std::vector<Area<double>*> areas, int kind) {
  fem.Volumes.push_back(std::make_unique<VolumeMapped<double>>());
  Volume<double>* volume = fem.Volumes.back().get();
  volume->Number = static_cast<int>(fem.Volumes.size());
  volume->ElementKind = kind;
  volume->Areas = std::move(areas);
  return volume;
}

// A solid element of eight nodes that only holds its per-state arrays: three coordinates, six
// stress components. One made with a source keeps no arrays of its own.
class PlainSolidElement : public Element<double> {
 public:
  PlainSolidElement(int states, Element* source) : Element<double>(8, 3, 3, 6, states, 0, source) {
    Kind = ElementKindSolid;
  }
  void ComputeStiffness(int) override {}
  void ComputeLoads(int, bool) override {}
  void ComputeResults(int) override {}
  void ComputeVolumeMass() override {}
  double ComputeEquivalent(const std::vector<double>&) override { return 0; }
};

// An element of the model's list, listed too among the volume's elements.
inline Element<double>* AddPlainSolidElement(Fem<double>& fem, Volume<double>& volume, Element<double>* source) {
  fem.Elements.push_back(std::make_unique<PlainSolidElement>(fem.LoadStateCount, source));
  volume.Elements.push_back(fem.Elements.back().get());
  return fem.Elements.back().get();
}

}  // namespace talu::testing
