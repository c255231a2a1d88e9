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

TEST(WubGlobalParameters, ANegativeNumberTakesTheDefault) {
  struct Case {
    const char* name;
    const char* value;
    int32_t (WUB_GlobalParameters::*read)() const;
    int32_t expected;
  } const cases[] = {
      {"WUB_IOBUFFERSIZE", "-1", &WUB_GlobalParameters::ioBufferSize, 1024000},
      {"WUB_DISPATCHINTERVAL", "-1", &WUB_GlobalParameters::dispatchInterval, 60},
      {"WUB_BUFFERFILLLIMIT", "-20", &WUB_GlobalParameters::bufferFillLimit, 80},
      {"WUB_CHECKPOINTINTERVAL", "-1", &WUB_GlobalParameters::checkpointInterval, 1},
      {"WUB_BLOCKSIZE", "-512000", &WUB_GlobalParameters::blockSize, 0},
      {"WUB_EXPIRY", "-5", &WUB_GlobalParameters::expiryMinutes, 0},
      {"WUB_IOBUFFERSIZE", "4096", &WUB_GlobalParameters::ioBufferSize, 4096},
      {"WUB_EXPIRY", "5", &WUB_GlobalParameters::expiryMinutes, 5},
  };
  for (const Case& c : cases) {
    EnvGuard guard(c.name, c.value);
    auto parms = std::make_unique<WUB_GlobalParameters>();
    EXPECT_EQ(((*parms).*c.read)(), c.expected) << c.name << "=" << c.value;
  }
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
