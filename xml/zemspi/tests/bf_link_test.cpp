// Business-flow links over business services, components and elements
// stored in the test directory: route ends, accepted messages, the
// conversion service on either side and the maps between formats.
#include <gtest/gtest.h>

#include <string>

#include "spi_fixture.h"
#include "zemspi/zemspi.h"

namespace {

using spi_test::Outcome;

Outcome link(const char* source, const char* target) {
  spi_test::directory();
  char* errmsg = const_cast<char*>("left over");
  const int32_t result = zemSPICheckBFLink(source, target, &errmsg);
  return {result, spi_test::takeError(errmsg)};
}

TEST(BfLink, LinksAreCheckedMessageByMessage) {
  struct Case {
    const char* source;
    const char* target;
    int32_t result;
    const char* error;  // the whole text, or its start for repository errors
  } cases[] = {
      // Nothing to check.
      {"", "S_RECV", 1, ""},
      {"S_SENDOK", nullptr, 1, ""},
      {"S_QUIET", "S_NOSUCH", 1, ""},
      {"S_SENDOK", "S_RECVNONE", 1, ""},
      // Accepted as sent: no element is read (SENDOK's does not exist).
      {"S_SENDOK", "S_RECV", 1, ""},
      // Converted by the one map, the service on the source side (after a
      // comma or a blank) or on the target side only.
      {"S_SENDCONV", "S_RECV", 1, ""},
      {"S_SENDBLANK", "S_RECV", 1, ""},
      {"S_SENDPLAIN", "S_RECVILS", 1, ""},
      // Only the first element and its first value count; names are exact.
      {"S_SENDPLAIN", "S_RECV", 0, "Conversion is required but conversion ILS is not configured."},
      {"S_SENDCAPS", "S_RECV", 0, "Conversion is required but conversion ILS is not configured."},
      {"S_SENDNOBE", "S_RECVILS", 0, "Source BC does not have BEs."},
      {"S_SENDPLAIN", "S_RECVNOBE", 0, "Target BC does not have BEs."},
      // Maps.
      {"S_SENDTWO", "S_RECV", 0, "ZEMRC_MULTIPLE_MAPS"},
      {"S_SENDNOMAP", "S_RECV", 0, "Conversion required but map not present for :spi:ORDER format"},
      {"S_SENDUNKNOWN", "S_RECV", 0, "Conversion required but map not present for NOPE format"},
      // Without a namespace the formats are looked for from the root.
      {"S_SENDROOT", "S_RECV", 0, "Conversion required but map not present for LINE format"},
      // Routes.
      {"S_EMPTY", "S_RECV", 0, "Source BS has no BCs."},
      {"S_SENDCONV", "S_EMPTY", 0, "Target BS has no BCs."},
      {"S_LETTER", "S_RECV", 0, "Source BC list is not well formed."},
      {"S_NOSEMI", "S_RECV", 0, "Source BC list is not well formed."},
      {"S_SENDCONV", "S_LETTER", 0, "Target BC list is not well formed."},
      {"S_NOSUCH", "S_RECV", 0, "VOBRC_UNKNOWN_OBJECT"},
      {"S_SENDCONV", "S_NOSUCH", 0, "VOBRC_UNKNOWN_OBJECT"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = link(c.source, c.target);
    const std::string what = std::string(c.source) + " -> " + (c.target ? c.target : "(null)");
    EXPECT_EQ(outcome.result, c.result) << what << ": " << outcome.error;
    EXPECT_EQ(outcome.error.substr(0, std::string(c.error).size()), c.error) << what;
    if (c.result == 1) {
      EXPECT_EQ(outcome.error, "") << what;
    }
  }
}

TEST(BfLink, RouteEndsFollowTheSequenceNumbers) {
  // 1 (RECVILS) and +3 (SENDCONV): the highest sends, the lowest receives.
  EXPECT_EQ(link("S_ORDER", "S_ORDER").result, 1);
  // Equal numbers: the earlier value wins on either side (the later one
  // would fail, or pass, the check).
  EXPECT_EQ(link("S_SAMESEND", "S_RECV").result, 1);
  EXPECT_EQ(link("S_SENDPLAIN", "S_SAMERECV").error,
            "Conversion is required but conversion ILS is not configured.");
  // A value beginning with ";" has number 0.
  EXPECT_EQ(link("S_SENDPLAIN", "S_ZERO").result, 1);
}

TEST(BfLink, TheMultipleMapsErrorNamesTheFormats) {
  const Outcome outcome = link("S_SENDTWO", "S_RECV");
  EXPECT_NE(outcome.error.find(
                "More than one conversion map exists to convert from ':spi:BG' to 'CG'."),
            std::string::npos)
      << outcome.error;
}

}  // namespace
