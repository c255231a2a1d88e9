// Theme operations of a session over the real messaging core: the theme a
// put returned queried, rebuilt with a new retry count, copied, and given a
// business flow.
#include <gtest/gtest.h>

#include <string>

#include "pyl/pyl.h"
#include "pylo/pylo.h"
#include "session_environment.h"

namespace {

class Themes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client_.connect("OmClient")) << textOf(client_.error());
    VelaClientRequest request("OmService", "ping", 4);
    request.setFormatName(pylo_test::kFormat);
    request.setPersistence(Vela::NotPersistent);
    ASSERT_TRUE(client_.put(request)) << textOf(client_.error());
    theme_ = request.theme();
    ASSERT_FALSE(theme_.isNull());
  }
  static std::string textOf(VelaError& error) {
    const char* text = error.errorText(Vela::Primary, Vela::Full);
    return text ? text : "(none)";
  }

  pylo_test::SessionEnvironment environment_;
  VelaClient client_;
  VelaTheme theme_;
};

TEST_F(Themes, AQueryGivesTheThemeIdAndABuildTakesANewRetryCount) {
  VelaThemeInfo info;
  ASSERT_TRUE(client_.queryTheme(info, theme_)) << textOf(client_.error());
  const VelaMsgId id = info.getThemeId();
  EXPECT_NE(id, VelaMsgId()) << "24 bytes of theme id";
  info.setRetryCount(5);
  VelaTheme rebuilt;
  ASSERT_TRUE(client_.buildTheme(rebuilt, theme_, info, VELA_THEMEPART_RETRYCOUNT, true))
      << textOf(client_.error());
  ASSERT_FALSE(rebuilt.isNull());
  EXPECT_NE(*rebuilt, *theme_);
  VelaThemeInfo after;
  ASSERT_TRUE(client_.queryTheme(after, rebuilt)) << textOf(client_.error());
  EXPECT_EQ(after.getRetryCount(), 5ul);
  // The old theme was closed by the build.
  VelaThemeInfo old;
  EXPECT_FALSE(client_.queryTheme(old, theme_));
  EXPECT_EQ(client_.error().returnCode(Vela::Primary), PYLRC_INVALID_THEME);
}

TEST_F(Themes, ACopyKeepsTheSourceAndABusinessFlowIsTaken) {
  VelaTheme copy;
  ASSERT_TRUE(client_.copyTheme(copy, theme_)) << textOf(client_.error());
  ASSERT_FALSE(copy.isNull());
  VelaThemeInfo source, copied;
  ASSERT_TRUE(client_.queryTheme(source, theme_)) << textOf(client_.error());
  ASSERT_TRUE(client_.queryTheme(copied, copy)) << textOf(client_.error());
  EXPECT_EQ(copied.getRetryCount(), source.getRetryCount());
  // With close false and no info the build is a plain copy.
  VelaTheme plain;
  ASSERT_TRUE(client_.buildTheme(plain, theme_, VelaThemeInfo(), 0)) << textOf(client_.error());
  EXPECT_FALSE(plain.isNull());
  EXPECT_TRUE(client_.setBusinessFlow(VelaBusinessFlow("OrderFlow", "Create")))
      << textOf(client_.error());
  EXPECT_TRUE(client_.closeTheme(copy));
  EXPECT_TRUE(client_.closeTheme(plain));
}

}  // namespace
