// Gmsh 4.8 reports its Delaunay refinement of a volume as "Tetrahedrizing N nodes...", then
// "Found volume T", "It. i - n nodes created - ..." every few hundred points and "3D refinement
// terminated (N nodes total):", or "No tetrahedra in region T" when it gives up; its order
// raising reports "Meshing volume T order k" when it starts on a volume.
#include "mesh/GmshProgressTexts.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace talu {

namespace {

constexpr std::string_view kOwnLine = "talu volume ";

// The integer right after the prefix when the message starts with it.
bool NumberAfter(std::string_view message, std::string_view prefix, long& number) {
  if (message.substr(0, prefix.size()) != prefix) return false;
  message.remove_prefix(prefix.size());
  return std::sscanf(std::string(message).c_str(), "%ld", &number) == 1;
}

std::string CountedText(const char* format, long volume, long count) {
  char text[128];
  std::snprintf(text, sizeof text, format, static_cast<int>(volume), static_cast<int>(count));
  return text;
}

}  // namespace

std::string GmshProgressTexts::VolumeElementsLine(int volume, std::size_t elements) {
  return std::string(kOwnLine) + std::to_string(volume) + " " + std::to_string(elements);
}

bool GmshProgressTexts::Take(const std::string& line) {
  // Gmsh heads the messages of a loop over entities with its progress, "[ 90%] ".
  const std::size_t progress = line.rfind('[', 0) == 0 ? line.find("%] ") : std::string::npos;
  const std::string message = progress == std::string::npos ? line : line.substr(progress + 3);
  long first = 0, second = 0;
  if (message.rfind(kOwnLine, 0) == 0) {
    if (std::sscanf(message.c_str() + kOwnLine.size(), "%ld %ld", &first, &second) == 2)
      volumeElements_.emplace_back(first, second);
    return true;
  }
  // Whatever Gmsh says after a volume's order was raised, that volume is done.
  if (sideNodesVolume_ != 0) EndSideNodes();
  if (NumberAfter(message, "Tetrahedrizing ", first)) {
    initialVertices_ = first;
  } else if (NumberAfter(message, "Found volume ", first)) {
    volume_ = first;
    vertices_ = initialVertices_;
    Tell(CountedText("Mallando nodos vértices volumen %i (%i)", volume_, vertices_), false);
  } else if (volume_ != 0 && std::sscanf(message.c_str(), "It. %ld - %ld nodes created", &first, &second) == 2) {
    vertices_ = initialVertices_ + second;
    Tell(CountedText("Mallando nodos vértices volumen %i (%i)", volume_, vertices_), false);
  } else if (volume_ != 0 && NumberAfter(message, "3D refinement terminated (", first)) {
    Tell(CountedText("Mallados nodos vértices volumen %i (%i)", volume_, first), true);
    volume_ = 0;
  } else if (NumberAfter(message, "No tetrahedra in region ", first)) {
    Tell(CountedText("Mallados nodos vértices volumen %i (%i)", first, first == volume_ ? vertices_ : initialVertices_),
         true);
    volume_ = 0;
  } else if (std::sscanf(message.c_str(), "Meshing volume %ld order %ld", &first, &second) == 2) {
    sideNodesVolume_ = first;
  }
  return false;
}

void GmshProgressTexts::EndSideNodes() {
  const auto found = std::find_if(volumeElements_.begin(), volumeElements_.end(),
                                  [&](const auto& entry) { return entry.first == sideNodesVolume_; });
  if (found != volumeElements_.end())
    Tell(CountedText("Mallando nodos laterales espacios volumen %i (%i)", sideNodesVolume_, found->second), false);
  sideNodesVolume_ = 0;
  current_.clear();
}

void GmshProgressTexts::Tell(std::string text, bool closing) {
  current_ = closing ? std::string() : text;
  taken_.push_back({std::move(text), closing});
}

std::vector<GmshProgressText> GmshProgressTexts::Taken() {
  std::vector<GmshProgressText> texts;
  texts.swap(taken_);
  return texts;
}

}  // namespace talu
