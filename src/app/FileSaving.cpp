#include "FileSaving.h"

#include <QFile>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ModelText.h"

namespace talu {

namespace {

using Writer = std::function<ssize_t(int descriptor, const void* data, std::size_t count, off_t offset)>;

// Writes every byte from the start of the file, through short writes and interruptions: 0 or the
// errno. began tells whether any byte reached the file.
int WriteAll(const Writer& write, int descriptor, const std::string& bytes, bool* began = nullptr) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n =
        write(descriptor, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<std::size_t>(n);
    if (began != nullptr && n > 0) *began = true;
  }
  return 0;
}

// Reads the whole file from its start: 0 or the errno.
int ReadAll(int descriptor, std::string& bytes) {
  bytes.clear();
  char block[65536];
  for (;;) {
    const ssize_t n = ::pread(descriptor, block, sizeof block, static_cast<off_t>(bytes.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    bytes.append(block, static_cast<std::size_t>(n));
  }
}

// A device holds no file to lose: its bytes go straight to it. A pipe without a reader is refused
// at once rather than waited for.
int WriteToDevice(const std::string& path, const std::string& bytes) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return errno;
  int error = ::fcntl(descriptor, F_SETFL, 0) == 0 ? 0 : errno;
  const Writer sequential = [](int d, const void* data, std::size_t count, off_t) { return ::write(d, data, count); };
  if (error == 0) error = WriteAll(sequential, descriptor, bytes);
  if (::close(descriptor) != 0 && error == 0) error = errno;
  return error;
}

mode_t NewFileMode() {
  // The mask can only be read by setting another, so it is set to 0 and put back at once. A mask
  // of 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The folders where the old bytes of a file rewritten in place are kept meanwhile, best first:
// the user's state folder (made private when missing), then the temporary one.
std::vector<std::string> KeepFolders() {
  std::vector<std::string> folders;
  std::string state = Environment("XDG_STATE_HOME");
  const std::string home = Environment("HOME");
  // A relative path is to be ignored, as the desktop's base folders are.
  if (state.empty() || state.front() != '/') state = home.empty() ? "" : home + "/.local/state";
  if (!state.empty()) {
    std::error_code ignored;
    std::filesystem::create_directories(state, ignored);
    const std::string own = state + "/talu";
    if (::mkdir(own.c_str(), 0700) == 0 || errno == EEXIST) folders.push_back(own);
  }
  const std::string temporary = Environment("TMPDIR");
  folders.push_back(!temporary.empty() && temporary.front() == '/' ? temporary : "/tmp");
  return folders;
}

// Writes bytes, flushed to the disk, into a new private file named after name in the first keep
// folder that takes them: its path, or empty with error set.
std::string KeepCopy(const std::string& name, const std::string& bytes, int& error) {
  for (const std::string& folder : KeepFolders()) {
    std::string path = folder + "/" + name + ".XXXXXX";
    const int descriptor = ::mkostemp(path.data(), O_CLOEXEC);
    if (descriptor < 0) {
      error = errno;
      continue;
    }
    error = WriteAll(::pwrite, descriptor, bytes);
    if (error == 0 && ::fsync(descriptor) != 0) error = errno;
    if (::close(descriptor) != 0 && error == 0) error = errno;
    if (error == 0) return path;
    ::unlink(path.c_str());
  }
  return {};
}

// Puts the old bytes back over a file that a failed rewrite changed, and reads them back: whether
// the file is again byte for byte what it was. Where no byte of the new text was written the
// bytes are as they were and only the size needs to be.
bool PutBack(const InPlaceCalls& calls, int descriptor, const std::string& old, bool written) {
  if (written && WriteAll(calls.Write, descriptor, old) != 0) return false;
  if (calls.Cut(descriptor, static_cast<off_t>(old.size())) != 0 || calls.Sync(descriptor) != 0) return false;
  std::string now;
  return ReadAll(descriptor, now) == 0 && now == old;
}

}  // namespace

FileStamp StampOf(std::string_view bytes) {
  return {static_cast<off_t>(bytes.size()), std::hash<std::string_view>{}(bytes)};
}

std::optional<FileStamp> StampOfFile(const std::string& path, off_t largest) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  struct stat file {};
  std::string bytes;
  const bool read = ::fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode) && file.st_size <= largest &&
                    ReadAll(descriptor, bytes) == 0;
  ::close(descriptor);
  return read ? std::optional(StampOf(bytes)) : std::nullopt;
}

bool FileChangedSince(const std::string& path, const std::optional<FileStamp>& stamp) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return false;
  return !stamp || file.st_size != stamp->Size || StampOfFile(path, stamp->Size) != stamp;
}

bool SameFile(const std::string& one, const std::string& other) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  if (fs::absolute(one, ignored).lexically_normal() == fs::absolute(other, ignored).lexically_normal()) return true;
  struct stat a {}, b {};
  return ::stat(one.c_str(), &a) == 0 && ::stat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

SaveOutcome WriteFileReplacing(const std::string& path, const std::string& bytes) {
  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return {S_ISDIR(old.st_mode) ? EISDIR : WriteToDevice(target, bytes)};

  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary = folder + (folder.back() == '/' ? "" : "/") + "." + name + ".XXXXXX";
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) {
    // A folder where the user may not create files still lets a writable file be rewritten: the
    // only way left to save it.
    const int refusal = errno;
    const bool mayRewrite = exists && (refusal == EACCES || refusal == EPERM) && FileWritable(target) == 0;
    return mayRewrite ? RewriteInPlace(target, bytes) : SaveOutcome{refusal};
  }
  SaveOutcome outcome;
  int& error = outcome.Error;
  error = ::fchmod(descriptor, exists ? old.st_mode & 07777 : NewFileMode()) == 0 ? 0 : errno;
  if (error == 0) error = WriteAll(::pwrite, descriptor, bytes);
  // A full disk may only say so when the blocks are really written.
  if (error == 0 && ::fsync(descriptor) != 0) error = errno;
  if (::close(descriptor) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0)
    ::unlink(temporary.c_str());
  else
    outcome.Written = StampOf(bytes);
  return outcome;
}

int ReserveRoom(int descriptor, off_t size) { return ::fallocate(descriptor, 0, 0, size) == 0 ? 0 : errno; }

SaveOutcome RewriteInPlace(const std::string& path, const std::string& bytes, const InPlaceCalls& calls) {
  // Read and write: the old bytes are kept before the first new one goes over them.
  int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (descriptor < 0) return {errno};
  SaveOutcome outcome;
  int& error = outcome.Error;
  struct stat file {};
  error = ::fstat(descriptor, &file) == 0 ? 0 : errno;
  const auto size = static_cast<off_t>(bytes.size());
  // Past the file-size limit the write would stop part-way, over the old bytes.
  rlimit limit{};
  if (error == 0 && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      bytes.size() > limit.rlim_cur)
    error = EFBIG;
  std::string old, copy;
  if (error == 0) error = ReadAll(descriptor, old);
  if (error == 0) copy = KeepCopy(path.substr(path.rfind('/') + 1), old, error);
  if (error != 0) {
    ::close(descriptor);
    return outcome;
  }

  // From here a failure puts the old bytes back.
  bool written = false;
  if (size > 0) {
    error = calls.Reserve(descriptor, size);
    // Without a reservation a full disk may still stop the write, which the old bytes then undo.
    if (error == EOPNOTSUPP || error == ENOSYS) error = 0;
  }
  if (error == 0) error = WriteAll(calls.Write, descriptor, bytes, &written);
  if (error == 0 && calls.Cut(descriptor, size) != 0) error = errno;
  if (error == 0 && calls.Sync(descriptor) != 0) error = errno;
  if (error == 0) outcome.Written = StampOf(bytes);
  bool whole = error == 0 || PutBack(calls, descriptor, old, written);
  if (::close(descriptor) != 0 && error == 0) {
    // The close may be the first to tell of a write that did not reach the disk.
    error = errno;
    outcome.Written.reset();
    descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    whole = descriptor >= 0 && PutBack(calls, descriptor, old, true);
    if (descriptor >= 0 && ::close(descriptor) != 0) whole = false;
  }
  if (whole)
    ::unlink(copy.c_str());
  else
    outcome.OldTextKept = copy;
  return outcome;
}

int FileWritable(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return errno == ENOENT ? 0 : errno;
  ::close(descriptor);
  return 0;
}

std::string SaveFailureCause(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "disco lleno";
    case EACCES:
    case EPERM:
      return "permiso denegado";
    case EROFS:
      return "sistema de archivos de sólo lectura";
    case ENOENT:
    case ENOTDIR:
      return "carpeta inexistente";
    case EISDIR:
      return "es una carpeta";
    case EFBIG:
      return "archivo demasiado grande";
    case ENAMETOOLONG:
      return "nombre demasiado largo";
    case EIO:
      return "error de entrada/salida";
    case ETXTBSY:
    case EBUSY:
      return "archivo en uso";
    case ENOMEM:
      return "memoria insuficiente";
    case EMFILE:
    case ENFILE:
      return "demasiados archivos abiertos";
    default:
      // The system's own text would be in English whatever the interface language.
      return "error del sistema [" + std::to_string(error) + "]";
  }
}

std::string SaveFailureMessage(const std::string& name, const SaveOutcome& outcome) {
  std::string message = "Error al guardar el archivo '" + name + "' (" + SaveFailureCause(outcome.Error) + ")";
  if (!outcome.OldTextKept.empty())
    message += ". El archivo ha quedado modificado: su texto anterior está guardado en '" +
               ToModelText(QFile::decodeName(outcome.OldTextKept.c_str())) + "'";
  return message;
}

}  // namespace talu
