// Error info: one slot per thread, shared by the servers and clients of
// the process.
#include <gtest/gtest.h>

#include <thread>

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

}  // namespace
}  // namespace comtest
