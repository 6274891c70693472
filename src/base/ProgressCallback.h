// The progress function that every long phase calls: the model's progress id (its tab), a
// Spanish text, 1 while a step runs and 0 for its closing text, and whether the text may be
// dropped when texts come faster than the window shows them. It may throw the stop request.
#pragma once

#include <string>

namespace talu {

using ProgressCallback = void (*)(int progressId, const std::string& text, int busy, bool throttle);

}  // namespace talu
