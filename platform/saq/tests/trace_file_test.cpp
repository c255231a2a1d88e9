// The trace file named by SAQ_RAS1_FILE holds message data at the detailed
// levels: it is created for its owner only, whatever the umask.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "saq/ras1.h"

RAS1_DEFINE_UNIT("TRACEFILE");

namespace {

TEST(TraceFile, IsCreatedReadableByItsOwnerOnly) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("saq-trace-" + std::to_string(getpid()) + ".log"))
          .string();
  std::filesystem::remove(path);
  const mode_t previous = ::umask(022);
  setenv("SAQ_RAS1_FILE", path.c_str(), 1);
  setenv("SAQ_RAS1", "ALL", 1);
  RAS1_Reconfigure();
  RAS1_DEFINE_FUNCTION(block);
  RAS1_Printf(&block, __LINE__, "Detail - body %s", "written");
  unsetenv("SAQ_RAS1_FILE");
  unsetenv("SAQ_RAS1");
  RAS1_Reconfigure();  // closes the file
  ::umask(previous);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  std::ifstream in(path);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(text.find("Detail - body written"), std::string::npos) << text;
  std::filesystem::remove(path);
}

// Line after line for far longer than the limit: the file and the one kept
// before it stay within the limit and a line, and the newest line is always
// in the file.
TEST(TraceFile, ALongTraceStaysWithinItsLimit) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("saq-trace-limit-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "trace.log";
  setenv("SAQ_RAS1_FILE", path.c_str(), 1);
  setenv("SAQ_RAS1_FILE_LIMIT", "64", 1);
  setenv("SAQ_RAS1", "ALL", 1);
  RAS1_Reconfigure();
  RAS1_DEFINE_FUNCTION(block);
  const std::string body(1000, 'b');
  constexpr std::uintmax_t kBound = 64 * 1024 + 1200;
  bool bounded = true;
  for (int i = 0; i < 1000 && bounded; ++i) {
    RAS1_Printf(&block, __LINE__, "Detail - %d %s", i, body.c_str());
    bounded = std::filesystem::file_size(path) <= kBound &&
              (!std::filesystem::exists(path.string() + ".1") ||
               std::filesystem::file_size(path.string() + ".1") <= kBound);
    EXPECT_TRUE(bounded) << "after line " << i;
  }
  RAS1_Printf(&block, __LINE__, "Detail - the last line");
  unsetenv("SAQ_RAS1_FILE");
  unsetenv("SAQ_RAS1_FILE_LIMIT");
  unsetenv("SAQ_RAS1");
  RAS1_Reconfigure();
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 2u);
  std::ifstream in(path);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(text.find("Detail - the last line"), std::string::npos);
  std::filesystem::remove_all(folder);
}

// A link left at the trace file's name (a shared folder) is not written
// through: the trace goes to standard error, which says why.
TEST(TraceFile, ALinkAtItsNameIsNotWrittenThrough) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("saq-trace-link-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "target") << "kept\n";
  std::filesystem::create_symlink(folder / "target", folder / "trace.log");
  setenv("SAQ_RAS1_FILE", (folder / "trace.log").c_str(), 1);
  setenv("SAQ_RAS1", "ALL", 1);
  ::testing::internal::CaptureStderr();
  RAS1_Reconfigure();
  RAS1_DEFINE_FUNCTION(block);
  RAS1_Printf(&block, __LINE__, "Detail - body %s", "forged");
  unsetenv("SAQ_RAS1_FILE");
  unsetenv("SAQ_RAS1");
  RAS1_Reconfigure();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Trace file " + (folder / "trace.log").string() + " not used"),
            std::string::npos)
      << said;
  std::ifstream in(folder / "target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
