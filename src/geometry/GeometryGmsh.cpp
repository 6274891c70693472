#include "geometry/GeometryGmsh.h"

#include <gmsh.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "base/Error.h"

namespace talu {

namespace {

std::string& WorkFolderText() {
  static std::string folder;
  return folder;
}

// The process that made the folder; a meshing child that leaves through exit() must not take it.
pid_t& WorkFolderOwner() {
  static pid_t owner = 0;
  return owner;
}

void RemoveWorkFolder() {
  std::error_code ignored;
  if (!WorkFolderText().empty() && getpid() == WorkFolderOwner())
    std::filesystem::remove_all(WorkFolderText(), ignored);
}

// The folder's path as the signal handler reads it; the two signals are held while it is written.
char SignalFolderPath[PATH_MAX] = {};

// A program ended by SIGTERM or SIGINT runs no exit handlers: the folder goes here, with calls
// that are safe in a signal handler only, and the signal then ends the program as it would have.
void RemoveWorkFolderOnSignal(int signal) {
  const int saved = errno;
  if (getpid() == WorkFolderOwner() && SignalFolderPath[0] != '\0') {
    // Entries removed while the folder is read may hide others from that reading: read again.
    for (int pass = 0; pass < 4 && ::rmdir(SignalFolderPath) != 0; ++pass) {
      const int folder = ::open(SignalFolderPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (folder < 0) break;
      alignas(dirent64) char entries[4096];
      for (ssize_t got; (got = ::getdents64(folder, entries, sizeof entries)) > 0;)
        for (ssize_t at = 0; at < got;) {
          const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
          const char* name = entry->d_name;
          if (!(name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))))
            ::unlinkat(folder, name, 0);
          at += entry->d_reclen;
        }
      ::close(folder);
    }
  }
  errno = saved;
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Only where the program has not taken the signal for itself.
void RemoveWorkFolderOnSignals() {
  for (const int signal : {SIGTERM, SIGINT}) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction removal {};
    removal.sa_handler = RemoveWorkFolderOnSignal;
    sigemptyset(&removal.sa_mask);
    ::sigaction(signal, &removal, nullptr);
  }
}

bool gmshFinalized = false;

void FinalizeGmsh() {
  gmshFinalized = true;
  try {
    gmsh::finalize();
  } catch (...) {
    // Nothing can be reported while the program ends.
  }
}

// Gmsh is started once per process; it stays up until the program ends, so that a second
// problem never has to start it again. No option file of the user's is read, and Gmsh meshes on
// one thread: the same text must mesh the same on every machine and run. Its messages go to the
// logger only, not to the terminal that started the program (a meshing child turns its terminal
// on, into the pipe the program reads).
void InitializeGmshOnce() {
  static bool initialized = false;
  if (initialized) return;
  try {
    gmsh::initialize(0, nullptr, false);
    gmsh::option::setNumber("General.Terminal", 0);
    gmsh::option::setNumber("General.NoPopup", 1);
    gmsh::option::setNumber("Mesh.NewtonConvergenceTestXYZ", 1);
    for (const char* threads : {"General.NumThreads", "Mesh.MaxNumThreads1D", "Mesh.MaxNumThreads2D", "Mesh.MaxNumThreads3D"})
      gmsh::option::setNumber(threads, 1);
    gmsh::logger::start();
  } catch (...) {
    throw Error<std::string>(ErrorCodeData, ModelNotGeneratedMessage());
  }
  initialized = true;
  std::atexit(FinalizeGmsh);
}

std::vector<std::string> GmshLog() {
  std::vector<std::string> log;
  try {
    gmsh::logger::get(log);
  } catch (...) {
    log.clear();
  }
  return log;
}

bool IsErrorLine(const std::string& line) { return line.rfind("Error", 0) == 0; }

Error<std::string> ModelNotGenerated() { return Error<std::string>(ErrorCodeData, ModelNotGeneratedMessage()); }

}  // namespace

const std::string& GmshWorkFolder() {
  std::string& folder = WorkFolderText();
  // A folder removed under the program (a cleaner of $TMPDIR, say) is made again.
  std::error_code ignored;
  if (!folder.empty() && std::filesystem::is_directory(folder, ignored)) return folder;
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/talu-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (buffer.size() > sizeof SignalFolderPath || mkdtemp(buffer.data()) == nullptr)
    throw Error<std::string>(ErrorCodeData, "Error en datos: No se puede crear la carpeta de trabajo '", pattern, "'");
  const bool first = folder.empty();
  folder = std::string(buffer.data()) + "/";
  WorkFolderOwner() = getpid();
  sigset_t handled, before;
  sigemptyset(&handled);
  sigaddset(&handled, SIGTERM);
  sigaddset(&handled, SIGINT);
  pthread_sigmask(SIG_BLOCK, &handled, &before);
  std::memcpy(SignalFolderPath, buffer.data(), buffer.size());
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (first) {
    std::atexit(RemoveWorkFolder);
    RemoveWorkFolderOnSignals();
  }
  return folder;
}

std::string SupportAddress() {
  const char* address = std::getenv("TALU_SUPPORT_EMAIL");
  return address != nullptr && *address != '\0' ? address : "soporte@talu.invalid";
}

std::string ModelNotGeneratedMessage() {
  return "Error indeterminado en datos: Modelo no generado (se agradecería que enviara el archivo de datos a '" +
         SupportAddress() + "')";
}

template <class T>
GeometryGmsh<T>::GeometryGmsh() {
  InitializeGmshOnce();
  CreateModel();
  ResetErrorCounter();
}

template <class T>
GeometryGmsh<T>::~GeometryGmsh() {
  // A holder that outlives the program's end (a static one) finds Gmsh gone.
  if (gmshFinalized) return;
  ResetErrorCounter();
  RemoveModel();
}

template <class T>
void GeometryGmsh<T>::CreateModel() {
  static unsigned long serial = 0;
  ModelName = "talu" + std::to_string(++serial);
  try {
    gmsh::model::add(ModelName);
  } catch (...) {
    throw ModelNotGenerated();
  }
}

template <class T>
void GeometryGmsh<T>::RemoveModel() {
  try {
    gmsh::model::setCurrent(ModelName);
    gmsh::model::remove();
  } catch (...) {
    // A model that Gmsh no longer knows needs no removal.
  }
}

template <class T>
void GeometryGmsh<T>::MakeCurrent() const {
  try {
    gmsh::model::setCurrent(ModelName);
  } catch (...) {
    throw ModelNotGenerated();
  }
}

template <class T>
void GeometryGmsh<T>::AddGeoText(const std::string& text, bool newModel) {
  if (newModel) {
    RemoveModel();
    CreateModel();
    GeoText.clear();
    soundText_.clear();
    modelFailed_ = false;
  } else {
    DiscardFailedModel();
  }
  const std::string path = GmshWorkFolder() + PartialFileName;
  const std::string chunk = GeoText.empty() && !newModel ? FactoryStatement + text : text;
  std::remove(path.c_str());
  if (WriteTextFile(chunk, path))
    throw Error<std::string>(ErrorCodeData, "Error en datos: No se puede escribir el archivo '", path, "'");
  MakeCurrent();
  const std::size_t errorsBefore = static_cast<std::size_t>(ErrorCount());
  try {
    gmsh::merge(path);
  } catch (...) {
    modelFailed_ = true;
    // This Gmsh raises for the statement errors it counts as well; those are the import's to
    // word. Anything it did not count is a failure of its own.
    if (static_cast<std::size_t>(ErrorCount()) <= errorsBefore) {
      std::remove(path.c_str());
      throw ModelNotGenerated();
    }
  }
  std::remove(path.c_str());
  GeoText += chunk;
  if (!modelFailed_) soundText_ = GeoText;
}

template <class T>
std::vector<double> GeometryGmsh<T>::ToGmsh(std::span<const T> place) {
  if (!originFixed_) {
    originFixed_ = true;
    T farthest = 0;
    for (std::size_t k = 0; k < place.size() && k < 3; ++k) farthest = std::max(farthest, std::fabs(place[k]));
    if (farthest > 0 && std::isfinite(farthest)) {
      const T grid = std::ldexp(T(1), std::ilogb(farthest) - 40);
      for (std::size_t k = 0; k < place.size() && k < 3; ++k) origin_[k] = std::nearbyint(place[k] / grid) * grid;
    }
  }
  return Subtracted(place);
}

template <class T>
std::vector<double> GeometryGmsh<T>::Subtracted(std::span<const T> place) const {
  std::vector<double> given(place.begin(), place.end());
  for (std::size_t k = 0; k < given.size() && k < 3; ++k) given[k] -= origin_[k];
  return given;
}

template <class T>
std::vector<T> GeometryGmsh<T>::FromGmsh(std::span<const double> place) const {
  std::vector<T> taken(place.begin(), place.end());
  for (std::size_t k = 0; k < taken.size() && k < 3; ++k) taken[k] += origin_[k];
  return taken;
}

template <class T>
void GeometryGmsh<T>::FromGmsh(std::vector<std::vector<T>>& places) const {
  for (std::vector<T>& place : places) place = FromGmsh(place);
}

template <class T>
void GeometryGmsh<T>::DiscardFailedModel() {
  if (!modelFailed_) return;
  const std::string sound = soundText_;
  AddGeoText(sound, true);
}

template <class T>
bool GeometryGmsh<T>::SurfacePlane(int tag, std::vector<T>& point, std::vector<T>& normal) const {
  try {
    MakeCurrent();
    std::string type;
    gmsh::model::getType(2, tag, type);
    if (type != "Plane") return false;
    std::vector<double> low, high, xyz, n;
    gmsh::model::getParametrizationBounds(2, tag, low, high);
    const std::vector<double> middle{(low.at(0) + high.at(0)) / 2, (low.at(1) + high.at(1)) / 2};
    gmsh::model::getValue(2, tag, middle, xyz);
    gmsh::model::getNormal(tag, middle, n);
    if (xyz.size() < 3 || n.size() < 3) return false;
    point = FromGmsh(std::span<const double>(xyz).first(3));
    normal.assign(n.begin(), n.begin() + 3);
  } catch (...) {
    return false;
  }
  return true;
}

template <class T>
bool GeometryGmsh<T>::WriteTextFile(const std::string& text, const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return true;
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  return !file;
}

template <class T>
int GeometryGmsh<T>::ErrorCount() {
  int count = 0;
  for (const std::string& line : GmshLog())
    if (IsErrorLine(line)) ++count;
  return count;
}

template <class T>
std::string GeometryGmsh<T>::FirstError() {
  for (const std::string& line : GmshLog()) {
    if (!IsErrorLine(line)) continue;
    const std::size_t colon = line.find(": ");
    return colon == std::string::npos ? std::string() : line.substr(colon + 2);
  }
  return std::string();
}

template <class T>
void GeometryGmsh<T>::ResetErrorCounter() {
  try {
    gmsh::logger::stop();
    gmsh::logger::start();
  } catch (...) {
    // The counter stays as it was.
  }
}

namespace {

// How a row builds its words: alone, around the text after the key (a tag), after the text
// before the first blank (a count), or around the number after the row's entity word, with
// Gmsh's whole text after them.
enum class WordingForm { Words, Tagged, Counted, Named };

struct ErrorWording {
  const char* Key;
  WordingForm Form;
  const char* Head;
  const char* Words;
  const char* Entity = nullptr;  // of a named row: the Gmsh word before the entity's tag
};

// The first row whose key the Gmsh text holds decides.
constexpr ErrorWording kErrorWordings[] = {
    {"Cannot bind multiple faces to single tag ", WordingForm::Tagged, "Área [", "] sin área resultante única"},
    {"Cannot bind multiple regions to single tag ", WordingForm::Tagged, "Volumen [",
     "] sin volumen resultante único"},
    // The same failures as this Gmsh words them.
    {"Cannot bind multiple surfaces to single tag ", WordingForm::Tagged, "Área [", "] sin área resultante única"},
    {"Cannot bind multiple volumes to single tag ", WordingForm::Tagged, "Volumen [",
     "] sin volumen resultante único"},
    {"Invalid boundary mesh", WordingForm::Named, "Área [", "] con malla de contorno no válida", "surface "},
    {"Unable to recover the edge", WordingForm::Named, "Área [", "] con arista no recuperada", "on surface "},
    {"No elements in volume ", WordingForm::Named, "Volumen [", "] sin elementos", "volume "},
    {"Could not compute fillet", WordingForm::Words, "", "Volumen radio de acuerdo con radio demasiado grande"},
    {"Could not create circle arc", WordingForm::Words, "", "No se puede crear el arco"},
    {"invalid cavities", WordingForm::Counted, "", " cavidades inválidas (cambiar densidad de malla)"},
    {"Too dense mesh", WordingForm::Words, "", "Mallado demasiado denso"},
    {"Line Loop is not closed", WordingForm::Words, "", "Área con contorno no cerrado"},
    {"triangulation of surface", WordingForm::Words, "", "Volumen mal generado"},
    {"OpenCASCADE exception ChFi3d_Builder:only 2 faces", WordingForm::Words, "",
     "Volumen radio de acuerdo con línea no adecuada"},
    {"OpenCASCADE exception gce_MakePln::Value() - no result", WordingForm::Words, "", "Arco de 180º"},
    {"OpenCASCADE exception There are no suitable edges for chamfer or fillet", WordingForm::Words, "",
     "Volumen radio de acuerdo con línea no adecuada"},
};

std::string WordedText(const std::string& prefix, const std::string& text) {
  const std::string words = GeometryGmsh<double>::TranslateError(text);
  return words.empty() ? prefix + "{" + text + "}" : prefix + words;
}

}  // namespace

template <class T>
std::string GeometryGmsh<T>::TranslateError(const std::string& text) {
  for (const ErrorWording& row : kErrorWordings) {
    const std::size_t at = text.find(row.Key);
    if (at == std::string::npos) continue;
    switch (row.Form) {
      case WordingForm::Tagged:
        return row.Head + text.substr(at + std::string(row.Key).size()) + row.Words;
      case WordingForm::Counted:
        return text.substr(0, text.find(' ')) + row.Words;
      case WordingForm::Named: {
        const std::size_t word = text.find(row.Entity, at);
        const std::size_t digits = word == std::string::npos ? word : word + std::string(row.Entity).size();
        const std::size_t end = digits == std::string::npos ? digits : text.find_first_not_of("0123456789", digits);
        if (digits == std::string::npos || end == digits) return text;
        return row.Head + text.substr(digits, end - digits) + row.Words + " {" + text + "}";
      }
      case WordingForm::Words:
        break;
    }
    return row.Words;
  }
  return text;
}

template <class T>
std::string GeometryGmsh<T>::DescribeError() {
  return WordedText("Error en datos: ", FirstError());
}

template <class T>
void GeometryGmsh<T>::RethrowAsError(const std::string& prefix) {
  try {
    throw;
  } catch (const Error<std::string>&) {
    throw;
  } catch (const std::string& text) {
    throw Error<std::string>(ErrorCodeData, WordedText(prefix, text));
  } catch (const std::exception& failure) {
    throw Error<std::string>(ErrorCodeData, WordedText(prefix, failure.what()));
  } catch (...) {
    throw ModelNotGenerated();
  }
}

template class GeometryGmsh<double>;

}  // namespace talu
