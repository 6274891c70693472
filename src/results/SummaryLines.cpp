// The summary lines that close a load state: the largest von Mises stress of a plane bar model.
#include "model/NumberFormat.h"
#include "results/ListingWriter.h"
#include "results/SectionStresses.h"

namespace talu {

template <class T>
void ListingWriter<T>::WriteSummary(int state) {
  const auto unruled = [this](T v) {
    text_ += Separator;
    text_ += FormatNumber(static_cast<double>(v), valueWidth_ - 1, fem_.LongFormat ? 8 : 4, NotationScientific);
    EndLine();
  };
  if (IsField()) {
    // The potential integral needs the field elements, which the element library does not
    // offer yet; a field model therefore lists no mean potential.
    return;
  }
  if (!HasLinkBars() && !HasFrameLine()) return;
  if (dimension_ != 2) return;
  int line = -1;
  const SectionSearch found = FindSectionMostStressed(fem_, state, line, callback_);
  if (line < 0) return;
  Dashes(37);
  text_ += Separator;
  text_ += "tensi\xF3n equivalente von Mises m\xE1xima";
  EndLine();
  Dashes(37);
  unruled(static_cast<T>(found.Stress));
}

template void ListingWriter<double>::WriteSummary(int);

}  // namespace talu
