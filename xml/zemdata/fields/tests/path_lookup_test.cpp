/*
 * Runs path lookups over small trees of TreeField objects and compares the field found, or the
 * code and message of the failure. The fake has two special names: boom fails with a hard error,
 * and new appears only once the existing-children option is gone. The fake also records its lookup
 * count and last options, which shows how many attempts were made and how they differed.
 */
#include <gtest/gtest.h>

#include "core/tests/test_support.h"
#include "fields/tests/tree_fields.h"

namespace {

// r { a { b(leaf) }, c { b(leaf) }, x(leaf) }
struct Tree {
  // Members are initialized in the order declared, so each parent must stand before its children.
  // The order of the add calls is also the search order: a comes before c, which is why *.b finds
  // a's b.
  ZemDcRef<TreeField> root = treeRoot("r");
  ZemDcRef<TreeField> a = root->add("a", true);
  ZemDcRef<TreeField> ab = a->add("b", false);
  ZemDcRef<TreeField> c = root->add("c", true);
  ZemDcRef<TreeField> cb = c->add("b", false);
  ZemDcRef<TreeField> x = root->add("x", false);
};

ZemDcRef<ZemDcField> lookup(ZemDcQueriable& from, VobRc& rc, const char* path,
                            uint32_t options = 0) {
  return from.getField(rc, parsed(path), options);
}

TEST(ZemDcPathLookup, FindsFieldsAlongPlainAndWildcardPaths) {
  Tree t;
  const struct {
    const char* path;
    uint32_t options;
    TreeField* expected;
  } cases[] = {
      {"", 0, t.root.get()},
      {"a", 0, t.a.get()},
      {"a.b", 0, t.ab.get()},
      {"c.b", 0, t.cb.get()},
      {"*.b", 0, t.ab.get()},  // first match ends the search
      {"*.x", 0, t.x.get()},   // zero levels
      {"*.x", ZemDcOptions::UNIQUE_MATCH, t.x.get()},
      {"a.*.b", 0, t.ab.get()},
  };
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcRef<ZemDcField> found = lookup(*t.root, rc, c.path, c.options);
    EXPECT_EQ(rc.getRc(), 0) << c.path << ": " << (rc.getMsg() ? rc.getMsg() : "");
    EXPECT_EQ(found.get(), static_cast<ZemDcField*>(c.expected)) << c.path;
  }
}

TEST(ZemDcPathLookup, FailuresCarryTheirCodeMessageAndPath) {
  Tree t;
  // A code set without text gives a message that starts with the blank before "Path:". The path
  // stops at the failing step: a.b.c.d fails at the leaf b, so c and d are not shown. A failed
  // wildcard search shows the full path, and the hard error from boom ends the search instead of
  // being passed over.
  const struct {
    const char* path;
    uint32_t options;
    int code;
    const char* message;
  } cases[] = {
      {"q.b", 0, 20205, " Path: q ."},
      {"a.q", 0, 20205, " Path: a.q ."},
      {"a.b.c.d", 0, 20207, "Field b is not a group. Path: a.b ."},
      {"*.q", 0, 20205, " Path: *.q ."},
      {"*.b", ZemDcOptions::UNIQUE_MATCH, 20209, "Specified path is ambiguous. Path: *.b ."},
      {"a.boom.c", 0, 20303, "Boom. Path: a.boom ."},
      {"*.boom", 0, 20303, "Boom. Path: *.boom ."},
      {"x.*.b", 0, 20207, "Field x is not a group. Path: x ."},
  };
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcRef<ZemDcField> found = lookup(*t.root, rc, c.path, c.options);
    EXPECT_FALSE(found) << c.path;
    EXPECT_EQ(rc.getRc(), c.code) << c.path;
    EXPECT_STREQ(rc.getMsg() ? rc.getMsg() : "", c.message) << c.path;
  }
}

// With a null return code the code still arrives, but neither message nor path is added.
TEST(ZemDcPathLookup, NullReturnCodeGetsTheCodeAlone) {
  Tree t;
  VobNullRc rc;
  EXPECT_FALSE(lookup(*t.root, rc, "a.b.c"));
  EXPECT_EQ(rc.getRc(), 20207);
  EXPECT_STREQ(rc.getMsg() ? rc.getMsg() : "", "");
}

TEST(ZemDcPathLookup, SecondAttemptMakesChildrenAndSkipsLeadingWildcards) {
  Tree t;
  VobRc rc;
  // "new" exists only in the second attempt, which reads "*.a.new" as "a.new".
  ZemDcRef<ZemDcField> made = lookup(*t.root, rc, "*.a.new");
  ASSERT_EQ(rc.getRc(), 0) << rc.getMsg();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->getParent().get(), static_cast<ZemDcField*>(t.a.get()));
  // The last lookup on a came without the option, so the field was made by the second attempt.
  EXPECT_EQ(t.a->lastOptions & ZemDcOptions::EXISTING_CHILDREN_FIRST, 0u);
  EXPECT_EQ(made->getPath().toString(), "r.a.new");
}

TEST(ZemDcPathLookup, RecordFieldsGetNoSecondAttempt) {
  ZemDcRef<TreeField> root = treeRoot("r", ZEMDC_RAWGROUP);
  VobRc rc;
  EXPECT_FALSE(lookup(*root, rc, "new"));
  EXPECT_EQ(rc.getRc(), 20205);
  // One lookup proves that the second walk did not run; with it, the fake would have made the
  // child and the test would find it.
  EXPECT_EQ(root->lookups, 1);
}

TEST(ZemDcPathLookup, AnEmptyPathOverANonFieldGivesNoResult) {
  Tree t;
  VobRc rc;
  EXPECT_EQ(lookup(*t.a, rc, "").get(), static_cast<ZemDcField*>(t.a.get()));
  EXPECT_EQ(rc.getRc(), 0);
}

// The search uses one nested walk per level. With 2000 levels the 513th walk is refused and the
// lookup ends as an unknown field.
TEST(ZemDcPathLookup, DeepWildcardSearchIsBoundedNotUnbounded) {
  ZemDcRef<TreeField> root = treeRoot("r");
  ZemDcRef<TreeField> level = root;
  for (int i = 0; i < 2000; ++i) level = level->add("n", true);
  level->add("deep", false);
  VobRc rc;
  EXPECT_FALSE(lookup(*root, rc, "*.deep"));
  EXPECT_EQ(rc.getRc(), 20205);
  // Within the bound the search reaches it.
  ZemDcRef<TreeField> near = treeRoot("r");
  level = near;
  for (int i = 0; i < 100; ++i) level = level->add("n", true);
  ZemDcRef<TreeField> deep = level->add("deep", false);
  VobRc ok;
  // The group holding deep is 100 levels below the root, so walk 101 finds it, well under the
  // limit of 512.
  EXPECT_EQ(lookup(*near, ok, "*.deep").get(), static_cast<ZemDcField*>(deep.get()));
}

}  // namespace
