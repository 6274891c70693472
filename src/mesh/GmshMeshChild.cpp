// Why a child process: Gmsh 4.8 offers no progress callback and no way to stop a running mesh,
// and an exception thrown through it leaves the library in an undefined state. A forked child
// works on its own copy of the model and writes what the parent needs to a file; killing it
// leaves the program's Gmsh untouched. Its terminal messages come back through a pipe: the steps
// they count become the program's own progress texts, and the last error names a failure. Gmsh's
// other lines, in English and naming the work files, never reach the status bar.
#include "mesh/GmshMeshChild.h"

#include <algorithm>
#include <fcntl.h>
#include <gmsh.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <numbers>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "mesh/GmshMeshFile.h"
#include "mesh/GmshProgressTexts.h"

namespace talu {

namespace {

constexpr int PollMilliseconds = 50;
// Elements to a whole turn of a curved edge or face: a hole or bore then gets sizes of its own.
constexpr double CurvatureElements = 12;
// Triangles of side h to an area of h^2: an equilateral triangle covers sqrt(3) / 4 h^2.
constexpr double TrianglesPerSquareSize = 2.3094010767585030;
// Gmsh fills a volume with more than two tetrahedra to each triangle of a finely meshed face
// (2.4 around a bore of a thousandth of its block's side).
constexpr double TetrahedraPerTriangle = 2;
// A surface whose sharpest whole turn holds fewer than that many sizes would be meshed too
// coarsely to keep its shape, or not at all, without sizes from its curvature.
constexpr double CurvedSurfaceSizes = 3;
// Gmsh's perturbation of the points it places on a surface (Mesh.RandomFactor, against the
// model's extent) is kept where the sizes follow the curvature at that share of the smallest such
// size, a hundred times the rounding of a coordinate, and never above Gmsh's own 1e-9. Measured at
// both ends: at 1e-9 a block of 0.1 mm with fillets of 3 um gave a surface mesh whose volume
// Gmsh could not fill, where the same block a thousand times larger meshes; at 1e-12 the face of
// a bore of 1 mm through a 1 m block (sizes of 3e-4 of the extent) held points too close for
// Gmsh to triangulate.
constexpr double CurvedPerturbation = 1e-14;
constexpr double GmshRandomFactor = 1e-9;
// Samples of a surface's curvature and area along each of its two parameters.
constexpr int CurvatureSamples = 16;
constexpr auto ReportInterval = std::chrono::milliseconds(200);

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// One line to the parent as a Gmsh Info line, in pieces that allocate nothing: safe in a signal
// handler and in a process out of memory.
void TellParent(std::string_view line) {
  for (const std::string_view piece : {std::string_view("\nInfo    : "), line, std::string_view("\n")})
    WriteAll(STDOUT_FILENO, piece);
}

// The line a child writes when another process sent it the signal of a crash.
constexpr std::string_view SignalledLine = "talu signalled from outside";
constexpr int CrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// A crash's signal sent by another process is no crash of Gmsh's: the child says so, then dies of
// it all the same (a fault comes back at once, a signal sent is raised again).
void TellSignalFromOutside(int signal, siginfo_t* info, void*) {
  if (info != nullptr && info->si_code <= 0 && info->si_pid != ::getpid()) TellParent(SignalledLine);
  ::raise(signal);
}

// The line a child writes when its memory ran out.
constexpr std::string_view OutOfMemoryLine = "talu out of memory";

// The private writable memory of this process (what RLIMIT_DATA counts), 0 when it cannot be read.
std::size_t DataBytes() {
  std::FILE* file = std::fopen("/proc/self/status", "r");
  if (file == nullptr) return 0;
  char line[256];
  unsigned long long kilobytes = 0;
  while (std::fgets(line, sizeof line, file) != nullptr)
    if (std::sscanf(line, "VmData: %llu kB", &kilobytes) == 1) break;
  std::fclose(file);
  return static_cast<std::size_t>(kilobytes) * 1024;
}

// Called by a failed operator new in the child: the parent is told, and nothing else is tried in
// a process out of memory.
void TellOutOfMemory() {
  TellParent(OutOfMemoryLine);
  _exit(3);
}

// The child's whole life: only the work on its copy of the model, then _exit, so that nothing
// of the parent (its exit handlers, its buffered output) runs twice. With a memory limit the
// kernel refuses the child any private memory past what it started with plus the limit and the
// slack, so that one allocation too large, made between two looks of the parent, still fails.
[[noreturn]] void RunChild(const std::function<void()>& work, pid_t parent, int out, std::size_t memoryLimit) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(2);
  if (dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0) _exit(2);
  ::close(out);
  setvbuf(stdout, nullptr, _IOLBF, 0);
  for (const int signal : CrashSignals) {
    struct sigaction told {};
    told.sa_sigaction = TellSignalFromOutside;
    told.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&told.sa_mask);
    ::sigaction(signal, &told, nullptr);
  }
  if (memoryLimit > 0) {
    const rlim_t data = DataBytes() + memoryLimit + GmshChildMemorySlack;
    const rlimit bound{data, data};
    if (::setrlimit(RLIMIT_DATA, &bound) != 0) _exit(2);
    std::set_new_handler(TellOutOfMemory);
  }
  int status = 0;
  try {
    gmsh::option::setNumber("General.Terminal", 1);
    work();
  } catch (const std::bad_alloc&) {
    TellOutOfMemory();
  } catch (const std::string& text) {
    std::fflush(stdout);
    WriteAll(STDOUT_FILENO, "\nError   : " + text + "\n");
    status = 1;
  } catch (const std::exception& failure) {
    std::fflush(stdout);
    WriteAll(STDOUT_FILENO, std::string("\nError   : ") + failure.what() + "\n");
    status = 1;
  } catch (...) {
    status = 2;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(status);
}

// The resident size that a statm file of /proc gives, 0 when it cannot be read.
std::size_t ResidentBytesOf(const std::string& statm) {
  std::FILE* file = std::fopen(statm.c_str(), "r");
  if (file == nullptr) return 0;
  unsigned long long size = 0, resident = 0;
  const bool read = std::fscanf(file, "%llu %llu", &size, &resident) == 2;
  std::fclose(file);
  return read ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

// Owns the running child and the read end of its pipe: however the parent leaves, the child is
// killed and reaped, so that none is left behind.
class ChildWatch {
 public:
  ChildWatch(pid_t child, int in) : child_(child), in_(in) {}
  ChildWatch(const ChildWatch&) = delete;
  ChildWatch& operator=(const ChildWatch&) = delete;
  ~ChildWatch() {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      int status = 0;
      while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
      }
    }
    ::close(in_);
  }

  // True once the child has ended; its wait status is then kept.
  bool Ended() {
    if (child_ <= 0) return true;
    pid_t done = 0;
    do done = ::waitpid(child_, &status_, WNOHANG);
    while (done < 0 && errno == EINTR);
    if (done == 0) return false;
    if (done < 0) status_ = -1;  // nothing to reap: taken for a death
    child_ = -1;
    return true;
  }
  bool Succeeded() const { return child_ <= 0 && status_ >= 0 && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }
  int Signal() const { return child_ <= 0 && status_ >= 0 && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }

  // Waits up to the poll interval for output and takes what came, whole lines to the log.
  void Read(int milliseconds) {
    pollfd ready{in_, POLLIN, 0};
    if (::poll(&ready, 1, milliseconds) <= 0) return;
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(in_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;
      pending_.append(buffer, static_cast<std::size_t>(got));
      for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
        TakeLine(pending_.substr(0, end));
        pending_.erase(0, end + 1);
      }
    }
  }

  // The child's resident memory, 0 when it cannot be told.
  std::size_t ResidentBytes() const {
    return child_ > 0 ? ResidentBytesOf("/proc/" + std::to_string(child_) + "/statm") : 0;
  }

  GmshProgressTexts& Counted() { return counted_; }
  const std::string& LastError() const { return lastError_; }
  int Surface() const { return surface_; }
  bool Meshed() const { return meshed_; }
  bool SignalledFromOutside() const { return signalledFromOutside_; }
  bool OutOfMemory() const { return outOfMemory_; }

 private:
  // A terminal line of Gmsh is "Level   : text".
  void TakeLine(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t colon = line.find(" : ");
    const std::string text = colon == std::string::npos ? line : line.substr(colon + 3);
    if (text == GmshMeshedLine) {
      meshed_ = true;
      return;
    }
    if (text == SignalledLine) {
      signalledFromOutside_ = true;
      return;
    }
    if (text == OutOfMemoryLine) {
      outOfMemory_ = true;
      return;
    }
    if (text.empty() || counted_.Take(text)) return;
    if (line.rfind("Error", 0) == 0) lastError_ = text;
    // "[ 40%] Meshing surface 7 (Cylinder, Frontal-Delaunay)", until "Meshing 3D...".
    const std::size_t progress = text.rfind('[', 0) == 0 ? text.find("%] ") : std::string::npos;
    const std::string message = progress == std::string::npos ? text : text.substr(progress + 3);
    int surface = 0;
    if (std::sscanf(message.c_str(), "Meshing surface %d", &surface) == 1) surface_ = surface;
    else if (message.rfind("Meshing 3D", 0) == 0) surface_ = 0;
  }

  pid_t child_;
  int in_;
  int status_ = 0;
  std::string pending_;
  std::string lastError_;
  int surface_ = 0;
  bool meshed_ = false;
  bool signalledFromOutside_ = false;
  bool outOfMemory_ = false;
  GmshProgressTexts counted_;
};

// Gmsh's surface mesher for a second attempt at a mesh that its default ones could not make:
// MeshAdapt, which meshes the long thin faces (a narrow bore's, say) that the frontal mesher gives
// up on, handing MeshAdapt a surface it then fails on for good. No other volume mesher is tried:
// this Gmsh has no frontal one without Netgen, and HXT's mesh changes from run to run.
constexpr int RetrySurfaceAlgorithm = 1;

bool EndedFromOutside(const GmshChildOutcome& outcome) {
  return outcome.SignalledFromOutside || outcome.Signal == SIGKILL || outcome.Signal == SIGTERM ||
         outcome.Signal == SIGINT;
}

// In the child, before the order is raised: the tetrahedra and hexahedra of every volume.
void TellVolumeElements() {
  gmsh::vectorpair volumes;
  gmsh::model::getEntities(volumes, 3);
  for (const auto& volume : volumes) {
    std::size_t elements = 0;
    for (const int type : {4, 5}) {
      std::vector<std::size_t> tags, nodes;
      gmsh::model::mesh::getElementsByType(type, tags, nodes, volume.second);
      elements += tags.size();
    }
    std::printf("Info    : %s\n", GmshProgressTexts::VolumeElementsLine(volume.second, elements).c_str());
  }
  std::fflush(stdout);
}

}  // namespace

GmshChildOutcome RunInGmshChild(const std::function<void()>& work, const GmshChildProgress& progress,
                                std::chrono::milliseconds limit, std::size_t memoryLimit) {
  // The child starts as a copy of the program: only what it takes beyond that counts.
  const std::size_t memoryAllowed = memoryLimit == 0 ? 0 : ResidentBytesOf("/proc/self/statm") + memoryLimit;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return {};
  // Output still buffered here would otherwise be written a second time by the child.
  std::fflush(nullptr);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    RunChild(work, parent, ends[1], memoryLimit);
  }
  ::close(ends[1]);
  if (child < 0) {
    ::close(ends[0]);
    return {};
  }
  ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
  ChildWatch watch(child, ends[0]);

  const auto started = std::chrono::steady_clock::now();
  auto reported = started;
  // A counted step shows its count; elsewhere the heading.
  const auto report = [&] {
    if (progress.Callback == nullptr) return;
    const std::string& counted = watch.Counted().Current();
    progress.Callback(progress.ProgressId, !counted.empty() ? counted : progress.Heading, 1, true);
    reported = std::chrono::steady_clock::now();
  };
  const auto tellCounted = [&] {
    for (const GmshProgressText& told : watch.Counted().Taken())
      if (progress.Callback != nullptr)
        progress.Callback(progress.ProgressId, told.Text, told.Closing ? 0 : 1, !told.Closing);
  };
  report();
  while (!watch.Ended()) {
    // The watch kills the child.
    if (limit > limit.zero() && std::chrono::steady_clock::now() - started >= limit)
      return {GmshChildEnd::TimedOut, watch.LastError(), 0, watch.Surface(), watch.Meshed()};
    if (memoryAllowed > 0 && watch.ResidentBytes() > memoryAllowed)
      return {GmshChildEnd::OutgrewMemory, watch.LastError(), 0, watch.Surface(), watch.Meshed()};
    watch.Read(PollMilliseconds);
    tellCounted();
    if (std::chrono::steady_clock::now() - reported >= ReportInterval) report();
  }
  watch.Read(0);
  tellCounted();
  const GmshChildEnd end = watch.OutOfMemory() ? GmshChildEnd::OutgrewMemory
                           : watch.Succeeded() ? GmshChildEnd::Succeeded
                                               : GmshChildEnd::Failed;
  return {end, watch.LastError(), watch.Signal(), watch.Surface(), watch.Meshed(), watch.SignalledFromOutside()};
}

template <class T>
void MeshGmshModelInChild(const GeometryGmsh<T>& gmsh, const GmshMeshRun& run, const std::string& path) {
  bool retry = false;
  const auto mesh = [&] {
    gmsh.MakeCurrent();
    if (retry) gmsh::option::setNumber("Mesh.Algorithm", RetrySurfaceAlgorithm);
    if (run.SizesFromCurvature) {
      gmsh::option::setNumber("Mesh.MeshSizeFromCurvature", CurvatureElements);
      if (run.SmallestCurvedSize > 0)
        gmsh::option::setNumber("Mesh.RandomFactor",
                                std::min(GmshRandomFactor, CurvedPerturbation / run.SmallestCurvedSize));
    }
    gmsh::model::mesh::generate(gmsh.VolumeTags.empty() ? 2 : 3);
    if (run.Order >= 2) {
      TellVolumeElements();
      // The side nodes go onto the geometry; a cell that its curved sides fold keeps straight
      // ones when the program makes its elements. Gmsh's own high-order optimizer is not run:
      // where it moves nodes depends on where its cells lie in memory, so the same text would
      // mesh differently on every run, and it may take minutes to fail. Quadratic cells without
      // inner nodes (the program's 6- and 8-node shapes); cubic ones complete, for the
      // triangle's centroid node (a quadrangle keeps its border).
      gmsh::option::setNumber("Mesh.SecondOrderLinear", 0);
      gmsh::option::setNumber("Mesh.SecondOrderIncomplete", run.Order == 2 ? 1 : 0);
      gmsh::model::mesh::setOrder(run.Order);
    }
    std::printf("Info    : %s\n", GmshMeshedLine);
    std::fflush(stdout);
    // MSH 2.2 text, every element with its two tags (no physical groups, so all are saved).
    gmsh::option::setNumber("Mesh.MshFileVersion", 2.2);
    gmsh::option::setNumber("Mesh.Binary", 0);
    gmsh::option::setNumber("Mesh.SaveAll", 0);
    gmsh::option::setNumber("Mesh.SaveParametric", 0);
    gmsh::option::setNumber("Mesh.ScalingFactor", 1);
    gmsh::write(path);
  };
  // A child that outgrew its memory is not tried again: the other surface mesher needs no less.
  const auto attempt = [&] { return RunInGmshChild(mesh, run, std::chrono::milliseconds::zero(), GmshMeshMemoryLimit()); };
  const GmshChildOutcome outcome = attempt();
  if (outcome.End == GmshChildEnd::Succeeded) return;
  if (outcome.End == GmshChildEnd::Failed && !outcome.Meshed && !EndedFromOutside(outcome)) {
    retry = true;
    if (attempt().End == GmshChildEnd::Succeeded) return;
  }
  RaiseMeshChildFailure(outcome, run.Unmeshed);
}

template <class T>
GmshCurvedDetail CurvedDetailBelowSize(const GeometryGmsh<T>& gmsh, double size) {
  GmshCurvedDetail detail;
  try {
    gmsh.MakeCurrent();
    gmsh::vectorpair surfaces;
    gmsh::model::getEntities(surfaces, 2);
    double most = 0;
    for (const auto& [dimension, tag] : surfaces) {
      std::vector<double> low, high, places, curvatures, derivatives;
      double mass = 0, du = 0, dv = 0;
      // A surface whose shape Gmsh cannot tell is left to the sizes given.
      try {
        gmsh::model::getParametrizationBounds(dimension, tag, low, high);
        if (low.size() < 2 || high.size() < 2) continue;
        du = (high[0] - low[0]) / CurvatureSamples;
        dv = (high[1] - low[1]) / CurvatureSamples;
        for (int i = 0; i < CurvatureSamples; ++i)
          for (int j = 0; j < CurvatureSamples; ++j) {
            places.push_back(low[0] + (i + 0.5) * du);
            places.push_back(low[1] + (j + 0.5) * dv);
          }
        gmsh::model::getCurvature(dimension, tag, places, curvatures);
        gmsh::model::getDerivative(dimension, tag, places, derivatives);
        gmsh::model::occ::getMass(dimension, tag, mass);
      } catch (...) {
        continue;
      }
      // The midpoint rule over the parameters' box, each cell's area from the two derivatives.
      double area = 0, asked = 0, curvature = 0;
      std::vector<std::pair<double, double>> bends;  // every cell's curvature and area
      for (std::size_t k = 0; k < curvatures.size() && 6 * k + 5 < derivatives.size(); ++k) {
        const double* u = &derivatives[6 * k];
        const double* v = u + 3;
        const double cell = std::abs(du * dv) * std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                                           u[0] * v[1] - u[1] * v[0]);
        area += cell;
        const double bend = std::abs(curvatures[k]);
        bends.emplace_back(bend, cell);
        const double curved = bend > 0 ? 2 * std::numbers::pi / (CurvatureElements * bend) : size;
        if (curved >= size) continue;
        asked += cell / (curved * curved);
        curvature = std::max(curvature, bend);
      }
      if (asked == 0) continue;
      // The curvature that holds half the surface: a sphere, a tube, a fillet or a bore's wall
      // curves alike all over, while a cone's curvature grows without bound towards its apex, a
      // point whose sizes would have Gmsh refine for minutes; the cone keeps the sizes given.
      std::sort(bends.begin(), bends.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      double covered = 0, typical = 0;
      for (const auto& [bend, cell] : bends) {
        covered += cell;
        typical = bend;
        if (2 * covered >= area) break;
      }
      if (2 * std::numbers::pi < CurvedSurfaceSizes * size * typical) detail.FewSizes = true;
      const double smallest = 2 * std::numbers::pi / (CurvatureElements * curvature);
      if (detail.SmallestSize == 0 || smallest < detail.SmallestSize) detail.SmallestSize = smallest;
      // The box of a trimmed face holds more than the face.
      if (mass > 0 && mass < area) asked *= mass / area;
      asked *= TrianglesPerSquareSize;
      detail.Elements += asked;
      if (asked > most) {
        most = asked;
        detail.Surface = tag;
        detail.Radius = 1 / curvature;
      }
    }
  } catch (...) {
    GeometryGmsh<double>::RethrowAsError("Error en mallado: ");
  }
  if (!gmsh.VolumeTags.empty()) detail.Elements *= 1 + TetrahedraPerTriangle;
  return detail;
}

std::size_t GmshMeshMemoryLimit() {
  const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return std::size_t(4) << 30;
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize) / 2;
}

void RaiseMeshChildFailure(const GmshChildOutcome& outcome,
                           const std::function<std::string(int, const std::string&)>& unmeshed) {
  if (unmeshed && outcome.End == GmshChildEnd::OutgrewMemory)
    throw Error<std::string>(ErrorCodeData, "Error en mallado: ", unmeshed(outcome.Surface, ", memoria insuficiente"));
  const bool endedFromOutside = EndedFromOutside(outcome);
  const std::string worded = GeometryGmsh<double>::TranslateError(outcome.LastError);
  const bool unworded = outcome.LastError.empty() || worded == outcome.LastError ||
                        worded.find("{" + outcome.LastError + "}") != std::string::npos;
  if (unmeshed && !outcome.Meshed && !endedFromOutside && unworded)
    throw Error<std::string>(ErrorCodeData, "Error en mallado: ", unmeshed(outcome.Surface, ""));
  if (outcome.LastError.empty()) {
    // Killed from outside (the system short of memory, say) or crashed inside Gmsh.
    if (outcome.Signal != 0)
      throw Error<std::string>(ErrorCodeData, "Error en mallado: Proceso de mallado terminado por la señal [",
                               outcome.Signal, "]");
    throw Error<std::string>(ErrorCodeData, MeshNotGeneratedMessage());
  }
  try {
    throw outcome.LastError;
  } catch (...) {
    GeometryGmsh<double>::RethrowAsError("Error en mallado: ");
  }
  std::abort();  // RethrowAsError always throws
}

template void MeshGmshModelInChild(const GeometryGmsh<double>&, const GmshMeshRun&, const std::string&);
template GmshCurvedDetail CurvedDetailBelowSize(const GeometryGmsh<double>&, double);

}  // namespace talu
