// Output a program could not write: with its standard output on a full
// device, closed, or a pipe whose reader is gone (SIGPIPE ignored or not),
// every program's usage is lost, and no run of it ends with status 0.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> names;
  std::istringstream in(list);
  for (std::string name; std::getline(in, name, ',');) names.push_back(name);
  return names;
}

// How the child's standard streams are set before it runs.
struct Streams {
  const char* name;
  std::function<void()> inChild;
  bool pipeSignal = false;  // a reader-less pipe on stdout, SIGPIPE at its default
};

void toDevNull(int fd, int flags) {
  const int held = open("/dev/null", flags);
  dup2(held, fd);
  if (held != fd) close(held);
}

void toBrokenPipe() {
  int ends[2];
  if (pipe(ends) != 0) _exit(126);
  close(ends[0]);
  dup2(ends[1], 1);
  close(ends[1]);
}

const Streams kStreams[] = {
    {"full_device",
     [] {
       toDevNull(2, O_WRONLY);
       const int full = open("/dev/full", O_WRONLY);
       dup2(full, 1);
       close(full);
     }},
    {"closed",
     [] {
       toDevNull(2, O_WRONLY);
       close(1);
     }},
    {"broken_pipe_ignored",
     [] {
       toDevNull(2, O_WRONLY);
       signal(SIGPIPE, SIG_IGN);
       toBrokenPipe();
     }},
    {"broken_pipe",
     [] {
       toDevNull(2, O_WRONLY);
       signal(SIGPIPE, SIG_DFL);
       toBrokenPipe();
     },
     true},
};

// The wait status of argv run with its streams set by `streams`.
int runWith(const std::vector<std::string>& argv, const Streams& streams,
            const std::string& cwd = ".") {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(126);
    toDevNull(0, O_RDONLY);
    streams.inChild();
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

using Case = std::tuple<std::string, int>;

class LostOutput : public ::testing::TestWithParam<Case> {};

TEST_P(LostOutput, NeverEndsWithStatusZero) {
  const auto& [program, which] = GetParam();
  const Streams& streams = kStreams[which];
  const int status = runWith({program, "-?"}, streams);
  if (streams.pipeSignal && WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    return;
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(WEXITSTATUS(status), 127) << "not run";
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = std::filesystem::path(std::get<0>(info.param)).filename().string() + "_" +
                     kStreams[std::get<1>(info.param)].name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Programs, LostOutput,
                         ::testing::Combine(::testing::ValuesIn(split(VELA_USER_PROGRAMS)),
                                            ::testing::Range(0, int(std::size(kStreams)))),
                         caseName);

// A program that reads its standard input fails when the input cannot be
// read (here a folder: every read is refused), never taking it for its end.
TEST(UnreadableInput, FailsTheRun) {
  for (const char* program : {"pylxsems", "yixencipher"}) {
    const Streams folderIn{"folder_input", [] {
                             toDevNull(1, O_WRONLY);
                             toDevNull(2, O_WRONLY);
                             const int folder = open("/", O_RDONLY | O_DIRECTORY);
                             dup2(folder, 0);
                             close(folder);
                           }};
    const int status = runWith({std::string(VELA_BIN) + "/" + program}, folderIn);
    ASSERT_TRUE(WIFEXITED(status)) << program;
    EXPECT_NE(WEXITSTATUS(status), 0) << program;
  }
}

// A program whose standard output or error is closed opens its files on
// other numbers: its messages go nowhere (and it says so by its status),
// never into the file it writes.
TEST(ClosedStream, LendsItsNumberToNoFile) {
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("lost-output-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  const std::string copybook = std::string(VELA_SOURCE) + "/tests/tools/records/account.cpy";
  const std::string vobfcbl = std::string(VELA_BIN) + "/vobfcbl";
  const Streams quiet{"plain", [] {
                        toDevNull(1, O_WRONLY);
                        toDevNull(2, O_WRONLY);
                      }};
  const Streams noStderr{"stderr_closed", [] {
                           toDevNull(1, O_WRONLY);
                           close(2);
                         }};
  const int plain =
      runWith({vobfcbl, "-i", copybook, "-o", "plain.xml", "-ns", "demo"}, quiet, work.string());
  ASSERT_TRUE(WIFEXITED(plain) && WEXITSTATUS(plain) == 0);
  const int closed = runWith({vobfcbl, "-i", copybook, "-o", "closed.xml", "-ns", "demo"}, noStderr,
                             work.string());
  ASSERT_TRUE(WIFEXITED(closed));
  EXPECT_EQ(WEXITSTATUS(closed), 1) << "its warnings were lost";
  auto read = [&](const char* name) {
    std::ifstream in(work / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_FALSE(read("plain.xml").empty());
  EXPECT_EQ(read("closed.xml"), read("plain.xml"));
  std::filesystem::remove_all(work);
}

}  // namespace
