#include "ems_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pylems {
namespace {

struct Read {
  bool run;
  EmsSettings settings;
  std::string notes, errors;
};

// The text of a memory stream, closed first so that its buffer is final.
std::string captured(std::FILE* f, char*& text, size_t& size) {
  std::fclose(f);
  std::string out(text, size);
  std::free(text);
  return out;
}

Read readWords(std::vector<std::string> words) {
  words.insert(words.begin(), "pylems");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  char *notes = nullptr, *errors = nullptr;
  size_t notesSize = 0, errorsSize = 0;
  std::FILE* n = open_memstream(&notes, &notesSize);
  std::FILE* e = open_memstream(&errors, &errorsSize);
  Read r{};
  r.run = readEmsCommandLine(static_cast<int>(words.size()), argv.data(), r.settings, n, e);
  r.notes = captured(n, notes, notesSize);
  r.errors = captured(e, errors, errorsSize);
  return r;
}

TEST(EmsCommandLine, ActionsAndNamesTable) {
  struct Case {
    std::vector<std::string> words;
    bool run;
    EmsAction action;
    const char* element;
    bool verbose;
  };
  const Case cases[] = {
      {{}, true, EmsAction::Display, "TestElementEMS", false},
      {{"-aReturn"}, true, EmsAction::Return, "TestElementEMS", false},
      {{"-a", "r"}, true, EmsAction::Return, "TestElementEMS", false},
      {{"-ar"}, true, EmsAction::Return, "TestElementEMS", false},
      {{"-A", "Display", "-V"}, true, EmsAction::Display, "TestElementEMS", true},
      {{"stray", "-e", "EMS2", "other"}, true, EmsAction::Display, "EMS2", false},
      {{"-ax"}, false, EmsAction::Display, "TestElementEMS", false},
      {{"-a", "x"}, false, EmsAction::Display, "TestElementEMS", false},
      {{"-a"}, false, EmsAction::Display, "TestElementEMS", false},
      {{"-e", "-v"}, false, EmsAction::Display, "TestElementEMS", false},
      {{"-q"}, false, EmsAction::Display, "TestElementEMS", false},
      {{"-e", std::string(132, 'N')}, false, EmsAction::Display, "TestElementEMS", false},
  };
  for (const Case& c : cases) {
    const Read r = readWords(c.words);
    const std::string what = c.words.empty() ? "none" : c.words[0];
    EXPECT_EQ(r.run, c.run) << what;
    EXPECT_EQ(r.settings.action, c.action) << what;
    EXPECT_EQ(r.settings.element, c.element) << what;
    EXPECT_EQ(r.settings.verbose, c.verbose) << what;
    EXPECT_EQ(r.errors.find("Sample EMS Server\n\nUsage: pylems [-e element_name ] [ -v ] "
                            "[-a Action]\n\n") != std::string::npos,
              !c.run)
        << what;
  }
}

// An unknown option is named before the usage; help is asked for by any
// of its three words, wherever it stands.
TEST(EmsCommandLine, UnknownOptionsAreNamedAndHelpIsAskedFor) {
  const Read r = readWords({"-v", "--bogus"});
  EXPECT_FALSE(r.run);
  EXPECT_EQ(r.errors.rfind("pylems: unknown option '--bogus'\nSample EMS Server\n", 0), 0u)
      << r.errors;
  for (std::vector<std::string> words :
       {std::vector<std::string>{"pylems", "-?"}, {"pylems", "-v", "-h"}, {"pylems", "--help"}}) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    EXPECT_TRUE(emsAskedForHelp(static_cast<int>(argv.size()), argv.data())) << words.back();
  }
  std::vector<std::string> words = {"pylems", "-v"};
  std::vector<char*> argv = {words[0].data(), words[1].data()};
  EXPECT_FALSE(emsAskedForHelp(2, argv.data()));
}

TEST(EmsCommandLine, LoneDashEndsTheReading) {
  const Read r = readWords({"-ar", "-", "-e", "OTHER"});
  EXPECT_TRUE(r.run);
  EXPECT_EQ(r.notes, "Invalid argument, \"-\".\n");
  EXPECT_EQ(r.settings.action, EmsAction::Return);
  EXPECT_EQ(r.settings.element, "TestElementEMS");
}

}  // namespace
}  // namespace pylems
