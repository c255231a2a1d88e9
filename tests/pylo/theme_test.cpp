// Theme operations of a session over the real messaging core: the theme a
// put returned queried, rebuilt with a new retry count, copied, and given a
// business flow; a request with its trailers interpreted.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pyl/pyl.h"
#include "pylo/pylo.h"
#include "session_environment.h"
#include "waiting_message.h"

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

namespace {

using pylo_test::waitingMessage;

// A request with its trailers interpreted by the element: the message, its
// workflow and a new theme, each kept when the request goes.
TEST(MessageInterpretation, ARequestWithTrailersGivesMessageWorkflowAndTheme) {
  pylo_test::SessionEnvironment environment;
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  ASSERT_TRUE(client.isConnected() && element.isConnected());
  VelaClientRequest request("OmService", "interpret me", 12);
  request.setFormatName(pylo_test::kFormat);
  // Persistent, so it waits in the database.
  request.setPersistence(Vela::Persistent);
  ASSERT_TRUE(client.put(request) && client.commitLocal());
  std::string raw = waitingMessage(environment.home(), "OM.REQUESTS");
  ASSERT_GT(raw.size(), 12u) << "the trailers travel with the data";
  VelaMessageInfo info;
  {
    const VelaBeRequest held = pylo_test::requestOver(raw);
    ASSERT_TRUE(element.interpretMessage(info, held, VELA_INTMSG_THEME))
        << element.error().errorText(Vela::Primary, Vela::Full);
  }
  raw.assign(raw.size(), '\0');
  ASSERT_TRUE(info.hasMessage());
  const VelaBeRequest message = info.getBeRequest();
  EXPECT_EQ(std::string(static_cast<const char*>(message.msgBuffer()),
                        static_cast<size_t>(message.msgDataLength())),
            "interpret me");
  ASSERT_TRUE(info.hasWorkflow());
  EXPECT_STREQ(info.getWorkflow().getWorkflowService().getService(), "OmService");
  EXPECT_FALSE(info.hasException());
  ASSERT_TRUE(info.hasTheme());
  VelaThemeInfo theme;
  EXPECT_TRUE(element.queryTheme(theme, info.getTheme()));
  EXPECT_TRUE(element.closeTheme(info.getTheme()));
  // Unconnected, nothing is interpreted.
  VelaBusinessElement unconnected;
  VelaMessageInfo none;
  EXPECT_FALSE(unconnected.interpretMessage(none, message));
  EXPECT_EQ(unconnected.error().returnCode(Vela::Primary), PYLORC_NOT_CONNECTED);
}

}  // namespace
