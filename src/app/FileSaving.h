// Saving a file so that a failure never costs the user the file that was there: the new bytes go
// to a temporary file in the same folder, which replaces the old one only once it is whole.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace talu {

// What a file holds, told apart from other contents: its size and a digest of its bytes. A time of
// change would miss a rewrite within the file system's clock tick, and an identity a rewrite in
// place; a copy of the same bytes is no change that a save could lose.
struct FileStamp {
  off_t Size = 0;
  std::size_t Digest = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(std::string_view bytes);

// The stamp of the regular file at path (a link is followed); none for anything else, for a file
// that cannot be read, and for one of more than largest bytes, which are not read.
std::optional<FileStamp> StampOfFile(const std::string& path, off_t largest);

// Whether a regular file stands at path that holds other bytes than the ones stamp was taken of
// (any regular file, without a stamp). A missing file or a device holds no text a save could lose.
bool FileChangedSince(const std::string& path, const std::optional<FileStamp>& stamp);

// Whether two paths name one file: the same path, or one file reached through both (a link, a
// hard link, a folder reached twice).
bool SameFile(const std::string& one, const std::string& other);

// How a save ended.
struct SaveOutcome {
  SaveOutcome() = default;
  SaveOutcome(int error) : Error(error) {}  // a failure that left the old file as it was
  int Error = 0;  // 0, or the errno of the step that failed
  // Set when a failure changed the old file and its old bytes could not be put back: the private
  // copy that holds them.
  std::string OldTextKept;
  std::optional<FileStamp> Written;  // after a save to a regular file, what it holds now
  explicit operator bool() const { return Error != 0; }  // the save failed
};

// Writes bytes to the file at path (a link is followed to the file it names). A regular file or
// a new one is written through a temporary file in its folder, flushed to the disk and renamed
// over the old name, keeping the old file's permissions; anything else (a device) is written in
// place, as it holds no file to lose; a writable file in a folder where no file may be created is
// rewritten in place (RewriteInPlace), as no other way is left. After a failure no temporary file
// is left and the old file is as it was, unless the outcome says where its old text is kept.
SaveOutcome WriteFileReplacing(const std::string& path, const std::string& bytes);

// Gives the open file room on the disk for its first size bytes, growing it when it is shorter and
// changing none of the bytes it holds: 0, or the errno of the refusal (EOPNOTSUPP where the file
// system cannot reserve). The C library's emulation of that case would read the file.
using RoomReserver = std::function<int(int descriptor, off_t size)>;
int ReserveRoom(int descriptor, off_t size);

// The calls through which a rewrite in place changes the file, which a test replaces to play a
// failing disk. Write, Cut and Sync behave as pwrite, ftruncate and fsync (-1 and errno).
struct InPlaceCalls {
  RoomReserver Reserve = ReserveRoom;
  std::function<ssize_t(int descriptor, const void* data, std::size_t count, off_t offset)> Write = ::pwrite;
  std::function<int(int descriptor, off_t size)> Cut = ::ftruncate;
  std::function<int(int descriptor)> Sync = ::fsync;
};

// Writes bytes over the regular file at path, keeping its permissions and its place. The old bytes
// are read first and kept in a private copy in the user's state folder (or the temporary one); the
// new size is checked against the file-size limit and reserved where the file system can, so that
// most refusals (EFBIG, ENOSPC...) come before any byte is written; the file is then written, cut
// to the new size and flushed. A failure after that puts the old bytes back and checks them; only
// when that fails too does the copy stay, named by the outcome. A file that cannot be read, or
// whose old bytes find no room for their copy, is refused before anything is written.
SaveOutcome RewriteInPlace(const std::string& path, const std::string& bytes, const InPlaceCalls& calls = {});

// Whether the file at path, when it exists, can be opened for writing: 0, or the errno of the
// refusal (a missing file gives 0, as saving will create it).
int FileWritable(const std::string& path);

// The cause of a failed save in the program's words, between parentheses after the file name:
// "disco lleno", "permiso denegado"..., "error del sistema [n]" for the rare others.
std::string SaveFailureCause(int error);

// "Error al guardar el archivo 'name' (cause)", and where the old text is kept when the old file
// was left changed.
std::string SaveFailureMessage(const std::string& name, const SaveOutcome& outcome);

}  // namespace talu
