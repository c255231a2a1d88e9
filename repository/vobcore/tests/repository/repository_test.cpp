// The repository over the repository LDIF file: lookups through the
// object cache, the scope walk, error entries, the factory's errors,
// managers, node settings and shared handles.
#include <gtest/gtest.h>

#include "repository_test_module.h"
#include "repository_test_support.h"
#include "vobcore/impl/obj_cache.h"
#include "vobcore/repository.h"

namespace {

using core_test::raised;
using repository_test::ldifUrl;
using repository_test::ScopedEnv;

using core_test::formatId;

// Members are built in the order declared, so the environment is set before the repository is
// constructed. Each test has its own repository, which is why the load counts below can be
// absolute numbers.
class RepositoryFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { repository_test::installTestModule(); }

  ScopedEnv node{"PYLNODENAME", "none"};
  ScopedEnv ctime{"PYLCTIME", "300"};
  ScopedEnv auth{"PYLAUTH", std::nullopt};
  VobRepository repository{ldifUrl()};
  VobObjCache& cache() { return repository.impl().cache(); }
};

TEST_F(RepositoryFileTest, SecondGetIsServedFromTheCache) {
  const VobCountRef<VobObject> first = repository.get(formatId(u":ns1:obj"));
  const VobCountRef<VobObject> second = repository.get(formatId(u":ns1:obj"));
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(cache().loads(), 1u);
  EXPECT_EQ(first->id(), formatId(u":ns1:obj"));
  EXPECT_EQ(first->description().value(), u"stored obj");
  EXPECT_EQ(first->version().code(), 320);
  // Relative identifiers are taken in the context record's namespace.
  EXPECT_EQ(repository.get(formatId(u"obj")).get(), first.get());
  // The relative name leads to the entry already cached under the absolute one, so it costs no
  // second load.
  EXPECT_EQ(cache().loads(), 1u);
}

TEST_F(RepositoryFileTest, RootIsTheRepositoryItself) {
  EXPECT_EQ(repository.get(VobId::root()).get(), &repository.root());
  // The root is answered without making a cache entry.
  EXPECT_EQ(cache().count(), 0u);
}

TEST_F(RepositoryFileTest, RelativeIdentifierIsFoundInAnEnclosingScope) {
  // The object lies outside ns1, so the lookup has to go on beyond the namespace of its search
  // context. When nothing is found, the error quotes the name as it was asked for, together with
  // the context.
  const VobCountRef<VobObject> found = repository.get(formatId(u":ns1:obj"), formatId(u"shared"));
  EXPECT_EQ(found->id(), formatId(u":shared"));
  EXPECT_EQ(raised([&] { repository.get(formatId(u":ns1:obj"), formatId(u"nowhere")); }),
            "21003: Unknown object: 'nowhere', search context: ':ns1:obj'");
}

TEST_F(RepositoryFileTest, UnknownObjectIsAnErrorEntry) {
  const std::string first = raised([&] { repository.get(formatId(u":ns1:nothing")); });
  EXPECT_EQ(first, "21003: Unknown object: ':ns1:nothing'");
  EXPECT_EQ(raised([&] { repository.get(formatId(u":ns1:nothing")); }), first);
  // Both failing calls needed one load between them: the failure itself is cached and raised
  // again.
  EXPECT_EQ(cache().loads(), 1u);
  // An unknown object makes exists return false, whereas an invalid one makes it raise, as the
  // next test checks.
  EXPECT_FALSE(repository.exists(formatId(u":ns1:nothing")));
  EXPECT_TRUE(repository.exists(formatId(u":ns1:obj")));
}

TEST_F(RepositoryFileTest, BadDefinitionsBecomeInvalidObjectsAndAreKept) {
  // Each detail is only the start of the message expected. For badprop the order follows the test
  // factory: it asks for the required name first and calls checkUnexpected last, and all three
  // errors are gathered into one message.
  struct Case {
    const char16_t* id;
    const char* detail;
  } cases[] = {
      {u":ns1:broken", "21002: Invalid object: ':ns1:broken'\n"},
      {u":ns1:badprop",
       "21002: Invalid object: ':ns1:badprop'\n\tSchema error: missing property 'name'\n"
       "\tSchema error: unexpected property 'bogus'\n"
       "\tSchema error: unexpected property 'other'\n"},
      {u":ns1:deep", "21002: Invalid object: ':ns1:deep'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    const std::string first = raised([&] { repository.get(formatId(c.id)); });
    EXPECT_EQ(first.substr(0, std::string(c.detail).size()), c.detail);
    EXPECT_EQ(raised([&] { repository.get(formatId(c.id)); }), first);
    EXPECT_EQ(raised([&] { repository.exists(formatId(c.id)); }), first);
  }
  // Three calls for each of three identifiers make nine lookups but three loads, since the invalid
  // results stay cached.
  EXPECT_EQ(cache().loads(), 3u);
}

TEST_F(RepositoryFileTest, ReferenceCyclePinsAndFreesCleanly) {
  // The check is against a starting count, so objects that are alive for other reasons do not
  // disturb it.
  const int before = object_test::liveObjects();
  {
    VobCountRef<VobObject> a = repository.get(formatId(u":ns1:a"));
    // Only a is pinned by hand. Finding b pinned below shows that pinning follows references, and
    // the final count shows that the cycle does not keep the pair alive once the handles are gone.
    a->pin();
    EXPECT_TRUE(a->isPinned());
    VobCountRef<VobObject> b = repository.get(formatId(u":ns1:b"));
    EXPECT_TRUE(b->isPinned());
    // Evicted while held: the objects live on with their callers.
    repository.clearCache();
    EXPECT_TRUE(a->isPinned());
  }
  EXPECT_EQ(object_test::liveObjects(), before);
}

TEST_F(RepositoryFileTest, ManagersAreMadeOnceAndCleared) {
  VobManager& manager = repository.getManager(repository_test::TestManager::rttiClassInfo());
  EXPECT_EQ(&repository.getManager(repository_test::TestManager::rttiClassInfo()), &manager);
  repository.clearCache();
  EXPECT_EQ(static_cast<repository_test::TestManager&>(manager).clears, 1);
  // The test module makes a manager for the TestManager type only, so asking for the base type
  // finds no maker and raises.
  EXPECT_EQ(raised([&] { repository.getManager(VobManager::rttiClassInfo()); }),
            "21021: Unknown manager: (VobManager)");
  VobSearchSetList results;
  VobSearchSet request(manager.getRootDn());
  request.add("cn", u"");
  manager.search(results, request, "(&(objectclass=Context)(cn=ctx1))", 2);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(RepositoryFileTest, CacheSizeFromTheNodeRecord) {
  // This hides the fixture's "none" until the test ends. The fixture's repository was built before
  // it and still answers with the defaults passed in, as the last check shows.
  ScopedEnv named("PYLNODENAME", "node1");
  VobRepository configured(ldifUrl());
  EXPECT_EQ(configured.getNodeCacheSize("vobMdrCacheSize", 512, 2), std::make_pair(1024, 4));
  EXPECT_EQ(configured.getNodeCacheSize("zemFmtCacheSize", 512, 2), std::make_pair(512, 2));
  // The limit is the product of the pair plus one: 1024 * 4 + 1 = 4097 entries.
  EXPECT_EQ(configured.impl().cache().maxCount(), 1024u * 4 + 1);
  EXPECT_EQ(repository.getNodeCacheSize("vobMdrCacheSize", 512, 2), std::make_pair(512, 2));
}

TEST_F(RepositoryFileTest, OutOfRangeCacheSizeIsRefused) {
  ScopedEnv named("PYLNODENAME", "badcache");
  // The constructor itself raises, so a bad size is reported before the repository can be used.
  EXPECT_EQ(raised([] { VobRepository refused(ldifUrl()); }).substr(0, 6), "21010:");
}

TEST_F(RepositoryFileTest, SmallCacheEvictsTheLeastRecentlyUsed) {
  // By the same rule this leaves room for 1 * 1 + 1 = 2 entries. Loading obj and shared fills
  // them, and the second get of obj makes shared the older one. Loading a then evicts shared, so
  // obj is still a hit at three loads and shared costs the fourth.
  cache().setSize(1, 1);
  repository.get(formatId(u":ns1:obj"));
  repository.get(formatId(u":shared"));
  repository.get(formatId(u":ns1:obj"));
  repository.get(formatId(u":ns1:a"));
  EXPECT_EQ(cache().count(), 2u);
  repository.get(formatId(u":ns1:obj"));
  EXPECT_EQ(cache().loads(), 3u);
  repository.get(formatId(u":shared"));
  EXPECT_EQ(cache().loads(), 4u);
}

TEST_F(RepositoryFileTest, HandlesShareTheProcessConnection) {
  // The handles below are made without a URL and take the directory from this variable, so it must
  // be set first.
  ScopedEnv pyldir("PYLDIR", ldifUrl());
  VobRepository first;
  VobRepository second;
  EXPECT_EQ(&first.impl(), &second.impl());
  EXPECT_EQ(first.impl().sharesCount(), 2);
  VobRepository copy = first;
  EXPECT_EQ(first.impl().sharesCount(), 3);
  // Assigning another repository gives up the copy's share, which brings the count from 3 back to
  // 2, and the remaining handles go on working.
  copy = repository;
  EXPECT_EQ(first.impl().sharesCount(), 2);
  EXPECT_EQ(first.get(formatId(u":ns1:obj"))->id(), formatId(u":ns1:obj"));
}

TEST_F(RepositoryFileTest, NullHandleImplementationIsAnInternalError) {
  // A null directory or a null identifier raises an error that the caller can catch instead of
  // being dereferenced.
  EXPECT_EQ(raised([] { VobRepository(std::unique_ptr<VobStanzaDir>()); }),
            "21020: Null pointer assignment: dir");
  EXPECT_EQ(raised([&] { repository.get(VobId()); }), "21020: Internal error: !key.isNull()");
}

}  // namespace
