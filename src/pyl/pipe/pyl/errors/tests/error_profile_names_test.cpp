// Which directory profile a failed call gets: its own, else its element's,
// else its subnet's, each name tried only when the one before is missing
// or unknown.
#include <gtest/gtest.h>

#include "core/call_gate.h"
#include "core/text_fields.h"
#include "errors/tests/error_test_fixture.h"
#include "pyl/pyl_error_profile.h"

namespace pyl::test {
namespace {

class ErrorProfileNames : public ErrorProfileTest {};

TEST_F(ErrorProfileNames, CallThenElementThenSubnet) {
  struct Case {
    const char* element;  // entry's profile / subnet's profile, see the fixture file
    const char* callProfile;
    uint32_t requested;
  } cases[] = {
      {"ELEMPROF", "", PYLACTION_LOG},          // element's, trailing blanks trimmed
      {"ELEMPROF", "RESETS", PYLACTION_RESET},  // the call's own wins
      {"ELEMPROF", "NOSUCH", PYLACTION_LOG},    // unknown call profile: the element's
      {"ELEMNONE", "", PYLACTION_NULL},         // no element profile: the subnet's
      {"ELEMUNKNOWN", "", PYLACTION_NULL},      // unknown element profile: the subnet's
      {"ELEMLONE", "", PYLACTION_ALERT},        // neither: the default actions
  };
  for (const Case& c : cases) {
    const HPYL server = openElement(PYL_ELEMENT_SERVER, c.element);
    {
      FailedCall call(server, PYLCALLTYPE_GETREQUEST);
      copyField(call.record().ErrorProfileName, c.callProfile);
      call.context().errorActions = PYLACTION_ALERT;
      const PYLERROR& status = call.finish();
      EXPECT_EQ(call.record().RequestedActions, c.requested) << c.element << "/" << c.callProfile;
      EXPECT_EQ(status.Main.ReturnCode, 99u) << c.element << "/" << c.callProfile;
    }
    closeElement(server);
  }
}

}  // namespace
}  // namespace pyl::test
