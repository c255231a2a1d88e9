// Every member of every interface a class lists in ISupportErrorInfo, called
// through the vtable as an early-bound program calls it (no Invoke to clear
// the thread's error object first): a call that fails raises its own error
// object or none, and one that succeeds leaves none, whatever an earlier
// call left on the thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/error_info.h"
#include "com/ptr.h"
#include "com/type_library.h"
#include "com/variant.h"
#include "module_objects.h"

namespace {

using pylx_test::created;
using pylx_test::narrow;

constexpr char16_t kStale[] = u"left by an earlier call";

void leaveStaleErrorObject() { com::raiseError(E_FAIL, IID_IDispatch, u"Earlier.Source", kStale); }

// What the thread's error object says after a call, as a caller reads it.
struct Raised {
  bool any = false;
  GUID guid{};
  std::u16string description;
};

Raised takeErrorObject() {
  Raised raised;
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || !info) return raised;
  raised.any = true;
  info->GetGUID(&raised.guid);
  BSTR text = nullptr;
  if (info->GetDescription(&text) == S_OK && text) {
    raised.description.assign(text, SysStringLen(text));
    SysFreeString(text);
  }
  info->Release();
  return raised;
}

// A member called with empty arguments: zero numbers, null texts and
// objects, empty VARIANTs, null out pointers and, when asked, a null VARIANT
// result, so that many take the E_POINTER or E_INVALIDARG road, which raises
// no error object of its own.
void callOnce(const com::InterfaceInfo& info, const com::MemberInfo& member, void* self,
              bool nullResult, const std::string& name, std::vector<std::string>& faults) {
  std::vector<VARIANT> args(member.paramCount);
  for (VARIANT& arg : args) VariantInit(&arg);
  VARIANT result;
  VariantInit(&result);
  leaveStaleErrorObject();
  const HRESULT hr = member.thunk(self, args.data(), nullResult ? nullptr : &result);
  const Raised raised = takeErrorObject();
  VariantClear(&result);
  if (SUCCEEDED(hr) && raised.any) {
    faults.push_back(name + " succeeded and left an error object");
  } else if (FAILED(hr) && raised.any && raised.description == kStale) {
    faults.push_back(name + " failed with the earlier call's error object");
  } else if (FAILED(hr) && raised.any && raised.guid != info.iid) {
    faults.push_back(name + " failed with another interface's error object");
  }
}

size_t sweep(const com::InterfaceInfo& info, void* self, const std::string& where,
             std::vector<std::string>& faults) {
  size_t called = 0;
  for (uint16_t m = 0; m < info.memberCount; ++m) {
    const com::MemberInfo& member = info.members[m];
    const std::string name = where + "::" + narrow(member.name);
    callOnce(info, member, self, false, name, faults);
    ++called;
    if (member.retval && member.retval->vt == VT_VARIANT) {
      callOnce(info, member, self, true, name + " (null result)", faults);
      ++called;
    }
  }
  return called;
}

TEST(ErrorObjectScope, EveryMemberOfAnErrorReportingInterfaceSetsOrClearsIt) {
  const com::TypeLibraryInfo& library = VELAXLib::library();
  std::vector<std::string> faults;
  size_t classes = 0, called = 0;
  for (uint16_t c = 0; c < library.coclassCount; ++c) {
    const com::CoclassInfo& coclass = library.coclasses[c];
    com::Ptr<IUnknown> object = created(coclass);
    ASSERT_TRUE(object) << narrow(coclass.name);
    com::Ptr<ISupportErrorInfo> support;
    if (object->QueryInterface(IID_ISupportErrorInfo, support.putVoid()) != S_OK) continue;
    ++classes;
    for (uint16_t i = 0; i < coclass.interfaceCount; ++i) {
      const com::InterfaceInfo& info = *coclass.interfaces[i].info;
      if (support->InterfaceSupportsErrorInfo(info.iid) != S_OK) continue;
      com::Ptr<IUnknown> typed;
      ASSERT_EQ(object->QueryInterface(info.iid, typed.putVoid()), S_OK) << narrow(info.name);
      called += sweep(info, typed.get(), narrow(coclass.name) + "." + narrow(info.name), faults);
    }
  }
  EXPECT_GE(classes, 11u);
  EXPECT_GT(called, 300u);
  std::string listed;
  for (const std::string& fault : faults) listed += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " of " << called << " members:" << listed;
}

}  // namespace
