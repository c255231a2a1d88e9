// The control-block and action-record wrappers against a stand-in core.
#include <gtest/gtest.h>

#include <cstring>

#include "core_double.h"
#include "vobutil/error.h"
#include "zemils/ils_error_text.h"
#include "zemils/ils_helper.h"
#include "zemutil/rc_names.h"
#include "zemutil/return_codes.h"

namespace {

using ils_test::CoreDouble;

// The setters add their bits to Actions and keep those already there: 0x3 for the message buffer,
// 0xC for the tag buffer. The second argument is the length in use, the third the size of the
// buffer, here 5 of 16 bytes.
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
  // The trailer's 0x40 and the added 1024, which is 0x400, stand side by side; neither call clears
  // the other's bit.
  EXPECT_EQ(record.Actions, 0x440u);
  EXPECT_EQ(record.Trailer.pBuffer, trailer);
  EXPECT_EQ(record.Trailer.BufLen, 32u);
  PYLMSG_3 replacement{};
  action.setMsgPointer(&replacement);
  EXPECT_EQ(record.pMessage, &replacement);
  // Setting the message pointer stores the field alone and adds no action bit.
  EXPECT_EQ(record.Actions, 0x440u);
}

TEST(ZemIlsHelper, DirectorySearchAlwaysStartsBelowTheBase) {
  CoreDouble core;
  PYLXCTL control = core.control();
  const ZemIlsHelper helper(&control);
  PYLDIRSEARCHREQ_1 request{PYLDIRSEARCHREQ_SIGNATURE, 1, 0, "dc=Client", 2, "cn=C"};
  PYLDIRSEARCHRES_1 result{PYLDIRSEARCHRES_SIGNATURE, 1, 0, 0};
  // The double has no entries, but a search without matches still returns 1.
  EXPECT_EQ(helper.dirLookUp(request, result), 1);
  // The option is written into the caller's own request, so it can be seen there as well as in the
  // copy the core received.
  EXPECT_EQ(request.Options, 1u);
  EXPECT_EQ(core.lastRequest().Options, 1u);
}

// The setters answer the word they replace, and 0 comes first because control() zeroes the block.
// The handle's word is separate: it is still 0 after the thread's word has become 8.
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
  // The file was given as zemils/zemilsch, and the part before the slash is dropped. The text is
  // the return code's name, a newline and the detail.
  EXPECT_EQ(errors[0].file, "zemilsch");
  EXPECT_EQ(errors[0].text, "ZEMRC_MAP_NOT_FOUND\nthe detail");
  EXPECT_EQ(errors[1].returnCode, 21003u);
  EXPECT_EQ(errors[1].line, 1);
  // The short form does not pass on the place named in the error: the function arrives empty and
  // the line is 1.
  EXPECT_EQ(errors[1].function, "");
  EXPECT_EQ(errors[2].returnCode, 21011u);
  EXPECT_EQ(errors[2].line, 1);
}

// The core keeps the start of a long text: the lines that say where the
// record went wrong come first, then what went wrong and the names of the
// format and the definition; a text the core keeps whole stays as it is.
TEST(ZemIlsErrorText, WhereTheRecordWentWrongComesBeforeTheCut) {
  const std::string what =
      "Failed to parse group item 'E-R-BIN'. Unexpected end of data. 1 bytes were read, but 2 "
      "bytes are expected.";
  const std::string format = "Format: ':demo:EBCROAD'";
  const std::string path = "Action Path: 'E-ROWS[2].E-R-BIN'";
  const std::string position = "Current raw format position: '60'";
  const std::string definition = "Definition: ':demo:EBCROAD.$__item12$'";
  struct Case {
    std::string detail;
    std::string expected;
  };
  // In the second case the path line is recognised behind its leading blanks and keeps them, and
  // the position line is found even after the definition. The third has neither line, so nothing
  // moves and the repeated definition stays. The fourth is short enough to be kept whole, so its
  // path stays last.
  const Case cases[] = {
      {what + "\n" + format + "\n" + path + "\n" + position + "\n" + definition,
       path + "\n" + position + "\n" + what + "\n" + format + "\n" + definition},
      {what + "\n" + format + "\n         " + path + "\n" + definition + "\n" + position,
       "         " + path + "\n" + position + "\n" + what + "\n" + format + "\n" + definition},
      {what + "\n" + format + "\n" + definition + "\n" + definition,
       what + "\n" + format + "\n" + definition + "\n" + definition},
      {format + "\n" + path, format + "\n" + path},
  };
  for (const Case& c : cases) {
    const std::string text = zemIlsErrorText("ZEMRC_PARSE_ERROR", c.detail);
    EXPECT_EQ(text, "ZEMRC_PARSE_ERROR\n" + c.expected);
  }
  // What the core keeps of the first: where, at which byte, and what.
  const std::string kept =
      zemIlsErrorText("ZEMRC_PARSE_ERROR", cases[0].detail).substr(0, PYL_ERROR_DATA_SIZE - 8);
  // In the first case the path and position lines now stand before the cut, and there must still
  // be room for the full sentence on what went wrong.
  EXPECT_NE(kept.find(what), std::string::npos);
  EXPECT_NE(kept.find(path), std::string::npos);
  EXPECT_NE(kept.find(position), std::string::npos);
}

// A refusal by the core comes back as a null pointer, not as an exception, so callers have to test
// the result.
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
