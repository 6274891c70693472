// Saving a file so that a failure never costs the user the file that was there: the new bytes go
// to a temporary file in the same folder, which replaces the old one only once it is whole.
#pragma once

#include <string>

namespace talu {

// Writes bytes to the file at path (a link is followed to the file it names). A regular file or
// a new one is written through a temporary file in its folder, flushed to the disk and renamed
// over the old name, keeping the old file's permissions; anything else (a device) is written in
// place, as it holds no file to lose, and so is a writable file in a folder where no file may be
// created, as no other way is left. Returns 0, or the errno of the step that failed, after which
// no temporary file is left and the old file is as it was (but for a write in place).
int WriteFileReplacing(const std::string& path, const std::string& bytes);

// Whether the file at path, when it exists, can be opened for writing: 0, or the errno of the
// refusal (a missing file gives 0, as saving will create it).
int FileWritable(const std::string& path);

// The cause of a failed save in the message's words, between parentheses after the file name:
// "disco lleno", "permiso denegado"...; the system's own text, in brackets, for the rare others.
std::string SaveFailureCause(int error);

// "Error al guardar el archivo 'name' (cause)".
std::string SaveFailureMessage(const std::string& name, int error);

}  // namespace talu
