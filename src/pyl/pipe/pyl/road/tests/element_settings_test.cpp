// What an element's directory entry says beyond its queue and exits: whether
// it allows confirmations and which business component a server serves.
#include <gtest/gtest.h>

#include "core/connection.h"
#include "core/handle_table.h"
#include "core/theme_block.h"
#include "road/tests/message_road_fixture.h"
#include "trailers/send_receive_control.h"

namespace pyl::test {
namespace {

class ElementSettingsTest : public MessageRoadTest {};

TEST_F(ElementSettingsTest, ServerTakesItsComponentFromItsEntry) {
  const HPYL named = openElement(PYL_ELEMENT_SERVER, "NATIVESERVER");
  ASSERT_NE(named, 0u);
  EXPECT_STREQ(resolveConnection(named)->componentName, "NATIVECOMP");
  closeElement(named);
  const HPYL unnamed = openElement(PYL_ELEMENT_SERVER, "PLAINSERVER");
  ASSERT_NE(unnamed, 0u);
  EXPECT_STREQ(resolveConnection(unnamed)->componentName, "");
  closeElement(unnamed);
}

struct ConfirmationCase {
  const char* name;
  const char* client;
  uint32_t onArrival;
  uint32_t onDelivery;
  uint32_t expected;
};

class ConfirmationFlagsTest : public ElementSettingsTest,
                              public ::testing::WithParamInterface<ConfirmationCase> {};

TEST_P(ConfirmationFlagsTest, SendAsksForTheThemesConfirmationsOnlyWhenAllowed) {
  const ConfirmationCase& c = GetParam();
  const HPYL client = openElement(PYL_ELEMENT_CLIENT, c.client);
  ASSERT_NE(client, 0u);
  const HTHEME theme = newTheme(client);
  PylTheme* block = handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE);
  block->confirmOnArrival = c.onArrival;
  block->confirmOnDelivery = c.onDelivery;
  PylSendControl send{};
  pylBuildSendCtl(client, nullptr, nullptr, theme, PYLSEND_REQUEST, &send);
  EXPECT_EQ(send.flags & (PYLSEND_CONFIRM_ARRIVAL | PYLSEND_CONFIRM_DELIVERY), c.expected);
  EXPECT_TRUE(send.flags & PYLSEND_REQUEST);
  closeElement(client);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmationFlagsTest,
    ::testing::Values(ConfirmationCase{"allowed_both", "CONFIRMCLIENT", 1, 1,
                                       PYLSEND_CONFIRM_ARRIVAL | PYLSEND_CONFIRM_DELIVERY},
                      ConfirmationCase{"allowed_delivery", "CONFIRMCLIENT", 0, 1,
                                       PYLSEND_CONFIRM_DELIVERY},
                      ConfirmationCase{"allowed_none_asked", "CONFIRMCLIENT", 0, 0, 0},
                      ConfirmationCase{"not_allowed", "PLAINCLIENT", 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pyl::test
