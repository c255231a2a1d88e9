/*
 * Feeds command lines to the viewer's option parser and checks either the options it returns or
 * the exact error text. A helper turns a list of words into an argument array with a program name
 * in front. An empty result means refusal, with the reason in the error string that the caller
 * passes in.
 */
#include "view/view_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using agentfw::view::parseViewOptions;

// The words are taken by value because the parser gets writable pointers into them. They live
// until the call returns, so results must not point into them.
std::optional<agentfw::view::ViewOptions> parse(std::vector<std::string> words,
                                                std::string& error) {
  // The program name takes index 0. It goes in before the pointers are collected, since inserting
  // moves the strings and would leave earlier pointers invalid.
  words.insert(words.begin(), "agentfw-view");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return parseViewOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(ViewOptions, ReadsATableWithFiltersAndWatch) {
  std::string error;
  const auto options = parse({"--agent", "nyfadir", "--filter", "NODE=a=b", "--filter", "LEVEL=2",
                              "--watch", "5", "NYF.DIRSTATUS"},
                             error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->agent, "nyfadir");
  EXPECT_EQ(options->table, "NYF.DIRSTATUS");
  ASSERT_EQ(options->filters.size(), 2u);
  // The split is at the first equals sign: NODE=a=b gives the column NODE and the value a=b.
  EXPECT_EQ(options->filters[0], (std::pair<std::string, std::string>{"NODE", "a=b"}));
  EXPECT_EQ(options->watchSeconds, 5u);
  // Without --address the place is on the loopback address. The ten characters compared end at the
  // colon, so the port is left open.
  EXPECT_EQ(agentfw::view::agentPlace(*options).address.substr(0, 10), "127.0.0.1:");
}

TEST(ViewOptions, ColumnsNameWhatATableShows) {
  std::string error;
  const auto options = parse({"--columns", "node,status", "TST.SVRSTATUS"}, error);
  ASSERT_TRUE(options) << error;
  // The list stays one string here; the parser does not split it into names.
  EXPECT_EQ(options->columns, "node,status");
}

TEST(ViewOptions, AllColumnsIsAChoiceBesideColumns) {
  std::string error;
  const auto all = parse({"--all-columns", "TST.SVRSTATUS"}, error);
  ASSERT_TRUE(all) << error;
  EXPECT_TRUE(all->allColumns);
  EXPECT_TRUE(all->columns.empty());
  const auto plain = parse({"TST.SVRSTATUS"}, error);
  ASSERT_TRUE(plain) << error;
  EXPECT_FALSE(plain->allColumns);
}

TEST(ViewOptions, HelpIsAnOptionOfItsOwn) {
  for (const char* help : {"-?", "-h", "--help"}) {
    std::string error;
    // Help does not excuse what stands before it: the unknown option is refused first.
    const auto options = parse({"--bogus", "x", help}, error);
    EXPECT_FALSE(options) << help;
    // A table name before the help option is fine, and help is reported as a choice, not as an
    // error.
    const auto alone = parse({"A.B", help}, error);
    ASSERT_TRUE(alone) << help;
    EXPECT_TRUE(alone->help);
  }
}

TEST(ViewOptions, RefusesBadCommandLines) {
  // Shared by seven cases: ports 99999, 0 and -1, a missing port, a missing host, an empty value
  // and a host with a slash.
  const std::string kAddress = "--address takes HOST:PORT with a port from 1 to 65535";
  // The whole message is compared, so a change of wording in the parser must be made here too.
  // Some cases also fix which complaint wins: a trailing --bogus is an unknown option, not one
  // that lacks a value, and --subnodes with --tables gets the same text as an empty command line.
  struct Case {
    std::vector<std::string> words;
    std::string error;
  } cases[] = {
      {{}, "name one table, --tables, --subnodes or --command"},
      {{"A.B", "C.D"}, "one table only"},
      {{"--subnodes", "--tables"}, "name one table, --tables, --subnodes or --command"},
      {{"--tables", "A.B"}, "name one table, --tables, --subnodes or --command"},
      {{"--filter", "=x", "A.B"}, "--filter takes COLUMN[:OPERATOR]=VALUE"},
      {{"--watch", "0", "A.B"}, "--watch takes 1 to 86400 seconds"},
      {{"--agent", "../x", "A.B"}, "bad agent name ../x"},
      {{"--bogus", "1", "A.B"}, "unknown option --bogus"},
      {{"A.B", "--bogus"}, "unknown option --bogus"},
      {{"-Z"}, "unknown option -Z"},
      {{"A.B", "--agent"}, "--agent needs a value"},
      {{"--columns", "node", "--tables"}, "--columns and --all-columns go with a table"},
      {{"--all-columns", "--tables"}, "--columns and --all-columns go with a table"},
      {{"--all-columns", "--columns", "node", "A.B"}, "--columns or --all-columns, not both"},
      {{"--columns", "", "A.B"}, "--columns takes COLUMN[,COLUMN]..."},
      {{"--address", "127.0.0.1:99999", "A.B"}, kAddress},
      {{"--address", "127.0.0.1:0", "A.B"}, kAddress},
      {{"--address", "127.0.0.1:-1", "A.B"}, kAddress},
      {{"--address", "127.0.0.1", "A.B"}, kAddress},
      {{"--address", ":80", "A.B"}, kAddress},
      {{"--address", "", "A.B"}, kAddress},
      {{"--address", "host/path:80", "A.B"}, kAddress},
      {{"--filter", "a=1", "--tables"}, "--filter and --watch go with a table"},
      {{"--watch", "5", "--command", "UQ -start -n X"}, "--filter and --watch go with a table"},
      {{"--table", "A.B", "--row", "1", "C.D"}, "--table and --row go with --command"},
      {{"--command", "UQ -start -n X", "--row", "5"}, "--table and --row go together"},
      {{"--command", "UQ -start -n X", "--table", "A.B"}, "--table and --row go together"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left from the case before cannot satisfy the
    // check.
    std::string error;
    EXPECT_FALSE(parse(c.words, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
