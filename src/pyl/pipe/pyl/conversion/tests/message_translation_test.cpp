#include <cstdint>
#include <cstring>
#include <string>

#include "conversion/message_delivery.h"
#include "core/buffer_blocks.h"
#include "core/handle_table.h"
#include "core/tests/failure_records.h"
#include "core/tests/test_support.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/trailer_state.h"
#include "cwo/nls1.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_transport.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/trailer_send.h"
#include "trailers/trailer_split.h"
#include "workflow/workflow.h"

namespace pyl::test {
namespace {

// Latin-1 letters, digits and punctuation: characters both 1252 and 500 hold.
const std::string kLatinText =
    "Gr\xFC\xDF"
    "e aus K\xF6ln, \xE9t\xE9 \xE0 Z\xFCrich: 42 {x} [y] ~!";

std::string direct(int32_t to, int32_t from, const std::string& text) {
  std::string out(text.size() * 4, '\0');
  int32_t error = 0;
  const int32_t written =
      NLS1_TranslateString(to, out.data(), static_cast<int32_t>(out.size()), from, text.data(),
                           static_cast<int32_t>(text.size()), nullptr, 0, &error);
  EXPECT_GE(written, 0) << error;
  out.resize(written < 0 ? 0 : static_cast<size_t>(written));
  return out;
}

// Two connections of one thread, each with its own code page; a message is
// sent from one to the other through the trailer block, converted on send
// and on receive.
class MessageTranslationTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    sender_ = newConnection(PYL_ELEMENT_CLIENT);
    receiver_ = newConnection(PYL_ELEMENT_CLIENT);
    ASSERT_EQ(pylThemeAccess(sender_, PYLTHEME_ALLOCATE, 0, &theme_), 1);
    PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "ORDERS", 0};
    ASSERT_EQ(pylReallocateWorkflow(sender_, &service, 1, &workflow_), 1);
    workflow_->RouteCount = 1;
    PYLWROUTE_4& route = *pylWorkflowRoute(workflow_, 0);
    copyField(route.TargetQueue, "IN@QM@NET@MQSeries");
    route.Type = PYL_APPTYPE_SERVER;
    route.TargetRelease = 320;
  }
  void TearDown() override {
    pylThemeRelease(pylContextAccess(), handleOf(theme_));
    endConnection(receiver_);
    endConnection(sender_);
  }

  static void setCodePage(HPYL handle, const char* codePage) {
    copyField(resolveConnection(handle)->exits.details.ReplyCodePage, codePage);
  }
  void setTarget(const char* codePage, int32_t release = 320, int32_t type = PYL_APPTYPE_SERVER) {
    PYLWROUTE_4& route = *pylWorkflowRoute(workflow_, 0);
    copyField(route.TargetCodePage, codePage);
    route.TargetRelease = release;
    route.Type = type;
  }
  static bool translated() { return trailerStateOf(*pylContextAccess())->translated != 0; }

  int32_t translateOnSend(HPYL from, std::string& data) {
    send_ = PylSendControl{};
    send_.handle = from;
    send_.theme = handleOf(theme_);
    send_.workflow = workflow_;
    send_.putOptions = &options_;
    send_.conversion = 1;
    send_.msgBuffer = data.data();
    send_.msgBufferSize = static_cast<uint32_t>(data.size());
    send_.msgLength = static_cast<uint32_t>(data.size());
    return pylTranslateSndMessage(from, &send_, nullptr);
  }

  // The message as the transport carries it: the (converted) data and the
  // trailer block, which says whether the data was converted.
  std::string wire() {
    message_ = PYLMSG{};
    message_.Version = PYLMSG_VERSION_3;
    EXPECT_EQ(pylCoreSetTrailer(send_.handle, &send_, &message_), 1);
    return std::string(static_cast<char*>(send_.msgBuffer), send_.msgLength) +
           std::string(send_.coreTrailer, send_.coreTrailerLength);
  }

  // Splits the wire on the receiving connection and converts its data.
  int32_t receiveOn(HPYL to, std::string& bytes) {
    receive_ = PylReceiveControl{};
    receive_.handle = to;
    receive_.msgBuffer = bytes.data();
    receive_.msgLength = static_cast<uint32_t>(bytes.size());
    receive_.msgBufferSize = receive_.msgLength;
    receive_.theme = handleOf(theme_);
    receive_.flags = PYLRECV_KEEP_THEME_ID;
    PYLXGETREC get{};
    received_ = PYLMSG{};
    received_.Version = PYLMSG_VERSION_3;
    EXPECT_EQ(pylCoreSplitTrailer(to, &receive_, &get, &received_), 1)
        << mainError().returnCode << " at " << mainError().position;
    return pylTranslateRcvMessage(to, &receive_, nullptr);
  }
  std::string receivedData() const {
    return std::string(static_cast<const char*>(receive_.msgBuffer), receive_.userLength);
  }

  // One message from one connection to the other: what the receiver reads.
  std::string carry(HPYL from, HPYL to, const char* targetCodePage, std::string data) {
    setTarget(targetCodePage);
    EXPECT_EQ(translateOnSend(from, data), 1);
    EXPECT_TRUE(translated());
    std::string bytes = wire();
    EXPECT_EQ(receiveOn(to, bytes), 1) << mainError().returnCode << " at " << mainError().position;
    return receivedData();
  }

  HPYL sender_ = 0;
  HPYL receiver_ = 0;
  PylTheme* theme_ = nullptr;
  PYLWFLOW_5* workflow_ = nullptr;
  PYLPUTOPT options_{};
  PYLMSG message_{};
  PYLMSG received_{};
  PylSendControl send_{};
  PylReceiveControl receive_{};
};

// The connection's code page is read as strtol reads decimal text.
TEST_F(MessageTranslationTest, CodePageTextIsReadAsADecimalNumber) {
  const struct {
    const char* text;
    int32_t codePage;
  } cases[] = {{"1252", 1252},
               {"", 0},
               {" \t500", 500},
               {"+37", 37},
               {"-5", -5},
               {"12ab", 12},
               {"abc", 0},
               {"- 5", 0},
               {"2147483647", INT32_MAX},
               {"2147483648", 0},
               {"-2147483648", INT32_MIN},
               {"-2147483649", 0},
               {"000000000000000000000000000001208", 1208},
               {"99999999999999999999999", 0}};
  for (const auto& c : cases) {
    setCodePage(sender_, c.text);
    EXPECT_EQ(connectionCodePage(*resolveConnection(sender_)), c.codePage) << '"' << c.text << '"';
  }
}

TEST_F(MessageTranslationTest, FromWindowsLatinToEbcdicAndBackIsByteIdentical) {
  setCodePage(sender_, "1252");
  setCodePage(receiver_, "500");
  const std::string ebcdic = carry(sender_, receiver_, "500", kLatinText);
  EXPECT_EQ(ebcdic, direct(500, 1252, kLatinText));
  EXPECT_NE(ebcdic, kLatinText);
  const std::string back = carry(receiver_, sender_, "1252", ebcdic);
  EXPECT_EQ(back, kLatinText);
}

TEST_F(MessageTranslationTest, SendConvertsIntoTheInterchangeCodePage) {
  setCodePage(sender_, "1252");
  setTarget("500");
  // Curly quotes and the euro sign take three bytes each in UTF-8.
  std::string data = "\x93\x80\x94";
  ASSERT_EQ(translateOnSend(sender_, data), 1);
  EXPECT_EQ(std::string(static_cast<char*>(send_.msgBuffer), send_.msgLength),
            "\xE2\x80\x9C\xE2\x82\xAC\xE2\x80\x9D");
  EXPECT_EQ(data, "\x93\x80\x94");  // the caller's buffer is left alone
  EXPECT_GE(send_.msgBufferSize, send_.msgLength);
}

TEST_F(MessageTranslationTest, OlderOrNativeOrSameCodePageTargetsGetTheDataAsItIs) {
  setCodePage(sender_, "1252");
  std::string data = kLatinText;
  struct Case {
    const char* codePage;
    int32_t release;
    int32_t type;
  };
  for (const Case& c :
       {Case{"500", 299, PYL_APPTYPE_SERVER}, Case{"1252", 320, PYL_APPTYPE_SERVER},
        Case{"0", 320, PYL_APPTYPE_SERVER}, Case{"", 320, PYL_APPTYPE_SERVER},
        Case{"500", 320, PYL_APPTYPE_NATIVE_SERVER}, Case{"500", 320, PYL_APPTYPE_NATIVE_CLIENT}}) {
    trailerStateOf(*pylContextAccess())->translated = 1;
    setTarget(c.codePage, c.release, c.type);
    ASSERT_EQ(translateOnSend(sender_, data), 1);
    EXPECT_FALSE(translated()) << c.codePage << " " << c.release;
    EXPECT_EQ(send_.msgBuffer, data.data());
    EXPECT_EQ(send_.msgLength, data.size());
  }
  setTarget("500");
  send_.conversion = 0;
  ASSERT_EQ(pylTranslateSndMessage(sender_, &send_, nullptr), 1);
  EXPECT_FALSE(translated());
  setCodePage(sender_, "");
  ASSERT_EQ(translateOnSend(sender_, data), 1);
  EXPECT_FALSE(translated());
}

TEST_F(MessageTranslationTest, UntranslatedMessagesAreReceivedAsTheyAre) {
  setCodePage(receiver_, "500");
  setTarget("0");
  std::string data = kLatinText;
  ASSERT_EQ(translateOnSend(sender_, data), 1);
  std::string bytes = wire();
  ASSERT_EQ(receiveOn(receiver_, bytes), 1);
  EXPECT_EQ(receivedData(), kLatinText);
}

TEST_F(MessageTranslationTest, ACharacterTheReceiverLacksFailsAndLeavesTheData) {
  setCodePage(sender_, "1252");
  setCodePage(receiver_, "500");
  setTarget("500");
  std::string data = "price \x80 5";  // the euro sign has no place in code page 500
  ASSERT_EQ(translateOnSend(sender_, data), 1);
  std::string bytes = wire();
  clearErrors();
  EXPECT_EQ(receiveOn(receiver_, bytes), 0);
  EXPECT_RECORDED(PYLRC_CONFIG_ERROR, 3);
  EXPECT_EQ(receivedData(), "price \xE2\x82\xAC 5");
}

TEST_F(MessageTranslationTest, AnUnknownCodePageFailsTheSend) {
  setCodePage(sender_, "4242");
  setTarget("500");
  std::string data = "abc";
  EXPECT_EQ(translateOnSend(sender_, data), 0);
  EXPECT_RECORDED(PYLRC_CONFIG_ERROR, 3);
  EXPECT_FALSE(translated());
  EXPECT_EQ(send_.msgBuffer, data.data());
}

TEST_F(MessageTranslationTest, AResultLongerThanTheReceivedDataComesFromTheTranslationBuffer) {
  setCodePage(receiver_, "1200");  // UTF-16 doubles ASCII text
  PylTrailerState& state = *trailerStateOf(*pylContextAccess());
  for (bool grown : {true, false}) {
    std::string data = "abcd";
    receive_ = PylReceiveControl{};
    receive_.msgBuffer = data.data();
    receive_.msgLength = receive_.userLength = 4;
    state.translated = 1;
    if (grown) {
      ASSERT_EQ(ensureContextBuffer(state.translationBuffer, state.translationBufferSize, 64), 1);
    } else {
      // Too small for the expansion: the conversion is retried larger.
      pylBufferRelease(0, state.translationBuffer);
      state.translationBuffer = nullptr;
      state.translationBufferSize = 0;
    }
    EXPECT_EQ(pylTranslateRcvMessage(receiver_, &receive_, nullptr), 1) << grown;
    EXPECT_EQ(data, "abcd");
    EXPECT_EQ(receive_.userLength, 8u);
    EXPECT_EQ(receive_.msgBuffer, state.translationBuffer);
  }
}

// The retry into a larger buffer answers the first attempt's "too small":
// nothing is logged or dumped for it.
TEST_F(MessageTranslationTest, AConversionRetriedLargerLeavesNoFailureRecord) {
  PrivateFailureRecords records;
  ASSERT_TRUE(ffdcFlags() & PYLFFDC_ON);
  setCodePage(receiver_, "1200");
  PylTrailerState& state = *trailerStateOf(*pylContextAccess());
  if (state.translationBuffer) pylBufferRelease(0, state.translationBuffer);
  state.translationBuffer = nullptr;
  state.translationBufferSize = 0;
  std::string data = "abcd";
  receive_ = PylReceiveControl{};
  receive_.msgBuffer = data.data();
  receive_.msgLength = receive_.userLength = 4;
  state.translated = 1;
  ASSERT_EQ(pylTranslateRcvMessage(receiver_, &receive_, nullptr), 1)
      << mainError().returnCode << " at " << mainError().position;
  EXPECT_EQ(receive_.userLength, 8u);
  EXPECT_EQ(records.dumps(), 0u);
  EXPECT_EQ(loggedErrorCount(records, "PYLRC_BUFFER_TOO_SMALL"), 0u) << records.logged();
}

TEST_F(MessageTranslationTest, ReceivedLengthsBeyondTheBufferAreRefused) {
  setCodePage(receiver_, "500");
  trailerStateOf(*pylContextAccess())->translated = 1;
  char data[4] = {'a', 'b', 'c', 'd'};
  receive_ = PylReceiveControl{};
  receive_.msgBuffer = data;
  receive_.msgLength = 4;
  receive_.userLength = 5;
  EXPECT_EQ(pylTranslateRcvMessage(receiver_, &receive_, nullptr), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 2);
  clearErrors();
  EXPECT_EQ(pylTranslateRcvMessage(0, &receive_, nullptr), 0);
  EXPECT_RECORDED(PYLRC_INVALID_CONTEXT, 1);
}

}  // namespace
}  // namespace pyl::test
