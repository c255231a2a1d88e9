// The route back to the caller: its fields hold the connection's names cut
// to the field, and every other byte of the route is zero, whatever the
// route held before.
#include <cstring>
#include <string>

#include "directory/reply_route.h"
#include "directory/tests/directory_fixture.h"

namespace pyl::test {
namespace {

using ReplyRouteTest = DirectoryFixtureTest;

// Fills a character array whole with the text, unterminated when it is as
// long as the array.
template <size_t N>
void fillArray(char (&array)[N], const std::string& text) {
  std::memset(array, 0, N);
  std::memcpy(array, text.data(), std::min(text.size(), N));
}

struct ReplyCase {
  std::string inputQueue;
  std::string element;
  std::string codePage;
};

TEST_F(ReplyRouteTest, FieldsTakeTheConnectionsNamesAndTheRestIsZero) {
  const ReplyCase cases[] = {
      {"CLQ@QM1@SUBNETA@MQSeries", "CLIENT1", "437"},
      {std::string(PYLINITDTL_NAME, 'Q'), std::string(PYL_NAME_FIELD - 1, 'E'),
       std::string(PYLINITDTL_NAME, '9')},
      {"", "", ""},
      {"A", "B", "0"},
  };
  PylConnection& conn = connection();
  for (const ReplyCase& c : cases) {
    fillArray(conn.exits.details.InputQueue, c.inputQueue);
    fillArray(conn.elementName, c.element);
    fillArray(conn.exits.details.ReplyCodePage, c.codePage);
    conn.exits.details.ReplyRouteFlags = 0x15;
    conn.exits.details.ReplyRouteNumber = 610;

    PYLWROUTE_4 expected;
    std::memset(&expected, 0, sizeof expected);
    expected.Type = PYL_APPTYPE_CLIENT;
    std::memcpy(expected.TargetQueue, c.inputQueue.data(), c.inputQueue.size());
    std::memcpy(expected.TargetElement, c.element.data(), c.element.size());
    std::memcpy(expected.TargetComponent, "$$Client", 8);
    expected.Flags = 0x15;
    expected.TargetRelease = 610;
    std::memcpy(expected.TargetCodePage, c.codePage.data(), c.codePage.size());

    PYLWROUTE_4 route;
    std::memset(&route, 0xAB, sizeof route);  // a route of an older workflow
    fillReplyRoute(conn, route);
    EXPECT_EQ(std::memcmp(&route, &expected, sizeof route), 0) << c.inputQueue;
    EXPECT_EQ(std::strlen(route.TargetQueue), c.inputQueue.size());
    EXPECT_EQ(std::strlen(route.TargetCodePage), c.codePage.size());
  }
}

}  // namespace
}  // namespace pyl::test
