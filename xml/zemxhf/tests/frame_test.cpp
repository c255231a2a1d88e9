// The server frame: class objects, registration and names.
#include "oslayer/shared_library.h"
#include "script_env.h"

namespace zemxhf_test {
namespace {

using Frame = RegisteredServer;

TEST_F(Frame, OnlyCreatableClassesHaveClassObjects) {
  // The library is loaded directly and its entry point called by hand, so the answers come from
  // the server itself and not from the registry.
  osl::SharedLibrary server;
  ASSERT_TRUE(server.load("zemxhf")) << server.error();
  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  auto get = reinterpret_cast<GetClassObject>(server.symbol("DllGetClassObject"));
  ASSERT_NE(get, nullptr);
  for (const CLSID* clsid : {&CLSID_ZemField, &CLSID_ZemRange, &CLSID_ZemError}) {
    IUnknown* factory = nullptr;
    // These classes exist in the server but are made only by other objects. The request must fail
    // and also leave the factory pointer null.
    EXPECT_EQ(get(*clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
  }
  IUnknown* factory = nullptr;
  ASSERT_EQ(get(CLSID_ZemDate, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  factory->Release();
  EXPECT_EQ(get(CLSID_ZemDate, IID_IClassFactory, nullptr), E_POINTER);
}

TEST_F(Frame, RegistrationGivesVersionedProgIds) {
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_ZemDate, &progId), S_OK);
  EXPECT_EQ(std::u16string_view(progId), u"Zem.ZemDate.1");
  // The ProgID is allocated for the caller, who frees it with the COM task allocator.
  CoTaskMemFree(progId);
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"Zem.ZemTimeZone.1", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ZemTimeZone);
  // A class that clients cannot create gets no ProgID, so the name is unknown to the platform.
  EXPECT_EQ(CLSIDFromProgID(u"Zem.ZemField", &clsid), CO_E_CLASSSTRING);
}

TEST_F(Frame, MsecsIsAnAliasOnlyWhenWrittenExactly) {
  com::ComScript date = make(u"Zem.ZemDate");
  DISPID id = 0;
  ASSERT_EQ(date.idOf(u"Msecs", &id), S_OK);
  EXPECT_EQ(id, 14);
  ASSERT_EQ(date.idOf(u"milliseconds", &id), S_OK);
  EXPECT_EQ(id, 14);
  // The declared name Milliseconds resolves in any case, but the alias must match letter for
  // letter. The obsolete interface declares Msecs itself, and there "msecs" does resolve.
  EXPECT_EQ(date.idOf(u"msecs", &id), DISP_E_UNKNOWNNAME);
  // The alias leads to the same member: 250 milliseconds become 250000 microseconds.
  ASSERT_EQ(date.put(u"Msecs", com::Variant::ofI4(250)), S_OK);
  EXPECT_EQ(getI4(date, u"Microseconds"), 250000);
}

TEST_F(Frame, StatePropertyHasNoName) {
  com::ComScript zone = make(u"Zem.ZemTimeZone");
  DISPID id = 0;
  // Scripts cannot find the state by name; code that knows the number 94 can still invoke it, as
  // below.
  EXPECT_EQ(zone.idOf(u"State", &id), DISP_E_UNKNOWNNAME);
  std::vector<com::Variant> none;
  com::Variant state;
  ASSERT_EQ(zone.invoke(94, DISPATCH_PROPERTYGET, none, &state), S_OK);
  EXPECT_EQ(state.vt, VT_ARRAY | VT_VARIANT);
}

}  // namespace
}  // namespace zemxhf_test
