// A progress callback for tests: a plain function pointer that records every report into one
// shared list, which each test clears first.
#pragma once

#include <string>
#include <vector>

namespace talu::testing {

struct ProgressRecord {
  int id;
  std::string text;
  int busy;
  bool throttle;
  bool operator==(const ProgressRecord&) const = default;
};

// A plain function pointer records into one shared list; each test clears it first.
inline std::vector<ProgressRecord>& RecordedProgress() {
  static std::vector<ProgressRecord> records;
  return records;
}

inline void RecordProgress(int id, const std::string& text, int busy, bool throttle) {
  RecordedProgress().push_back({id, text, busy, throttle});
}

}  // namespace talu::testing
