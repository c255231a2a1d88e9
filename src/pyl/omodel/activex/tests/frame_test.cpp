// The server frame: registration, class objects, unloading, and the type
// library's tables against its data file.
#include "com/registration_store.h"
#include "oslayer/shared_library.h"
#include "script_env.h"

namespace pylx_test {
namespace {

using Frame = RegisteredServer;

// Every class of the library, those it marks not creatable included.
#define PYLX_CLASS(Name) \
  { u## #Name, CLSID_##Name }
const std::vector<std::pair<std::u16string, CLSID>> kServed = {PYLX_CLASS(VelaClient),
                                                               PYLX_CLASS(VelaBusinessElement),
                                                               PYLX_CLASS(VelaSecurityDef),
                                                               PYLX_CLASS(VelaGetOptions),
                                                               PYLX_CLASS(VelaError),
                                                               PYLX_CLASS(VelaLogInformation),
                                                               PYLX_CLASS(VelaExceptionMessage),
                                                               PYLX_CLASS(VelaReportOptions),
                                                               PYLX_CLASS(VelaClientRequest),
                                                               PYLX_CLASS(VelaClientResponse),
                                                               PYLX_CLASS(VelaBeRequest),
                                                               PYLX_CLASS(VelaBeResponse),
                                                               PYLX_CLASS(VelaSubject),
                                                               PYLX_CLASS(VelaILSData),
                                                               PYLX_CLASS(VelaSyncpointDef),
                                                               PYLX_CLASS(VelaTimestamp),
                                                               PYLX_CLASS(VelaRetrieveOptions),
                                                               PYLX_CLASS(VelaStoreOptions),
                                                               PYLX_CLASS(VelaExceptionOptions),
                                                               PYLX_CLASS(VelaStorable),
                                                               PYLX_CLASS(VelaStorageQueue),
                                                               PYLX_CLASS(VelaDirectoryAgent),
                                                               PYLX_CLASS(VelaDirectoryItem),
                                                               PYLX_CLASS(VelaPublication),
                                                               PYLX_CLASS(VelaSubscription),
                                                               PYLX_CLASS(VelaDirectoryAccess),
                                                               PYLX_CLASS(VelaBusinessFlow),
                                                               PYLX_CLASS(VelaBusinessService),
                                                               PYLX_CLASS(VelaRoute),
                                                               PYLX_CLASS(VelaRouteList),
                                                               PYLX_CLASS(VelaTrailer),
                                                               PYLX_CLASS(VelaTrailerList),
                                                               PYLX_CLASS(VelaConfig),
                                                               PYLX_CLASS(VelaSystemConfig),
                                                               PYLX_CLASS(VelaWorkflowService),
                                                               PYLX_CLASS(VelaWorkflow),
                                                               PYLX_CLASS(VelaEteInfo),
                                                               PYLX_CLASS(VelaExcErrorData),
                                                               PYLX_CLASS(VelaExceptionInfo),
                                                               PYLX_CLASS(VelaMessageInfo),
                                                               PYLX_CLASS(VelaThemeInfo)};
#undef PYLX_CLASS

using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNow = HRESULT (*)();

TEST_F(Frame, EveryServedClassIsRegisteredAndMadeByBothProgIds) {
  com::store::Store store;
  ASSERT_EQ(com::store::readStore(&store), S_OK);
  ASSERT_EQ(kServed.size(), 41u);
  for (const auto& [name, clsid] : kServed) {
    const std::string text(name.begin(), name.end());
    const com::store::ClassEntry* entry = store.findClass(clsid);
    ASSERT_NE(entry, nullptr) << text;
    EXPECT_EQ(entry->threading, "Apartment");
    EXPECT_EQ(entry->description, text + " Class");
    ASSERT_TRUE(entry->typeLibrary.has_value());
    EXPECT_EQ(*entry->typeLibrary, LIBID_VELAXLib);
    const std::u16string progId = u"Vela." + name;
    for (const std::u16string& id : {progId, progId + u".1"}) {
      CLSID found{};
      ASSERT_EQ(CLSIDFromProgID(id.c_str(), &found), S_OK);
      EXPECT_EQ(found, clsid);
      HRESULT hr = E_FAIL;
      com::ComScript object = com::ComScript::create(id, &hr);
      EXPECT_EQ(hr, S_OK) << std::string(id.begin(), id.end());
    }
  }
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_VelaEteInfo, &progId), S_OK) << "not creatable, still served";
  EXPECT_EQ(std::u16string_view(progId), u"Vela.VelaEteInfo.1");
  CoTaskMemFree(progId);
}

TEST_F(Frame, UnknownClassesHaveNoClassObject) {
  osl::SharedLibrary server;
  ASSERT_TRUE(server.load("pylx")) << server.error();
  auto get = reinterpret_cast<GetClassObject>(server.symbol("DllGetClassObject"));
  ASSERT_NE(get, nullptr);
  // An interface's IID is no class of the server.
  for (const CLSID& unknown : {static_cast<CLSID>(IID_IVelaRoute)}) {
    IUnknown* factory = reinterpret_cast<IUnknown*>(0x1);
    EXPECT_EQ(get(unknown, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
  }
  EXPECT_EQ(get(CLSID_VelaRoute, IID_IClassFactory, nullptr), E_POINTER);
}

TEST_F(Frame, ServerStaysWhileATearOffLives) {
  osl::SharedLibrary server;
  ASSERT_TRUE(server.load("pylx")) << server.error();
  auto canUnload = reinterpret_cast<CanUnloadNow>(server.symbol("DllCanUnloadNow"));
  ASSERT_NE(canUnload, nullptr);
  IUnknown* tearOff = nullptr;
  {
    com::ComScript subject = make(u"Vela.VelaSubject");
    ASSERT_EQ(
        subject.object()->QueryInterface(IID_IVelaSubject1, reinterpret_cast<void**>(&tearOff)),
        S_OK);
  }
  EXPECT_EQ(canUnload(), S_FALSE);
  tearOff->Release();
  EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(Frame, UnregisteringLeavesTheTypeLibrary) {
  std::string error;
  ASSERT_EQ(com::registerServerByName("pylx", true, &error), S_OK) << error;
  com::store::Store store;
  ASSERT_EQ(com::store::readStore(&store), S_OK);
  for (const auto& served : kServed) EXPECT_EQ(store.findClass(served.second), nullptr);
  EXPECT_TRUE(store.progIds.empty());
  ASSERT_EQ(store.typeLibraries.size(), 1u);
  EXPECT_EQ(store.typeLibraries[0].libid, LIBID_VELAXLib);
}

}  // namespace
}  // namespace pylx_test
