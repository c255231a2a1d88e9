#include <cstring>
#include <string>
#include <vector>

#include "core/buffer_blocks.h"
#include "core/handle_table.h"
#include "core/hex_fields.h"
#include "core/persistent_trailers.h"
#include "core/tests/test_support.h"
#include "core/theme_block.h"
#include "core/trailer_state.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/pending_append.h"
#include "trailers/service_header_memo.h"
#include "trailers/service_trailer_header.h"
#include "trailers/service_trailer_recall.h"
#include "trailers/service_trailers.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_code.h"

namespace pyl::test {
namespace {

// A connection, a theme and a workflow-less send.
class ServiceTrailerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    handle_ = newConnection(PYL_ELEMENT_SERVER);
    ASSERT_EQ(pylThemeAccess(handle_, PYLTHEME_ALLOCATE, 0, &theme_), 1);
    state()->codeMode = PYLCODE_LOCAL;
  }
  void TearDown() override {
    pylServiceFreeTrailer(handle_);
    pylThemeRelease(pylContextAccess(), handleOf(theme_));
    endConnection(handle_);
  }

  static PylTrailerState* state() { return trailerStateOf(*pylContextAccess()); }

  // Sets a waiting trailer; with inLine_, as a send pass does, in line
  // where that road takes it (counted in inLineTaken_).
  void pend(uint32_t method, const std::string& data, uint32_t persistent = 0) {
    PYLBUFFER buffer{0, static_cast<uint32_t>(data.size()), const_cast<char*>(data.data())};
    if (inLine_ && setKnownTrailer(handle_, send_, method, persistent, buffer)) {
      ++inLineTaken_;
      return;
    }
    ASSERT_EQ(pylServiceSetTrailer(handle_, &send_, method, persistent, &buffer), 1);
  }

  std::string created(uint32_t level) {
    EXPECT_EQ(pylServiceCreateTrailer(handle_, &send_, level), 1);
    return std::string(send_.serviceTrailers, send_.serviceTrailerLength);
  }

  // Parses user data followed by a block; the area names the thread's copy.
  int32_t parse(const std::string& data, const std::string& block) {
    const std::string message = data + block;
    PylServiceTrailerLengths lengths{static_cast<uint32_t>(data.size()),
                                     static_cast<uint32_t>(block.size())};
    area_ = {};
    return pylServiceParseTrailerBuffer(handle_, message.data(), &lengths, &area_);
  }

  // A walk of the whole area from its end after conversion: the data of
  // the method's trailer, "" when there is none, "refused" when the walk
  // failed.
  std::string walkFor(uint32_t method) {
    char* position = area_.start + area_.length;
    char* processed = position;
    PylTrailerMatch match{};
    if (!pylFindNxtTrailerOnRec(handle_, &area_, theme_, method, &position, &processed,
                                PYLST_PHASE_AFTER_CONVERSION, &match, nullptr))
      return "refused";
    return match.data ? std::string(match.data, match.length) : "";
  }

  // Points the send at a workflow whose first route has the release;
  // 0 leaves it without one.
  void setTarget(uint32_t release) {
    workflow_.assign(pylWorkflowSize5(1) / sizeof(uint64_t) + 1, 0);
    auto* workflow = reinterpret_cast<PYLWFLOW_5*>(workflow_.data());
    workflow->Version = 5;
    workflow->RouteCount = 1;
    pylWorkflowRoute(workflow, 0)->TargetRelease = static_cast<int32_t>(release);
    send_.workflow = release ? workflow : nullptr;
  }

  HPYL handle_ = 0;
  PylTheme* theme_ = nullptr;
  PylSendControl send_{};
  PylTrailerArea area_{};
  std::vector<uint64_t> workflow_;
  bool inLine_ = false;
  int inLineTaken_ = 0;
};

// A whole trailer as a sender writes it, in the local code.
std::string trailer(uint32_t method, const std::string& data, uint32_t version = 1,
                    uint32_t flags = 0) {
  std::string header(serviceHeaderLength(version), '\0');
  writeServiceHeader(header.data(), version, flags, method, static_cast<uint32_t>(data.size()));
  return data + header;
}

struct Waiting {
  uint32_t method;
  std::string data;
  uint32_t persistent;
};

// The block the trailers make on the way to a target of the level.
std::string wireForm(uint32_t level, const std::vector<Waiting>& trailers) {
  std::string block;
  for (const Waiting& w : trailers) {
    const uint32_t version = w.persistent && level >= PYL_LEVEL_LOCAL_CODE ? 2 : 1;
    std::string one = trailer(w.method, w.data, version, w.persistent);
    if (level < PYL_LEVEL_LOCAL_CODE)
      pylDoNormaliseData(nullptr, one.data() + one.size() - PYLST_V1_HEADER, PYLST_V1_HEADER,
                         PYLCODE_EBCDIC);
    block += one;
  }
  return block;
}

TEST_F(ServiceTrailerTest, OrderedWalksFindTrailersFromTheEnd) {
  pend(5, "first");
  pend(9, "second");
  pend(5, "third");
  const std::string block = created(320);
  EXPECT_EQ(block, trailer(5, "first") + trailer(9, "second") + trailer(5, "third"));
  ASSERT_EQ(parse("user data", block), 1);
  EXPECT_EQ(std::string(static_cast<char*>(state()->receivedData), 9), "user data");
  ASSERT_EQ(area_.length, block.size());

  char* position = area_.start + area_.length;
  char* processed = position;
  PylTrailerMatch match{};
  const char* data = nullptr;
  ASSERT_EQ(pylFindNxtTrailerOnRec(handle_, &area_, theme_, 5, &position, &processed,
                                   PYLST_PHASE_BEFORE_CONVERSION, &match, &data),
            1);
  EXPECT_EQ(std::string(match.data, match.length), "third");
  EXPECT_EQ(data, match.data);
  ASSERT_EQ(pylFindNxtTrailerOnRec(handle_, &area_, theme_, 9, &position, &processed,
                                   PYLST_PHASE_BEFORE_CONVERSION, &match, &data),
            1);
  EXPECT_EQ(std::string(match.data, match.length), "second");
  EXPECT_EQ(match.flags & PYLST_MATCH_PERSISTENT, 0u);
}

TEST_F(ServiceTrailerTest, QuickLookAfterConversionFindsWhatTheWalkFinds) {
  struct Case {
    uint32_t method;
    uint32_t persistentLast;  // the last trailer gets a version 2 header
    bool spoilHeader;         // its header no longer reads after the walks
    bool quick;               // the look alone answers
    std::string walk;         // what the walk finds
  };
  const Case cases[] = {
      {9, 0, false, true, "second"},
      {5, 0, false, false, "first"},   // not the last one: the walk steps on
      {9, 1, false, false, "second"},  // version 2: the walk reads its flags
      {9, 0, true, false, "refused"},  // a changed header is read afresh
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    pylServiceFreeTrailer(handle_);
    send_ = PylSendControl{};
    pend(5, "first");
    pend(9, "second", c.persistentLast);
    ASSERT_EQ(parse("data", created(320)), 1);
    // The walk before conversion reads every header, as a receive's first walk does.
    ASSERT_EQ(pylParseIncomServTrls(handle_, &area_, handleOf(theme_)), 1);
    char* end = area_.start + area_.length;
    if (c.spoilHeader) end[-1] = 'G';
    PylTrailerMatch quick{};
    EXPECT_EQ(recallTrailerAt(area_, end, end, c.method, quick), c.quick);
    EXPECT_EQ(walkFor(c.method), c.walk);
    if (c.quick) {
      EXPECT_EQ(std::string(quick.data, quick.length), c.walk);
      EXPECT_EQ(quick.flags, 0u);
    }
  }
  // A processed mark outside the area is the walk's to refuse.
  char* end = area_.start + area_.length;
  PylTrailerMatch quick{};
  EXPECT_FALSE(recallTrailerAt(area_, end, end + 1, 9, quick));
}

TEST_F(ServiceTrailerTest, WalkWithoutMatchReachesTheStartAndLeavesTheOutPointer) {
  pend(5, "only");
  ASSERT_EQ(parse("", created(320)), 1);
  char* position = area_.start + area_.length;
  char* processed = position;
  const char* data = nullptr;
  EXPECT_EQ(pylFindNxtTrailerOnRec(handle_, &area_, theme_, 7, &position, &processed,
                                   PYLST_PHASE_BEFORE_CONVERSION, nullptr, &data),
            1);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(position, area_.start);
}

TEST_F(ServiceTrailerTest, PersistentTrailerFormDependsOnTheTargetLevel) {
  pend(3, "keep", 1);
  const std::string old = created(250);
  ASSERT_EQ(old.size(), 4u + 24u);
  std::string header = old.substr(4);
  pylDoLocaliseData(nullptr, header.data(), 24, PYLCODE_EBCDIC);
  EXPECT_EQ(header, trailer(3, "keep", 1).substr(4));  // version 1, header in EBCDIC

  send_ = {};
  const std::string current = created(320);
  EXPECT_EQ(current, trailer(3, "keep", 2, 1));
  EXPECT_EQ(current.substr(4, 4), "0001");
}

// Headers are written in the wire code as the trailers are added; those
// already in the block are put into it by the creation. Either way every
// header is the local one normalised, the data as it was.
TEST_F(ServiceTrailerTest, EveryHeaderOfTheBlockTakesTheWireCode) {
  const std::string early(70, 'e');
  for (const uint32_t level : {250u, 320u}) {
    send_ = {};
    pylServiceFreeTrailer(handle_);
    PYLBUFFER before{0, static_cast<uint32_t>(early.size()), const_cast<char*>(early.data())};
    ASSERT_EQ(pylServiceAddTrailer(handle_, &send_, 7, 2, 1, &before), 1);
    pend(3, "keep", 1);
    pend(4, "");
    pend(0xFFFF, std::string(300, 'x'));
    const uint32_t persistentVersion = level >= PYL_LEVEL_LOCAL_CODE ? 2 : 1;
    std::string expected = trailer(7, early, 2, 1) + trailer(3, "keep", persistentVersion, 1) +
                           trailer(4, "") + trailer(0xFFFF, std::string(300, 'x'));
    if (level < PYL_LEVEL_LOCAL_CODE) {
      // Normalising each header in place, from the block's end down.
      for (size_t end = expected.size(), i = 0; i < 4; ++i) {
        ServiceTrailerHeader header{};
        const char* tail = expected.data() + end - PYLST_V1_HEADER;
        ASSERT_TRUE(readServiceSignature(tail, header) && readServiceLengths(tail, header));
        const size_t headerLength = serviceHeaderLength(header.version);
        pylDoNormaliseData(nullptr, expected.data() + end - headerLength,
                           static_cast<uint32_t>(headerLength), PYLCODE_EBCDIC);
        end -= header.totalLength;
      }
    }
    EXPECT_EQ(created(level), expected) << level;
  }
}

TEST_F(ServiceTrailerTest, EbcdicHeadersAreLocalisedOnceByTheWalk) {
  send_.workflow = nullptr;  // no route: the network form is EBCDIC
  pend(4, "abc");
  const std::string block = created(250);
  state()->codeMode = PYLCODE_EBCDIC;
  ASSERT_EQ(parse("", block), 1);
  char* position = area_.start + area_.length;
  char* processed = position;
  PylTrailerMatch match{};
  ASSERT_EQ(pylFindNxtTrailerOnRec(handle_, &area_, theme_, 4, &position, &processed,
                                   PYLST_PHASE_BEFORE_CONVERSION, &match, nullptr),
            1);
  EXPECT_EQ(std::string(match.data, match.length), "abc");
  // The header is now local; a second pass does not translate it again.
  ASSERT_EQ(pylFindNxtTrailerOnRec(handle_, &area_, theme_, 4, &position, &processed,
                                   PYLST_PHASE_BEFORE_CONVERSION, &match, nullptr),
            1);
  EXPECT_EQ(std::string(area_.start + 3, 24), trailer(4, "abc").substr(3));
}

// A block received again in the same place has its headers localised from
// what the last walk learnt: the bytes come out as the table makes them, and
// a header whose wire text changed in between is translated and read afresh.
TEST_F(ServiceTrailerTest, EbcdicHeadersSeenBeforeComeOutAsTheTableMakesThem) {
  // A trailer as a sender to a target below level 300 writes it.
  auto sent = [](uint32_t method, const std::string& data, uint32_t version = 1,
                 uint32_t flags = 0) {
    std::string header(serviceHeaderLength(version), '\0');
    writeServiceHeader(header.data(), version, flags, method, static_cast<uint32_t>(data.size()),
                       PYLCODE_EBCDIC);
    return data + header;
  };
  const std::string first = sent(4, "abc") + sent(9, "sticky", 2, 1) + sent(5, "de");
  const std::string second = sent(4, "abc") + sent(9, "sticky", 2, 1) + sent(6, "de");
  const std::string local = trailer(4, "abc") + trailer(9, "sticky", 2, 1);
  state()->codeMode = PYLCODE_EBCDIC;
  struct Round {
    const std::string* block;
    std::string localised;  // as the table localises every header
    uint32_t method;
    const char* data;
  };
  const Round rounds[] = {{&first, local + trailer(5, "de"), 5, "de"},
                          {&first, local + trailer(5, "de"), 5, "de"},
                          {&second, local + trailer(6, "de"), 6, "de"},
                          {&first, local + trailer(5, "de"), 4, "abc"}};
  for (const Round& round : rounds) {
    ASSERT_EQ(parse("", *round.block), 1);
    char* position = area_.start + area_.length;
    char* processed = position;
    PylTrailerMatch match{};
    ASSERT_EQ(pylFindNxtTrailerOnRec(handle_, &area_, theme_, 0, &position, &processed,
                                     PYLST_PHASE_BEFORE_CONVERSION, &match, nullptr),
              1);
    EXPECT_EQ(std::string(area_.start, area_.length), round.localised);
    EXPECT_EQ(walkFor(round.method), round.data);
  }
}

// Headers read once are recognised by their text: one rewritten in place
// between walks is read afresh, whether it stays good or turns bad.
TEST_F(ServiceTrailerTest, HeadersRewrittenBetweenWalksAreReadAfresh) {
  ASSERT_EQ(parse("", trailer(5, "abcd") + trailer(7, "xy")), 1);
  ASSERT_EQ(walkFor(5), "abcd");
  ASSERT_EQ(walkFor(7), "xy");
  char* firstHeader = area_.start + 4;
  writeServiceHeader(firstHeader, 1, 0, 6, 4);
  EXPECT_EQ(walkFor(5), "");
  EXPECT_EQ(walkFor(6), "abcd");
  writeServiceHeader(area_.start + 4 + 24 + 2, 1, 0, 7, 1);  // the last one now claims 1 byte
  EXPECT_EQ(walkFor(7), "y");
  EXPECT_EQ(walkFor(6), "refused");  // the byte left over is no header
  writeServiceHeader(area_.start + 4 + 24 + 2, 1, 0, 7, 2);
  EXPECT_EQ(walkFor(6), "abcd");
  firstHeader[20] = 'G';  // the signature is no longer hexadecimal
  EXPECT_EQ(walkFor(6), "refused");
}

// More trailers than the thread keeps headers of, walked over and over and
// then a block with one trailer more: each walk finds every trailer.
TEST_F(ServiceTrailerTest, ManyTrailersAreFoundOnEveryWalk) {
  std::string block;
  const uint32_t count = 3 * ServiceHeaderMemo::kEntries;
  for (uint32_t method = 1; method <= count; ++method)
    block +=
        trailer(method, std::string(method, static_cast<char>('a' + method)), 1 + method % 2, 0);
  for (const uint32_t total : {count, count + 1}) {
    if (total > count) block += trailer(total, "added");
    ASSERT_EQ(parse("", block), 1);
    for (int round = 0; round < 2; ++round) {
      for (uint32_t method = 1; method <= count; ++method)
        EXPECT_EQ(walkFor(method), std::string(method, static_cast<char>('a' + method))) << method;
      EXPECT_EQ(walkFor(count + 1), total > count ? "added" : "");
    }
  }
}

TEST_F(ServiceTrailerTest, ReceivedPersistentTrailersAreStoredInTheTheme) {
  const std::string block = trailer(6, "sticky", 2, 1) + trailer(8, "plain");
  ASSERT_EQ(parse("x", block), 1);
  ASSERT_EQ(pylParseIncomServTrls(handle_, &area_, handleOf(theme_)), 1);
  uint32_t kind = PYLPERSIST_KIND_SERVICE, method = 6, length = 0;
  char text[16] = {};
  PYLBUFFER out{0, sizeof text, text};
  ASSERT_EQ(pylPersistRetrieve(handle_, theme_, &kind, &method, 0, &out, &length), 1);
  EXPECT_EQ(std::string(text, length), "sticky");
  method = 8;
  EXPECT_EQ(pylPersistRetrieve(handle_, theme_, &kind, &method, 0, &out, &length), 0);
}

TEST_F(ServiceTrailerTest, NoTrailersCopiesOnlyTheData) {
  ASSERT_EQ(parse("data", ""), 1);
  EXPECT_EQ(area_.start, nullptr);
  EXPECT_EQ(pylParseIncomServTrls(handle_, &area_, handleOf(theme_)), 1);
}

TEST_F(ServiceTrailerTest, UnorderedCheckAcceptsOnlyPersistentTrailers) {
  const std::string persistent = trailer(2, "p", 2, 1) + trailer(3, "q");
  ASSERT_EQ(parse("", persistent), 1);
  PylTrailerMatch match{};
  const char* end = area_.start + area_.length;
  EXPECT_EQ(pylFindAndValUnOrderedTrailer(handle_, 2, end, area_.start, &match), 1);
  EXPECT_EQ(std::string(match.data, match.length), "p");
  EXPECT_EQ(match.flags, PYLST_MATCH_PERSISTENT);
  clearErrors();
  EXPECT_EQ(pylFindAndValUnOrderedTrailer(handle_, 3, end, area_.start, &match), 0);
  EXPECT_RECORDED(PYLRC_CONFIG_ERROR, 4);
}

TEST_F(ServiceTrailerTest, BufferGrowsInStepsOf256) {
  const struct {
    size_t data;
    uint32_t size;
  } cases[] = {{255 - 24, 256}, {256 - 24, 512}};
  for (const auto& c : cases) {
    send_ = {};
    pylServiceFreeTrailer(handle_);
    pylBufferRelease(0, state()->serviceTrailer);
    state()->serviceTrailer = nullptr;
    state()->serviceTrailerSize = 0;
    pend(1, std::string(c.data, 'd'));
    created(320);
    EXPECT_EQ(state()->serviceTrailerSize, c.size) << c.data;
  }
}

// The waiting trailers share one kept block: a free empties it without
// releasing it, and a block the thread released meanwhile is forgotten.
TEST_F(ServiceTrailerTest, PendingTrailersReuseOneBlockUntilItIsReleased) {
  const std::string big(300, 'p');
  pend(3, big);
  pend(4, "four");
  void* const block = state()->pendingTrailers;
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(pylContextAccess()->pendingServiceTrailers, block);
  EXPECT_EQ(created(320), trailer(3, big) + trailer(4, "four"));

  pylServiceFreeTrailer(handle_);
  EXPECT_EQ(pylContextAccess()->pendingServiceTrailers, nullptr);
  EXPECT_NE(libraryBlock(block), nullptr) << "kept for the next send";
  send_ = {};
  pend(5, "five");
  EXPECT_EQ(state()->pendingTrailers, block);
  EXPECT_EQ(created(320), trailer(5, "five"));

  pylBufferRelease(0, block);  // as the thread's blocks go when its last connection ends
  trailerStateBlocksReleased(*pylContextAccess());
  EXPECT_EQ(state()->pendingTrailers, nullptr);
  EXPECT_EQ(pylContextAccess()->pendingServiceTrailers, nullptr);
  send_ = {};
  pend(6, "six");
  EXPECT_NE(libraryBlock(state()->pendingTrailers), nullptr);
  EXPECT_EQ(created(320), trailer(6, "six"));
}

TEST_F(ServiceTrailerTest, GrowingTheBlockKeepsTheTrailersAlreadyAdded) {
  send_ = {};
  std::string first(100, 'a');
  std::string second(300, 'b');
  PYLBUFFER one{0, static_cast<uint32_t>(first.size()), first.data()};
  PYLBUFFER two{0, static_cast<uint32_t>(second.size()), second.data()};
  ASSERT_EQ(pylServiceAddTrailer(handle_, &send_, 1, 2, 0, &one), 1);
  ASSERT_EQ(pylServiceAddTrailer(handle_, &send_, 2, 2, 0, &two), 1);
  ASSERT_GE(send_.serviceTrailerLength, 400u + 2 * 28u);
  EXPECT_EQ(std::string(send_.serviceTrailers, 100), first);
  EXPECT_EQ(std::string(send_.serviceTrailers + 100 + 28, 300), second);
}

TEST_F(ServiceTrailerTest, DataAboveTheLengthFieldIsRefused) {
  const struct {
    uint32_t version;
    uint32_t length;
    int32_t result;
  } cases[] = {{1, 65511, 1}, {1, 65512, 0}, {2, 65507, 1}, {2, 65508, 0}, {1, 70000, 0}};
  for (const auto& c : cases) {
    send_ = {};
    clearErrors();
    std::vector<char> data(c.length, 'z');
    PYLBUFFER buffer{0, c.length, data.data()};
    EXPECT_EQ(pylServiceAddTrailer(handle_, &send_, 1, c.version, 0, &buffer), c.result)
        << c.version << " " << c.length;
    if (!c.result) {
      EXPECT_RECORDED(PYLRC_INVALID_TRAILER, 3);
    } else {
      uint32_t total = 0;
      ASSERT_TRUE(readHex(send_.serviceTrailers + send_.serviceTrailerLength - PYLST_V1_HEADER + 4,
                          4, total));
      EXPECT_EQ(total, c.length + serviceHeaderLength(c.version));
    }
  }
}

// Waiting trailers are laid out together; one whose data its header's
// length field cannot hold (the form depends on the target level) fails
// the creation as an append of it alone would.
TEST_F(ServiceTrailerTest, WaitingTrailersBeyondTheirLengthFieldFailTheCreation) {
  const struct {
    uint32_t level;
    uint32_t persistent;
    uint32_t length;
    int32_t result;
  } cases[] = {{320, 1, 65507, 1}, {320, 1, 65508, 0}, {250, 1, 65508, 1},
               {250, 1, 65512, 0}, {320, 0, 65511, 1}, {320, 0, 65512, 0}};
  for (const auto& c : cases) {
    send_ = {};
    pylServiceFreeTrailer(handle_);
    clearErrors();
    const std::string big(c.length, 'z');
    pend(2, "lead");
    pend(3, big, c.persistent);
    pend(4, "tail");
    const uint32_t version = c.persistent && c.level >= PYL_LEVEL_LOCAL_CODE ? 2 : 1;
    ASSERT_EQ(pylServiceCreateTrailer(handle_, &send_, c.level), c.result)
        << c.level << " " << c.length;
    if (!c.result) {
      EXPECT_RECORDED(PYLRC_INVALID_TRAILER, 3);
      continue;
    }
    std::string expected =
        trailer(2, "lead") + trailer(3, big, version, c.persistent) + trailer(4, "tail");
    if (c.level < PYL_LEVEL_LOCAL_CODE)
      for (size_t end : {expected.size(), expected.size() - 28, size_t{28}})
        pylDoNormaliseData(nullptr, expected.data() + end - 24, 24, PYLCODE_EBCDIC);
    EXPECT_EQ(std::string(send_.serviceTrailers, send_.serviceTrailerLength), expected)
        << c.level << " " << c.length;
  }
}

// Each waiting trailer is written for the target the send has when it is
// set; whatever target the creation then names, the block is the one the
// trailers make for that target.
TEST_F(ServiceTrailerTest, WaitingTrailersComeOutInTheFormOfTheTargetCreatedFor) {
  const struct {
    uint32_t first;  // the send's target level for the first two trailers
    uint32_t then;   // for the third
    uint32_t created;
  } cases[] = {{250, 250, 250}, {320, 320, 320}, {250, 250, 320}, {320, 320, 250},
               {250, 320, 320}, {320, 250, 250}, {0, 0, 250},     {0, 320, 320}};
  const std::vector<Waiting> trailers{{3, "keep", 1}, {4, "four", 0}, {5, std::string(40, 'x'), 1}};
  for (const auto& c : cases) {
    send_ = {};
    pylServiceFreeTrailer(handle_);
    setTarget(c.first);
    pend(3, "keep", 1);
    pend(4, "four");
    setTarget(c.then);
    pend(5, std::string(40, 'x'), 1);
    EXPECT_EQ(created(c.created), wireForm(c.created, trailers))
        << c.first << " " << c.then << " " << c.created;
  }
}

// The pending block and what it says of its trailers stay from send to
// send: a trailer set where one just like it stood finds its header
// written, and any change before or in it has its header written anew.
// Set in line where that road takes them, the same trailers make the same
// block; the road takes exactly those that stand where one just like them
// stood, its header written.
TEST_F(ServiceTrailerTest, TrailersOfEarlierSendsLeaveNoStaleHeader) {
  const struct {
    std::vector<Waiting> trailers;
    int inLine;  // taken by the road in line, at either target level
  } sends[] = {
      {{{3, "keep", 1}, {4, "four", 0}}, 0},
      {{{3, "KEEP", 1}, {4, "FOUR", 0}}, 2},
      {{{3, "keep!", 1}, {4, "four", 0}}, 0},
      {{{3, "kee", 1}, {4, "four", 0}, {6, "six", 0}}, 0},
      // A trailer set anew makes those behind it unknown.
      {{{3, "kee", 0}, {4, "four", 0}, {6, "six", 0}}, 0},
      {{{3, "kee", 0}, {7, "four", 0}, {6, "six", 0}}, 1},
      {{{3, "kee", 0}, {7, std::string(600, 'g'), 0}, {6, "six", 0}}, 1},
      {{{3, "kee", 0}, {7, "four", 0}, {6, "six", 0}}, 1},
      {{{0, "", 0}}, 0},
      {{{0, "", 0}, {6, "six", 0}}, 1},
  };
  for (const bool inLine : {false, true}) {
    inLine_ = inLine;
    for (const uint32_t level : {250u, 320u}) {
      for (size_t i = 0; i < std::size(sends); ++i) {
        send_ = {};
        pylServiceFreeTrailer(handle_);
        if (i == 8) {  // as the thread's blocks go when its last connection ends
          pylBufferRelease(0, state()->pendingTrailers);
          trailerStateBlocksReleased(*pylContextAccess());
        }
        setTarget(level);
        inLineTaken_ = 0;
        for (const Waiting& w : sends[i].trailers) pend(w.method, w.data, w.persistent);
        EXPECT_EQ(created(level), wireForm(level, sends[i].trailers))
            << inLine << " " << level << " send " << i;
        EXPECT_EQ(inLineTaken_, inLine ? sends[i].inLine : 0) << level << " send " << i;
      }
    }
  }
}

// The road in line declines, changing nothing, whatever it cannot take as
// the full setting would: no connection, no room in the block, a header that
// cannot hold the length; the full setting then does.
TEST_F(ServiceTrailerTest, InLineSettingLeavesEveryOtherTrailerToTheFullSetting) {
  setTarget(320);
  pend(3, "keep");
  pend(4, std::string(100, 'h'));
  created(320);
  const std::string big(PYLST_FIELD_MAX, 'b');
  const struct {
    const char* what;
    HPYL handle;
    std::string data;
    uint32_t blockSize;  // the size the block claims; 0: its own
  } cases[] = {
      {"no connection", 0, "keep", 0},
      {"no room", handle_, "keep", 16},
      {"beyond the length field", handle_, big, 1u << 20},
  };
  for (const auto& c : cases) {
    send_ = {};
    pylServiceFreeTrailer(handle_);
    setTarget(320);
    PylTrailerState& s = *state();
    const uint32_t size = s.pendingTrailersSize;
    if (c.blockSize) s.pendingTrailersSize = c.blockSize;
    const std::string before(static_cast<const char*>(s.pendingTrailers), size);
    const uint32_t used = s.pendingTrailersUsed, count = s.pendingTrailersCount;
    const uint32_t known = s.pendingTrailersKnown, form = s.pendingTrailersForm;
    PYLBUFFER buffer{0, static_cast<uint32_t>(c.data.size()), const_cast<char*>(c.data.data())};
    EXPECT_FALSE(setKnownTrailer(c.handle, send_, 3, 0, buffer)) << c.what;
    s.pendingTrailersSize = size;
    EXPECT_EQ(std::string(static_cast<const char*>(s.pendingTrailers), size), before) << c.what;
    EXPECT_EQ(s.pendingTrailersUsed, used) << c.what;
    EXPECT_EQ(s.pendingTrailersCount, count) << c.what;
    EXPECT_EQ(s.pendingTrailersKnown, known) << c.what;
    EXPECT_EQ(s.pendingTrailersForm, form) << c.what;
    EXPECT_EQ(pylContextAccess()->pendingServiceTrailers, nullptr) << c.what;
  }
  send_ = {};
  pylServiceFreeTrailer(handle_);
  setTarget(320);
  std::string keep = "KEEP";
  PYLBUFFER buffer{0, static_cast<uint32_t>(keep.size()), keep.data()};
  EXPECT_TRUE(setKnownTrailer(handle_, send_, 3, 0, buffer));
  EXPECT_EQ(created(320), trailer(3, "KEEP"));
}

// Data of every length around the word sizes comes out byte for byte,
// appended alone, created alone or created together.
TEST_F(ServiceTrailerTest, TrailerDataOfAnyShortLengthIsCopiedWhole) {
  std::vector<std::string> datas;
  for (const uint32_t length : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 40u}) {
    std::string data(length, '\0');
    for (uint32_t i = 0; i < length; ++i) data[i] = static_cast<char>('A' + (i * 7 + length) % 26);
    datas.push_back(data);
  }
  std::string together;
  for (const std::string& data : datas) {
    const auto length = static_cast<uint32_t>(data.size());
    send_ = {};
    PYLBUFFER buffer{0, length, const_cast<char*>(data.data())};
    ASSERT_EQ(pylServiceAddTrailer(handle_, &send_, length + 1, 1, 0, &buffer), 1);
    EXPECT_EQ(std::string(send_.serviceTrailers, send_.serviceTrailerLength),
              trailer(length + 1, data))
        << length;
    send_ = {};
    pylServiceFreeTrailer(handle_);
    pend(length + 1, data);
    EXPECT_EQ(created(320), trailer(length + 1, data)) << length;
    together += trailer(length + 1, data);
  }
  send_ = {};
  pylServiceFreeTrailer(handle_);
  for (const std::string& data : datas) pend(static_cast<uint32_t>(data.size()) + 1, data);
  EXPECT_EQ(created(320), together);
}

// A block the send carries from elsewhere (a bridge's received one) stays in
// front of the waiting trailers, the thread's block grown once for all.
TEST_F(ServiceTrailerTest, ForwardedBlockStaysInFrontOfTheWaitingTrailers) {
  pylBufferRelease(0, state()->serviceTrailer);
  state()->serviceTrailer = nullptr;
  state()->serviceTrailerSize = 0;
  std::string forwarded = trailer(9, std::string(200, 'f'));
  send_.serviceTrailers = forwarded.data();
  send_.serviceTrailerLength = static_cast<uint32_t>(forwarded.size());
  pend(5, std::string(100, 'a'));
  pend(6, std::string(100, 'b'), 1);
  const std::string expected =
      forwarded + trailer(5, std::string(100, 'a')) + trailer(6, std::string(100, 'b'), 2, 1);
  EXPECT_EQ(created(320), expected);
  EXPECT_EQ(send_.serviceTrailers, state()->serviceTrailer);
  EXPECT_EQ(state()->serviceTrailerSize, (expected.size() / 256 + 1) * 256);
}

// The quick reading of a block's last header knows the fixed characters of
// both versions in both codes, and leaves every other text to the full
// reading, which agrees wherever it knows the text.
TEST(ServiceTrailerHeaderTest, KnownSignaturesAgreeWithTheFullReading) {
  for (const uint32_t code : {PYLCODE_LOCAL, PYLCODE_EBCDIC}) {
    for (const uint32_t version : {1u, 2u}) {
      std::string header(serviceHeaderLength(version), '\0');
      writeServiceHeader(header.data(), version, 1, 0x1234, 40, code);
      const char* tail = header.data() + header.size() - PYLST_V1_HEADER;
      ServiceTrailerHeader quick{}, full{};
      ASSERT_TRUE(readKnownServiceSignature(tail, quick, code)) << code << " " << version;
      ASSERT_TRUE(readServiceSignature(tail, full, code));
      EXPECT_EQ(quick.version, version);
      EXPECT_EQ(quick.signature, PYLST_SIGNATURE);
      EXPECT_EQ(full.version, quick.version);
      EXPECT_EQ(full.signature, quick.signature);
      const uint32_t other = code == PYLCODE_LOCAL ? PYLCODE_EBCDIC : PYLCODE_LOCAL;
      EXPECT_FALSE(readKnownServiceSignature(tail, quick, other)) << "read in the other code";
      for (const size_t at : {12u, 15u, 16u, 23u}) {
        std::string changed = header;
        char* changedTail = changed.data() + changed.size() - PYLST_V1_HEADER;
        changedTail[at] = 'z';  // a digit in neither code
        ServiceTrailerHeader untouched{};
        EXPECT_FALSE(readKnownServiceSignature(changedTail, untouched, code)) << at;
        EXPECT_EQ(untouched.version, 0u);
      }
    }
  }
}

TEST_F(ServiceTrailerTest, FreeWithoutConnectionRecordsNothing) {
  EXPECT_EQ(pylServiceFreeTrailer(0x1234), 0);
  EXPECT_RECORDED(0, 0);
}

// Hostile blocks: parse (last header) and the walk over all of them.
struct ServiceHostileCase {
  const char* name;
  std::string block;
  int32_t parsePosition;  // 0: the parse accepts it
  int32_t walkPosition;
};

std::string withField(std::string t, size_t fromEnd, const char* text) {
  t.replace(t.size() - fromEnd, std::strlen(text), text);
  return t;
}

std::vector<ServiceHostileCase> hostileCases() {
  const std::string good = trailer(5, "data");
  const std::string v2 = trailer(5, "data", 2, 1);
  return {
      {"shorter than a header", good.substr(good.size() - 10), 1, 0},
      {"lower-case signature", withField(good, 8, "594c5354"), 1, 0},
      {"unknown version", withField(good, 12, "0003"), 2, 0},
      {"total length too large", withField(good, 20, "0FFF"), 0, 2},
      {"total length below the header", withField(good, 20, "0010"), 0, 2},
      {"header length not 24", withField(good, 16, "0020"), 0, 2},
      {"lower-case length", withField(good, 20, "001c"), 0, 2},
      {"lower trailer points outside", withField(good, 20, "FFFF") + good, 0, 2},
      {"lower trailer bad signature", withField(good, 8, "XXXXXXXX") + good, 0, 1},
      {"version 2 without room for flags", v2.substr(v2.size() - 24), 0, 3},
      {"version 2 bad flags", withField(v2, 28, "00G1"), 0, 3},
      {"version 2 total too large", withField(v2, 20, "00FF"), 0, 3},
      {"version 2 header length 24", withField(v2, 16, "0018"), 0, 3},
  };
}

TEST_F(ServiceTrailerTest, HostileBlocksAreRefused) {
  for (const ServiceHostileCase& c : hostileCases()) {
    clearErrors();
    const int32_t parsed = parse("msg", c.block);
    if (c.parsePosition) {
      EXPECT_EQ(parsed, 0) << c.name;
      EXPECT_RECORDED(PYLRC_INVALID_TRAILER, c.parsePosition);
      continue;
    }
    ASSERT_EQ(parsed, 1) << c.name;
    EXPECT_EQ(pylParseIncomServTrls(handle_, &area_, handleOf(theme_)), 0) << c.name;
    EXPECT_RECORDED(PYLRC_INVALID_TRAILER, c.walkPosition);
    clearErrors();
    const char* end = area_.start + area_.length;
    EXPECT_EQ(pylFindAndValUnOrderedTrailer(handle_, 0, end, area_.start, nullptr), 0) << c.name;
    EXPECT_EQ(mainError().returnCode, uint32_t(PYLRC_INVALID_TRAILER)) << c.name;
  }
}

TEST_F(ServiceTrailerTest, SplitRefusesLengthsBeyondTheMessage) {
  std::string message = "data" + trailer(5, "x");
  PylReceiveControl receive{};
  receive.msgBuffer = message.data();
  receive.msgLength = static_cast<uint32_t>(message.size());
  PylServiceTrailerLengths lengths{4, static_cast<uint32_t>(message.size())};
  EXPECT_EQ(pylServiceSplitTrailer(handle_, &receive, &lengths), 0);
  EXPECT_RECORDED(PYLRC_INVALID_TRAILER, 1);
  lengths.trailerLength = static_cast<uint32_t>(message.size() - 4);
  EXPECT_EQ(pylServiceSplitTrailer(handle_, &receive, &lengths), 1);
  EXPECT_EQ(receive.serviceTrailers.length, lengths.trailerLength);
}

// The split reads the message where the get left it, up to the buffer's
// last byte and no further (a buffer of exactly the message's size), and
// leaves it as it was: the area names a copy of the block, the data stays.
TEST_F(ServiceTrailerTest, SplitAtTheBuffersEdgeFindsTheBlockAndLeavesTheData) {
  struct Case {
    const char* name;
    std::string data;
    std::string block;
  };
  const Case cases[] = {
      {"data and trailers", "user data", trailer(5, "first") + trailer(9, "second")},
      {"no data", "", trailer(5, "only")},
      {"no trailers", "user data", ""},
      {"large data", std::string(100000, 'd'), trailer(9, "behind")},
  };
  for (const Case& c : cases) {
    const std::string sent = c.data + c.block;
    std::vector<char> buffer(sent.begin(), sent.end());
    PylReceiveControl receive{};
    receive.msgBuffer = buffer.data();
    receive.msgLength = static_cast<uint32_t>(buffer.size());
    const PylServiceTrailerLengths lengths{static_cast<uint32_t>(c.data.size()),
                                           static_cast<uint32_t>(c.block.size())};
    ASSERT_EQ(pylServiceSplitTrailer(handle_, &receive, &lengths), 1) << c.name;
    EXPECT_EQ(receive.serviceTrailers.length, c.block.size()) << c.name;
    if (!c.block.empty()) {
      EXPECT_EQ(std::string(receive.serviceTrailers.start, receive.serviceTrailers.length), c.block)
          << c.name;
      EXPECT_NE(receive.serviceTrailers.start, buffer.data() + c.data.size()) << c.name;
    }
    EXPECT_EQ(receive.msgBuffer, buffer.data()) << c.name;
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), sent) << c.name;
    // One byte short of the block at the buffer's end is refused.
    if (c.block.empty()) continue;
    receive.msgLength -= 1;
    EXPECT_EQ(pylServiceSplitTrailer(handle_, &receive, &lengths), 0) << c.name;
    EXPECT_RECORDED(PYLRC_INVALID_TRAILER, 1);
    clearErrors();
  }
}

}  // namespace
}  // namespace pyl::test
