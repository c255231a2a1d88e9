// The set-up of the COM server's session tests: the server registered in a
// store of the test's own (which peers started from the test inherit), and
// the object API's session environment (LDIF directory, embedded queue
// manager, peer processes).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

  // A client request for service that holds text.
  static com::ComScript requestFor(std::u16string_view service, std::u16string_view text) {
    com::ComScript request = make(u"Vela.VelaClientRequest");
    EXPECT_EQ(request.put(u"ServiceName", com::Variant::ofText(service)), S_OK);
    EXPECT_EQ(request.call(u"SetMsgBuffer", {com::Variant::ofText(text)}), S_OK);
    return request;
  }

  // A request for the service (the directory's format, not persistent)
  // put through client and committed.
  static void putRequest(com::ComScript& client) {
    com::ComScript request = requestFor(u"OmService", u"ping");
    EXPECT_EQ(request.put(u"FormatName", com::Variant::ofText(u"OMREQ")), S_OK);
    EXPECT_EQ(request.put(u"Persistence", com::Variant::ofI4(0)), S_OK);
    EXPECT_EQ(client.call(u"Put", {com::Variant::ofDispatch(request.object())}), S_OK)
        << std::string(client.error().description.begin(), client.error().description.end());
    EXPECT_EQ(client.call(u"CommitLocal", {}), S_OK);
  }

  // Options whose syncpoint definition keeps the call out of a unit of work.
  static com::ComScript outsideUnitOfWork(std::u16string_view progId) {
    com::ComScript options = make(progId);
    com::ComScript none = make(u"Vela.VelaSyncpointDef");
    EXPECT_EQ(none.put(u"Type", com::Variant::ofI4(0)), S_OK);
    EXPECT_EQ(options.put(u"SyncpointDef", com::Variant::ofDispatch(none.object())), S_OK);
    return options;
  }

  // Every byte value, NUL among them, high to low.
  static std::vector<uint8_t> everyByte() {
    std::vector<uint8_t> bytes;
    for (int i = 255; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(i));
    return bytes;
  }

  // The bytes of a message object's data.
  static std::vector<uint8_t> body(com::ComScript& message) {
    com::Variant data;
    EXPECT_EQ(message.get(u"MsgBuffer", &data), S_OK);
    return bytesOf(data);
  }

  pylo_test::SessionEnvironment environment;
};

}  // namespace pylx_test
