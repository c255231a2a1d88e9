// The set-up of the COM server's session tests: the server registered in a
// store of the test's own (which peers started from the test inherit), and
// the object API's session environment (LDIF directory, embedded queue
// manager, peer processes).
#pragma once

#include <memory>

#include "session_environment.h"
#include "variant_arrays.h"
#include "vela_test/registered_com_server.h"
#include "velaxlib.h"

namespace pylx_test {

class ComSessions : public vela_test::RegisteredComServer {
 protected:
  ComSessions() : RegisteredComServer("pylx") {}

  // A session object connected as name; the test fails when it does not connect.
  static com::ComScript connected(std::u16string_view progId, std::u16string_view name) {
    com::ComScript session = make(progId);
    const HRESULT hr = session.call(u"Connect", {com::Variant::ofText(name)});
    EXPECT_EQ(hr, S_OK) << std::string(session.error().description.begin(),
                                       session.error().description.end());
    return session;
  }

  // Options whose syncpoint definition keeps the call out of a unit of work.
  static com::ComScript outsideUnitOfWork(std::u16string_view progId) {
    com::ComScript options = make(progId);
    com::ComScript none = make(u"Vela.VelaSyncpointDef");
    EXPECT_EQ(none.put(u"Type", com::Variant::ofI4(0)), S_OK);
    EXPECT_EQ(options.put(u"SyncpointDef", com::Variant::ofDispatch(none.object())), S_OK);
    return options;
  }

  pylo_test::SessionEnvironment environment;
};

}  // namespace pylx_test
