// What the session operations hand the object API, over a session that
// records its calls: the connect options (bit 16 always set) and arguments
// refused before any call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/ptr.h"
#include "messages/message_classes.h"
#include "session/context_ops.h"
#include "values/small_values.h"

namespace {

// The part of a session the connect road uses, recording what it is given.
struct RecordingSession {
  bool connect(const char* name, unsigned long options, const VelaSecurityDef&, const char* model,
               const VelaILSData&, const VelaDirectoryAccess& access) {
    const auto text = [](const char* t) { return std::string(t ? t : "(null)"); };
    calls.push_back(
        {text(name), options, text(model), text(access.getUserId()), text(access.getPassword())});
    return true;
  }
  VelaError& error() { return none; }
  bool anyError() const { return failed; }

  struct Call {
    std::string name;
    unsigned long options;
    std::string model;
    std::string userId;
    std::string password;
  };
  std::vector<Call> calls;
  VelaError none;
  bool failed = false;
};

class Recorder : public pylx::PylxContextImpl<RecordingSession> {
 public:
  using PylxContextImpl::receive;
  RecordingSession recorded;

 protected:
  RecordingSession& session() override { return recorded; }
  const CLSID& classId() const override { return CLSID_VelaClient; }
  IUnknown* owner() override { return nullptr; }
};

TEST(ContextConnect, OptionsAlwaysCarryBit16) {
  Recorder recorder;
  const com::Variant missing = com::Variant::missing();
  com::Bstr name(u"OmClient"), model(u"");
  for (int32_t given : {0, 4, 16}) {
    ASSERT_EQ(recorder.connect(IID_IVelaClient, name.get(), given, missing, model.get(), missing,
                               missing),
              S_OK);
  }
  ASSERT_EQ(recorder.recorded.calls.size(), 3u);
  EXPECT_EQ(recorder.recorded.calls[0].options, 16u);
  EXPECT_EQ(recorder.recorded.calls[1].options, 20u);
  EXPECT_EQ(recorder.recorded.calls[2].options, 16u);
  EXPECT_EQ(recorder.recorded.calls[0].name, "OmClient");
}

// The password goes to the session by the server's own road: the state
// array a script could read has none.
TEST(ContextConnect, DirectoryCredentialsReachTheSessionWhole) {
  Recorder recorder;
  auto* object = com::ComObject<pylx::CVelaDirectoryAccess>::createRaw(pylx::module());
  com::Ptr<IVelaDirectoryAccess> access;
  ASSERT_EQ(object->QueryInterface(IID_IVelaDirectoryAccess, access.putVoid()), S_OK);
  com::Bstr user(u"cn=operator"), password(u"Sesame-4711");
  ASSERT_EQ(access->put_UserId(user.get()), S_OK);
  ASSERT_EQ(access->put_Password(password.get()), S_OK);
  const com::Variant missing = com::Variant::missing();
  com::Bstr name(u"OmClient");
  ASSERT_EQ(recorder.connect(IID_IVelaClient, name.get(), 0, missing, nullptr, missing,
                             com::Variant::ofDispatch(access.get())),
            S_OK);
  ASSERT_EQ(recorder.recorded.calls.size(), 1u);
  EXPECT_EQ(recorder.recorded.calls[0].userId, "cn=operator");
  EXPECT_EQ(recorder.recorded.calls[0].password, "Sesame-4711");
}

TEST(ContextConnect, UnusableArgumentsAreRefusedBeforeAnyCall) {
  Recorder recorder;
  const com::Variant missing = com::Variant::missing();
  const com::Variant text = com::Variant::ofText(u"not an object");
  com::Bstr name(u"OmClient");
  const std::vector<std::vector<com::Variant>> cases = {
      {text, missing, missing}, {missing, text, missing}, {missing, missing, text}};
  for (const auto& c : cases)
    EXPECT_EQ(recorder.connect(IID_IVelaClient, name.get(), 0, c[0], nullptr, c[1], c[2]),
              E_INVALIDARG);
  EXPECT_TRUE(recorder.recorded.calls.empty());
}

// The business element hands over a request that came even while the
// session holds an error; the client lets the error win.
TEST(ContextConnect, AReceivedMessageAndAnErrorState) {
  Recorder recorder;
  recorder.recorded.failed = true;
  const com::Variant missing = com::Variant::missing();
  auto arrives = [](VelaGetOptions&) { return new PylxBeRequest(); };
  IVelaBeRequest* request = nullptr;
  EXPECT_EQ(recorder.receive<pylx::CVelaBeRequest>(IID_IVelaBusinessElement, missing, nullptr,
                                                   &request, false, "request", arrives),
            S_OK);
  ASSERT_NE(request, nullptr);
  request->Release();
  request = reinterpret_cast<IVelaBeRequest*>(0x1);
  EXPECT_TRUE(FAILED(recorder.receive<pylx::CVelaBeRequest>(IID_IVelaClient, missing, nullptr,
                                                            &request, true, "response", arrives)));
  EXPECT_EQ(request, nullptr);
  auto nothing = [](VelaGetOptions&) { return static_cast<PylxBeRequest*>(nullptr); };
  recorder.recorded.failed = false;
  EXPECT_EQ(recorder.receive<pylx::CVelaBeRequest>(IID_IVelaBusinessElement, missing, nullptr,
                                                   &request, false, "request", nothing),
            S_OK);
  EXPECT_EQ(request, nullptr);
}

}  // namespace
