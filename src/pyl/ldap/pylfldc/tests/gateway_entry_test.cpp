#include <gtest/gtest.h>

#include "pylfldc/pyl_from_mp_configuration.h"
#include "pylfldc/pyl_gateway_configuration.h"
#include "pylfldc/pyl_to_mp_configuration.h"

namespace {

TEST(GatewayEntries, ReportTheirTypesAndStartEmpty) {
  pylGatewayConfiguration gateway;
  pylToMPConfiguration to;
  pylFromMPConfiguration from;
  EXPECT_EQ(gateway.schemaType(), pylETGatewayConfiguration);
  EXPECT_EQ(to.schemaType(), pylETToMessagePartner);
  EXPECT_EQ(from.schemaType(), pylETFromMessagePartner);
  EXPECT_EQ(gateway.getName(), nullptr);
}

TEST(GatewayEntries, SettersReachTheImplementation) {
  pylGatewayConfiguration gateway;
  ASSERT_TRUE(gateway.setWorkQueue("WQ"));
  EXPECT_STREQ(gateway.workQueue(), "WQ");
  pylToMPConfiguration to;
  ASSERT_TRUE(to.setBusinessComponent("bc"));
  EXPECT_STREQ(to.businessComponent(), "bc");
  pylFromMPConfiguration copy;
  ASSERT_TRUE(copy.setClientGroup("cg"));
  pylFromMPConfiguration other(copy);
  copy.setClientGroup("changed");
  EXPECT_STREQ(other.clientGroup(), "cg");
}

}  // namespace
