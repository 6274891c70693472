// The summary lines that close a load state: the mean potential of a field model, the largest von
// Mises stress of a plane bar model.
#include "base/NumberFormat.h"
#include "elements/ElementFinite.h"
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
    T integral = 0;
    for (const auto& element : fem_.Elements)
      if (element->Active && ::talu::IsField(element->Kind))
        integral += static_cast<const ElementFinite<T>&>(*element).IntegratePotential(state);
    Dashes(17);
    text_ += Separator;
    text_ += " potencial medio";
    EndLine();
    Dashes(17);
    unruled(integral / fem_.TotalVolume);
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
