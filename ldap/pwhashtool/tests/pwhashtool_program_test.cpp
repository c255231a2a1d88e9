/*
 * Runs the built tool as a separate process and checks its exit status, standard output and
 * standard error. Each test passes a shell-quoted argument string to run(), which sends both
 * streams to temporary files, reads them back and removes them.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

std::string readAll(const std::string& path) {
  std::string text;
  // A file that cannot be opened reads as empty text, so it looks the same as a stream with no
  // output.
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::array<char, 256> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) text.append(buf.data(), n);
    std::fclose(f);
  }
  return text;
}

// Runs the tool through the shell with the given (already quoted) arguments.
ToolRun run(const std::string& args) {
  // The process id in the name keeps test processes that run at the same time from sharing output
  // files.
  std::string base = ::testing::TempDir() + "pwhashtool_" + std::to_string(::getpid());
  std::string command = PWHASHTOOL_PATH " ";
  command.append(args).append(" >").append(base).append(".out 2>").append(base).append(".err");
  int raw = std::system(command.c_str());
  // A tool ended by a signal gives -1, which no normal exit status equals. The files are read
  // here, before the removal below.
  ToolRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readAll(base + ".out"), readAll(base + ".err")};
  std::remove((base + ".out").c_str());
  std::remove((base + ".err").c_str());
  return r;
}

TEST(PwhashtoolProgram, PrintsTheShaForm) {
  ToolRun r = run("secret");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "{SHA}5en6G6MezRroT3XKqkdPOmY/BfQ=\n");
  EXPECT_EQ(r.err, "");
}

TEST(PwhashtoolProgram, EmptyPassword) {
  // The quotes make the shell pass one empty argument; without them the tool would get none and
  // print its usage.
  ToolRun r = run("''");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "{SHA}2jmj7l5rSw0yVb/vlWAYkK/YBwk=\n");
}

TEST(PwhashtoolProgram, LongAndNonAsciiPasswordsGive28Characters) {
  for (const char* arg :
       {"'\xc3\xa9t\xc3\xa9 p\xc3\xa2le'",
        "'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'"}) {
    ToolRun r = run(arg);
    EXPECT_EQ(r.status, 0);
    // The 20 digest bytes encode to 28 characters whatever the password's length; the prefix adds
    // 5 and the newline 1.
    ASSERT_EQ(r.out.size(), 5u + 28 + 1) << r.out;
    EXPECT_EQ(r.out.substr(0, 5), "{SHA}");
    // Index 32 is the last base64 character (5 + 27). Since 20 = 6 * 3 + 2, the final group has
    // two bytes and one padding sign.
    EXPECT_EQ(r.out[32], '=');
  }
}

TEST(PwhashtoolProgram, WrongArgumentCountPrintsUsage) {
  for (const char* args : {"", "one two"}) {
    ToolRun r = run(args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_EQ(r.out, "");
    // rfind with position 0 can match only at the start, so this is a prefix test and further
    // usage lines may follow.
    EXPECT_EQ(r.err.rfind("usage:  " PWHASHTOOL_PATH " plain-text-passwd\n", 0), 0u) << r.err;
  }
}

// Help on standard output with status 0; "--" hashes a password that
// looks like an option.
TEST(PwhashtoolProgram, HelpAndAPasswordAfterTheMarker) {
  // The question mark is quoted so that the shell does not take it as a file name pattern.
  for (const char* args : {"-h", "'-?'", "--help"}) {
    ToolRun r = run(args);
    EXPECT_EQ(r.status, 0) << args;
    EXPECT_EQ(r.out.rfind("usage:  " PWHASHTOOL_PATH, 0), 0u) << r.out;
  }
  ToolRun marked = run("-- -h");
  EXPECT_EQ(marked.status, 0);
  EXPECT_EQ(marked.out, "{SHA}PDAD9/C+2vKnM0+TLFFTeKk/FAI=\n");  // SHA-1 of "-h"
  // Without the marker such a word is an option, and none is known.
  ToolRun option = run("-x");
  EXPECT_EQ(option.status, 1);
  EXPECT_EQ(option.out, "");
  EXPECT_EQ(option.err.rfind(PWHASHTOOL_PATH ": unknown option '-x'\n", 0), 0u) << option.err;
  // A lone "-" is a password like any other.
  EXPECT_EQ(run("-").status, 0);
}

}  // namespace
