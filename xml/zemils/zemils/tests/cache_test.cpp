// The decision cache over stored definitions and a stand-in core whose
// directory reads are counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core_double.h"
#include "repository_fixture.h"
#include "vobcore/repository.h"
#include "vobutil/error.h"
#include "zemils/ils_cache.h"
#include "zemils/ils_helper.h"

namespace {

using ils_test::CoreDouble;
using ils_test::DirEntry;
using Key = ZemIlsCacheKey;

// Builds a message that names its format by FormatName, since Format is -1. MsgBuffer points at
// the caller's bytes without copying them, so data must outlive the message; the format name is
// copied and may be a temporary.
PYLMSG_3 messageIn(const char* format, const char* data = "") {
  PYLMSG_3 message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = 3;
  message.Format = -1;
  // The bound keeps the copy inside the field, and strncpy fills the rest with zeros. A name as
  // long as the field would be left without a final NUL.
  std::strncpy(message.FormatName, format, sizeof message.FormatName);
  message.MsgLen = static_cast<int32_t>(std::strlen(data));
  message.MsgBuffer =
      PYLBUFFER{0, static_cast<uint32_t>(std::strlen(data)), const_cast<char*>(data)};
  return message;
}

// What one call of getMap answered, with the map identifier printed as text so that tests can
// compare it with a literal.
struct Decision {
  ZemIlsCache::Action action;
  std::string map;
  std::string format;
};

// Gives each test a new core double, whose look-up count starts at zero, and an emptied decision
// store, so that exact counts can be expected. C1 stands below both starting points with different
// lists, so a decision for the wrong route type shows up as a different action.
class DecisionCache : public testing::Test {
 protected:
  // Runs before the first VobRepository is made, because repositoryUrl() also points PYLDIR at the
  // stored definitions.
  static void SetUpTestSuite() { ils_test::repositoryUrl(); }
  void SetUp() override {
    repository_ = std::make_unique<VobRepository>();
    cache_ = &ZemIlsCache::addRef(*repository_);
    // A decision left over from an earlier test would be answered without a directory read and
    // would upset the counts.
    cache_->clearCache();
    core_.addEntry(DirEntry{"dc=Client", "C1", {{"messagelist", "A"}, {"messagelist", "B"}}});
    core_.addEntry(DirEntry{"dc=Client", "OPEN", {{"description", "takes anything"}}});
    core_.addEntry(DirEntry{"dc=BusinessComponent", "C1", {{"messagelist", "F"}}});
    core_.addEntry(
        DirEntry{"dc=BusinessComponent", "BC1", {{"element", "E1"}, {"messagelist", "a"}}});
  }

  // Asks the cache for one decision. The control block and helper are local to the call, so
  // several threads may call this at once; the block is declared first because the helper is built
  // on its address. An error raised by getMap passes through to the test.
  Decision decide(const PYLMSG_3& message, Key::RouteType type, const char* target,
                  ZemIlsCache::Recent* recent = nullptr) {
    PYLXCTL control = core_.control();
    const ZemIlsHelper helper(&control);
    VobId map;
    Decision d{};
    d.action = cache_->getMap(*repository_, helper, message, type, target, map, d.format, recent);
    // A null identifier leaves the text empty, which is how the tests recognise a decision without
    // a map.
    if (!map.isNull()) d.map = map.print();
    return d;
  }
  Decision decide(const char* format, const char* target, Key::RouteType type = Key::CLIENT) {
    return decide(messageIn(format), type, target);
  }

  CoreDouble core_;
  std::unique_ptr<VobRepository> repository_;
  ZemIlsCache* cache_ = nullptr;
};

TEST_F(DecisionCache, AllowedFormatSentTwiceReadsTheDirectoryOnce) {
  for (int i = 0; i < 2; ++i) EXPECT_EQ(decide("A", "C1").action, ZemIlsCache::FORMAT_ALLOWED);
  EXPECT_EQ(core_.lookUps(), 1);
  EXPECT_TRUE(core_.errors().empty());
  EXPECT_EQ(core_.lastSearchName(), "cn=C1");
  EXPECT_STREQ(core_.lastRequest().StartingPoint, "dc=Client");
}

// The refusal itself is cached, so two messages cost one look-up, yet the error is recorded for
// both of them.
TEST_F(DecisionCache, FormatWithoutAMapRecordsTheErrorEachTime) {
  for (int i = 0; i < 2; ++i) EXPECT_EQ(decide("X", "C1").action, ZemIlsCache::NO_MAP);
  EXPECT_EQ(core_.lookUps(), 1);
  const auto errors = core_.errors();
  ASSERT_EQ(errors.size(), 2u);
  for (const auto& error : errors) {
    EXPECT_EQ(error.returnCode, 20313u);
    EXPECT_EQ(error.text,
              "ZEMRC_MAP_NOT_FOUND\nNo map found to convert format 'X' sent to Client 'C1'.");
    // Line and function belong to the recorded error, so changing the values the cache reports
    // means changing them here as well.
    EXPECT_EQ(error.line, 945);
    EXPECT_EQ(error.function, "ZemIlsCache::getErrorFromCache");
  }
}

// A failed decision is not kept, so the loop index is also the expected number of look-ups: 1
// after the first message, 2 after the second.
TEST_F(DecisionCache, MissingClientRaisesAndCachesNothing) {
  for (int i = 1; i <= 2; ++i) {
    try {
      decide("A", "NOSUCH");
      ADD_FAILURE() << "no error raised";
    } catch (const VobErrorFull& error) {
      EXPECT_EQ(error.getReturnCode(), 20500u);
      EXPECT_EQ(error.getErrString(), "DEST_ILS: Client 'NOSUCH' was not found in LDAP/LDIF.");
    }
    EXPECT_EQ(core_.lookUps(), i);
  }
}

// C1 lists A and B but not F, and fToA leads from F to A. The second message gets the same map
// without another look-up, so the map is stored along with the action.
TEST_F(DecisionCache, ConvertibleFormatNamesItsMap) {
  const Decision d = decide("F", "C1");
  EXPECT_EQ(d.action, ZemIlsCache::CONVERT_BY_MAP);
  EXPECT_EQ(d.map, ":ils:fToA");
  EXPECT_EQ(d.format, "A");
  EXPECT_EQ(decide("F", "C1").map, ":ils:fToA");
  EXPECT_EQ(core_.lookUps(), 1);
}

// Three maps lead from U to A, two of them user maps. With those left out just uToA remains, so
// the choice is clear and no error is raised.
TEST_F(DecisionCache, UserMapsAreNeverChosen) {
  const Decision d = decide("U", "C1");
  EXPECT_EQ(d.action, ZemIlsCache::CONVERT_BY_MAP);
  EXPECT_EQ(d.map, ":ils:uToA");
}

// mOne and mTwo both lead from M to A and neither is a user map, so there is no single choice. The
// error is not cached, and the second message reads the directory again.
TEST_F(DecisionCache, TwoMapsRaiseAndTheNextMessageTriesAgain) {
  for (int i = 1; i <= 2; ++i) {
    try {
      decide("M", "C1");
      ADD_FAILURE() << "no error raised";
    } catch (const VobErrorFull& error) {
      EXPECT_EQ(error.getReturnCode(), 20007u);
    }
    EXPECT_EQ(core_.lookUps(), i);
  }
}

// OPEN has a description but no messagelist, so X is allowed although no map starts from it. That
// answer is cached like any other.
TEST_F(DecisionCache, EntryWithoutAListTakesEveryFormat) {
  EXPECT_EQ(decide("X", "OPEN").action, ZemIlsCache::FORMAT_ALLOWED);
  EXPECT_EQ(decide("X", "OPEN").action, ZemIlsCache::FORMAT_ALLOWED);
  EXPECT_EQ(core_.lookUps(), 1);
}

// Same target name and format, but the component C1 lists F while the client C1 does not. Without
// the route type in the key, the second call would get the first one's answer and there would be
// one look-up, not two.
TEST_F(DecisionCache, RouteTypeIsPartOfTheKey) {
  EXPECT_EQ(decide("F", "C1", Key::BUSINESS_COMPONENT).action, ZemIlsCache::FORMAT_ALLOWED);
  EXPECT_EQ(decide("F", "C1", Key::CLIENT).action, ZemIlsCache::CONVERT_BY_MAP);
  EXPECT_EQ(core_.lookUps(), 2);
  EXPECT_STREQ(core_.lastRequest().StartingPoint, "dc=Client");
}

TEST_F(DecisionCache, CaseMattersForAClientButNotForAnElementsComponent) {
  // C1 lists "A" and "B"; BC1 lists "a" for its element E1.
  core_.addEntry(DirEntry{"dc=Client", "LOWER", {{"messagelist", "a"}}});
  EXPECT_EQ(decide("A", "LOWER").action, ZemIlsCache::NO_MAP);
  EXPECT_EQ(core_.errors().size(), 1u);
  EXPECT_EQ(decide("A", "E1", Key::BUSINESS_ELEMENT).action, ZemIlsCache::FORMAT_ALLOWED);
}

// NOFMT is not a stored format, but the content's root element ORDER is the docName of orderdoc,
// which XMLC lists, so the message is renamed rather than converted.
TEST_F(DecisionCache, RecognisedContentTheTargetListsRenamesTheFormat) {
  core_.addEntry(DirEntry{"dc=Client", "XMLC", {{"messagelist", "orderdoc"}}});
  const PYLMSG_3 message = messageIn("NOFMT", "<ORDER><id>1</id></ORDER>");
  for (int i = 0; i < 2; ++i) {
    const Decision d = decide(message, Key::CLIENT, "XMLC");
    EXPECT_EQ(d.action, ZemIlsCache::RENAME_FORMAT);
    EXPECT_EQ(d.format, "orderdoc");
  }
  EXPECT_EQ(core_.lookUps(), 1);
  // Same format name and target with other content: the earlier rename must not be handed out on
  // the name alone. The refusal has its own error text, which says that recognition failed.
  const Decision unknown = decide(messageIn("NOFMT", "not xml"), Key::CLIENT, "XMLC");
  EXPECT_EQ(unknown.action, ZemIlsCache::NO_MAP);
  const auto errors = core_.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text,
            "ZEMRC_MAP_NOT_FOUND\nNo matching MDR format found for message descriptor 'NOFMT' "
            "and XML Auto-Recognize failed.");
}

// One Recent goes through the whole table, so the order of the rows matters: a row meets whatever
// the rows before it left there. Neighbouring rows either repeat a decision or change the format,
// target or route type.
TEST_F(DecisionCache, RecentDecisionAnswersOnlyItsOwnFormatTargetAndRouteType) {
  struct Case {
    const char* format;
    int32_t number;  // the message's Format; -1 names it by FormatName
    const char* target;
    Key::RouteType type;
    ZemIlsCache::Action action;
    const char* map;
  };
  // In the eighth row FormatName is still F, but Format 7 takes its place and gives the name
  // pylMsg00000007, so the remembered F to C1 must not answer.
  const Case cases[] = {
      {"F", -1, "C1", Key::CLIENT, ZemIlsCache::CONVERT_BY_MAP, ":ils:fToA"},
      {"F", -1, "C1", Key::CLIENT, ZemIlsCache::CONVERT_BY_MAP, ":ils:fToA"},
      {"F", -1, "C1", Key::BUSINESS_COMPONENT, ZemIlsCache::FORMAT_ALLOWED, ""},
      {"F", -1, "C1", Key::CLIENT, ZemIlsCache::CONVERT_BY_MAP, ":ils:fToA"},
      {"A", -1, "C1", Key::CLIENT, ZemIlsCache::FORMAT_ALLOWED, ""},
      {"F", -1, "OPEN", Key::CLIENT, ZemIlsCache::FORMAT_ALLOWED, ""},
      {"X", -1, "C1", Key::CLIENT, ZemIlsCache::NO_MAP, ""},
      {"F", 7, "C1", Key::CLIENT, ZemIlsCache::NO_MAP, ""},
      {"U", -1, "C1", Key::CLIENT, ZemIlsCache::CONVERT_BY_MAP, ":ils:uToA"},
      {"U", -1, "C1", Key::CLIENT, ZemIlsCache::CONVERT_BY_MAP, ":ils:uToA"},
  };
  ZemIlsCache::Recent recent;
  for (const Case& c : cases) {
    PYLMSG_3 message = messageIn(c.format);
    message.Format = c.number;
    const Decision d = decide(message, c.type, c.target, &recent);
    EXPECT_EQ(d.action, c.action) << c.format << " " << c.number << " to " << c.target;
    EXPECT_EQ(d.map, c.map) << c.format << " " << c.number << " to " << c.target;
    EXPECT_EQ(d.format, c.action == ZemIlsCache::CONVERT_BY_MAP ? "A" : "");
  }
  // A decision without a map is recorded each time it is made.
  EXPECT_EQ(core_.errors().size(), 2u);
}

TEST_F(DecisionCache, RecentDecisionIsDroppedWhenTheStoreChanges) {
  ZemIlsCache::Recent recent;
  EXPECT_EQ(decide(messageIn("F"), Key::CLIENT, "C1", &recent).map, ":ils:fToA");
  EXPECT_EQ(decide(messageIn("F"), Key::CLIENT, "C1", &recent).map, ":ils:fToA");
  EXPECT_EQ(core_.lookUps(), 1);
  // Emptied, the store asks the directory again, which now lists F.
  core_.removeEntries("dc=Client", "C1");
  core_.addEntry(DirEntry{"dc=Client", "C1", {{"messagelist", "F"}}});
  // Changing the directory entries does not touch the store, which would go on answering with fToA
  // until it is emptied.
  cache_->clearCache();
  EXPECT_EQ(decide(messageIn("F"), Key::CLIENT, "C1", &recent).action, ZemIlsCache::FORMAT_ALLOWED);
  EXPECT_EQ(core_.lookUps(), 2);
  // Another thread's decision for another key also changes the store.
  ZemIlsCache::Recent other;
  EXPECT_EQ(decide(messageIn("A"), Key::CLIENT, "OPEN", &other).action,
            ZemIlsCache::FORMAT_ALLOWED);
  EXPECT_EQ(decide(messageIn("F"), Key::CLIENT, "C1", &recent).action, ZemIlsCache::FORMAT_ALLOWED);
  // The third look-up belongs to A sent to OPEN. F to C1 was answered by the store, so a Recent
  // that no longer holds costs no directory read.
  EXPECT_EQ(core_.lookUps(), 3);
}

TEST_F(DecisionCache, EightThreadsOnOneKeyReadTheDirectoryOnce) {
  std::vector<std::thread> threads;
  // Sized before the threads start, so that each one writes its own element without a lock; the
  // results are read after the joins.
  std::vector<ZemIlsCache::Action> actions(8);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] { actions[t] = decide("F", "C1").action; });
  for (std::thread& thread : threads) thread.join();
  for (ZemIlsCache::Action action : actions) EXPECT_EQ(action, ZemIlsCache::CONVERT_BY_MAP);
  EXPECT_EQ(core_.lookUps(), 1);
}

// Shows that an answer from a Recent also counts as a use in the store. If it did not, F to C1
// would be the entry dropped at the end, and the last decision would need one more look-up.
TEST_F(DecisionCache, RecentDecisionKeepsItsPlaceInTheStoresOrderOfUse) {
  // 1009 * 4 + 1 is 4037 entries: F to C1 plus X1 to X4036 sent to OPEN. X4037 is then the first
  // one too many.
  constexpr int kCapacity = 1009 * 4 + 1;
  // OPEN takes any format, so each new name adds one stored decision without needing a map or
  // recording an error.
  auto other = [&](int i) {
    const std::string format = "X" + std::to_string(i);
    EXPECT_EQ(decide(messageIn(format.c_str()), Key::CLIENT, "OPEN").action,
              ZemIlsCache::FORMAT_ALLOWED);
  };
  ZemIlsCache::Recent recent;
  decide(messageIn("F"), Key::CLIENT, "C1", &recent);
  for (int i = 1; i < kCapacity; ++i) other(i);        // the store is full
  decide(messageIn("F"), Key::CLIENT, "C1", &recent);  // a hit, now the recent decision
  for (int i = 1; i < kCapacity; ++i) other(i);        // hits: F to C1 is the least recently used
  decide(messageIn("F"), Key::CLIENT, "C1", &recent);  // answered by the recent decision
  const int lookUps = core_.lookUps();
  other(kCapacity);  // the new entry drops the least recently used one
  EXPECT_EQ(core_.lookUps(), lookUps + 1);
  EXPECT_EQ(decide(messageIn("F"), Key::CLIENT, "C1").map, ":ils:fToA");
  EXPECT_EQ(core_.lookUps(), lookUps + 1);
}

// The directory never changes here, so an old decision and a newly made one are equal, and any
// other answer means that a thread saw a half-changed one. Look-ups are not checked, as their
// number depends on timing.
TEST_F(DecisionCache, ThreadsKeepingRecentDecisionsWhileTheStoreIsEmptied) {
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      ZemIlsCache::Recent recent;
      for (int i = 0; i < 50; ++i) {
        const Decision d = decide(messageIn("F"), Key::CLIENT, "C1", &recent);
        if (d.action != ZemIlsCache::CONVERT_BY_MAP || d.map != ":ils:fToA" || d.format != "A")
          ++wrong;
      }
    });
  for (int i = 0; i < 20; ++i) cache_->clearCache();
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(ZemIlsCacheNames, FormatNumbersAndFullNameFields) {
  PYLMSG_3 message{};
  message.Format = 7;
  EXPECT_EQ(ZemIlsCache::getFormatName(message), "pylMsg00000007");
  message.Format = -1;
  // Fills the whole field and leaves no NUL, so the name must end at the field's 132 bytes rather
  // than at a terminator.
  std::memset(message.FormatName, 'f', sizeof message.FormatName);
  EXPECT_EQ(ZemIlsCache::getFormatName(message), std::string(132, 'f'));
}

TEST(ZemIlsCacheNames, KeyHashTellsRouteTypesApart) {
  const Key client{"C1", u"A", Key::CLIENT};
  Key component = client;
  component.routeType = Key::BUSINESS_COMPONENT;
  EXPECT_NE(client.hash(), component.hash());
  EXPECT_EQ(client.hash() % 6, 0u);
  // a = 'A' = 65; b = 'C' * 5 + '1' = 384; h = 449 -> low bits 01 -> 449; x 6.
  EXPECT_EQ(client.hash(), 449u * 6);
  // The byte 0xFF is expected to count as -1, that is 0xFFFFFFFF, not as 255. Times 6 in 32 bits
  // this wraps to 0xFFFFFFFA.
  const Key high{"\xff", u"", Key::BUSINESS_ELEMENT};
  EXPECT_EQ(high.hash(), (0xFFFFFFFFu | 3u) * 6);
  // Values outside the known range give a fixed text instead of reading past a table.
  EXPECT_STREQ(Key::routeTypeText(5), "!ERROR");
  EXPECT_STREQ(ZemIlsCacheData::decisionText(9), "!ERROR");
}

}  // namespace
