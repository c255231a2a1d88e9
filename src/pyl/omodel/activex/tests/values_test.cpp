// The small value and option classes as a script drives them: BOOLs,
// selectors, waits, syncpoint arguments, security and inline-service
// buffers, subjects and the directory credentials.
#include "com/safearray.h"
#include "script_env.h"
#include "vela_test/trace_capture.h"

namespace pylx_test {
namespace {

using Values = RegisteredServer;

// Store options state: [version, theme, api, error, options, ils, status, ...].
constexpr LONG kStoreOptionsWord = 4;
// Retrieve options state: the options part (9 elements), then the wait.
constexpr LONG kRetrieveWait = 9;

TEST_F(Values, BooleansAreTrueOnlyForVariantTrue) {
  com::ComScript store = make(u"Vela.VelaStoreOptions");
  // The whole options word is kept, so the test needs no knowledge of which bit stands for the
  // option.
  const uint32_t before = stateElement(store, kStoreOptionsWord).ulVal;
  ASSERT_EQ(store.put(u"NoSyncAllowed", boolOf(1)), S_OK);
  EXPECT_EQ(stateElement(store, kStoreOptionsWord).ulVal, before) << "1 is false";
  ASSERT_EQ(store.put(u"NoSyncAllowed", boolOf(VARIANT_TRUE)), S_OK);
  EXPECT_NE(stateElement(store, kStoreOptionsWord).ulVal, before);
}

TEST_F(Values, PutSelectorKeepsTwoBitsAndThemesRoundTrip) {
  com::ComScript store = make(u"Vela.VelaStoreOptions");
  ASSERT_EQ(store.put(u"Selector", com::Variant::ofI4(7)), S_OK);
  // 7 is binary 111. The two low bits are stored, giving 3, and the next line makes sure that the
  // third bit does not spill into the neighbouring one.
  EXPECT_EQ(stateElement(store, kStoreOptionsWord).ulVal & 0x3u, 3u);
  EXPECT_EQ(stateElement(store, kStoreOptionsWord).ulVal & 0x4u, 0u);
  com::ComScript retrieve = make(u"Vela.VelaRetrieveOptions");
  ASSERT_EQ(retrieve.put(u"Theme", com::Variant::ofI4(-1)), S_OK);
  // The state holds the theme unsigned; the cast turns 0xFFFFFFFF back into -1.
  EXPECT_EQ(static_cast<int32_t>(stateElement(retrieve, 1).ulVal), -1);
}

TEST_F(Values, WaitIndefiniteFalseLeavesNoWait) {
  com::ComScript retrieve = make(u"Vela.VelaRetrieveOptions");
  ASSERT_EQ(retrieve.put(u"WaitInterval", com::Variant::ofI4(5000)), S_OK);
  EXPECT_EQ(stateElement(retrieve, kRetrieveWait).ulVal, 5000u);
  // False does not bring back the 5000 set before: the wait becomes 0. True stores 0xFFFFFFFF, the
  // usual Windows value for an endless wait, in the same element, so the last of these puts
  // decides.
  ASSERT_EQ(retrieve.put(u"WaitIndefinite", boolOf(VARIANT_FALSE)), S_OK);
  EXPECT_EQ(stateElement(retrieve, kRetrieveWait).ulVal, 0u);
  ASSERT_EQ(retrieve.put(u"WaitIndefinite", boolOf(VARIANT_TRUE)), S_OK);
  EXPECT_EQ(stateElement(retrieve, kRetrieveWait).ulVal, 0xFFFFFFFFu);
}

// An object that claims to be a syncpoint definition and hands out a state
// of version 3.
class ForgedSyncpoint : public IVelaSyncpointDef {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    // One pointer serves for all three identifiers because the class has a single chain of bases.
    // The query has to succeed, or the object would be refused before its state is looked at.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IVelaSyncpointDef) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed counts, as the object lives on the test's stack and must not delete itself. It has to
  // outlive every user of the pointer.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    // Answers only member 99, through which the state is fetched, and only when there is a place
    // for the result.
    if (id != 99 || !result) return DISP_E_MEMBERNOTFOUND;
    result->vt = VT_ARRAY | VT_VARIANT;
    // The caller takes over the array through the result variant.
    result->parray = SafeArrayCreateVector(VT_VARIANT, 0, 3);
    VARIANT* e = nullptr;
    // Locks the array and gives direct access to its elements; SafeArrayUnaccessData below must
    // follow, because a locked array cannot be destroyed.
    SafeArrayAccessData(result->parray, reinterpret_cast<void**>(&e));
    for (int i = 0; i < 3; ++i) {
      e[i].vt = VT_UI4;
      // Element 0 is the version, set to 3; the other two are filler with the value 1.
      e[i].ulVal = i == 0 ? 3 : 1;
    }
    SafeArrayUnaccessData(result->parray);
    return S_OK;
  }
  // The two setters have to exist for the class to be complete; they accept anything and keep
  // nothing.
  HRESULT put_Type(int32_t) override { return S_OK; }
  HRESULT put_Context(VARIANT) override { return S_OK; }
};

// Every element's type and number, texts and vectors by length.
std::vector<std::pair<VARTYPE, uint64_t>> shapeOf(const VARIANT& v) {
  std::vector<std::pair<VARTYPE, uint64_t>> shape;
  // Starts at -1 so that the loop does not run at all if the bound cannot be read.
  LONG upper = -1;
  SafeArrayGetUBound(v.parray, 1, &upper);
  for (LONG i = 0; i <= upper; ++i) {
    // Declared inside the loop, so each round starts with an empty variant for SafeArrayGetElement
    // to copy into.
    com::Variant e;
    SafeArrayGetElement(v.parray, &i, e.put());
    LONG last = -1;
    if (e.vt & VT_ARRAY) SafeArrayGetUBound(e.parray, 1, &last);
    // An upper bound of 23 in a nested array gives the length 24. Numbers are cut to 32 bits
    // because a 32-bit value fills only the lower half of the union, and what stands in the upper
    // half could make equal states look different.
    shape.emplace_back(e.vt, e.vt == VT_BSTR   ? SysStringLen(e.bstrVal)
                             : e.vt & VT_ARRAY ? static_cast<uint64_t>(last + 1)
                                               : e.ullVal & 0xFFFFFFFFu);
  }
  return shape;
}

// The SyncpointDef put of each option class, early bound: a compiled
// client may pass any object.
HRESULT putSyncpoint(IDispatch* options, IVelaSyncpointDef* argument) {
  com::Ptr<IVelaStoreOptions> store;
  // Each class answers only for its own interface, so the first query that succeeds tells which
  // class this is. What fails both must be the report options.
  if (SUCCEEDED(options->QueryInterface(IID_IVelaStoreOptions, store.putVoid())))
    return store->put_SyncpointDef(argument);
  com::Ptr<IVelaRetrieveOptions> retrieve;
  if (SUCCEEDED(options->QueryInterface(IID_IVelaRetrieveOptions, retrieve.putVoid())))
    return retrieve->put_SyncpointDef(argument);
  com::Ptr<IVelaReportOptions> report;
  EXPECT_EQ(options->QueryInterface(IID_IVelaReportOptions, report.putVoid()), S_OK);
  return report->put_SyncpointDef(argument);
}

TEST_F(Values, SyncpointArgumentsThatAreRefusedLeaveTheOptions) {
  com::ComScript sync = make(u"Vela.VelaSyncpointDef");
  // Gives the definition a type, so the put that is accepted at the end has something to change in
  // the options.
  ASSERT_EQ(sync.put(u"Type", com::Variant::ofI4(1)), S_OK);
  com::ComScript timestamp = make(u"Vela.VelaTimestamp");
  ForgedSyncpoint forged;
  for (const char16_t* progId :
       {u"Vela.VelaStoreOptions", u"Vela.VelaRetrieveOptions", u"Vela.VelaReportOptions"}) {
    com::ComScript options = make(progId);
    // Taken anew for each class; all the refused puts below must leave exactly this shape.
    const auto before = shapeOf(state(options));
    EXPECT_EQ(
        putSyncpoint(options.object(), reinterpret_cast<IVelaSyncpointDef*>(timestamp.object())),
        E_NOINTERFACE);
    EXPECT_EQ(putSyncpoint(options.object(), &forged), E_INVALIDARG) << "version 3";
    EXPECT_EQ(putSyncpoint(options.object(), nullptr), E_POINTER);
    EXPECT_EQ(options.put(u"SyncpointDef", com::Variant::ofDispatch(timestamp.object())),
              DISP_E_TYPEMISMATCH)
        << "late bound, the table refuses it";
    EXPECT_EQ(shapeOf(state(options)), before);
    // The one put that is accepted. It also shows that shapeOf can see a change, without which the
    // equality before it would prove little.
    ASSERT_EQ(options.put(u"SyncpointDef", com::Variant::ofDispatch(sync.object())), S_OK);
    EXPECT_NE(shapeOf(state(options)), before);
  }
}

TEST_F(Values, SecurityBufferLengths) {
  com::ComScript security = make(u"Vela.VelaSecurityDef");
  const com::Variant three = com::Variant::ofText(u"abc");
  struct Case {
    int32_t length;
    HRESULT result;
    const char16_t* description;
  };
  // "abc" has three characters, so 3 is the longest length accepted and 4 the first one refused.
  // Of the negative lengths, -1 is accepted while -2 gives an error of its own.
  const Case cases[] = {
      {-1, S_OK, nullptr},
      {2, S_OK, nullptr},
      {3, S_OK, nullptr},
      {4, E_FAIL, u"Specified data length is greater than actual buffer length."},
      {-2, E_FAIL, u"Data length must have a positive value."},
      {0, S_OK, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        security.call(u"SetBuffer", {com::Variant::ofI4(1), three, com::Variant::ofI4(c.length)}),
        c.result)
        << c.length;
    // Only the failing cases carry a description; after a success the error is not looked at.
    if (c.description) {
      EXPECT_EQ(security.error().description, c.description);
      EXPECT_EQ(security.error().source, u"Vela.VelaSecurityDef.1");
    }
  }
  // Length 0 clears whatever the data hold.
  EXPECT_EQ(security.call(u"SetBuffer",
                          {com::Variant::ofI4(1), com::Variant::ofI4(9), com::Variant::ofI4(0)}),
            S_OK);
}

// The inline-service data the layer refuses (a type it does not take, a
// number stored before without Replace) are the layer's error for the
// script to read, not a lack of memory; what was stored stays.
TEST_F(Values, InlineDataTheLayerRefusesAreItsError) {
  constexpr int32_t kService = 2, kLayerType = 0;
  struct Case {
    const char* what;
    bool replace;
    int32_t secondType;
    HRESULT second;
    const char16_t* told;
    uint8_t kept;
  };
  // Each case stores twice under number 7. The last column is the byte expected afterwards: 1
  // where the second store is refused and the first must survive, 2 where Replace lets it through.
  const Case cases[] = {
      {"the same number again", false, kService, static_cast<HRESULT>(0x80040011),
       u"already exists", 1},
      {"a type the layer does not take", false, kLayerType, static_cast<HRESULT>(0x80040007),
       u"not SERVICE or XPTDATA", 1},
      {"the same number, replacing", true, kService, S_OK, nullptr, 2},
  };
  for (const Case& c : cases) {
    com::ComScript ils = make(u"Vela.VelaILSData");
    ASSERT_EQ(ils.put(u"Replace", boolOf(c.replace ? VARIANT_TRUE : VARIANT_FALSE)), S_OK);
    // The buffer starts with a zero byte, so code that treated the data as text and stopped at the
    // zero would not give back both bytes.
    auto set = [&](uint8_t byte, int32_t type) {
      return ils.call(u"SetBuffer",
                      {arrayOf(VT_UI1, std::vector<uint8_t>{0, byte}), com::Variant::ofI4(-1),
                       com::Variant::ofI4(7), com::Variant::ofI4(type)});
    };
    // Stored under a number not used before, so it succeeds with Replace on or off and gives the
    // second call something to collide with.
    ASSERT_EQ(set(1, kService), S_OK) << c.what;
    EXPECT_EQ(set(2, c.secondType), c.second) << c.what;
    if (c.told) {
      EXPECT_TRUE(ils.error().hasInfo) << c.what;
      EXPECT_EQ(ils.error().source, u"Vela.VelaILSData.1") << c.what;
      EXPECT_NE(ils.error().description.find(c.told), std::u16string::npos) << c.what;
    }
    com::Variant length, data;
    com::Variant lengthRef;
    // GetBuffer has an argument for the length besides its result, so a variable is passed by
    // reference, as a script would do it.
    lengthRef.vt = VT_BYREF | VT_VARIANT;
    lengthRef.pvarVal = &length;
    ASSERT_EQ(ils.call(u"GetBuffer", {lengthRef, com::Variant::ofI4(7)}, &data), S_OK) << c.what;
    // lengthRef only borrows the other variant. Emptied after the call, it no longer points there
    // when it is destroyed.
    lengthRef.vt = VT_EMPTY;
    EXPECT_EQ(bytesOf(data), (std::vector<uint8_t>{0, c.kept})) << c.what;
  }
}

TEST_F(Values, SubjectStyleWithoutValueIsTheDefault) {
  com::ComScript subject = make(u"Vela.VelaSubject");
  ASSERT_EQ(subject.put(u"SubjectStyle", com::Variant::ofI4(1)), S_OK);
  EXPECT_EQ(stateElement(subject, 2).intVal, 1);
  std::vector<com::Variant> missing{com::Variant::missing()};
  // Puts the property by its number, 1, with the argument marked as left out. The style must fall
  // back to 3, not stay at the 1 set before.
  ASSERT_EQ(subject.invoke(1, DISPATCH_PROPERTYPUT, missing, nullptr, true), S_OK);
  EXPECT_EQ(stateElement(subject, 2).intVal, 3);
  com::Ptr<IDispatch> obsolete;
  // The obsolete interface belongs to the same object, so what is put through it shows in the
  // state read through subject.
  ASSERT_EQ(subject.object()->QueryInterface(IID_IVelaSubject1, obsolete.putVoid()), S_OK);
  com::ComScript old(obsolete.get());
  ASSERT_EQ(old.put(u"SubjectStyle", com::Variant::ofI4(2)), S_OK);
  EXPECT_EQ(stateElement(subject, 2).intVal, 2);
  std::vector<com::Variant> none;
  // This time there is no argument at all, which must have the same effect as one marked missing.
  // The 2 set just before makes the return to 3 visible.
  ASSERT_EQ(old.invoke(1, DISPATCH_PROPERTYPUT, none, nullptr), S_OK);
  EXPECT_EQ(stateElement(subject, 2).intVal, 3);
}

TEST_F(Values, PasswordIsNeverReadBackNorTraced) {
  // Opened before the object is made, so its creation is covered by the search below as well.
  vela_test::TraceCapture trace;
  com::ComScript access = make(u"Vela.VelaDirectoryAccess");
  ASSERT_EQ(access.put(u"UserId", com::Variant::ofText(u"cn=operator")), S_OK);
  ASSERT_EQ(access.put(u"Password", com::Variant::ofText(u"Sesame-4711")), S_OK);
  EXPECT_EQ(getText(access, u"Password"), u"");
  EXPECT_EQ(getText(access, u"UserId"), u"cn=operator");
  com::Ptr<IVelaDirectoryAccess> dual;
  ASSERT_EQ(access.object()->QueryInterface(IID_IVelaDirectoryAccess, dual.putVoid()), S_OK);
  // Called through the vtable, since a script has no way to pass a null result pointer.
  EXPECT_EQ(dual->get_Password(nullptr), E_POINTER);
  EXPECT_EQ(dual->get_UserId(nullptr), E_POINTER);
  // Both flags are needed for the search to mean anything: they prove that returned texts do reach
  // the trace and that the password call was recorded, so the absence of the value is not just the
  // absence of lines.
  bool userSeen = false, passwordPutTraced = false;
  for (const std::string& line : trace.lines()) {
    EXPECT_EQ(line.find("Sesame"), std::string::npos) << line;
    if (line.find("Return value: cn=operator") != std::string::npos) userSeen = true;
    if (line.find("CVelaDirectoryAccess::put_Password") != std::string::npos &&
        line.find("Entry") != std::string::npos)
      passwordPutTraced = true;
  }
  EXPECT_TRUE(userSeen);
  EXPECT_TRUE(passwordPutTraced) << "the call is traced, its value is not";
  // Nor is it in the state array any script may read.
  EXPECT_EQ(stateElement(access, 1).vt, VT_BSTR);
  EXPECT_EQ(std::u16string(stateElement(access, 1).bstrVal), u"cn=operator");
  // Kept as a variant of its own, so the text stays alive while it is compared below.
  const com::Variant password = stateElement(access, 2);
  ASSERT_EQ(password.vt, VT_BSTR);
  // A null BSTR stands for an empty text, but a std::u16string must not be built from a null
  // pointer.
  EXPECT_EQ(std::u16string(password.bstrVal ? password.bstrVal : u""), u"");
}

}  // namespace
}  // namespace pylx_test
