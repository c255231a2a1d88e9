// Help for every program and script in one place: -?, -h and --help print
// the usage on standard output with exit status 0, every option the usage
// lists is one the program reads, and no program or script is left out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
  std::string out;  // standard output
  std::string all;  // standard output and standard error
  int code = -1;
};

std::string drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(fd);
  return text;
}

// Runs argv[0] with no input; standard error goes after standard output
// into `all` (read once the program ended).
Outcome run(const std::vector<std::string>& argv) {
  Outcome result;
  const std::string errPath =
      (std::filesystem::temp_directory_path() / ("usage-err-" + std::to_string(getpid()))).string();
  int out[2];
  if (pipe(out) != 0) return result;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open("/dev/null", O_RDONLY);
    if (err < 0 || in < 0) _exit(126);
    dup2(err, 2);
    dup2(in, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  result.out = drain(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const int err = open(errPath.c_str(), O_RDONLY);
  result.all = result.out + (err >= 0 ? drain(err) : "");
  std::filesystem::remove(errPath);
  return result;
}

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> names;
  std::istringstream in(list);
  for (std::string name; std::getline(in, name, ',');) names.push_back(name);
  return names;
}

const char* const kHelp[] = {"-?", "-h", "--help"};

// The options a usage text lists: the first word of each line that starts
// with blanks and a "-", and each "[-x" of the summary lines.
std::set<std::string> listedOptions(const std::string& usage) {
  std::set<std::string> options;
  static const std::regex line(R"((?:^|\n)[ \t]+(-[A-Za-z?][A-Za-z0-9_]*))");
  static const std::regex bracket(R"(\[(-[A-Za-z?][A-Za-z0-9_]*))");
  for (const std::regex* pattern : {&line, &bracket})
    for (std::sregex_iterator it(usage.begin(), usage.end(), *pattern), end; it != end; ++it)
      options.insert((*it)[1].str());
  return options;
}

// One case per program, so that the programs' runs spread over the test
// run's jobs.
class ProgramUsage : public ::testing::TestWithParam<std::string> {};

TEST_P(ProgramUsage, AnswersHelpAndReadsWhatItsUsageLists) {
  const std::string& program = GetParam();
  const std::string name = std::filesystem::path(program).filename().string();
  std::string usage;
  for (const char* help : kHelp) {
    const Outcome result = run({program, help});
    EXPECT_EQ(result.code, 0) << name << " " << help << "\n" << result.all;
    EXPECT_NE(result.out.find("sage"), std::string::npos) << name << " " << help << result.all;
    if (usage.empty()) usage = result.out;
    EXPECT_EQ(result.out, usage) << name << " " << help;
  }
  // Two unknown words after the option: one may be taken as its value,
  // the other stops the parser before the program does anything.
  for (const std::string& option : listedOptions(usage)) {
    const Outcome result = run({program, option, "--no-such-option-1", "--no-such-option-2"});
    for (const std::string& refusal :
         {"Unknown option '" + option + "'", "invalid option -- '" + option.substr(1) + "'"})
      EXPECT_EQ(result.all.find(refusal), std::string::npos)
          << name << " lists " << option << " but refuses it:\n"
          << result.all;
  }
}

// An option no program knows is named in what it says, and it fails, before
// it does anything else.
class ProgramRefusal : public ::testing::TestWithParam<std::string> {};

TEST_P(ProgramRefusal, NamesAnUnknownOptionAndFails) {
  const std::string& program = GetParam();
  const std::string name = std::filesystem::path(program).filename().string();
  // Each with the ways a program may name it.
  const std::vector<std::vector<std::string>> unknowns = {{"--no-such-option", "--no-such-option"},
                                                          {"-Z", "-Z", "'Z'", "-- Z"}};
  for (const std::vector<std::string>& unknown : unknowns) {
    const Outcome result = run({program, unknown[0]});
    EXPECT_NE(result.code, 0) << name << " " << unknown[0] << "\n" << result.all;
    bool named = false;
    for (size_t i = 1; i < unknown.size(); ++i)
      named = named || result.all.find(unknown[i]) != std::string::npos;
    EXPECT_TRUE(named) << name << " does not name " << unknown[0] << ":\n" << result.all;
  }
}

std::string caseName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = std::filesystem::path(info.param).filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramUsage, ::testing::ValuesIn(split(VELA_USER_PROGRAMS)),
                         caseName);

// The programs that take any word as a command have no unknown option.
std::vector<std::string> programsWithOptions() {
  std::vector<std::string> programs;
  const std::vector<std::string> commands = split(VELA_COMMAND_PROGRAMS);
  for (const std::string& program : split(VELA_USER_PROGRAMS)) {
    const std::string name = std::filesystem::path(program).filename().string();
    if (std::find(commands.begin(), commands.end(), name) == commands.end())
      programs.push_back(program);
  }
  return programs;
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramRefusal, ::testing::ValuesIn(programsWithOptions()),
                         caseName);

// A script runs under the interpreter its first line names (bash unless it
// names python3), whether or not the checkout kept its execute bit.
std::string interpreterOf(const std::string& script) {
  std::ifstream in(script);
  std::string first;
  std::getline(in, first);
  return first.find("python3") != std::string::npos ? "/usr/bin/python3" : "/bin/bash";
}

TEST(ToolUsage, EveryScriptAnswersHelpWithItsOpeningComment) {
  std::vector<std::string> scripts;
  for (const char* folder : {"scripts", "samples"})
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VELA_SOURCE) + "/" + folder)) {
      const std::string path = entry.path().string();
      const bool isScript = std::string(folder) == "scripts" ? entry.path().extension().empty()
                                                             : entry.path().extension() == ".sh";
      if (entry.is_regular_file() && isScript) scripts.push_back(path);
    }
  ASSERT_GE(scripts.size(), 10u);
  for (const std::string& script : scripts) {
    for (const char* help : kHelp) {
      const Outcome result = run({interpreterOf(script), script, help});
      EXPECT_EQ(result.code, 0) << script << " " << help << "\n" << result.all;
      EXPECT_GT(result.out.size(), 20u) << script << " " << help;
      EXPECT_EQ(result.out.find("# "), std::string::npos) << script << "\n" << result.out;
    }
  }
}

// A program added to bin is a user's tool (and in the list above) unless
// it is named as none.
TEST(ToolUsage, NoProgramInBinIsLeftOut) {
  std::set<std::string> known;
  for (const std::string& program : split(VELA_USER_PROGRAMS))
    known.insert(std::filesystem::path(program).filename().string());
  for (const std::string& name : split(VELA_NOT_USER_PROGRAMS)) known.insert(name);
  for (const auto& entry : std::filesystem::directory_iterator(VELA_BIN)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || access(entry.path().c_str(), X_OK) != 0) continue;
    EXPECT_TRUE(known.count(name)) << name << " answers no help test";
  }
}

// A number option given no number is refused before anything runs: the
// sample server read "-b abc" as 0, no backout limit at all.
TEST(ToolUsage, TheSampleProgramsRefuseANumberOptionThatIsNoNumber) {
  std::map<std::string, std::string> path;
  for (const std::string& program : split(VELA_USER_PROGRAMS))
    path[std::filesystem::path(program).filename().string()] = program;
  const std::vector<std::vector<std::string>> cases = {
      {"pyl_sample_server", "-b", "abc"}, {"pyl_sample_server", "-n", "abc"},
      {"pyl_sample_server", "-t", "2x"},  {"pyl_sample_server", "-b", ""},
      {"pyl_sample_client", "-n", "5x"},  {"pyl_sample_client", "-b", "64k"},
      {"pyl_sample_client", "-w", "1e3"}, {"pyl_sample_client", "-n", "99999999999999999999"}};
  for (const std::vector<std::string>& c : cases) {
    ASSERT_TRUE(path.count(c[0])) << c[0];
    const Outcome result = run({path[c[0]], c[1], c[2]});
    EXPECT_EQ(result.code, 2) << c[0] << " " << c[1] << " '" << c[2] << "'\n" << result.all;
    EXPECT_NE(result.all.find("-" + c[1].substr(1) + " takes a whole number, not '" + c[2] + "'"),
              std::string::npos)
        << c[0] << " " << c[1] << " '" << c[2] << "'\n"
        << result.all;
  }
}

}  // namespace
