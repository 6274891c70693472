/*
 * Reads the geometry sections of a model text: a section keyword selects a reader, which takes one
 * instruction after another, checks its number and values and builds the entity. Two modes share
 * this path through SecondPass. In the first, the entity is built directly; after
 * RestartReadingWithGmsh rewinds the text and clears the model, points also go into a Gmsh script.
 * In that mode a mark must be taken before each instruction is read, because a failed definition
 * is undone by going back to the mark and importing the marked script again.
 */
#include <functional>
#include <memory>

#include "base/DataStream.h"
#include "base/Error.h"
#include "geometry/Area.h"
#include "geometry/GeometryReading.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

// The values index kSectionKeywords, so both lists must keep the same order. SectionNone equals
// the number of keywords (5) and serves as the end mark of the search.
enum GeometrySection { SectionPoints, SectionNodes, SectionLines, SectionAreas, SectionVolumes, SectionNone };

// In the order they are compared.
const char* const kSectionKeywords[] = {"PUNTOS", "NODOS", "LÍNEAS", "ÁREAS", "VOLÚMENES"};

// Points that only shape a spline read back from Gmsh take numbers of their own above the
// vertices' tags; they are none of the text's points, and their numbers stay free for it.
template <class Entity>
bool HoldsTextNumber(const Entity&) {
  return true;
}

// Overload resolution prefers this more specialised template for points, so a construction point
// numbered 12 does not stop the text from defining its own point 12, while an ordinary point 12
// does.
template <class T>
bool HoldsTextNumber(const Point<T>& point) {
  return !point.Construction;
}

}  // namespace

template <class T>
bool Fem<T>::ReadGeometry(std::istream& stream, std::string& word) {
  // The search tests SectionNone first, which keeps the index inside the keyword array. In the
  // second pass the nodes entry is skipped without comparing it.
  int section = SectionPoints;
  // Nodes are only ever read with the program's own construction: a text with nodes never restarts.
  while (section != SectionNone &&
         ((section == SectionNodes && SecondPass) || !MatchKeyword(word, kSectionKeywords[section])))
    ++section;
  // No section is opened for an unmatched word, so false leaves the caller free to try it as
  // something else.
  if (section == SectionNone) return false;
  const bool finiteElements = section == SectionNodes;
  OpenModelSection(finiteElements);
  switch (section) {
    case SectionPoints:
      ReadPointInstructions(stream, "Punto");
      break;
    case SectionNodes:
      ReadPointInstructions(stream, "Nodo");
      break;
    case SectionLines:
      ReadLineInstructions(stream, word);
      break;
    case SectionAreas:
      ReadAreaInstructions(stream, word);
      break;
    case SectionVolumes:
      ReadVolumeInstructions(stream, word);
      break;
  }
  return true;
}

template <class T>
void Fem<T>::RestartReadingWithGmsh(std::istream& stream) {
  // Whether a reading runs, and whether it was asked to stop, belong to the reading, not to the
  // model being cleared.
  stream.clear();
  // A seek does nothing while the fail bit is set, so the stream state has to be cleared first.
  stream.seekg(0);
  const char stop = StopFlag;
  const char read = DataRead;
  Clear();
  StopFlag = stop;
  DataRead = read;
  // Set after Clear, so that the clearing cannot undo it. From here on the readers write to the
  // Gmsh script as well.
  SecondPass = 1;
}

template <class T>
typename Fem<T>::GmshInstructionMark Fem<T>::MarkGmshInstruction(std::istream& stream) const {
  // An empty mark is enough in the first pass, since DefineNewestEntity does not look at it then.
  if (!SecondPass) return {};
  return {stream.tellg(), Gmsh->GeoText, Gmsh->Dimension};
}

// The caller must already have appended the new entity to the list. If the definition throws in
// the second pass, references to entities obtained earlier may dangle afterwards.
template <class T>
template <class Entity>
void Fem<T>::DefineNewestEntity(std::istream& stream, const GmshInstructionMark& mark,
                                std::vector<std::unique_ptr<Entity>>& entities,
                                const std::function<void()>& definition) {
  if (!SecondPass) {
    DefineNewest(entities, definition);
    return;
  }
  try {
    definition();
  } catch (...) {
    // The import may already have replaced every entity, so the newest one cannot simply go:
    // the whole model is rebuilt as it stood before the instruction.
    stream.clear();
    // Going back to the start of the instruction also needs a cleared state, as a failed read
    // would otherwise block the seek. The dimension and script are put back next, before the
    // import that rebuilds the entities from them.
    stream.seekg(mark.Start);
    Gmsh->Dimension = mark.Dimension;
    Gmsh->AddGeoText(mark.Script, true);
    ImportGmshEntities(false, false);
    Gmsh->TriangulateSurfaces(SurfaceTriangulation.TrianglePoints, SurfaceTriangulation.TriangleNormals,
                              SurfaceTriangulation.BoundingBox, ReadProgress, ProgressId);
    // The caller still gets the original error, unless the rebuilding itself throws, in which case
    // that exception replaces it.
    throw;
  }
}

// Call this before appending the new entity: a rejected number then leaves no unfinished entry in
// the list, and the lookup cannot find the entity being defined.
template <class T>
template <class List>
int Fem<T>::ReadEntityNumber(std::istream& stream, const EntityWords& words, const List& entities) {
  std::string text;
  int number = 0;
  if (!ReadRecordNumber(stream, text, &number)) {
    DescribeInvalidValue(text, words.DefaultWords);
    throw Raise(ErrorCodeData, "Error en datos: ", words.Name, text);
  }
  // Gmsh tags start at 1.
  if (SecondPass && number < 1)
    throw Raise(ErrorCodeData, "Error en datos: ", words.Name, words.NotPositive, number, "]");
  // Outside the second pass zero and negative numbers get this far, and are refused just for being
  // repeated.
  const auto* taken = FindByNumber(entities, number);
  if (taken != nullptr && HoldsTextNumber(*taken))
    throw Raise(ErrorCodeData, "Error en datos: ", words.Name, words.Repeated, number, "]");
  return number;
}

// Returns false instead of throwing, so that the caller can name the entity in its message and end
// it with the text left here. Either kind bit is enough to accept the value.
template <class T>
bool Fem<T>::ReadFiniteValue(std::istream& stream, T& value, std::string& text, const char* defaultWords) {
  // Read once: geometry is built from the value now, and a value kept for re-evaluation would
  // later be recomputed with whatever its names hold by then (a FOR variable, for one).
  if (!(ReadValueOnce(stream, &value, text, true, false) & (ValueKindNumber | ValueKindParametric))) {
    DescribeInvalidValue(text, defaultWords);
    return false;
  }
  return true;
}

template <class T>
void Fem<T>::ReadPointInstructions(std::istream& stream, const char* name) {
  const EntityWords words{name, "no válido", " no positivo [", " repetido ["};
  // Each turn handles one row and the loop ends at the first token that is neither a number nor an
  // expression. A row "3 0 1.5" gives point 3 with coordinates 0 and 1.5, hence a count of 2.
  while (PeekToken(stream, true) & (TokenNumber | TokenExpression)) {
    const GmshInstructionMark mark = MarkGmshInstruction(stream);
    const int number = ReadEntityNumber(stream, words, Points);
    Points.push_back(std::make_unique<Point<T>>());
    // The list holds pointers, so this reference survives growth of the vector, but not the
    // removal or replacement of the point after a failure.
    Point<T>& point = *Points.back();
    point.Number = number;
    point.Coordinates.reserve(3);
    DefineNewestEntity<Point<T>>(stream, mark, Points, [&] {
      std::string text;
      while (!AtRowEnd(stream)) {
        T coordinate = 0;
        if (!ReadFiniteValue(stream, coordinate, text, "no válida"))
          throw Raise(ErrorCodeData, "Error en datos: ", name, " [", number, "] con coordenada", text);
        point.Coordinates.push_back(coordinate);
      }
      const int count = static_cast<int>(point.Coordinates.size());
      // The new point is already in the list, so a size of 1 means it is the first. It may have 2
      // or 3 coordinates, and later points must agree with the model's dimension: in a 2D model a
      // row with 3 coordinates is refused.
      if (Points.size() == 1) {
        if (count != 2 && count != 3)
          throw Raise(ErrorCodeData, "Error en datos: Número de dimensiones no válido [", count, "]");
      } else if (count != GetDimension()) {
        throw Raise(ErrorCodeData, "Error en datos: ", name, " [", number, "] con número de dimensiones diferente [",
                    count, "] a las del primero");
      }
      // Comes last so that a point failing the checks above never reaches the script.
      if (SecondPass) AddGeoPoint(number, point.Coordinates);
    });
  }
}

// The template bodies live in this source file, so other translation units can link only to what
// is instantiated here. Member templates need one line per entity type, and a new kind of entity
// list needs its own.
template bool Fem<double>::ReadGeometry(std::istream&, std::string&);
template int Fem<double>::ReadEntityNumber(std::istream&, const EntityWords&,
                                           const std::vector<std::unique_ptr<Point<double>>>&);
template int Fem<double>::ReadEntityNumber(std::istream&, const EntityWords&,
                                           const std::vector<std::unique_ptr<Line<double>>>&);
template int Fem<double>::ReadEntityNumber(std::istream&, const EntityWords&,
                                           const std::vector<std::unique_ptr<Area<double>>>&);
template int Fem<double>::ReadEntityNumber(std::istream&, const EntityWords&,
                                           const std::vector<std::unique_ptr<Volume<double>>>&);
template bool Fem<double>::ReadFiniteValue(std::istream&, double&, std::string&, const char*);
template void Fem<double>::ReadPointInstructions(std::istream&, const char*);

template void Fem<double>::RestartReadingWithGmsh(std::istream&);
template Fem<double>::GmshInstructionMark Fem<double>::MarkGmshInstruction(std::istream&) const;
template void Fem<double>::DefineNewestEntity(std::istream&, const GmshInstructionMark&,
                                              std::vector<std::unique_ptr<Point<double>>>&,
                                              const std::function<void()>&);
template void Fem<double>::DefineNewestEntity(std::istream&, const GmshInstructionMark&,
                                              std::vector<std::unique_ptr<Line<double>>>&,
                                              const std::function<void()>&);
template void Fem<double>::DefineNewestEntity(std::istream&, const GmshInstructionMark&,
                                              std::vector<std::unique_ptr<Area<double>>>&,
                                              const std::function<void()>&);
template void Fem<double>::DefineNewestEntity(std::istream&, const GmshInstructionMark&,
                                              std::vector<std::unique_ptr<Volume<double>>>&,
                                              const std::function<void()>&);

}  // namespace talu
