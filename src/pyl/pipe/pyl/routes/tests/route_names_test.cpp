// Route-name checks, dynamic queue names and the completion of a client's
// input queue name.
#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/route_names.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/tests/loopback_fixture.h"

namespace pyl::test {
namespace {

// prefix, 24 upper-case hexadecimal digits, suffix.
bool isGenerated(const std::string& name, const std::string& prefix, const std::string& suffix) {
  // The exact length is checked first, which keeps every index used below inside the name.
  if (name.size() != prefix.size() + 24 + suffix.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(prefix.size() + 24, suffix.size(), suffix) != 0) return false;
  // isxdigit also accepts a to f, so lower-case letters have to be ruled out separately.
  for (size_t i = prefix.size(); i < prefix.size() + 24; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::islower(name[i])) return false;
  return true;
}

struct NameCase {
  const char* label;
  std::string name;
  uint32_t flags;
  int32_t position;  // 0: accepted
};

// The checks run with connection handle 0, so no loopback connection is set up. The cases
// therefore use only flags that need no connection.
class RouteNameCheckTest : public CoreTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RouteNameCheckTest, AcceptsOrRefusesAtItsPosition) {
  const NameCase& c = GetParam();
  const int32_t expected = c.position == 0 ? 1 : 0;
  EXPECT_EQ(pylRouteCheckName(0, c.name.c_str(), c.flags), expected);
  if (c.position) EXPECT_RECORDED(PYLRC_INVALID_QNAME, c.position);
}

// The parts joined by '@', appended in place: a chain of string sums
// inlined into the case table trips g++ 12's bounds warning at -O1.
std::string routeName(std::initializer_list<std::string_view> parts) {
  std::string name;
  for (const std::string_view& part : parts) {
    // Compares addresses to recognise the first part. Testing whether name is still empty would
    // lose the separator after an empty first part. The loop variable must stay a reference for
    // this to work.
    if (&part != parts.begin()) name += '@';
    name += part;
  }
  return name;
}

// The longest parts accepted: 48 for a queue, 19 for a subnet and 48 for a queue manager. Joined
// with "TIB" they make 48 + 1 + 48 + 1 + 19 + 1 + 3 = 121 characters.
const std::string k48(48, 'Q');
const std::string k19(19, 'S');
const std::string kQmgr48(48, 'M');

// The position tells which check refused the name. "name_133" has an odd transport as well, yet is
// refused at 1, so the total length is checked before the parts. The client flag allows an empty
// queue manager and a '*' ending a prefix of at most ten characters. In the last case 47 letters
// and one two-byte character make 48 characters but 49 bytes, one too many.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteNameCheckTest,
    ::testing::Values(
        NameCase{"plain", "Q1@QM1@SUB1@MQSeries", 0, 0},
        NameCase{"transport_case", "Q1@QM1@SUB1@mqseries", 0, 2},
        NameCase{"two_ats", "Q1@QM1@SUB1", 0, 1},
        NameCase{"longest_parts", routeName({k48, kQmgr48, k19, "TIB"}), 0, 0},
        NameCase{"name_133", routeName({k48, kQmgr48, k19, std::string(15, 'T')}), 0, 1},
        NameCase{"subnet_20", routeName({"Q1", "QM1", k19 + 'S', "MQSeries"}), 0, 2},
        NameCase{"empty_subnet", "Q1@QM1@@MQSeries", 0, 2},
        NameCase{"empty_qmgr", "Q1@@SUB1@TIB", 0, 4},
        NameCase{"empty_qmgr_client", "Q1@@SUB1@TIB", PYLROUTE_CLIENT_OWN_NAME, 0},
        NameCase{"qmgr_49", routeName({"Q1", std::string(49, 'M'), "SUB1", "BMQ"}), 0, 4},
        NameCase{"queue_49", routeName({std::string(49, 'Q'), "QM1", "SUB1", "MSMQ"}), 0, 5},
        NameCase{"empty_queue", "@QM1@SUB1@MSMQ", 0, 5},
        NameCase{"prefix_10", "ABCDEFGHIJ*@@SUB1@MQSeries", PYLROUTE_CLIENT_OWN_NAME, 0},
        NameCase{"prefix_11", "ABCDEFGHIJK*@@SUB1@MQSeries", PYLROUTE_CLIENT_OWN_NAME, 8},
        NameCase{"star_inside", "AB*CD@@SUB1@MQSeries", PYLROUTE_CLIENT_OWN_NAME, 7},
        NameCase{"dynamic_not_client", "ABCDEFGHIJ*@QM1@SUB1@MQSeries", 0, 6},
        // No character is refused for being beyond ASCII; the limits count
        // the bytes of the UTF-8 text, as a storage queue's do.
        NameCase{"beyond_ascii", "D\xc3\x89MO.REQU\xc3\x8aTES@QM1@SUB1@MQSeries", 0, 0},
        NameCase{"beyond_ascii_49_bytes",
                 routeName({std::string(47, 'Q') + "\xc3\x89", "QM1", "SUB1", "MQSeries"}), 0, 5}),
    [](const auto& info) { return std::string(info.param.label); });

class RouteNameLocalTest : public LoopbackTest {};

// The connection is on NET1 over MQSeries. A different transport on the same subnet is refused at
// the same position as a different subnet, so the flag compares both parts.
TEST_F(RouteNameLocalTest, LocalSubnetFlagComparesSubnetWithoutCase) {
  EXPECT_EQ(pylRouteCheckName(handle_, "Q1@QM1@net1@MQSeries", PYLROUTE_LOCAL_SUBNET), 1);
  EXPECT_EQ(pylRouteCheckName(handle_, "Q1@QM1@NET2@MQSeries", PYLROUTE_LOCAL_SUBNET), 0);
  EXPECT_RECORDED(PYLRC_INVALID_QNAME, 3);
  EXPECT_EQ(pylRouteCheckName(handle_, "Q1@QM1@NET1@TIB", PYLROUTE_LOCAL_SUBNET), 0);
  EXPECT_RECORDED(PYLRC_INVALID_QNAME, 3);
}

TEST_F(RouteNameLocalTest, GeneratedNameHasPrefixMiddleNodeKeyAndDigits) {
  // The key is padded with blanks to its full size, and the padding must not show up in the
  // generated name.
  std::memcpy(pylContextAccess()->node.nodeKey, "NODE01  ", PYL_NODE_KEY_SIZE);
  char queue[PYL_NAME_FIELD] = "REPLY*";
  ASSERT_EQ(pylRouteGenerateQName(handle_, "STG", queue, sizeof queue), 1);
  EXPECT_TRUE(isGenerated(queue, "REPLY/STG/NODE01/", "")) << queue;
  // The name is generated in place over its pattern, so the second call needs a fresh buffer. The
  // same pattern must then give a different name.
  char second[PYL_NAME_FIELD] = "REPLY*";
  ASSERT_EQ(pylRouteGenerateQName(handle_, "STG", second, sizeof second), 1);
  EXPECT_STRNE(queue, second);
}

TEST_F(RouteNameLocalTest, GeneratedNameRefusesALongPrefix) {
  // Eleven characters stand before the '*', one more than allowed. The buffer must still hold the
  // pattern after the failure.
  char queue[PYL_NAME_FIELD] = "ABCDEFGHIJK*";
  EXPECT_EQ(pylRouteGenerateQName(handle_, "STG", queue, sizeof queue), 0);
  EXPECT_RECORDED(PYLRC_INVALID_QNAME, 8);
  EXPECT_STREQ(queue, "ABCDEFGHIJK*");
}

TEST_F(RouteNameLocalTest, ResolveCompletesDynamicQueueAndHostQueueManager) {
  std::memcpy(pylContextAccess()->node.nodeKey, "NODE01  ", PYL_NODE_KEY_SIZE);
  char name[PYL_NAME_FIELD] = {};
  // Both the '*' and the empty queue manager are to be filled in. The queue gets TMP as its middle
  // part, and the queue manager becomes the host name that the loopback exit reports.
  copyField(name, "REPLY*@@NET1@MQSeries");
  ASSERT_EQ(pylRouteResolve(handle_, name), 1);
  EXPECT_TRUE(isGenerated(name, "REPLY/TMP/NODE01/", "@LOOPHOST@NET1@MQSeries")) << name;
  // Resolving also marks the connection's input queue as dynamic, besides rewriting the name.
  EXPECT_EQ(resolveConnection(handle_)->routeCache.dynamicInputQueue, 1);
}

TEST_F(RouteNameLocalTest, ResolveWithoutTransportExitLeavesTheName) {
  char name[PYL_NAME_FIELD] = {};
  // The empty queue manager needs the host name from the transport's exit, and the fixture has
  // none for TIB. The name stays exactly as it was, not half completed.
  copyField(name, "IN@@NET1@TIB");
  EXPECT_EQ(pylRouteResolve(handle_, name), 0);
  EXPECT_RECORDED(PYLRC_NOT_ACCESSIBLE, 1);
  EXPECT_STREQ(name, "IN@@NET1@TIB");
}

}  // namespace
}  // namespace pyl::test
