#include <algorithm>
#include <cmath>
#include <memory>

#include "base/NumberFormat.h"
#include "elements/Element.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Volume.h"
#include "language/Translate.h"
#include "results/ListingWriter.h"
#include "results/ResultScales.h"
#include "results/ResultsListing.h"

namespace talu {

namespace {

// The entries ordered by number, equal numbers in the model's order.
template <class E>
std::vector<const E*> OrderedByNumber(const std::vector<std::unique_ptr<E>>& entries, bool numberedOnly) {
  std::vector<const E*> list;
  for (const auto& entry : entries)
    if (!numberedOnly || entry->Number != E::UnsetNumber) list.push_back(entry.get());
  std::stable_sort(list.begin(), list.end(), [](const E* a, const E* b) { return a->Number < b->Number; });
  return list;
}

}  // namespace

template <class T>
ListingWriter<T>::ListingWriter(const Fem<T>& fem, std::string& text, ProgressCallback callback)
    : fem_(fem),
      text_(text),
      callback_(callback),
      valueWidth_(fem.LongFormat ? 16 : 12),
      points_(OrderedByNumber(fem.Points, true)),
      lines_(OrderedByNumber(fem.Lines, false)),
      inside_(fem, points_, lines_),
      regionPoints_(fem),
      kinds_(ElementKindCount, false),
      dimension_(fem.GetDimension()) {
  pacer_.Restart();
  // The kinds given to the areas and volumes choose the layout, meshed or not.
  for (const auto& area : fem.Areas) kinds_.at(static_cast<std::size_t>(area->ElementKind)) = true;
  for (const auto& volume : fem.Volumes) kinds_.at(static_cast<std::size_t>(volume->ElementKind)) = true;
  frameLine_ = fem.HasFrameBars();
  linkBars_ = fem.HasLinkBars();
  mechanical_ = fem.HasMechanicalElements();
}

template <class T>
T ListingWriter<T>::DisplacementZero() const {
  return 1e-9 * DisplacementScale(fem_);
}
template <class T>
T ListingWriter<T>::StrainZero() const {
  return 1e-9 * StrainScale(fem_);
}
template <class T>
T ListingWriter<T>::StressZero() const {
  return 1e-9 * StressScale(fem_);
}
template <class T>
T ListingWriter<T>::ForceZero() const {
  return 1e-6 * StressScale(fem_);
}

template <class T>
void ListingWriter<T>::Number(int n) {
  text_ += Separator;
  text_ += FormatNumber(n, 3);
}

template <class T>
void ListingWriter<T>::WideNumber(int n) {
  text_ += Separator;
  text_ += FormatNumber(n, 6);
}

template <class T>
void ListingWriter<T>::Value(T v, T threshold) {
  const T shown = std::fabs(v) > threshold || std::isnan(v) ? v : T(0);
  text_ += Separator;
  text_ += FormatNumber(static_cast<double>(shown), valueWidth_ - 1, fem_.LongFormat ? 8 : 4, NotationScientific);
}

template <class T>
void ListingWriter<T>::Blank() {
  text_ += Separator;
  text_ += std::string(valueWidth_ - 1, ' ');
}

template <class T>
void ListingWriter<T>::Error(T v) {
  const T shown = std::fabs(v) > 1e-15 || std::isnan(v) ? v : T(0);
  text_ += Separator;
  text_ +=
      FormatNumber(static_cast<double>(shown), fem_.LongFormat ? 11 : 9, fem_.LongFormat ? 4 : 2, NotationScientific);
}

template <class T>
void ListingWriter<T>::Dashes(int count) {
  text_ += FormatField("", count, '-');
  EndLine();
}

template <class T>
void ListingWriter<T>::Heading(const std::string& first, int firstWidth,
                               const std::vector<std::pair<std::string, int>>& cells) {
  text_ += FormatLine(Separator, true, firstWidth, firstWidth, {first});
  for (const auto& [cell, width] : cells) text_ += FormatLine(Separator, true, width, width, {cell});
  EndLine();
}

template <class T>
void ListingWriter<T>::StateHeader(int number) {
  Dashes(10);
  text_ += Separator;
  text_ += "estado ";
  text_ += FormatNumber(number, 2);
  EndLine();
  Dashes(10);
}

template <class T>
void ListingWriter<T>::WriteState(int state) {
  StateHeader(state);
  WriteNodeHeading();
  WriteNodeRows(state);
  WriteBarTable(state);
  WriteSummary(state);
}

template <class T>
void ListingWriter<T>::ReportRow(int state, const char* item, std::size_t row, std::size_t rows) {
  ReportListingProgress(callback_, pacer_, fem_.ProgressId, "resultados", state, item, row, rows);
}

void ReportListingProgress(ProgressCallback callback, ProgressPacer& pacer, int progressId, const char* subject,
                           int state, const char* item, std::size_t row, std::size_t rows) {
  if (callback == nullptr || !pacer.Due()) return;
  const std::string reached = FormatNumber(static_cast<std::uint64_t>(row + 1));
  const std::string total = FormatNumber(static_cast<std::uint64_t>(rows));
  callback(progressId,
           std::string("Calculando ") + subject + " del estado " + FormatNumber(state) + " (" + item + " " + reached +
               " de " + total + ")",
           1, true);
}

template <class T>
std::string ComposeResultsListing(const Fem<T>& fem, int requestedState, ProgressCallback callback) {
  std::string text;
  ListingWriter<T> writer(fem, text, callback);
  for (int s = 1; s < fem.LoadStateCount; ++s)
    if (requestedState < 0 || requestedState == s) writer.WriteState(s);
  for (std::size_t e = 0; e < fem.EnvelopeStates.size(); ++e)
    if (requestedState < 0 || requestedState == fem.LoadStateCount + static_cast<int>(e))
      writer.WriteEnvelope(static_cast<int>(e));
  return Translate(text, AlignmentRight, 3333);
}

template <class T>
std::string Fem<T>::WriteResultsListing(int requestedState) const {
  return ComposeResultsListing(*this, requestedState, nullptr);
}

template class ListingWriter<double>;
template std::string ComposeResultsListing(const Fem<double>&, int, ProgressCallback);
template std::string Fem<double>::WriteResultsListing(int) const;

}  // namespace talu
