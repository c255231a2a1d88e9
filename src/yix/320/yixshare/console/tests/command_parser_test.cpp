#include "yixshr/yix_command_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Step {
  int result;
  const char* target;  // null: no option argument
  const char* error;   // null: the error text is not checked
};

struct Case {
  std::vector<std::string> arguments;
  const char* options;
  std::vector<Step> steps;  // up to and including the first -1
};

class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& words) : words_{"tool"} {
    words_.insert(words_.end(), words.begin(), words.end());
    for (std::string& w : words_) argv_.push_back(w.data());
    argv_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(words_.size()); }
  char** argv() { return argv_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> argv_;
};

TEST(CommandParser, TableOfArgumentVectors) {
  const Case cases[] = {
      {{"-nABC"}, "N:n:?", {{'n', "ABC", nullptr}, {-1, nullptr, nullptr}}},
      {{"-n", "ABC"}, "N:n:?", {{'n', "ABC", nullptr}, {-1, nullptr, nullptr}}},
      {{"-n"},
       "N:n:?",
       {{'?', nullptr, ": option requires an argument -- n"}, {-1, nullptr, nullptr}}},
      {{"-n", "-?"},
       "N:n:?",
       {{'?', nullptr, ": option requires an argument -- n"},
        {'?', nullptr, ": option requires an argument -- n"},
        {-1, nullptr, nullptr}}},
      {{"-n-x"},
       "N:n:?",
       {{'?', nullptr, ": wrong argument for option  -- n-x"}, {-1, nullptr, nullptr}}},
      {{"ABC", "-NX"},
       "N:n:?",
       {{'?', nullptr, ": illegal option -- ABC"}, {'N', "X", nullptr}, {-1, nullptr, nullptr}}},
      {{"--", "-nABC"}, "N:n:?", {{-1, nullptr, nullptr}}},
      {{"-x"}, "N:n:?", {{'?', nullptr, ": illegal option -- x"}, {-1, nullptr, nullptr}}},
      {{"-"}, "N:n:?", {{'?', nullptr, ": illegal option -- -"}, {-1, nullptr, nullptr}}},
      {{"-ab"}, "ab", {{'a', nullptr, nullptr}, {'b', nullptr, nullptr}, {-1, nullptr, nullptr}}},
      {{"-:"}, "a:", {{'?', nullptr, ": illegal option -- :"}, {-1, nullptr, nullptr}}},
      {{}, "ab", {{-1, nullptr, nullptr}}},
  };
  for (const Case& c : cases) {
    Arguments args(c.arguments);
    yixCommandParser parser(args.argc(), args.argv());
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE(testing::Message()
                   << (c.arguments.empty() ? "" : c.arguments[0]) << " step " << i);
      EXPECT_EQ(parser.getOpt(c.options), step.result);
      if (step.target) {
        EXPECT_STREQ(parser.getTarget(), step.target);
      } else {
        EXPECT_EQ(parser.getTarget(), nullptr);
      }
      if (step.error) {
        EXPECT_STREQ(parser.getError(), step.error);
      }
    }
  }
}

TEST(CommandParser, TwoParsersKeepTheirOwnPlace) {
  Arguments first({"-ab"});
  Arguments second({"-ba"});
  yixCommandParser a(first.argc(), first.argv());
  yixCommandParser b(second.argc(), second.argv());
  EXPECT_EQ(a.getOpt("ab"), 'a');
  EXPECT_EQ(b.getOpt("ab"), 'b');
  EXPECT_EQ(a.getOpt("ab"), 'b');
  EXPECT_EQ(b.getOpt("ab"), 'a');
  EXPECT_EQ(a.getOpt("ab"), -1);
  EXPECT_EQ(b.getOpt("ab"), -1);
}

}  // namespace
