/*
 * Checks how a cache of compiled maps shares, evicts and drops its entries. CountingDir hands its
 * calls on to a real stanza directory but answers modsCount from a static counter, so a test can
 * make the directory look changed without writing to it. The fixture owns a repository over such a
 * directory and a format cache built on that repository, and each parameterised test makes its own
 * ZemMapCache from the format cache. Entries are told apart by address: the same pointer means a
 * hit, another one a fresh compile.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "conv_fixture.h"
#include "vobcore/repository.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/map_def.h"
#include "vobutil/error.h"
#include "zemconv/map.h"
#include "zemconv/map_cache.h"
#include "zemconv/map_cycle.h"
#include "zemfmt/fmt_cache.h"

namespace {

// The LDIF directory, with a modification count the test moves.
class CountingDir : public VobStanzaDir {
 public:
  explicit CountingDir(const std::string& url) : dir_(nullptr, "", url) {}
  std::unique_ptr<VobStanza> get(const VobId& id) override { return dir_.get(id); }
  bool exists(const VobId& id) override { return dir_.exists(id); }
  void add(VobStanza& stanza) override { dir_.add(stanza); }
  void modify(VobStanza& stanza) override { dir_.modify(stanza); }
  void list(const VobId& scope, const VobDomain& domain, VobUniTextList& names) override {
    dir_.list(scope, domain, names);
  }
  void clearDomain(const VobId& id, const VobDomain& domain) override {
    dir_.clearDomain(id, domain);
  }
  void move(const VobId& from, const VobId& to) override { dir_.move(from, to); }
  void rename(const VobId& id, const std::u16string& name) override { dir_.rename(id, name); }
  VobId getNamespace() override { return dir_.getNamespace(); }
  int modsCount() override { return mods; }
  void setUtilMode(bool on) override { dir_.setUtilMode(on); }
  void searchEx(const std::string& baseDn, const std::string& filter, int level,
                VobUniTextList& dns) override {
    dir_.searchEx(baseDn, filter, level, dns);
  }
  void disconnect() override { dir_.disconnect(); }
  void search(VobSearchSetList& results, const VobSearchSet& request, const std::string& filter,
              int level) override {
    dir_.search(results, request, filter, level);
  }
  const std::u16string& getRootDn() override { return dir_.getRootDn(); }

  // Static because the repository takes ownership of the directory object, so a test has no
  // instance to reach. It is not set back between tests, which may therefore rely on a change of
  // the count but not on its value.
  static inline std::atomic<int> mods{1};

 private:
  VobStanzaDirImpl dir_;
};

// Each test asks by ids parsed afresh for every request and again by one
// held id per name, as callers that keep their ids do (the cache then
// knows the id it was asked for).
class MapCache : public testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() { conv_test::directoryUrl(); }

  // With fresh ids the name is parsed on every call. With held ids it is parsed on the first
  // request and the same VobId object is passed from then on; try_emplace leaves an existing entry
  // alone, so "made" is true once per name.
  ZemCachedMapPtr get(ZemMapCache& cache, const char16_t* name) {
    if (!GetParam()) return cache.getMap(conv_test::mapId(name), nullptr, nullptr);
    auto [held, made] = ids_.try_emplace(name);
    if (made) held->second = conv_test::mapId(name);
    return cache.getMap(held->second, nullptr, nullptr);
  }

  // Must stay declared before "formats", whose constructor takes it: members are built in
  // declaration order and destroyed in reverse.
  VobRepository repository{std::make_unique<CountingDir>(conv_test::directoryUrl())};
  ZemFmtCache formats{16, 2, repository};

 private:
  std::map<std::u16string, VobId> ids_;
};

INSTANTIATE_TEST_SUITE_P(Ids, MapCache, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "HeldIds" : "FreshIds";
                         });

TEST_P(MapCache, OneByOneHoldsTwoAndEvictsTheLeastRecentlyUsed) {
  ZemMapCache cache(formats, 1, 1);
  // Sizes 1 and 1 give 2 = 1 * 1 + 1, in line with the 513 = 256 * 2 + 1 expected of the process
  // cache in the last test.
  EXPECT_EQ(cache.capacity(), 2u);
  // A bare pointer is enough here, as this entry is expected to stay cached throughout and the
  // pointer is only compared.
  const ZemCachedMap* copy = get(cache, u"copy").get();
  // Held, so the evicted map's memory cannot come back as the reloaded one.
  const ZemCachedMapPtr suffix = get(cache, u"suffix");
  EXPECT_EQ(get(cache, u"suffix").get(), suffix.get());  // known now, by a held id
  EXPECT_EQ(get(cache, u"copy").get(), copy);            // a hit renews its place
  get(cache, u"item");                                   // evicts "suffix"
  // Before "item" came in, the order of use was "copy", then "suffix", so "suffix" made room and
  // the count stayed at 2. "copy" is looked at first below because reloading "suffix" pushes out
  // an entry in its turn.
  EXPECT_EQ(cache.count(), 2u);
  EXPECT_EQ(get(cache, u"copy").get(), copy);
  EXPECT_NE(get(cache, u"suffix").get(), suffix.get());
}

TEST_P(MapCache, RelativeAndAbsoluteIdsShareAnEntry) {
  ZemMapCache cache(formats, 4, 2);
  const ZemCachedMapPtr relative = get(cache, u"copy");
  const ZemCachedMapPtr absolute = get(cache, u":conv:copy");
  EXPECT_EQ(relative.get(), absolute.get());
  EXPECT_EQ(cache.count(), 1u);
  EXPECT_EQ(relative->getMap().getMap().id().print(), ":conv:copy");
}

TEST_P(MapCache, AModificationCountChangeEmptiesItOnTheNextTopLevelRequest) {
  ZemMapCache cache(formats, 4, 2);
  const ZemCachedMapPtr before = get(cache, u"copy");
  // From here the directory reports another count than the one "before" was compiled under.
  ++CountingDir::mods;
  // A nested request does not look.
  const ZemMapCycle chain(nullptr, &before->getMap());
  // The non-null chain is what marks the request as nested. It still gets the old map although the
  // count has moved; the request after it has no chain, notices the change and compiles anew.
  EXPECT_EQ(cache.getMap(conv_test::mapId(u"copy"), &chain, nullptr).get(), before.get());
  const ZemCachedMapPtr after = get(cache, u"copy");
  EXPECT_NE(after.get(), before.get());
  EXPECT_EQ(cache.count(), 1u);
  // The dropped map is still usable by whoever holds it.
  EXPECT_EQ(before->getMap().getMap().id().print(), ":conv:copy");
}

TEST_P(MapCache, ARelativeIdKeepsSharingItsEntryAcrossAChange) {
  ZemMapCache cache(formats, 4, 2);
  const ZemCachedMapPtr first = get(cache, u"copy");
  EXPECT_EQ(get(cache, u"copy").get(), first.get());
  // What the cache remembers for the id has to go together with the entry: a held id that still
  // led to the old map would return "first" below.
  ++CountingDir::mods;
  const ZemCachedMapPtr second = get(cache, u"copy");
  EXPECT_NE(second.get(), first.get());
  EXPECT_EQ(get(cache, u":conv:copy").get(), second.get());
  EXPECT_EQ(cache.count(), 1u);
  // A relative id that names no map fails on every request.
  EXPECT_THROW(get(cache, u"noSuchMap"), VobError);
  // Asked a second time because a failed lookup must not be remembered as a result; the one entry
  // counted below is that of ":conv:copy".
  EXPECT_THROW(get(cache, u"noSuchMap"), VobError);
  EXPECT_EQ(cache.count(), 1u);
}

TEST_P(MapCache, ThreadsAskingAtOnceShareEachEntry) {
  ZemMapCache cache(formats, 4, 2);
  // Both maps are requested before the threads start. The threads then find compiled entries to
  // compare with, and with held ids they add nothing to ids_, which has no lock.
  const ZemCachedMap* copy = get(cache, u"copy").get();
  const ZemCachedMap* suffix = get(cache, u"suffix").get();
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        // Even sums ask for "copy", odd ones for "suffix": at step 0 thread 0 wants "copy" and
        // thread 1 "suffix", and each thread alternates from there. Mismatches are counted and
        // judged once after the join.
        const bool first = (i + t) % 2 == 0;
        if (get(cache, first ? u"copy" : u"suffix").get() != (first ? copy : suffix)) ++wrong;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(cache.count(), 2u);
}

TEST_P(MapCache, ACompileErrorLeavesNoEntry) {
  ZemMapCache cache(formats, 4, 2);
  EXPECT_THROW(get(cache, u"badIf"), VobError);
  EXPECT_EQ(cache.count(), 0u);
  // Clearing a cache that holds nothing must work too.
  cache.clearCache();
  EXPECT_EQ(cache.count(), 0u);
}

// The node a repository made now reads its settings from.
class NodeName {
 public:
  explicit NodeName(const char* node) { setenv("PYLNODENAME", node, 1); }
  // Goes back to the node "none", not to the value the variable had before, so repositories made
  // later in the process read the settings of that node.
  ~NodeName() { setenv("PYLNODENAME", "none", 1); }
};

TEST(MapCacheSize, TheNodeSettingAndItsFallBacks) {
  conv_test::directoryUrl();
  struct Case {
    const char* node;
    std::pair<int, int> size;
  } const cases[] = {
      {"one", {1, 1}},
      {"hundred", {100, 2}},
      {"none", {256, 2}},
      // Not positive, or a capacity past the limit: the defaults.
      {"zero", {256, 2}},
      {"huge", {256, 2}},
  };
  for (const Case& c : cases) {
    // Must be alive while the temporary repository on the next line is built, since the variable
    // decides which node's settings are read.
    NodeName node(c.node);
    EXPECT_EQ(ZemMapCache::readSize(VobRepository(conv_test::directoryUrl())), c.size) << c.node;
  }
  EXPECT_EQ(static_cast<ZemMapCache&>(zemGetMapCache()).capacity(), 513u);
}

}  // namespace
