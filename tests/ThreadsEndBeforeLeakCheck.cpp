// The window's test programs end with the leak check, which stops every thread to read its stack.
// Qt's threads are detached: the accessibility bridge's D-Bus thread is told to quit by a static
// destructor at exit and is still ending when the check starts, and the check's tracer can then
// crash on the half-gone thread. So at exit, after every destructor that ends a thread and before
// the check (registered first, so run last), the program waits until it is the only thread left.
#include <stdlib.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <thread>

namespace {

std::ptrdiff_t ThreadCount() {
  std::error_code error;
  std::filesystem::directory_iterator tasks("/proc/self/task", error);
  if (error) return 1;
  return std::distance(tasks, std::filesystem::directory_iterator());
}

void WaitForTheOtherThreadsToEnd() {
  // A thread that is still working at exit (none of the program's own is) is left to the check,
  // which stops it cleanly; the bound only keeps such a program from waiting for ever.
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ThreadCount() > 1) {
    if (std::chrono::steady_clock::now() > bound) {
      std::fprintf(stderr, "%td threads still run at exit\n", ThreadCount() - 1);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Registered before main, after the sanitizer's own handler: handlers run in the reverse order.
const int registered = std::atexit(WaitForTheOtherThreadsToEnd);

}  // namespace
