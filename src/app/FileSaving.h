// Saving a file so that a failure never costs the user the file that was there: the new bytes go
// to a temporary file in the same folder, which replaces the old one only once it is whole.
#pragma once

#include <sys/types.h>

#include <string>

namespace talu {

// Writes bytes to the file at path (a link is followed to the file it names). A regular file or
// a new one is written through a temporary file in its folder, flushed to the disk and renamed
// over the old name, keeping the old file's permissions; anything else (a device) is written in
// place, as it holds no file to lose; a writable file in a folder where no file may be created is
// rewritten in place (RewriteInPlace), as no other way is left. Returns 0, or the errno of the step
// that failed, after which no temporary file is left and the old file is as it was.
int WriteFileReplacing(const std::string& path, const std::string& bytes);

// Gives the open file room on the disk for its first size bytes, growing it when it is shorter and
// changing none of the bytes it holds: 0, or the errno of the refusal.
using RoomReserver = int (*)(int descriptor, off_t size);
// posix_fallocate: where the file system cannot reserve, the C library writes a byte into every
// block that may be missing.
int ReserveRoom(int descriptor, off_t size);

// Writes bytes over the regular file at path, keeping its permissions and its place: the new size
// is checked against the file-size limit and reserved first, so that a refusal (EFBIG, ENOSPC...)
// comes before any byte is written, and leaves the old file as it was; the file is then cut to
// the new size and flushed. Returns 0, or the errno of the step that failed.
int RewriteInPlace(const std::string& path, const std::string& bytes, RoomReserver reserve = ReserveRoom);

// Whether the file at path, when it exists, can be opened for writing: 0, or the errno of the
// refusal (a missing file gives 0, as saving will create it).
int FileWritable(const std::string& path);

// The cause of a failed save in the message's words, between parentheses after the file name:
// "disco lleno", "permiso denegado"...; the system's own text, in brackets, for the rare others.
std::string SaveFailureCause(int error);

// "Error al guardar el archivo 'name' (cause)".
std::string SaveFailureMessage(const std::string& name, int error);

}  // namespace talu
