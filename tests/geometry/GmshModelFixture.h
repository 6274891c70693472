// A model whose geometry is .geo text handed straight to its Gmsh holder, then imported; the
// measures of the imported entities are asked of the Gmsh model by their tags.
#pragma once

#include <gmsh.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "base/Error.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "model/Fem.h"

class GmshModel : public testing::Test {
 protected:
  std::unique_ptr<talu::Fem<double>> fem = std::make_unique<talu::Fem<double>>(0);

  // Statements are written one per line, each ended by CR LF as the builders write them.
  static std::string Geo(const std::string& statements) {
    std::string text;
    std::istringstream lines(statements);
    for (std::string line; std::getline(lines, line);) text += line + "\r\n";
    return text;
  }

  void Import(const std::string& statements, bool checkErrors = true) {
    fem->Gmsh->AddGeoText(Geo(statements), false);
    fem->ImportGmshEntities(checkErrors, false);
  }

  // The message of the Error that handing over and importing the statements raise, or "".
  std::string ImportError(const std::string& statements) {
#if defined(__SANITIZE_ADDRESS__)
    // Gmsh's parser does not free its lists when a statement fails.
    __lsan::ScopedDisabler gmshParserLeaks;
#endif
    try {
      Import(statements);
    } catch (const talu::Error<std::string>& error) {
      return error.message;
    }
    return "";
  }

  double Mass(int dimension, int tag) const {
    fem->Gmsh->MakeCurrent();
    double mass = 0;
    gmsh::model::occ::getMass(dimension, tag, mass);
    return mass;
  }

  double TotalVolume() const {
    double total = 0;
    for (const auto& volume : fem->Volumes) total += Mass(3, volume->Number);
    return total;
  }

  double TotalSurface() const {
    double total = 0;
    for (const auto& area : fem->Areas) total += Mass(2, area->GmshTag);
    return total;
  }

  // The whole imported model as text: numbers, places, and who holds whom by number.
  std::string Signature() const {
    std::ostringstream text;
    text.precision(17);
    for (const auto& point : fem->Points) {
      text << "P" << point->Number << (point->Construction ? "c" : "");
      for (double c : point->Coordinates) text << " " << c;
      text << "\n";
    }
    for (const auto& line : fem->Lines) {
      text << "L" << line->Number << " t" << line->Type << " r" << line->NormalLeft << ":";
      for (const auto* point : line->Points) text << " " << point->Number;
      text << "\n";
    }
    for (const auto& area : fem->Areas) {
      text << "A" << area->Number << " g" << area->GmshTag << " c" << area->OnContour << ":";
      for (const auto* line : area->Lines) text << " " << line->Number << (line->LoopMark ? "*" : "");
      text << "\n";
    }
    for (const auto& volume : fem->Volumes) {
      text << "V" << volume->Number << ":";
      for (const auto* area : volume->Areas) text << " " << area->Number;
      text << "\n";
    }
    return text.str();
  }
};
