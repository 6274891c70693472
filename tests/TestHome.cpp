// Every test program runs in a home of its own, made before main and removed at its end: the
// window writes the desktop's file association at every start, Gmsh's toolkit its preferences,
// Qt and the OpenGL driver their caches, and none of it may land in the user's home.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class TestHome {
 public:
  TestHome() {
    // A test's child that runs a test program (itself, say, to be ended by a signal) keeps its
    // parent's home, which the parent removes.
    if (std::getenv(Marker) != nullptr) return;
    const char* temporary = std::getenv("TMPDIR");
    folder_ = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/talu-test-home-XXXXXX";
    // Without a home of its own a test would write into the user's: it does not run.
    if (mkdtemp(folder_.data()) == nullptr) {
      std::perror("no home for the tests");
      std::abort();
    }
    setenv(Marker, folder_.c_str(), 1);
    setenv("HOME", folder_.c_str(), 1);
    setenv("XDG_DATA_HOME", (folder_ + "/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder_ + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder_ + "/.cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (folder_ + "/.local/state").c_str(), 1);
  }
  ~TestHome() {
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

 private:
  static constexpr const char* Marker = "TALU_TEST_HOME";
  std::string folder_;  // empty in a child, whose home is its parent's
};

const TestHome home;

}  // namespace
