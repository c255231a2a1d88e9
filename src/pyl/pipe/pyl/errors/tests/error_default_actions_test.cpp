// The default actions a failed send chooses on its own, on an element
// without analysis exits, where the defaults decide.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/call_gate.h"
#include "errors/tests/error_test_fixture.h"
#include "pyl/pyl_error_profile.h"

namespace pyl::test {
namespace {

class ErrorDefaultActions : public ErrorProfileTest {};

TEST_F(ErrorDefaultActions, AFailedResponseGoesToTheExceptionServiceAFailedRequestNowhere) {
  openRequestRoad("request");
  const HTHEME serverTheme = newTheme(server_);
  RoadMessage got;
  ASSERT_EQ(receive(server_, serverTheme, got, 4096), 1);
  struct Case {
    HPYL from;
    HTHEME theme;
    const char* service;  // null: a response along the theme's workflow
    uint32_t callType;
    uint32_t performed;
    size_t messages;
  } cases[] = {
      {server_, serverTheme, nullptr, PYLCALLTYPE_PUTRESPONSE, PYLACTION_EMS, 1},
      {client_, newTheme(client_), "RAWSVC", PYLCALLTYPE_PUTREQUEST, 0, 0},
  };
  for (const Case& c : cases) {
    {
      FailedCall call(c.from, c.callType);
      RoadMessage message;
      message.data = "answer";
      std::strcpy(message.message.FormatName, "NOSUCHFORMAT");  // fails after routing
      EXPECT_EQ(send(c.from, c.theme, c.service, message), 0);
      EXPECT_EQ(call.context().errorActions & PYLACTION_EMS, c.performed) << c.callType;
      call.finish();
      EXPECT_EQ(call.record().PerformedActions, c.performed) << c.callType;
    }
    EXPECT_EQ(exceptionMessages(reader_).size(), c.messages) << c.callType;
  }
}

}  // namespace
}  // namespace pyl::test
