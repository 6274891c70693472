// The reading frame that every supports and loads section of points, nodes, lines and areas
// shares: the model flag at the section keyword, and rows of an entity list, a load-state list and
// the values that the section reads for each (entity, state) pair.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "base/Error.h"
#include "model/Fem.h"

namespace talu {

// What follows the entity of a row read before any element kind was given: the words name the
// section that is missing, since the row itself is sound.
inline constexpr const char* NoElementKindYet =
    " sin haber definido ningún tipo de elemento previamente (falta una sección de elementos antes de esta)";

// The texts a section's frame messages are built from.
struct LoadRowTexts {
  std::string Entity;         // the section's prefix with its entity word: "Error en datos: Carga global en punto"
  const char* EntityWords;    // default words of a refused entity list
  const char* StateWords;     // default words of a refused state list
  const char* NoValues;       // what follows "]" when nothing comes after the state
  bool CountBeforeValues;     // the state is counted before the test for values after it
};

// One value of a row; a value that is neither a number nor a parametric expression is refused with
// the reason (from the default words) between the pieces given.
template <class T, class... After>
T ReadRowValue(Fem<T>& fem, std::istream& stream, const char* defaultWords, const std::string& before,
               const After&... after) {
  std::string text;
  T value = 0;
  if (!(fem.ReadValueOnce(stream, &value, text, true, false) & (ValueKindNumber | ValueKindParametric))) {
    fem.DescribeInvalidValue(text, defaultWords);
    throw Error<std::string>(ErrorCodeData, before, text, after...);
  }
  return value;
}

// Skips to the line end, the end mark or the end of the text.
void SkipRestOfLine(std::istream& stream);

// Reads rows while the next token begins one. checkEntity runs on each entity found, before its
// state list; readState reads and checks the values of one pair, the stream standing after the
// state list. Every pair of a row reads the same value text anew.
template <class T, class Entity>
void ReadLoadRows(Fem<T>& fem, std::istream& stream, std::vector<std::unique_ptr<Entity>>& entities, const LoadRowTexts& texts,
                  const std::function<void(Entity&)>& checkEntity,
                  const std::function<void(Entity&, int state)>& readState);

}  // namespace talu
