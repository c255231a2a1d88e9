#include "traffic_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace hozclnt {
namespace {

struct Read {
  ReadOutcome outcome;
  TrafficSettings settings;
  std::string errors;
};

Read readWords(std::vector<std::string> words) {
  words.insert(words.begin(), "hozclnt");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  Read r{};
  char* text = nullptr;
  size_t size = 0;
  std::FILE* errors = open_memstream(&text, &size);
  r.outcome =
      readTrafficCommandLine(static_cast<int>(words.size()), argv.data(), r.settings, errors);
  std::fclose(errors);
  r.errors.assign(text, size);
  std::free(text);
  return r;
}

TEST(TrafficCommandLine, RefusalsTable) {
  const char* const kCountRefused =
      "hozclnt: -c takes a count of -1 or more and a set size of 0 or more\n";
  struct Case {
    std::vector<std::string> words;
    ReadOutcome outcome;
    const char* errors;
  };
  const std::string sizeForms = "hozclnt: option -s takes n, start-end or start-end:delta:count";
  const std::string waitForms =
      "hozclnt: option -i takes seconds as n, start-end or start-end:delta:seconds";
  const std::string countForms = "hozclnt: option -c takes count or count:set";
  const std::string timeForms = "hozclnt: option -t takes seconds";
  // What sscanf or atof would take as 0, or stop short at, is no number.
  const std::vector<std::pair<char, std::string>> notNumbers = {
      {'s', "abc"}, {'s', ""},      {'s', "300x"},      {'s', "300-"}, {'s', " 300"},
      {'s', "3.5"}, {'s', "300:2"}, {'i', "abc"},       {'i', ""},     {'i', "nan"},
      {'i', "inf"}, {'i', "1-5:"},  {'i', "1-5:1:2:3"}, {'i', "0x10"}, {'i', "1e"},
      {'c', "abc"}, {'c', ""},      {'c', "5:"},        {'c', "5x"},   {'c', "5-2"},
      {'t', "abc"}, {'t', ""},      {'t', "nan"},       {'t', "2s"},   {'t', "-"},
  };
  for (const auto& [option, value] : notNumbers) {
    const std::string forms = option == 's'   ? sizeForms
                              : option == 'i' ? waitForms
                              : option == 'c' ? countForms
                                              : timeForms;
    const Read r = readWords({std::string("-") + option, value});
    EXPECT_EQ(r.outcome, ReadOutcome::Errors) << option << " '" << value << "'";
    EXPECT_EQ(r.errors, forms + ", not '" + value + "'\n") << option << " '" << value << "'";
  }
  const Case cases[] = {
      {{"-s", "100"}, ReadOutcome::Errors, "Minimum Data size is 256\n"},
      {{"-s", "600-300"},
       ReadOutcome::Errors,
       "Minimum data size must be smaller than maximum data size\n"},
      {{"-s", "300-600:100"}, ReadOutcome::Errors, "You must specify a count with a delta value\n"},
      {{"-c", "5", "-s", "300-600:100:2"},
       ReadOutcome::Errors,
       "You can not specify a ramp value and -c\n"},
      {{"-s", "300-600:100:2", "-c", "5"},
       ReadOutcome::Errors,
       "You can not specify a ramp value and -c\n"},
      {{"-i", "1-5:1:10", "-s", "300-600:100:2"},
       ReadOutcome::Errors,
       "You can not specify a ramp value on both -i and -s\n"},
      {{"-i", "-1"}, ReadOutcome::Errors, "Wait must be greater than or equal to 0\n"},
      {{"-i", "5-1"}, ReadOutcome::Errors, "Minimum wait must be smaller than maximum wait\n"},
      {{"-i", "1-5:1"}, ReadOutcome::Errors, "You must specify a time with a delta value\n"},
      {{"-i", "5-1:2:3"},
       ReadOutcome::Errors,
       "Wait Increment must be greater than Minimum Wait\n"},
      {{"-d", "x"}, ReadOutcome::Usage, "Data type must be transactions, datagrams, or mixed\n"},
      {{"-h"}, ReadOutcome::Help, ""},
      {{"-?"}, ReadOutcome::Help, ""},
      {{"-c", "3", "--help"}, ReadOutcome::Help, ""},
      // An unknown option is named once, and stops the reading.
      {{"-z", "-y"}, ReadOutcome::Errors, "hozclnt: unknown option '-z'\n"},
      {{"--bogus"}, ReadOutcome::Errors, "hozclnt: unknown option '--bogus'\n"},
      {{"-c"}, ReadOutcome::Errors, "hozclnt: option -c needs a value\n"},
      {{"-s", "256-1000", "-i", "5-1:2:10"}, ReadOutcome::Run, ""},
      // Numbers past what they are kept in, and counts that never end.
      {{"-s", "99999999999"}, ReadOutcome::Errors, "hozclnt: a number of -s is past 2147483647\n"},
      {{"-s", "300-4294967296"},
       ReadOutcome::Errors,
       "hozclnt: a number of -s is past 2147483647\n"},
      // Sizes no message can be made at.
      {{"-s", "2147483647"},
       ReadOutcome::Errors,
       "hozclnt: a message size of -s is at most 1073741824 bytes\n"},
      {{"-s", "256-1073741825"},
       ReadOutcome::Errors,
       "hozclnt: a message size of -s is at most 1073741824 bytes\n"},
      {{"-s", "2000000000-256:1000:1"},
       ReadOutcome::Errors,
       "hozclnt: a message size of -s is at most 1073741824 bytes\n"},
      {{"-s", "1073741824"}, ReadOutcome::Run, ""},
      {{"-c", "4294967297"}, ReadOutcome::Errors, "hozclnt: a number of -c is past 2147483647\n"},
      {{"-c", "-5"}, ReadOutcome::Errors, kCountRefused},
      {{"-c", "5:-3"}, ReadOutcome::Errors, kCountRefused},
      {{"-c", "-1"}, ReadOutcome::Run, ""},
      {{"-c", "2147483647:0"}, ReadOutcome::Run, ""},
      // A time-out that would never run out.
      {{"-t", "-5"}, ReadOutcome::Errors, "Timeout must be greater than or equal to 0\n"},
      {{"-t", "-0.001"}, ReadOutcome::Errors, "Timeout must be greater than or equal to 0\n"},
      {{"-t", "0"}, ReadOutcome::Run, ""},
      {{"-t", "1e30"}, ReadOutcome::Run, ""},
      {{"-t", ".5"}, ReadOutcome::Run, ""},
      // Names past the API's fields would be cut to another name.
      {{std::string(131, 'C'), std::string(131, 'S'), std::string(131, 'P'), std::string(131, 'G')},
       ReadOutcome::Run,
       ""},
      {{std::string(132, 'C')},
       ReadOutcome::Errors,
       "hozclnt: the client name has 132 characters, at most 131\n"},
      {{"C", std::string(300, 'S')},
       ReadOutcome::Errors,
       "hozclnt: the service name has 300 characters, at most 131\n"},
      {{"C", "S", std::string(132, 'P'), std::string(140, 'G')},
       ReadOutcome::Errors,
       "hozclnt: the put profile name has 132 characters, at most 131\n"
       "hozclnt: the get profile name has 140 characters, at most 131\n"},
      {{"-i", "0.5-1e1"}, ReadOutcome::Run, ""},
      {{"-i", "+4.-1.:1:8"}, ReadOutcome::Run, ""},
      {{"-c", "+5:2"}, ReadOutcome::Run, ""},
      {{"-s", "+300-600:-100:2"}, ReadOutcome::Run, ""},
  };
  for (const Case& c : cases) {
    const Read r = readWords(c.words);
    EXPECT_EQ(r.outcome, c.outcome) << c.words[0] << " " << c.words.back();
    EXPECT_EQ(r.errors, c.errors) << c.words[0] << " " << c.words.back();
  }
}

TEST(TrafficCommandLine, ValuesAndOperands) {
  const Read r = readWords({"-d", "Mixed", "-m", "ABC", "-t", "2.5", "-c", "10:4", "-i", "0",
                            "-Tqa", "DEMOCLIENT", "DEMOSERVICE", "DEMOPUT", "DEMOGET", "extra"});
  ASSERT_EQ(r.outcome, ReadOutcome::Run) << r.errors;
  const TrafficSettings& s = r.settings;
  EXPECT_EQ(s.kind, TrafficKind::Mixed);
  const std::string id(reinterpret_cast<const char*>(s.msgId), sizeof s.msgId);
  EXPECT_EQ(id, std::string("ABC") + std::string(20, ' ') + std::string(1, '\0'));
  EXPECT_TRUE(s.hasMsgId);
  EXPECT_EQ(s.timeoutMillis, 2500);
  EXPECT_EQ(s.count, 10);
  EXPECT_EQ(s.setSize, 4);
  EXPECT_EQ(s.waitMode, 0);
  EXPECT_TRUE(s.tag && s.quiet && s.alert);
  EXPECT_EQ(s.client, "DEMOCLIENT");
  EXPECT_EQ(s.service, "DEMOSERVICE");
  EXPECT_EQ(s.putProfile, "DEMOPUT");
  EXPECT_EQ(s.getProfile, "DEMOGET");
}

TEST(TrafficCommandLine, RampsAndDefaults) {
  const Read none = readWords({});
  EXPECT_EQ(none.settings.client, "ClientGroup1");
  EXPECT_EQ(none.settings.service, "TestService1");
  EXPECT_EQ(none.settings.count, -1);
  EXPECT_EQ(none.settings.waitMode, 1);
  EXPECT_EQ(none.settings.minWait, 1000);

  const Read size = readWords({"-s", "600-300:100:2"});
  EXPECT_TRUE(size.settings.sizeRamp);
  EXPECT_EQ(size.settings.sizeStep, -100);
  EXPECT_EQ(size.settings.sizePerStep, 2);

  const Read wait = readWords({"-i", "5-1:2:10"});
  EXPECT_EQ(wait.settings.waitMode, 2);
  EXPECT_EQ(wait.settings.minWait, 5000);
  EXPECT_EQ(wait.settings.maxWait, 1000);
  EXPECT_EQ(wait.settings.waitStep, -2000);
  EXPECT_EQ(wait.settings.waitPeriod, 10000);

  // A step or period past what milliseconds are kept in is clamped, not
  // turned over.
  const Read wide = readWords({"-i", "1-6:-3e6:1e300"});
  EXPECT_EQ(wide.outcome, ReadOutcome::Run) << wide.errors;
  EXPECT_EQ(wide.settings.waitStep, INT32_MAX);
  EXPECT_EQ(wide.settings.waitPeriod, INT32_MAX);

  const Read set = readWords({"-c", "3:8"});
  EXPECT_EQ(set.settings.setSize, 3);
  const Read forever = readWords({"-c", "-1:8"});
  EXPECT_EQ(forever.settings.setSize, 8);
}

}  // namespace
}  // namespace hozclnt
