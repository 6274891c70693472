/*
 * Drives a holder that passes .geo text to Gmsh chunk by chunk, and compares the text it keeps
 * with the entities Gmsh then reports. Gmsh's current model is shared by the whole process, so
 * entities are counted only after the holder asked about has been made current. The error count
 * and first error are static as well, so tests that provoke an error reset them before they end.
 */
#include <gmsh.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "base/Error.h"
#include "geometry/GeometryGmsh.h"

using namespace talu;

namespace {

const std::string kFactory = "SetFactory(\"OpenCASCADE\");\r\n";
const std::string kPoint1 = "Point(1) = {0, 0, 0, 1};\r\n";
const std::string kPoint2 = "Point(2) = {1, 0, 0, 1};\r\n";

// Gmsh answers for its current model, hence MakeCurrent first: with two holders alive the count
// could otherwise come from the other one. Dimension 0 counts points and 1 counts curves.
std::size_t EntityCount(const GeometryGmsh<double>& holder, int dimension) {
  holder.MakeCurrent();
  gmsh::vectorpair entities;
  gmsh::model::getEntities(entities, dimension);
  return entities.size();
}

bool PartialFileLeft() { return std::filesystem::exists(GmshWorkFolder() + "gmsh.geo_partial"); }

}  // namespace

TEST(GeometryGmsh, ChunksGrowTheModelAndItsText) {
  GeometryGmsh<double> holder;
  EXPECT_EQ(holder.Dimension, 0u);
  holder.AddGeoText(kPoint1, false);
  EXPECT_EQ(holder.GeoText, kFactory + kPoint1);
  // The factory statement is expected once, before the first chunk only.
  holder.AddGeoText(kPoint2 + "Line(1) = {1, 2};\r\n", false);
  EXPECT_EQ(holder.GeoText, kFactory + kPoint1 + kPoint2 + "Line(1) = {1, 2};\r\n");
  EXPECT_EQ(EntityCount(holder, 0), 2u);
  EXPECT_EQ(EntityCount(holder, 1), 1u);
  EXPECT_FALSE(PartialFileLeft());
}

TEST(GeometryGmsh, EmptyTextOnANewHolderStoresTheFactoryStatement) {
  GeometryGmsh<double> holder;
  holder.AddGeoText("", false);
  EXPECT_EQ(holder.GeoText, kFactory);
}

TEST(GeometryGmsh, NewModelRestartsFromTheGivenText) {
  GeometryGmsh<double> holder;
  holder.AddGeoText(kPoint1, false);
  const std::string saved = holder.GeoText;
  holder.AddGeoText(kPoint2, false);
  EXPECT_EQ(EntityCount(holder, 0), 2u);
  // The saved text already begins with the factory statement, and passing true must not add a
  // second one. Both text and model start over, so the count falls from 2 points to 1.
  holder.AddGeoText(saved, true);
  EXPECT_EQ(holder.GeoText, saved);
  EXPECT_EQ(EntityCount(holder, 0), 1u);
  // Unlike an empty chunk passed with false to a new holder, this leaves no factory statement
  // behind.
  holder.AddGeoText("", true);
  EXPECT_EQ(holder.GeoText, "");
  EXPECT_EQ(EntityCount(holder, 0), 0u);
}

TEST(GeometryGmsh, StatementErrorsAreCountedForTheImport) {
  GeometryGmsh<double> holder;
  const std::string open = kPoint1 + kPoint2 +
                           "Point(3) = {1, 1, 0, 1};\r\nLine(1) = {1, 2};\r\n"
                           "Line(2) = {2, 3};\r\nCurve Loop(1) = {1, 2};\r\nPlane Surface(1) = {1};\r\n";
  {
#if defined(__SANITIZE_ADDRESS__)
    // Gmsh's parser does not free its lists when a statement fails.
    __lsan::ScopedDisabler gmshParserLeaks;
#endif
    holder.AddGeoText(open, false);
  }
  // The chunk is kept in the text even though one of its statements failed.
  EXPECT_EQ(holder.GeoText, kFactory + open);
  EXPECT_GE(GeometryGmsh<double>::ErrorCount(), 1);
  EXPECT_EQ(GeometryGmsh<double>::FirstError(), "Line Loop is not closed");
  EXPECT_FALSE(PartialFileLeft());
  GeometryGmsh<double>::ResetErrorCounter();
  EXPECT_EQ(GeometryGmsh<double>::ErrorCount(), 0);
  EXPECT_EQ(GeometryGmsh<double>::FirstError(), "");
}

// What the terminal that started the program is given while the action runs.
std::string PrintedWhile(const std::function<void()>& action) {
  // Empties the stdio buffers first, so that earlier output does not end up in the captured file.
  std::fflush(nullptr);
  char path[] = "/tmp/talu-terminal-XXXXXX";
  // mkstemp writes the chosen name into path, which therefore has to be a modifiable array.
  const int file = ::mkstemp(path);
  const int out = ::dup(STDOUT_FILENO), err = ::dup(STDERR_FILENO);
  ::dup2(file, STDOUT_FILENO);
  ::dup2(file, STDERR_FILENO);
  action();
  // Must come before the descriptors are restored, or text still buffered would go to the terminal
  // and be missing from the result.
  std::fflush(nullptr);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  ::close(out);
  ::close(err);
  ::close(file);
  std::ifstream printed(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
  std::remove(path);
  return text;
}

// Gmsh's messages go to its logger only: neither its reading nor its errors reach the terminal,
// and the errors are still counted.
TEST(GeometryGmsh, SaysNothingOnTheTerminal) {
  GeometryGmsh<double> holder;
  const std::string printed = PrintedWhile([&] {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler gmshParserLeaks;
#endif
    holder.AddGeoText(kPoint1 + kPoint2 + "Line(1) = {1, 2};\r\nCurve Loop(1) = {1};\r\nPlane Surface(1) = {1};\r\n",
                      false);
  });
  EXPECT_EQ(printed, "");
  EXPECT_EQ(GeometryGmsh<double>::FirstError(), "Line Loop is not closed");
  GeometryGmsh<double>::ResetErrorCounter();
}

TEST(GeometryGmsh, EveryProblemHasItsOwnModel) {
  // Held by pointer so that it can be destroyed while the second holder lives on.
  auto first = std::make_unique<GeometryGmsh<double>>();
  GeometryGmsh<double> second;
  first->AddGeoText(kPoint1 + kPoint2, false);
  second.AddGeoText(kPoint1, false);
  EXPECT_NE(first->ModelName, second.ModelName);
  EXPECT_EQ(EntityCount(*first, 0), 2u);
  EXPECT_EQ(EntityCount(second, 0), 1u);
  first.reset();
  // The survivor must still accept text into its own model: 1 point plus 1 gives 2.
  second.AddGeoText(kPoint2, false);
  EXPECT_EQ(EntityCount(second, 0), 2u);
}

TEST(GeometryGmsh, WorkFolderIsPrivate) {
  const std::filesystem::path folder = GmshWorkFolder();
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(GmshWorkFolder().back(), '/');
  const auto permissions = std::filesystem::status(folder).permissions();
  // A single group or other permission bit is enough to fail; the owner's bits are not checked.
  EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  // WriteTextFile returns true on failure, so false here means the file was written.
  EXPECT_FALSE(GeometryGmsh<double>::WriteTextFile("x\r\n", GmshWorkFolder() + "probe"));
  // One letter plus CR and LF: line ends are written unchanged.
  EXPECT_EQ(std::filesystem::file_size(GmshWorkFolder() + "probe"), 3u);
  std::filesystem::remove(GmshWorkFolder() + "probe");
  EXPECT_TRUE(GeometryGmsh<double>::WriteTextFile("x", GmshWorkFolder() + "no/such/folder"));
}
