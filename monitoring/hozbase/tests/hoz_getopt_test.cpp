#include "hozbase/hoz_getopt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs one scan over the words and records each result with its argument.
std::string scan(std::vector<std::string> words, const char* options, std::string* errors) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  hoz_optind = 0;
  testing::internal::CaptureStderr();
  std::string got;
  for (int c; (c = hoz_getopt(static_cast<int>(words.size()), argv.data(), options)) != -1;) {
    got += static_cast<char>(c);
    if (hoz_optarg) got += std::string("=") + hoz_optarg;
    got += ' ';
  }
  got += "end@" + std::to_string(hoz_optind);
  *errors = testing::internal::GetCapturedStderr();
  return got;
}

TEST(HozGetopt, ScansTable) {
  struct Case {
    std::vector<std::string> words;
    const char* options;
    const char* want;
    const char* errors;
  };
  const Case cases[] = {
      {{"prog", "-a", "X", "-dq", "-mY", "file"},
       "a:c:deim:n:p:qs:t:ru:v:",
       "a=X d q m=Y end@5",
       ""},
      {{"prog", "-a"}, "a:", "? end@2", "prog: option requires an argument -- a\n"},
      {{"prog", "-z", "-a"}, "ab", "? a end@3", "prog: illegal option -- z\n"},
      {{"prog", "-", "-a"}, "a", "end@1", ""},
      {{"prog", "--", "-a"}, "a", "end@2", ""},
      {{"prog", "-ab", "rest"}, "ab:", "a b=rest end@3", ""},
      {{"prog", "-z"}, ":a", ": end@2", "prog: illegal option -- z\n"},
      {{"prog", "-s", "100", "DEMOCLIENT", "-c"}, "d:m:s:i:c:Tpt:aq?h", "s=100 end@3", ""},
      {{"prog", "-?", "-h"}, "d:q?h", "? h end@3", ""},
      {{"prog", "-a", "x", "-b"}, "+a:b", "a=x b end@4", ""},
      {{"prog", "-ox", "-o", "y"}, "o::", "o=x o end@3", ""},
      {{"prog", "-:"}, "a", "? end@2", "prog: illegal option -- :\n"},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(scan(c.words, c.options, &errors), c.want) << c.words[1];
    EXPECT_EQ(errors, c.errors) << c.words[1];
  }
}

TEST(HozGetopt, EndedScanStaysEndedUntilRestarted) {
  std::vector<std::string> words{"prog", "-a"};
  std::vector<char*> argv{words[0].data(), words[1].data(), nullptr};
  hoz_optind = 0;
  hoz_opterr = 0;
  EXPECT_EQ(hoz_getopt(2, argv.data(), "a:"), '?');
  EXPECT_EQ(hoz_optopt, 'a');
  EXPECT_EQ(hoz_getopt(2, argv.data(), "a:"), -1);
  EXPECT_EQ(hoz_getopt(2, argv.data(), "a:"), -1);
  hoz_optind = 0;
  EXPECT_EQ(hoz_getopt(2, argv.data(), "a"), 'a');
  hoz_opterr = 1;
}

}  // namespace
