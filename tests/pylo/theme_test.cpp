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

// A client and an element over one queue manager; the element interprets
// the raw bytes of a request waiting for it.
class MessageInterpretation : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(client_.isConnected() && element_.isConnected()); }
  static std::string textOf(VelaError& error) {
    const char* text = error.errorText(Vela::Primary, Vela::Full);
    return text ? text : "(none)";
  }
  // Put persistent, so it waits in the database, and committed.
  void putWaiting(VelaClientRequest& request) {
    request.setFormatName(pylo_test::kFormat);
    request.setPersistence(Vela::Persistent);
    ASSERT_TRUE(client_.put(request) && client_.commitLocal()) << textOf(client_.error());
  }
  // The element's interpretation of raw, its theme asked for.
  void interpret(std::string& raw, VelaMessageInfo& info) {
    const VelaBeRequest held = pylo_test::requestOver(raw);
    ASSERT_TRUE(element_.interpretMessage(info, held, VELA_INTMSG_THEME))
        << textOf(element_.error());
  }
  static std::string dataOf(const VelaBeRequest& message) {
    return std::string(static_cast<const char*>(message.msgBuffer()),
                       static_cast<size_t>(message.msgDataLength()));
  }

  pylo_test::SessionEnvironment environment_;
  VelaClient client_{"OmClient"};
  VelaBusinessElement element_{"OmServer"};
};

// A request with its trailers interpreted by the element: the message, its
// workflow and a new theme, each kept when the request goes.
TEST_F(MessageInterpretation, ARequestWithTrailersGivesMessageWorkflowAndTheme) {
  VelaClientRequest request("OmService", "interpret me", 12);
  putWaiting(request);
  std::string raw = waitingMessage(environment_.home(), "OM.REQUESTS");
  ASSERT_GT(raw.size(), 12u) << "the trailers travel with the data";
  VelaMessageInfo info;
  interpret(raw, info);
  raw.assign(raw.size(), '\0');
  ASSERT_TRUE(info.hasMessage());
  const VelaBeRequest message = info.getBeRequest();
  EXPECT_EQ(dataOf(message), "interpret me");
  ASSERT_TRUE(info.hasWorkflow());
  EXPECT_STREQ(info.getWorkflow().getWorkflowService().getService(), "OmService");
  EXPECT_FALSE(info.hasException());
  ASSERT_TRUE(info.hasTheme());
  VelaThemeInfo theme;
  EXPECT_TRUE(element_.queryTheme(theme, info.getTheme()));
  EXPECT_TRUE(element_.closeTheme(info.getTheme()));
  // Unconnected, nothing is interpreted.
  VelaBusinessElement unconnected;
  VelaMessageInfo none;
  EXPECT_FALSE(unconnected.interpretMessage(none, message));
  EXPECT_EQ(unconnected.error().returnCode(Vela::Primary), PYLORC_NOT_CONNECTED);
}

// A request put on a theme built with a trailer carries the trailer's
// data. OmService's route names no product level, so the trailer goes as a
// plain one (persistence needs level 300): the element's interpretation
// gives a theme that keeps none.
TEST_F(MessageInterpretation, ATrailerBuiltIntoTheThemeTravelsWithTheRequest) {
  VelaClientRequest first("OmService", "first", 5);
  first.setFormatName(pylo_test::kFormat);
  first.setPersistence(Vela::NotPersistent);
  ASSERT_TRUE(client_.put(first)) << textOf(client_.error());
  const std::string carried = "kept for the answer";
  VelaThemeInfo parts;
  VelaTrailerList trailers;
  trailers.add(VelaTrailer(Vela::IlsUser, 77, carried.data(), carried.size()));
  parts.setTrailers(trailers);
  VelaTheme built;
  ASSERT_TRUE(client_.buildTheme(built, first.theme(), parts, VELA_THEMEPART_TRAILERS, true))
      << textOf(client_.error());
  VelaClientRequest request("OmService", "with a trailer", 14);
  // The theme set is the put's only with use-theme: otherwise the put
  // starts a theme of its own, which has no trailer.
  request.setTheme(built);
  request.setUseTheme(true);
  putWaiting(request);
  EXPECT_EQ(*request.theme(), *built);
  std::string raw = waitingMessage(environment_.home(), "OM.REQUESTS");
  EXPECT_NE(raw.find(carried), std::string::npos) << "the trailer's data travel";
  VelaMessageInfo info;
  interpret(raw, info);
  ASSERT_TRUE(info.hasMessage());
  EXPECT_EQ(dataOf(info.getBeRequest()), "with a trailer");
  ASSERT_TRUE(info.hasTheme());
  VelaThemeInfo received;
  ASSERT_TRUE(element_.queryTheme(received, info.getTheme())) << textOf(element_.error());
  EXPECT_EQ(received.getTrailers().getCount(), 0u);
  EXPECT_TRUE(element_.closeTheme(info.getTheme()));
}

}  // namespace
