// Runs a fuzz entry point once on each file named, or on each file of a folder named: the seeds
// as a test, or a fuzzer's findings again under a debugger, without a fuzzing engine.
//
// With --check-state it runs every input twice: alone, in a child process that starts from what
// LLVMFuzzerInitialize prepared, as each of AFL++'s children does; then all of them one after
// another in this one process, as AFL++'s persistent mode runs them. It fails when an input comes
// to another outcome after the others than alone: state left by one input reached the next.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzEntry.h"

namespace {

std::string RunInput(const std::string& bytes) {
  return RunFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The outcome of the input in a child of its own, or how the child ended when it did not end well.
std::string RunAlone(const std::string& bytes) {
  int channel[2];
  if (pipe(channel) != 0) return "(no pipe)";
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const std::string outcome = RunInput(bytes);
    for (std::size_t written = 0; written < outcome.size();) {
      const ssize_t n = write(channel[1], outcome.data() + written, outcome.size() - written);
      if (n <= 0) _exit(1);
      written += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(channel[1]);
  std::string outcome;
  char buffer[4096];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, static_cast<std::size_t>(n));
  close(channel[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return "(no child)";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "(child ended with status " + std::to_string(status) + ")";
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  const bool checkState = argc > 1 && std::strcmp(argv[1], "--check-state") == 0;
  std::vector<std::filesystem::path> inputs;
  for (int i = checkState ? 2 : 1; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else {
      inputs.push_back(path);
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "usage: %s [--check-state] FILE_OR_FOLDER...\n", argv[0]);
    return 2;
  }
  // In a fixed order, so that a fault of one input after another replays.
  std::sort(inputs.begin(), inputs.end());
  std::vector<std::string> contents;
  for (const auto& input : inputs) {
    std::ifstream file(input, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "cannot read %s\n", input.c_str());
      return 2;
    }
    contents.emplace_back((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::string> alone;
  if (checkState)
    for (const std::string& bytes : contents) alone.push_back(RunAlone(bytes));
  int changed = 0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    std::printf("%s\n", inputs[i].filename().c_str());
    std::fflush(stdout);
    const std::string outcome = RunInput(contents[i]);
    if (checkState && outcome != alone[i]) {
      std::fprintf(stderr, "%s: another outcome after the inputs before it than alone\n", inputs[i].c_str());
      ++changed;
    }
  }
  std::printf("%zu inputs ran%s\n", inputs.size(), checkState ? ", each also alone" : "");
  return changed == 0 ? 0 : 1;
}
