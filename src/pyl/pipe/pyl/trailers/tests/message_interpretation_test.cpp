// Interpreting a message laid out as the put lays it out.
#include "trailers/message_interpretation.h"

#include <cstring>
#include <string>

#include "core/buffer_blocks.h"
#include "core/handle_table.h"
#include "core/persistent_trailers.h"
#include "core/tests/test_support.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "pyl/pyl_options.h"
#include "trailers/route_trailer.h"
#include "trailers/send_receive_control.h"
#include "trailers/service_trailers.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_send.h"
#include "workflow/workflow.h"

namespace pyl::test {
namespace {

// wire() plays the sender and interpret() the receiver, both on one connection. The results stay
// in members so that a test can inspect them and TearDown can close what was built.
class MessageInterpretationTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    handle_ = newConnection(PYL_ELEMENT_SERVER);
    ASSERT_EQ(pylThemeAccess(handle_, PYLTHEME_ALLOCATE, 0, &sendTheme_), 1);
    workflow_ = ordersWorkflow(handle_);
    ASSERT_NE(workflow_, nullptr);
  }
  void TearDown() override {
    // Waiting trailers and both themes go while the connection still exists; it ends last. A theme
    // is in result_ only if an interpretation built one.
    pylServiceFreeTrailer(handle_);
    if (result_.theme) pylThemeClose(pylContextAccess(), result_.theme);
    pylThemeRelease(pylContextAccess(), handleOf(sendTheme_));
    endConnection(handle_);
  }

  // The wire form of "payload" with tag "tagged", both identifiers and one
  // persistent service trailer.
  std::string wire() {
    message_ = PYLMSG{};
    message_.Version = PYLMSG_VERSION_3;
    message_.MsgType = 1;
    message_.Format = 7;
    message_.TimeStamp = {1000, 250};
    options_ = PYLPUTOPT{};
    options_.Options = PYLPOPT_MSGID | PYLPOPT_CORRELID;
    std::memset(options_.MsgId, 'm', PYL_ID_SIZE);
    std::memset(options_.CorrelId, 'c', PYL_ID_SIZE);
    send_ = PylSendControl{};
    send_.theme = handleOf(sendTheme_);
    send_.workflow = workflow_;
    send_.putOptions = &options_;
    // These must equal the lengths of "payload" and "tagged" joined below, because the receiver
    // finds each part by its length.
    send_.msgLength = 7;
    send_.tagLength = 6;
    PYLBUFFER kept{0, 4, const_cast<char*>("keep")};
    EXPECT_EQ(pylServiceSetTrailer(handle_, &send_, 9, 1, &kept), 1);
    // Level 320 gives the persistent trailer a version 2 header, so the block is 4 + 28 = 32
    // bytes. It is made first, so that its length stands in send_ when the core trailer is built.
    EXPECT_EQ(pylServiceCreateTrailer(handle_, &send_, 320), 1);
    EXPECT_EQ(pylCoreSetTrailer(handle_, &send_, &message_), 1);
    // The order is data, service trailers, tag, message identifier, correlation identifier, theme
    // identifier, core trailer. Distinct fill letters show where each identifier ends up.
    return std::string("payload") + std::string(send_.serviceTrailers, send_.serviceTrailerLength) +
           "tagged" + std::string(PYL_ID_SIZE, 'm') + std::string(PYL_ID_SIZE, 'c') +
           std::string(PYL_ID_SIZE, 't') + std::string(send_.coreTrailer, send_.coreTrailerLength);
  }

  int32_t interpret(const std::string& data, uint32_t version, uint32_t options) {
    uint32_t kind = 0;
    PylMainTrailer main{};
    pylCoreCheckMessage(handle_, data.data(), static_cast<uint32_t>(data.size()), &kind, &main);
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(kind & PYLMSGKIND_TRAILERS, PYLMSGKIND_TRAILERS);
    // The lengths come from the message's own main trailer, as a receiver would learn them.
    split_ = PylSplitInfo{main.flags, main.coreLength, main.serviceLength, main.extraLength};
    result_.version = version;
    result_.message.Signature = PYLMSG_SIGNATURE;
    result_.message.Version = PYLMSG_VERSION_3;
    result_.message.MsgBuffer = PYLBUFFER{0, sizeof data_, data_};
    result_.message.TagBuffer = PYLBUFFER{0, sizeof tag_, tag_};
    caller_ = PYLMSG{};
    // Set only in the caller's message, so a test can tell that the priority was taken from there
    // and not from the wire.
    caller_.Priority = 4;
    return pylRetrieveDetails(handle_, options, data.data(), static_cast<uint32_t>(data.size()),
                              &split_, &caller_, &result_);
  }

  PylTheme* resultTheme() { return handleBlock<PylTheme>(result_.theme, PYL_THEME_SIGNATURE); }

  HPYL handle_ = 0;
  PylTheme* sendTheme_ = nullptr;
  PYLWFLOW_5* workflow_ = nullptr;
  PYLMSG message_{};
  PYLPUTOPT options_{};
  PylSendControl send_{};
  PylSplitInfo split_{};
  PYLMSG caller_{};
  PylInterpretation result_{};
  char data_[64] = {};
  char tag_[64] = {};
};

TEST_F(MessageInterpretationTest, FillsMessageWorkflowAndTheme) {
  const std::string data = wire();
  ASSERT_EQ(interpret(data, 2, PYLINTERPRET_THEME), 1) << mainError().returnCode;
  // Compares the whole status, so an unexpected extra bit fails too.
  EXPECT_EQ(result_.status,
            PYLINTERPRET_MESSAGE | PYLINTERPRET_WORKFLOW | PYLINTERPRET_THEME_BUILT);
  EXPECT_EQ(std::string(data_, static_cast<size_t>(result_.message.MsgLen)), "payload");
  EXPECT_EQ(std::string(tag_, static_cast<size_t>(result_.message.TagLen)), "tagged");
  EXPECT_EQ(result_.message.Format, 7);
  EXPECT_EQ(result_.message.Priority, 4);
  // Zero means the caller's 64-byte buffer was large enough and stayed in use.
  EXPECT_EQ(result_.message.MsgBuffer.Status, 0u);
  EXPECT_EQ(result_.message.MsgId[0], 'm');
  EXPECT_EQ(result_.message.CorrelId[0], 'c');
  const auto* workflow = static_cast<const PYLWFLOW_5*>(result_.workflow.pBuffer);
  ASSERT_NE(workflow, nullptr);
  EXPECT_GE(workflow->RouteCount, 1u);
  PylTheme* theme = resultTheme();
  ASSERT_NE(theme, nullptr);
  // The third identifier on the wire has become the new theme's own.
  EXPECT_EQ(theme->themeId[0], 't');
  EXPECT_NE(theme->responseWorkflow, nullptr);
  // The persistent service trailer now belongs to the theme.
  EXPECT_NE(theme->persistent.first, nullptr);
}

// A service trailer the walk refuses after the theme was built: the
// interpretation fails, and the theme it built is closed, not left behind
// with nobody holding it.
TEST_F(MessageInterpretationTest, AServiceTrailerRefusedAfterTheThemeClosesIt) {
  // The service block starts at 7 and has 32 bytes, so the field 20 bytes from its end is at 7 +
  // 32 - 20 = 19, four into the header's 24-byte part. The 00FF written there claims 255 bytes
  // where 32 exist.
  std::string data = wire();
  // The total length field of the persistent trailer's header, too large.
  data.replace(7 + send_.serviceTrailerLength - 20, 4, "00FF");
  ASSERT_EQ(interpret(data, 2, PYLINTERPRET_THEME), 0);
  EXPECT_EQ(mainError().returnCode, uint32_t(PYLRC_INVALID_TRAILER));
  // The message part was finished before the refusal and stays reported; only the theme is taken
  // back.
  EXPECT_EQ(result_.status & PYLINTERPRET_MESSAGE, PYLINTERPRET_MESSAGE);
  EXPECT_EQ(result_.status & PYLINTERPRET_THEME_BUILT, 0u);
  EXPECT_EQ(result_.theme, 0u);
  uint8_t id[PYL_ID_SIZE];
  std::memset(id, 't', sizeof id);
  PylTheme* left = nullptr;
  // Looked up by its identifier, because the result no longer holds a handle to ask with.
  pylThemeCheckDuplicate(handle_, id, &left);
  EXPECT_EQ(left, nullptr) << "the theme built for the message is still open";
}

TEST_F(MessageInterpretationTest, VersionOneIgnoresServiceTrailers) {
  const std::string data = wire();
  ASSERT_EQ(interpret(data, 1, PYLINTERPRET_THEME), 1);
  PylTheme* theme = resultTheme();
  ASSERT_NE(theme, nullptr);
  // The theme is built, but the persistent trailer on the wire is not stored in it.
  EXPECT_EQ(theme->persistent.first, nullptr);
  EXPECT_EQ(std::string(data_, 7), "payload");
}

// The wire carries a persistent trailer, and the walk refuses a new one when it has no theme.
// Success here shows that leaving out the option does not lead to that refusal.
TEST_F(MessageInterpretationTest, WithoutThemeOptionNoThemeIsBuilt) {
  const std::string data = wire();
  ASSERT_EQ(interpret(data, 2, 0), 1);
  EXPECT_EQ(result_.status & PYLINTERPRET_THEME_BUILT, 0u);
  EXPECT_EQ(result_.theme, 0u);
}

TEST_F(MessageInterpretationTest, SmallDataBufferIsReplacedByLibraryBuffer) {
  const std::string data = wire();
  uint32_t kind = 0;
  PylMainTrailer main{};
  pylCoreCheckMessage(handle_, data.data(), static_cast<uint32_t>(data.size()), &kind, &main);
  PylSplitInfo split{main.flags, main.coreLength, main.serviceLength, main.extraLength};
  result_.version = 2;
  result_.message.Version = PYLMSG_VERSION_3;
  // Three bytes cannot hold the seven of "payload". The test sets up its own call because
  // interpret() would supply the 64-byte buffer.
  char small[3];
  result_.message.MsgBuffer = PYLBUFFER{0, sizeof small, small};
  result_.message.TagBuffer = PYLBUFFER{0, sizeof tag_, tag_};
  ASSERT_EQ(pylRetrieveDetails(handle_, 0, data.data(), static_cast<uint32_t>(data.size()), &split,
                               &caller_, &result_),
            1);
  EXPECT_EQ(result_.message.MsgBuffer.Status, PYLBUFFER_LIBRARY);
  ASSERT_NE(result_.message.MsgBuffer.pBuffer, static_cast<void*>(small));
  EXPECT_EQ(std::string(static_cast<char*>(result_.message.MsgBuffer.pBuffer), 7), "payload");
  // The replacement buffer is now the caller's to release.
  pylBufferRelease(0, result_.message.MsgBuffer.pBuffer);
}

TEST_F(MessageInterpretationTest, LengthsBeyondTheMessageAreRefused) {
  const std::string data = wire();
  // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, so a plain sum of the two lengths would seem to
  // fit the message. The refusal must come from a check that does not wrap.
  PylSplitInfo split{PYLTRL_MESSAGE, 0xFFFFFFF0u, 0x20u, 0};
  result_.version = 2;
  EXPECT_EQ(pylRetrieveDetails(handle_, 0, data.data(), static_cast<uint32_t>(data.size()), &split,
                               &caller_, &result_),
            0);
  EXPECT_RECORDED(PYLRC_INVALID_TRAILER, 1);
  // Nothing is reported as filled, so the lengths are refused before any part is interpreted.
  EXPECT_EQ(result_.status, 0u);
}

}  // namespace
}  // namespace pyl::test
