// The control-block and action-record wrappers against a stand-in core.
#include <gtest/gtest.h>

#include <cstring>

#include "core_double.h"
#include "vobutil/error.h"
#include "zemils/ils_helper.h"
#include "zemutil/rc_names.h"
#include "zemutil/return_codes.h"

namespace {

using ils_test::CoreDouble;

TEST(ZemIlsAction, BitsAreOredAndFieldsStored) {
  PYLSERVACT_2 record{};
  record.Actions = PYLSACT_TRAILER;
  const ZemIlsAction action(&record);
  char data[16];
  action.setMsgBuffer(data, 5, sizeof data);
  EXPECT_EQ(record.Actions, PYLSACT_TRAILER | 0x3u);
  EXPECT_EQ(record.MsgBuffer.pBuffer, data);
  EXPECT_EQ(record.MsgBuffer.BufLen, sizeof data);
  EXPECT_EQ(record.MsgLen, 5);
  action.setTagBuffer(data, 2, 8);
  EXPECT_EQ(record.Actions & 0xCu, 0xCu);
  EXPECT_EQ(record.TagLen, 2);
}

TEST(ZemIlsAction, TrailerAndNoTransformLeaveBothBits) {
  PYLSERVACT_2 record{};
  const ZemIlsAction action(&record);
  char trailer[32];
  action.setTrlBuffer(trailer, 32);
  action.addAction(1024);
  EXPECT_EQ(record.Actions, 0x440u);
  EXPECT_EQ(record.Trailer.pBuffer, trailer);
  EXPECT_EQ(record.Trailer.BufLen, 32u);
  PYLMSG_3 replacement{};
  action.setMsgPointer(&replacement);
  EXPECT_EQ(record.pMessage, &replacement);
  EXPECT_EQ(record.Actions, 0x440u);
}

TEST(ZemIlsHelper, DirectorySearchAlwaysStartsBelowTheBase) {
  CoreDouble core;
  PYLXCTL control = core.control();
  const ZemIlsHelper helper(&control);
  PYLDIRSEARCHREQ_1 request{PYLDIRSEARCHREQ_SIGNATURE, 1, 0, "dc=Client", 2, "cn=C"};
  PYLDIRSEARCHRES_1 result{PYLDIRSEARCHRES_SIGNATURE, 1, 0, 0};
  EXPECT_EQ(helper.dirLookUp(request, result), 1);
  EXPECT_EQ(request.Options, 1u);
  EXPECT_EQ(core.lastRequest().Options, 1u);
}

TEST(ZemIlsHelper, AnchorsSwapAndAnswerThePreviousWord) {
  CoreDouble core;
  PYLXCTL control = core.control();
  const ZemIlsHelper helper(&control);
  EXPECT_EQ(helper.setThreadCtx(7), 0u);
  EXPECT_EQ(helper.setThreadCtx(8), 7u);
  EXPECT_EQ(control.ThreadContext, 8u);
  EXPECT_EQ(helper.setHandleCtx(9), 0u);
  EXPECT_EQ(helper.handleCtx(), 9u);
}

TEST(ZemIlsHelper, FullErrorReachesTheCoreWithItsNameAndDetail) {
  CoreDouble core;
  PYLXCTL control = core.control();
  const ZemIlsHelper helper(&control);
  const VobErrorFull error(ZEMRC_MAP_NOT_FOUND, zemGetRcName(ZEMRC_MAP_NOT_FOUND), 110, "(110)", 0,
                           nullptr, 0, VobError::ERROR, 945, "ZemIlsCache::getErrorFromCache",
                           "$Revision: 1.0 $", "zemils/zemilsch", "today", "the detail", nullptr);
  helper.setError(error);
  // A plain error and the out-of-memory error take the short form.
  helper.setError(static_cast<const VobError&>(
      VobError(21003, 0, 13, 0, VobError::API, "here", "plain", nullptr)));
  helper.setBadAlloc();
  const auto errors = core.errors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].returnCode, 20313u);
  EXPECT_EQ(errors[0].layer, 110u);
  EXPECT_EQ(errors[0].errorType, 2u);
  EXPECT_EQ(errors[0].line, 945);
  EXPECT_EQ(errors[0].function, "ZemIlsCache::getErrorFromCache");
  EXPECT_EQ(errors[0].file, "zemilsch");
  EXPECT_EQ(errors[0].text, "ZEMRC_MAP_NOT_FOUND\nthe detail");
  EXPECT_EQ(errors[1].returnCode, 21003u);
  EXPECT_EQ(errors[1].line, 1);
  EXPECT_EQ(errors[1].function, "");
  EXPECT_EQ(errors[2].returnCode, 21011u);
  EXPECT_EQ(errors[2].line, 1);
}

TEST(ZemIlsHelper, RefusedAllocationIsNull) {
  CoreDouble core;
  PYLXCTL control = core.control();
  const ZemIlsHelper helper(&control);
  void* block = helper.alloc(64);
  ASSERT_NE(block, nullptr);
  helper.free(block);
  core.refuseAllocations = true;
  EXPECT_EQ(helper.alloc(64), nullptr);
}

}  // namespace
