#include <cstring>
#include <string>
#include <vector>

#include "core/buffer_blocks.h"
#include "core/hex_fields.h"
#include "core/tests/test_support.h"
#include "core/text_fields.h"
#include "core/trailer_state.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/route_trailer.h"
#include "trailers/route_trailer_texts.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_code.h"

namespace pyl::test {
namespace {

class TrailerBlockTest : public CoreTest {};

// A message of user data, and a trailer block of a 96-byte message trailer
// and the main trailer, in the given code mode.
std::string messageWithTrailers(const std::string& data, uint32_t level) {
  PylMsgTrailer info{};
  info.format = 7;
  info.userLength = static_cast<uint32_t>(data.size());
  info.targetLevel = level;
  uint32_t msgSize = 0;
  pylCoreMsgTrailerSize(0, &info, &msgSize, level);
  std::string block(msgSize + PYL_MAIN_TRAILER_SIZE, '\0');
  pylCoreSetMsgTrailer(0, &info, block.data());
  PylMainTrailer main{PYLTRL_MESSAGE, static_cast<uint32_t>(block.size()),
                      static_cast<uint32_t>(data.size()), 0, 0};
  pylCoreSetMainTrailer(0, &main, block.data() + msgSize);
  pylDoNormaliseData(nullptr, block.data(), static_cast<uint32_t>(block.size()),
                     level < PYL_LEVEL_LOCAL_CODE ? PYLCODE_EBCDIC : PYLCODE_LOCAL);
  return data + block;
}

TEST_F(TrailerBlockTest, ShortMessagesAreNative) {
  for (size_t length : {size_t{8}, size_t{36}}) {
    std::string message(length, '0');
    message.replace(length - 8, 8, "594C4358");
    uint32_t kind = 99;
    pylCoreCheckMessage(0, message.data(), static_cast<uint32_t>(length), &kind, nullptr);
    EXPECT_EQ(kind, 0u) << length;
  }
}

TEST_F(TrailerBlockTest, FindsTheMainTrailerInEitherCode) {
  for (uint32_t level : {299u, 320u}) {
    const std::string message = messageWithTrailers("hello", level);
    uint32_t kind = 0;
    PylMainTrailer main{};
    pylCoreCheckMessage(0, message.data(), static_cast<uint32_t>(message.size()), &kind, &main);
    EXPECT_EQ(kind, PYLMSGKIND_TRAILERS) << level;
    EXPECT_EQ(main.coreLength, 5u);
    EXPECT_EQ(pylContextAccess()->trailerState->codeMode,
              level < 300 ? PYLCODE_EBCDIC : PYLCODE_LOCAL);
  }
}

TEST_F(TrailerBlockTest, Level299WritesTheShortMessageTrailerInEbcdic) {
  const std::string message = messageWithTrailers("", 299);
  EXPECT_EQ(message.size(), 92u + 36u);
  EXPECT_EQ(static_cast<uint8_t>(message[0]), 0xF5);  // '5' in EBCDIC
}

TEST_F(TrailerBlockTest, LengthsOneShortMakeTheMessageNative) {
  std::string message = messageWithTrailers("hello", 320);
  message.insert(0, "x");
  uint32_t kind = 99;
  pylCoreCheckMessage(0, message.data(), static_cast<uint32_t>(message.size()), &kind, nullptr);
  EXPECT_EQ(kind, 0u);
}

TEST_F(TrailerBlockTest, LowerCaseSignatureIsNotRecognised) {
  std::string message = messageWithTrailers("hello", 320);
  message.replace(message.size() - 8, 8, "594c4358");
  uint32_t kind = 99;
  pylCoreCheckMessage(0, message.data(), static_cast<uint32_t>(message.size()), &kind, nullptr);
  EXPECT_EQ(kind, 0u);
}

TEST_F(TrailerBlockTest, ParsesAndReadsTheMessageTrailer) {
  std::string message = messageWithTrailers("hello", 320);
  uint32_t kind = 0;
  PylMainTrailer main{};
  pylCoreCheckMessage(0, message.data(), static_cast<uint32_t>(message.size()), &kind, &main);
  PylSplitRecord split{5, main.flags, message.data() + 5, main.trailerLength - 36, 0, 0, 0, 0};
  ASSERT_EQ(pylCoreParseTrailer(0, &split), 1);
  EXPECT_EQ(split.msgTrailerLength, 96u);
  PylMsgTrailer info{};
  ASSERT_EQ(pylCoreGetMsgInfo(0, split.coreBlock, split.msgTrailerLength, &info), 1);
  EXPECT_EQ(info.format, 7);
  EXPECT_STREQ(info.formatName, "pylMsg00000007");
}

TEST_F(TrailerBlockTest, NumberedFormatNameGivesItsNumberBack) {
  PylMsgTrailer info{};
  info.format = -1;
  copyField(info.formatName, "pylMsg00000042  ");
  info.targetLevel = 320;
  uint32_t size = 0;
  pylCoreMsgTrailerSize(0, &info, &size, 320);
  EXPECT_EQ(size, 96u + 14u);
  std::string text(size, '\0');
  pylCoreSetMsgTrailer(0, &info, text.data());
  PylMsgTrailer read{};
  ASSERT_EQ(pylCoreGetMsgInfo(0, text.data(), size, &read), 1);
  EXPECT_EQ(read.format, 42);
}

// A workflow with routes, in a buffer of the right size.
struct WorkflowBuffer {
  std::vector<std::max_align_t> storage;
  PYLWFLOW_5* get() { return reinterpret_cast<PYLWFLOW_5*>(storage.data()); }
  explicit WorkflowBuffer(uint32_t routes)
      : storage(pylWorkflowSize5(routes) / sizeof(std::max_align_t) + 1) {
    std::memset(storage.data(), 0, storage.size() * sizeof(std::max_align_t));
    get()->Version = 5;
    get()->RouteCount = routes;
  }
  PYLWROUTE_4& route(uint32_t i) { return *pylWorkflowRoute(get(), i); }
};

TEST_F(TrailerBlockTest, RouteTrailerWithoutBridgeSkipsTheFirstRoute) {
  WorkflowBuffer w(1);
  copyField(w.get()->Service.ServiceName, "SVC");
  w.route(0).Type = PYL_APPTYPE_SERVER;
  copyField(w.route(0).TargetQueue, "Q@QM@NET@MQSeries");
  copyField(w.route(0).TargetComponent, "COMP");
  copyField(w.route(0).SourceFlow, "FLOW");
  uint32_t size = 0;
  pylRouteTrailerSize(0, w.get(), nullptr, PYLRT_SKIP_FIRST, &size);
  EXPECT_EQ(size, 64u + 3 + 4 + 4);
  std::string trailer(size, '\0');
  pylRouteBuildTrailer(0, w.get(), nullptr, PYLRT_SKIP_FIRST, size, trailer.data());
  EXPECT_EQ(trailer.substr(0, 24), "594C525400010018004B0000");

  PYLBUFFER out{};
  ASSERT_EQ(pylRouteGetWorkflow(0, trailer.data(), size, &out), 1);
  auto* rebuilt = static_cast<PYLWFLOW_5*>(out.pBuffer);
  EXPECT_EQ(out.BufLen, 1756u);
  EXPECT_EQ(rebuilt->RouteCount, 0u);
  EXPECT_STREQ(rebuilt->Service.Component, "COMP");
  EXPECT_STREQ(rebuilt->Service.SourceFlow, "FLOW");
  pylBufferRelease(0, out.pBuffer);
}

// Texts kept by the measure give the same bytes as texts measured again,
// for fewer and for more records than are kept, with and without a bridge.
TEST_F(TrailerBlockTest, KeptTextsWriteTheSameTrailer) {
  for (const uint32_t routes : {2u, RouteTrailerTexts::kRecords + 3}) {
    WorkflowBuffer w(routes);
    WorkflowBuffer bridge(2);
    copyField(w.get()->Service.ServiceName, "SVC");
    for (uint32_t i = 0; i < routes; ++i) {
      w.route(i).Type = i % 2 ? PYL_APPTYPE_CLIENT : PYL_APPTYPE_SERVER;
      copyField(w.route(i).TargetQueue, ("Q" + std::to_string(i)).c_str());
      copyField(w.route(i).SourceFlow, std::string(i + 1, 'F').c_str());
    }
    copyField(bridge.route(1).TargetQueue, "BRIDGED");
    const PYLWFLOW_5* bridges[] = {nullptr, bridge.get()};
    for (const PYLWFLOW_5* b : bridges) {
      uint32_t size = 0, again = 0;
      RouteTrailerTexts kept;
      pylRouteTrailerSize(0, w.get(), b, PYLRT_SKIP_FIRST, &size, &kept);
      pylRouteTrailerSize(0, w.get(), b, PYLRT_SKIP_FIRST, &again);
      ASSERT_EQ(size, again);
      std::string fromKept(size, '\0'), measuredAgain(size, '\0');
      pylRouteBuildTrailer(0, w.get(), b, PYLRT_SKIP_FIRST, size, fromKept.data(), PYLCODE_EBCDIC,
                           &kept);
      pylRouteBuildTrailer(0, w.get(), b, PYLRT_SKIP_FIRST, size, measuredAgain.data(),
                           PYLCODE_EBCDIC);
      EXPECT_EQ(fromKept, measuredAgain) << routes;
      EXPECT_EQ(kept.records, b ? routes + 1 : routes - 1) << routes;
    }
  }
}

TEST_F(TrailerBlockTest, ClientRouteRebuildsItsComponent) {
  WorkflowBuffer w(2);
  w.route(0).Type = PYL_APPTYPE_SERVER;
  w.route(1).Type = PYL_APPTYPE_CLIENT;
  w.route(1).Flags = 0x12345;
  copyField(w.route(1).TargetComponent, "IGNORED");
  copyField(w.route(1).TargetCodePage, "850");
  uint32_t size = 0;
  pylRouteTrailerSize(0, w.get(), nullptr, PYLRT_SKIP_FIRST, &size);
  std::string trailer(size, '\0');
  pylRouteBuildTrailer(0, w.get(), nullptr, PYLRT_SKIP_FIRST, size, trailer.data());
  PYLBUFFER out{};
  ASSERT_EQ(pylRouteGetWorkflow(0, trailer.data(), size, &out), 1);
  auto* rebuilt = static_cast<PYLWFLOW_5*>(out.pBuffer);
  ASSERT_EQ(rebuilt->RouteCount, 1u);
  const PYLWROUTE_4& route = *pylWorkflowRoute(rebuilt, 0);
  EXPECT_STREQ(route.TargetComponent, PYL_CLIENT_COMPONENT);
  EXPECT_STREQ(route.TargetCodePage, "850");
  EXPECT_EQ(route.Flags, 0x2345u);
  pylBufferRelease(0, out.pBuffer);
}

}  // namespace
}  // namespace pyl::test
