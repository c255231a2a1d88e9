// The connector's message library as the manager loads it: by its file,
// through its entry "yixGetPMsgCfg", searched as the shell and the
// reporter search it.
#include <gtest/gtest.h>

#include <string>

#include "loaded_message_library.h"
#include "yixerf/yixerf.h"

namespace {

// One expected row of the library: a code, whether the shell must jettison on it, and the finished
// text once the insert is in place.
struct Description {
  uint32_t code;
  bool jettisoned;
  // Handed over as both the first and second insert, so a text with two places shows it twice, as
  // in "full full"; null where the text takes none.
  const char* insert;
  const char* text;
};

const Description kDescriptions[] = {
    {0xA0000064, true, nullptr,
     "The File Transfer Connector rejected an empty, invalid or unknown message."},
    {0xA0000065, true, nullptr,
     "The File Transfer Connector rejected a request of an unsupported kind or with an invalid "
     "header."},
    {0xA0000066, true, nullptr,
     "The File Transfer Connector rejected a response whose header is invalid or whose sender "
     "cannot be found."},
    {0xA0000067, true, "full",
     "The File Transfer Connector cannot write a message to its file : full full."},
    {0xA0000068, true, "full",
     "The File Transfer Connector still cannot write a message to its file : full full."},
    {0xA0000069, true, "bad",
     "The File Transfer Connector rejected a message it could not process : bad."},
    {0xA000006A, true, "PEER",
     "The File Transfer Connector cannot commit the message sent to the Business Service PEER."},
    {0x2000006B, false, "a.txt", "The File Transfer Connector resumes the transfer of a.txt."},
    {0x2000006C, false, "a.txt",
     "The File Transfer Connector resumes the transfer of a.txt in a.txt."},
};

class MessageLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = library_.table();
    // A fatal failure here keeps the test body from running, so the tests use table_ without a
    // null check. The table belongs to library_ and is valid only while that stays loaded.
    ASSERT_NE(table_, nullptr) << library_.error();
  }
  wub_test::LoadedMessageLibrary library_;
  const yixXcptTable* table_ = nullptr;
};

TEST_F(MessageLibrary, DescribesEveryCodeThePlugInRaises) {
  EXPECT_STREQ(table_->Version, "0320");
  for (const Description& d : kDescriptions) {
    // Printed in decimal on a failure: 0xA0000064 appears as 2684354660.
    SCOPED_TRACE(d.code);
    // Goes in as the place to start the search and comes back as the match.
    const yixXcptDesc* found = table_->First;
    // Must stop on a miss, or the checks below would read the first entry instead.
    ASSERT_EQ(yixFindXcptDesc(d.code, &found), 1);
    // The shell's column: jettison for the rejections, a report for all.
    const uint32_t own = found->Actions[YIX_ACTION_COLUMNS - 1];
    EXPECT_EQ((own & YIX_ACTION_EMS) != 0, d.jettisoned);
    EXPECT_EQ(own & 0x100u, 0u);
    EXPECT_NE(own & YIX_ACTION_LOG, 0u);
    char text[256];
    yixFormatError(found->Text, d.insert, d.insert, nullptr, nullptr, text, sizeof text);
    EXPECT_STREQ(text, d.text);
  }
  // A code the library lacks gives 0 and leaves the pointer where it started.
  const yixXcptDesc* none = table_->First;
  EXPECT_EQ(yixFindXcptDesc(0xA0000070, &none), 0);
  EXPECT_EQ(none, table_->First);
}

}  // namespace
