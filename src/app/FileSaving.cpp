/*
 * Saves bytes to a path and puts a failure into Spanish words for the user. WriteFileReplacing
 * follows links, then takes one of three ways: straight to a device, through a temporary file
 * renamed over the target, or RewriteInPlace when the folder refuses new files. All three send
 * their bytes through WriteAll. Results travel as errno values with 0 for success, and the first
 * failure is kept over later ones. SaveFailureMessage turns such a value into the text to show.
 */
#include "FileSaving.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace talu {

namespace {

// Writes every byte, through short writes and interruptions.
int WriteAll(int descriptor, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // write may take fewer bytes than asked: if 60 of 100 are taken, the next round starts at byte
    // 60 and asks for 40.
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

// A device holds no file to lose: its bytes go straight to it.
int WriteToDevice(const std::string& path, const std::string& bytes) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  int error = WriteAll(descriptor, bytes);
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

}  // namespace

int WriteFileReplacing(const std::string& path, const std::string& bytes) {
  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return S_ISDIR(old.st_mode) ? EISDIR : WriteToDevice(target, bytes);

  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // For "/data/a.talu" this is "/data/.a.talu.XXXXXX", whose X's mkostemp replaces in the string
  // itself. Sharing the target's folder keeps both names on one file system, which rename needs.
  std::string temporary = folder + (folder.back() == '/' ? "" : "/") + "." + name + ".XXXXXX";
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) {
    // A folder where the user may not create files still lets a writable file be rewritten: the
    // only way left to save it.
    const int refusal = errno;
    // FileWritable may overwrite errno, hence the saved refusal. Any other refusal, such as a full
    // disk, is returned with the old file untouched.
    const bool mayRewrite = exists && (refusal == EACCES || refusal == EPERM) && FileWritable(target) == 0;
    return mayRewrite ? RewriteInPlace(target, bytes) : refusal;
  }
  // mkostemp creates the file with mode 0600, so the wanted permissions must be set before the
  // rename makes it the user's file.
  int error = ::fchmod(descriptor, exists ? old.st_mode & 07777 : NewFileMode()) == 0 ? 0 : errno;
  if (error == 0) error = WriteAll(descriptor, bytes);
  // A full disk may only say so when the blocks are really written.
  if (error == 0 && ::fsync(descriptor) != 0) error = errno;
  if (::close(descriptor) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

// posix_fallocate returns its error number instead of setting errno, so the result passes through
// as it is.
int ReserveRoom(int descriptor, off_t size) { return ::posix_fallocate(descriptor, 0, size); }

int RewriteInPlace(const std::string& path, const std::string& bytes, RoomReserver reserve) {
  // Opened without O_TRUNC: the old bytes must survive until the limit check and the reservation
  // have succeeded.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  struct stat old {};
  int error = ::fstat(descriptor, &old) == 0 ? 0 : errno;
  const auto size = static_cast<off_t>(bytes.size());
  // Past the file-size limit the write would stop part-way, over the old bytes.
  rlimit limit{};
  if (error == 0 && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      bytes.size() > limit.rlim_cur)
    error = EFBIG;
  // posix_fallocate refuses a length of 0 with EINVAL, so empty contents skip the reservation and
  // only cut the file.
  if (error == 0 && size > 0) {
    error = reserve(descriptor, size);
    // A reservation that failed may have grown the file by what it got.
    if (error != 0) static_cast<void>(::ftruncate(descriptor, old.st_size));
  }
  if (error == 0) error = WriteAll(descriptor, bytes);
  // When 300 bytes replace 500, the last 200 old bytes would otherwise remain after the new ones.
  if (error == 0 && ::ftruncate(descriptor, size) != 0) error = errno;
  if (error == 0 && ::fsync(descriptor) != 0) error = errno;
  if (::close(descriptor) != 0 && error == 0) error = errno;
  return error;
}

int FileWritable(const std::string& path) {
  // Opening without O_CREAT or O_TRUNC asks the system itself and leaves the file's contents
  // alone.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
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
    default:
      return std::string("[") + ::strerrordesc_np(error) + "]";
  }
}

std::string SaveFailureMessage(const std::string& name, int error) {
  return "Error al guardar el archivo '" + name + "' (" + SaveFailureCause(error) + ")";
}

}  // namespace talu
