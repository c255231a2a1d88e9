/*
 * Covers the error path from both ends: mapping codes to names and texts, filling a record and
 * raising it, and the handlers that either store reported errors or throw them. The owning pointer
 * is tested here as well, since dereferencing it while empty raises the same kind of record. The
 * helper caught turns a raise into a record whose fields can be read.
 */
#include <gtest/gtest.h>

#include <string>

#include "zemutil/auto_ptr.h"
#include "zemutil/error_code.h"
#include "zemutil/error_handler.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

namespace {

TEST(ZemGetRcName, NamesKnownCodesAndErrorOtherwise) {
  // The codes expected to give ERROR include 21006, which lies between known codes, and 21111,
  // which directly follows the known 21110, so neither a range test nor a nearest match would
  // pass.
  const struct {
    uint32_t code;
    const char* name;
  } cases[] = {
      {0, "ZEMRC_OK"},
      {20412, "ZEMRC_PARENT_IS_ABSENT"},
      {21020, "VOBRC_INTERNAL_ERROR"},
      {21011, "VOBRC_OUT_OF_MEMORY"},
      {20202, "ZEMRC_CONVERSION_FAILED"},
      {20702, "ZEMRC_NO_WRITE"},
      {21034, "VOBRC_INVALID_VALUE"},
      {21054, "VOBRC_XMLSCHEMA_ERROR"},
      {21110, "VOBRC_STANZA_INVALID_IDKEY"},
      {21402, "VOBRC_STL_ASSERT"},
      {1, "ERROR"},
      {21006, "ERROR"},
      {21111, "ERROR"},
      {0xFFFFFFFFu, "ERROR"},
  };
  for (const auto& c : cases) EXPECT_STREQ(zemGetRcName(c.code), c.name) << c.code;
}

// Returns a copy of the raised record. If nothing is raised it marks the test as failed and still
// returns a default record, so the caller's checks can go on.
VobErrorFull caught(void (*raise)()) {
  try {
    raise();
  } catch (const VobErrorFull& error) {
    return error;
  }
  ADD_FAILURE() << "nothing was raised";
  return VobErrorFull();
}

TEST(ZemThrowCheck, RaisesTheInternalErrorWithTheExactText) {
  const VobErrorFull error = caught([] { zemThrowCheck("0", 152, "zemdom/zemschem"); });
  EXPECT_EQ(error.getReturnCode(), 21020u);
  // The raise supplies its own name; zemGetRcName gives VOBRC_INTERNAL_ERROR for the same 21020.
  EXPECT_STREQ(error.getReturnCodeName(), "ZEMRC_INTERNAL_ERROR");
  EXPECT_EQ(error.getFailedLayer(), 112u);
  EXPECT_STREQ(error.getFunction(), "zemThrowCheck");
  EXPECT_STREQ(error.getFile(), "zemschem");  // the error record keeps the base name
  EXPECT_EQ(error.getLine(), 152u);
  EXPECT_STREQ(error.getFileVersion(), "");
  EXPECT_EQ(error.getErrorType(), VobError::ERROR);
  EXPECT_EQ(error.getErrString(),
            "Check failed '0', file zemdom/zemschem line 152. Contact Orvane Technical Support.");
}

TEST(ZemThrow, FillsEveryFieldAndIsCaughtAsVobError) {
  const VobError base;
  try {
    zemThrow(20005, "ZEMRC_PARSE_ERROR", 111, "ZEMOP_HFAPI", "bad", 7, 42, "f", "r1", "a/b.cpp",
             "today", &base, VobError::TRANSIENT, 3, "WHY");
  } catch (const VobError& error) {
    // The reference cast throws std::bad_cast if the object was cut down to its base class, so a
    // handler that catches the base must still see the full record.
    const auto& full = dynamic_cast<const VobErrorFull&>(error);
    EXPECT_EQ(full.getReturnCode(), 20005u);
    EXPECT_EQ(full.getPosition(), 7u);
    EXPECT_EQ(full.getLine(), 42u);
    EXPECT_EQ(full.getReason(), 3u);
    EXPECT_STREQ(full.getReasonName(), "WHY");
    EXPECT_EQ(full.getErrorType(), VobError::TRANSIENT);
    EXPECT_STREQ(full.getBuild(), "today");
    EXPECT_EQ(full.getErrString(), "bad");
    EXPECT_NE(full.getSecondary(), nullptr);
    return;
  }
  FAIL() << "nothing was raised";
}

TEST(ZemAutoPtr, EmptyDereferenceNamesTheOperator) {
  const VobErrorFull arrow = caught([] {
    zemauto_ptr<std::string> empty;
    (void)empty->size();
  });
  EXPECT_EQ(arrow.getErrString(),
            "NULL auto-ptr was dereferenced by -> operator. Contact Orvane Technical Support.");
  EXPECT_STREQ(arrow.getReturnCodeName(), "VOBRC_INTERNAL_ERROR");
  EXPECT_EQ(arrow.getFailedLayer(), 110u);
  const VobErrorFull star = caught([] {
    zemauto_ptr<std::string> empty;
    (void)*empty;
  });
  EXPECT_NE(star.getErrString().find("by * operator"), std::string::npos);
}

TEST(ZemAutoPtr, CopyingHandsTheObjectOver) {
  zemauto_ptr<int> source(new int(5));
  // Copy construction changes its source: the pointer moves over and the source is left null and
  // not owning.
  zemauto_ptr<int> target(source);
  EXPECT_EQ(source.get(), nullptr);
  EXPECT_FALSE(source.isOwner());
  EXPECT_EQ(*target, 5);
  EXPECT_TRUE(target.isOwner());

  int shared = 1;
  // Passing false keeps the pointers from deleting a stack variable.
  zemauto_ptr<int> borrowing(&shared, false);
  zemauto_ptr<int> other(&shared, false);
  other = borrowing;  // same object, source not owning: both unchanged
  EXPECT_EQ(borrowing.get(), &shared);
  EXPECT_EQ(other.get(), &shared);
  // Ownership of null is not recorded, even when asked for.
  target.reset(nullptr, true);
  EXPECT_FALSE(target.isOwner());
}

TEST(ZemErrorCode, MessagesFollowTheTable) {
  EXPECT_EQ(ZemErrorCode(0).isError(), 0);
  EXPECT_EQ(ZemErrorCode(0).getString(), "");
  EXPECT_EQ(ZemErrorCode(31).isError(), 1);
  EXPECT_EQ(ZemErrorCode(31).getString(), "");
  // Either a non-zero code or a text makes it an error; code 31 has no message of its own, and
  // code 0 shows just the text.
  EXPECT_EQ(ZemErrorCode(0, "abc").isError(), 1);
  EXPECT_EQ(ZemErrorCode(0, "abc").getString(), "abc");
  EXPECT_EQ(ZemErrorCode(40, "abc").getString(), "abc");
  // The text goes into the message where the table has a place for it; code 1 has none, so the
  // text is appended.
  EXPECT_EQ(ZemErrorCode(24, "#").getString(),
            "BASE64-encoded binary contains an invalid symbol: '#'.");
  EXPECT_EQ(ZemErrorCode(1, "x").getString(),
            "Type is not specified for Packed or Zoned Decimal.x");
  EXPECT_EQ(ZemErrorCode(29, "cp").getString(), "Unsupported codepage: \"cp\".");
  ZemErrorCode copy(ZemErrorCode(27, "q"));
  ZemErrorCode assigned;
  assigned = copy;
  EXPECT_EQ(assigned.getString(), copy.getString());
  assigned.set(0);
  EXPECT_EQ(assigned.isError(), 0);
}

VobErrorFull sampleError(uint32_t code) {
  return VobErrorFull(code, "X", 112, "ZEMOP_CORE", 0, nullptr, 0, VobError::ERROR, 1, "f", "",
                      "file", "", "detail", nullptr);
}

TEST(ZemErrorCollector, KeepsErrorsInOrderAndHandsThemOver) {
  ZemErrorCollector collector;
  collector.handleError(sampleError(1));
  collector.handleError(sampleError(2));
  ASSERT_EQ(collector.getErrors().size(), 2u);
  EXPECT_EQ(collector.getErrors()[1]->getReturnCode(), 2u);
  ZemErrorCollector copy(collector);
  ASSERT_EQ(copy.getErrors().size(), 2u);
  EXPECT_EQ(copy.getErrors()[0]->getReturnCode(), 1u);
  ASSERT_EQ(collector.getErrors().size(), 2u);
  // Copying the collector empties its pointers but not its list: two entries remain, both null, so
  // the source's errors must not be dereferenced afterwards.
  EXPECT_EQ(collector.getErrors()[0].get(), nullptr);
  copy.reset();
  EXPECT_FALSE(copy.hasErrors());
}

TEST(ZemErrorThrower, RaisesTheReportedError) {
  ZemErrorThrower thrower;
  EXPECT_THROW(thrower.handleError(sampleError(5)), VobErrorFull);
}

}  // namespace
