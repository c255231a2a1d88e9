// Received trailers whose length fields lie: each is refused with
// PYLRC_INVALID_TRAILER at its position and nothing is read past the bytes
// that are there (the sanitizers watch every case).
#include <cstring>
#include <string>
#include <vector>

#include "core/buffer_blocks.h"
#include "core/tests/test_support.h"
#include "core/text_fields.h"
#include "core/trailer_state.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/route_trailer.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_code.h"

namespace pyl::test {
namespace {

// A route trailer with one full route record: header (24), service record
// (40 + "SVC") at 24, route record (52 + "Q") at 67; 120 bytes.
std::string routeTrailer() {
  // Elements of max_align_t give the workflow structure the alignment it needs, and the extra one
  // makes up for the division rounding down.
  std::vector<std::max_align_t> storage(pylWorkflowSize5(2) / sizeof(std::max_align_t) + 1);
  std::memset(storage.data(), 0, storage.size() * sizeof(std::max_align_t));
  auto* w = reinterpret_cast<PYLWFLOW_5*>(storage.data());
  w->Version = 5;
  // PYLRT_SKIP_FIRST leaves out route 0, so only route 1 with its queue is written.
  w->RouteCount = 2;
  copyField(w->Service.ServiceName, "SVC");
  pylWorkflowRoute(w, 1)->Type = PYL_APPTYPE_CLIENT;
  copyField(pylWorkflowRoute(w, 1)->TargetQueue, "Q");
  uint32_t size = 0;
  // Both calls must get the same workflow and flags, since the string is sized by the first and
  // filled by the second: 24 + 43 + 53 = 120 bytes.
  pylRouteTrailerSize(0, w, nullptr, PYLRT_SKIP_FIRST, &size);
  std::string trailer(size, '\0');
  pylRouteBuildTrailer(0, w, nullptr, PYLRT_SKIP_FIRST, size, trailer.data());
  return trailer;
}

// A core block without main trailer: message trailer (96) and the route
// trailer above.
std::string coreBlock() {
  // The result is 96 + 120 = 216 bytes, with the route trailer's header at 96. The cases that lie
  // about it therefore count their offsets from there.
  PylMsgTrailer info{};
  info.targetLevel = 320;
  std::string block(96, '\0');
  pylCoreSetMsgTrailer(0, &info, block.data());
  return block + routeTrailer();
}

// Chooses the function under test and its input: Route gets the bare route trailer, the other two
// the whole core block.
enum class Target { Route, Parse, MsgInfo };

// One lie per case. An empty text changes nothing, and the case then relies on keep to cut the
// bytes short, as truncated_header does with 10 of 120.
struct HostileCase {
  const char* name;
  Target target;
  size_t offset;     // where the lie is written
  const char* text;  // what is written there
  size_t keep;       // bytes handed over (0: all)
  int32_t position;
};

class HostileTrailerTest : public CoreTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileTrailerTest, IsRefused) {
  const HostileCase& c = GetParam();
  std::string bytes = c.target == Target::Route ? routeTrailer() : coreBlock();
  // Overwrites as many bytes as the text has, so the length of the whole stays the same and only
  // the field's value is wrong.
  bytes.replace(c.offset, std::strlen(c.text), c.text);
  const size_t length = c.keep ? c.keep : bytes.size();
  // An exact-size heap copy, so a read past the end is caught.
  std::vector<char> exact(bytes.begin(), bytes.begin() + static_cast<long>(length));
  const auto n = static_cast<uint32_t>(exact.size());
  // Neither 0 nor 1, so a result that was not set cannot pass for a refusal.
  int32_t result = -1;
  switch (c.target) {
    case Target::Route: {
      PYLBUFFER out{};
      result = pylRouteGetWorkflow(0, exact.data(), n, &out);
      // Released although a refusal is expected, so that a case accepted by mistake fails on its
      // result and not also on a leak.
      releaseDescriptorBlock(out);
      break;
    }
    case Target::Parse: {
      PylSplitRecord split{0, PYLTRL_MESSAGE | PYLTRL_ROUTE, exact.data(), n, 0, 0, 0, 0};
      // The case's name decides whether the block is said to hold this trailer too, so renaming
      // parse_ete_beyond changes what it tests.
      if (std::string(c.name).find("ete") != std::string::npos) split.trailerFlags |= PYLTRL_ETE;
      // The block is written in the local code.
      trailerStateOf(*pylContextAccess())->codeMode = PYLCODE_LOCAL;
      result = pylCoreParseTrailer(0, &split);
      break;
    }
    case Target::MsgInfo: {
      PylMsgTrailer info{};
      result = pylCoreGetMsgInfo(0, exact.data(), n, &info);
      break;
    }
  }
  EXPECT_EQ(result, 0);
  // The position has to match as well, so a case refused by some other check fails.
  EXPECT_RECORDED(PYLRC_INVALID_TRAILER, c.position);
}

class OldSenderTrailer : public CoreTest {};

TEST_F(OldSenderTrailer, ShortMessageTrailerIsToldApart) {
  // A 64-byte message trailer of an old sender, with nothing behind it.
  std::string bytes = coreBlock().substr(0, 64);
  // Both length fields are made to agree with the 64 bytes kept, as 0040 in hexadecimal is 64.
  bytes.replace(12, 4, "0040");
  bytes.replace(16, 4, "0040");
  std::vector<char> exact(bytes.begin(), bytes.end());
  PylSplitRecord split{
      0, PYLTRL_MESSAGE, exact.data(), static_cast<uint32_t>(exact.size()), 0, 0, 0, 0};
  trailerStateOf(*pylContextAccess())->codeMode = PYLCODE_LOCAL;
  ASSERT_EQ(pylCoreParseTrailer(0, &split), 1) << mainError().position;
  PylMsgTrailer info{};
  // The parse accepts the short form, but reading its details is refused with position 2, whereas
  // a length that lies, as in msginfo_fixed_beyond, gives 1.
  EXPECT_EQ(pylCoreGetMsgInfo(0, split.coreBlock, split.msgTrailerLength, &info), 0);
  EXPECT_RECORDED(PYLRC_INVALID_TRAILER, 2);
}

// Fields are four hex digits, so 0FFF claims 4095 bytes, far more than either input has. For the
// Route cases the position follows the part that is wrong: 1 for the header, 2 for the service
// record at 24, 3 for the route record at 67. Keeping 100 bytes cuts inside that last record,
// hence 3. The names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileTrailerTest,
    ::testing::Values(HostileCase{"count_lower_case", Target::Route, 20, "000a", 0, 1},
                      HostileCase{"count_beyond_trailer", Target::Route, 20, "FFFF", 0, 1},
                      HostileCase{"header_length_beyond", Target::Route, 12, "0FFF", 0, 1},
                      HostileCase{"header_length_too_small", Target::Route, 12, "0004", 0, 1},
                      HostileCase{"truncated_header", Target::Route, 0, "", 10, 1},
                      HostileCase{"service_name_too_long", Target::Route, 24, "FFFF", 0, 2},
                      HostileCase{"service_name_past_record", Target::Route, 24, "0010", 0, 2},
                      HostileCase{"service_record_beyond", Target::Route, 32, "0FFF", 0, 2},
                      HostileCase{"service_fixed_too_small", Target::Route, 28, "0010", 0, 2},
                      HostileCase{"service_fixed_between_forms", Target::Route, 28, "0020", 0, 2},
                      HostileCase{"route_queue_past_record", Target::Route, 67, "0040", 0, 3},
                      HostileCase{"route_record_beyond", Target::Route, 75, "0FFF", 0, 3},
                      HostileCase{"route_record_too_small", Target::Route, 75, "0030", 0, 3},
                      HostileCase{"route_fixed_too_small", Target::Route, 71, "0008", 0, 3},
                      HostileCase{"route_truncated", Target::Route, 0, "", 100, 3},
                      HostileCase{"parse_lower_case", Target::Parse, 16, "006a", 0, 1},
                      HostileCase{"parse_msg_trailer_beyond", Target::Parse, 16, "0FFF", 0, 3},
                      HostileCase{"parse_short_msg_trailer_misplaces_route", Target::Parse, 16,
                                  "0010", 0, 5},
                      HostileCase{"parse_route_beyond", Target::Parse, 96 + 16, "0FFF", 0, 5},
                      HostileCase{"parse_route_too_small", Target::Parse, 96 + 16, "0001", 0, 5},
                      HostileCase{"parse_ete_beyond", Target::Parse, 96 + 20, "0FFF", 0, 4},
                      HostileCase{"parse_truncated", Target::Parse, 0, "", 20, 1},
                      HostileCase{"msginfo_name_beyond", Target::MsgInfo, 68, "0080", 0, 1},
                      HostileCase{"msginfo_fixed_beyond", Target::MsgInfo, 12, "0FFF", 0, 1},
                      HostileCase{"msginfo_truncated", Target::MsgInfo, 0, "", 50, 1},
                      HostileCase{"msginfo_old_sender", Target::MsgInfo, 12, "0040", 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pyl::test
