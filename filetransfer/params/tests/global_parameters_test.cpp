#include "wub_global_parameters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

struct EnvGuard {
  const char* name;
  EnvGuard(const char* n, const char* value) : name(n) { setenv(n, value, 1); }
  ~EnvGuard() { unsetenv(name); }
};

TEST(WubGlobalParameters, FlagsFromTheEnvironment) {
  {
    auto parms = std::make_unique<WUB_GlobalParameters>();
    EXPECT_TRUE(parms->flags() & WUB_GLOBAL_RECOVERY);     // absent: on
    EXPECT_TRUE(parms->flags() & WUB_GLOBAL_COMPRESSION);  // absent: on
    EXPECT_FALSE(parms->consoleEnabled());
    EXPECT_EQ(parms->checkpointInterval(), 1);
    EXPECT_EQ(parms->ioBufferSize(), 1024000);
    EXPECT_EQ(parms->sendPath(), nullptr);
  }
  EnvGuard recovery("WUB_RECOVERY", "N");
  EnvGuard routing("WUB_ROUTING", "yes");
  EnvGuard interval("WUB_CHECKPOINTINTERVAL", "5");
  EnvGuard zero("WUB_DISPATCHINTERVAL", "0");
  EnvGuard path("WUB_SENDPATH", "/srv/send");
  auto parms = std::make_unique<WUB_GlobalParameters>();
  EXPECT_FALSE(parms->flags() & WUB_GLOBAL_RECOVERY);
  EXPECT_TRUE(parms->flags() & WUB_GLOBAL_ROUTING);
  EXPECT_EQ(parms->checkpointInterval(), 5);
  EXPECT_EQ(parms->dispatchInterval(), 60);  // 0 counts as absent
  EXPECT_STREQ(parms->sendPath(), "/srv/send");
}

TEST(WubGlobalParameters, EnvFlagValues) {
  struct Case {
    const char* value;
    WUB_Status status;
  } cases[] = {{"Y", WUB_Success}, {"yes", WUB_Success}, {"YeS", WUB_Success},
               {"N", WUB_EnvNo},   {"true", WUB_EnvNo},  {nullptr, WUB_EnvNotSet}};
  for (const Case& c : cases) {
    if (c.value != nullptr) {
      setenv("WUB_TEST_FLAG", c.value, 1);
    } else {
      unsetenv("WUB_TEST_FLAG");
    }
    EXPECT_EQ(WUB_GlobalParameters::getEnvFlag("WUB_TEST_FLAG"), c.status)
        << (c.value ? c.value : "absent");
  }
  unsetenv("WUB_TEST_FLAG");
}

}  // namespace
