// Error info: one slot per thread, shared by the servers and clients of
// the process.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "com/error_info.h"
#include "com_test_env.h"

namespace comtest {
namespace {

TEST(ComErrorInfo, SetOnOneThreadIsNotSeenOnAnother) {
  ASSERT_EQ(com::raiseError(E_FAIL, IID_ICounter, u"Here", u"set on the main thread"), E_FAIL);
  HRESULT otherThread = S_OK;
  IErrorInfo* seen = reinterpret_cast<IErrorInfo*>(1);
  std::thread([&] { otherThread = GetErrorInfo(0, &seen); }).join();
  EXPECT_EQ(otherThread, S_FALSE);
  EXPECT_EQ(seen, nullptr);
  IErrorInfo* info = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
  com::Bstr description;
  ASSERT_EQ(info->GetDescription(description.put()), S_OK);
  EXPECT_EQ(description.view(), u"set on the main thread");
  info->Release();
  // Taking it cleared the slot.
  EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
}

TEST(ComErrorInfo, CreatedObjectAnswersBothInterfaces) {
  ICreateErrorInfo* create = nullptr;
  ASSERT_EQ(CreateErrorInfo(&create), S_OK);
  ASSERT_EQ(create->SetSource(u"Source"), S_OK);
  ASSERT_EQ(create->SetHelpContext(77), S_OK);
  IErrorInfo* info = nullptr;
  ASSERT_EQ(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
  create->Release();
  ASSERT_EQ(SetErrorInfo(0, info), S_OK);
  info->Release();
  ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
  DWORD context = 0;
  ASSERT_EQ(info->GetHelpContext(&context), S_OK);
  EXPECT_EQ(context, 77u);
  com::Bstr description;
  ASSERT_EQ(info->GetDescription(description.put()), S_OK);
  EXPECT_EQ(description.get(), nullptr);  // never set
  info->Release();
  EXPECT_EQ(SetErrorInfo(1, nullptr), E_INVALIDARG);
}

class ComServerErrorInfo : public RegisteredServer {};

TEST_F(ComServerErrorInfo, WhatTheServerSetIsWhatTheScriptReads) {
  com::ComScript c = counter();
  ASSERT_TRUE(c.valid());
  EXPECT_EQ(c.call(u"Fail", {com::Variant::ofI4(7)}), hresult(0x80040007));
  const com::ScriptError& e = c.error();
  ASSERT_TRUE(e.hasInfo);
  EXPECT_EQ(e.guid, IID_ICounter);
  EXPECT_EQ(e.source, u"ComTest.Counter.1");  // the versioned ProgID of the store
  EXPECT_EQ(e.description, u"Counter failed on purpose");
  EXPECT_EQ(e.helpFile, u"comtest.hlp");
  EXPECT_EQ(e.helpContext, 7u);
  // The script took it: the thread's slot is empty again.
  IErrorInfo* info = nullptr;
  EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
  // A call that succeeds reports no error.
  EXPECT_EQ(c.call(u"Add", {com::Variant::ofI4(1)}), S_OK);
  EXPECT_FALSE(c.error().hasInfo);
}

// A caller that passes an EXCEPINFO gets a failed member as the exception a
// script host reads (DISP_E_EXCEPTION, the HRESULT in scode, the texts of
// the error info); one that passes none gets the member's HRESULT. Failed
// argument checks never ran the member and stay the table's codes.
TEST_F(ComServerErrorInfo, AFailedMemberIsAnExceptionForACallerThatAsksForOne) {
  com::ComScript c = counter();
  ASSERT_TRUE(c.valid());
  const struct {
    const char16_t* member;
    std::vector<com::Variant> args;  // in rgvarg order
    HRESULT scode;                   // S_OK: no exception, hr is the table's
    HRESULT hr;
    const char16_t* description;
  } cases[] = {
      {u"Fail",
       {com::Variant::ofI4(9)},
       hresult(0x80040009),
       DISP_E_EXCEPTION,
       u"Counter failed on purpose"},
      {u"Throw", {}, E_UNEXPECTED, DISP_E_EXCEPTION, nullptr},
      {u"Add", {}, S_OK, DISP_E_BADPARAMCOUNT, nullptr},
      {u"Add", {com::Variant::ofText(u"x")}, S_OK, DISP_E_TYPEMISMATCH, nullptr},
  };
  for (const auto& k : cases) {
    DISPID id = 0;
    ASSERT_EQ(c.idOf(k.member, &id), S_OK);
    std::vector<com::Variant> args = k.args;
    DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()),
                      0};
    for (const bool asks : {true, false}) {
      EXCEPINFO exception{};
      com::Variant result;
      UINT argError = 0;
      const HRESULT hr = c.object()->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result.put(),
                                            asks ? &exception : nullptr, &argError);
      const std::string what = std::string(k.member, k.member + 3) + (asks ? " asks" : " does not");
      EXPECT_EQ(hr, k.scode != S_OK && asks ? DISP_E_EXCEPTION
                    : k.scode != S_OK       ? k.scode
                                            : k.hr)
          << what;
      EXPECT_EQ(exception.scode, asks ? k.scode : S_OK) << what;
      if (asks && k.description) {
        EXPECT_EQ(com::bstrView(exception.bstrDescription), k.description) << what;
        EXPECT_EQ(com::bstrView(exception.bstrSource), u"ComTest.Counter.1") << what;
        EXPECT_EQ(com::bstrView(exception.bstrHelpFile), u"comtest.hlp") << what;
        EXPECT_EQ(exception.dwHelpContext, 9u) << what;
      }
      SysFreeString(exception.bstrSource);
      SysFreeString(exception.bstrDescription);
      SysFreeString(exception.bstrHelpFile);
      IErrorInfo* left = nullptr;
      if (GetErrorInfo(0, &left) == S_OK && left) left->Release();
    }
  }
}

// An error object that a caller left untaken belongs to the call that set
// it: a later call through IDispatch, failed or not, never reports it.
TEST_F(ComServerErrorInfo, AnErrorLeftUntakenIsNotReportedForALaterCall) {
  com::ComScript c = counter();
  ASSERT_TRUE(c.valid());
  DISPID fail = 0;
  ASSERT_EQ(c.idOf(u"Fail", &fail), S_OK);
  const struct {
    const char16_t* member;
    std::vector<com::Variant> args;
    HRESULT hr;
  } cases[] = {
      {u"Add", {com::Variant::ofI4(1)}, S_OK},
      {u"Add", {}, DISP_E_BADPARAMCOUNT},
      {u"Add", {com::Variant::ofText(u"x")}, DISP_E_TYPEMISMATCH},
      {u"Throw", {}, E_UNEXPECTED},
  };
  for (const auto& k : cases) {
    const std::string what(k.member, k.member + 3);
    com::Variant code = com::Variant::ofI4(5);
    DISPPARAMS params{&code, nullptr, 1, 0};
    com::Variant ignored;
    ASSERT_EQ(c.object()->Invoke(fail, IID_NULL, 0, DISPATCH_METHOD, &params, ignored.put(),
                                 nullptr, nullptr),
              hresult(0x80040005));
    EXPECT_EQ(c.call(k.member, k.args), k.hr) << what;
    EXPECT_FALSE(c.error().hasInfo) << what;
    IErrorInfo* left = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE) << what;
    if (left) left->Release();
  }
}

}  // namespace
}  // namespace comtest
