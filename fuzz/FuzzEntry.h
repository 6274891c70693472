// What a fuzz entry point gives the engines that run it: the libFuzzer interface, which AFL++'s
// persistent driver and the replay main both call, and the outcome of one input as a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Prepares what every input shares (the dictionaries, the catalogue's tables, Gmsh's start) once
// per process, before AFL++ forks its first child, so that an input costs only its own work.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// What one input came to (the refusal in the program's words, or what it made), so that the
// replay can tell an input run after others from the same input run first: one input's state
// must never reach the next in a process that runs many.
std::string RunFuzzInput(const std::uint8_t* data, std::size_t size);
