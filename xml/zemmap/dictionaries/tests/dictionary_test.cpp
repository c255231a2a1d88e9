// Dictionaries read from a real repository, the entries written through
// the stanza directory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builtins/tests/builtin_test_support.h"
#include "builtins/tests/test_repository.h"
#include "dictionaries/convert_by_dict.h"
#include "vobcore/stanza/stanza_dir.h"

namespace {

using zemmap_test::RepositoryContext;

class Dictionaries : public BuiltinCall {
 protected:
  static void SetUpTestSuite() {
    VobStanzaDirImpl dir(nullptr, "", zemmap_test::directoryUrl());
    zemmap_test::storeDictionary(dir, "Codes", {u"A=1", u"B=2", u"A=3", u"X", u"E=x=y"});
    zemmap_test::storeDictionary(dir, "Empty", {});
    zemmap_test::useDirectoryForRuntimeBinds();
  }
  static void TearDownTestSuite() { zemDelMapCache(); }

  std::string run(const char16_t* text) {
    RepositoryContext context;
    return runText(context, text);
  }

  // The table a compile-time bind of the literal name and option reads.
  std::unique_ptr<ZemMpConvertByDictFunc> bind(const char16_t* name,
                                               const char16_t* option = nullptr) {
    std::vector<ZemDcObjectRef> literals{zemTestString(name), ZemDcObjectRef()};
    if (option != nullptr) literals.push_back(zemTestString(option));
    ZemMpCallInfo info;
    info.count = static_cast<int32_t>(literals.size());
    info.values = literals.data();
    auto made = std::make_unique<ZemMpConvertByDictFunc>(rc, info, repository);
    return rc.isOk() ? std::move(made) : nullptr;
  }
  std::string lookUp(ZemMpConvertByDictFunc& call, const char16_t* value) {
    std::vector<ZemDcObjectRef> args{ZemDcObjectRef(), zemTestString(value)};
    return zemTestText(call.invoke(rc, vm, 2, args.data()));
  }

  VobRepository repository{zemmap_test::directoryUrl()};
};

TEST_F(Dictionaries, ByNameTheLaterEntryWins) {
  auto byName = bind(u"Codes");
  ASSERT_TRUE(byName) << failure();
  EXPECT_EQ(lookUp(*byName, u"A"), "3");
  EXPECT_EQ(lookUp(*byName, u"B"), "2");
  EXPECT_EQ(lookUp(*byName, u"X"), "");
  EXPECT_EQ(lookUp(*byName, u"E"), "x=y");
  EXPECT_EQ(lookUp(*byName, u"a"), "NOTHING");
  EXPECT_EQ(lookUp(*byName, u"C"), "NOTHING");
  EXPECT_EQ(lookUp(*byName, u" A"), "NOTHING");
  EXPECT_TRUE(rc.isOk());
  EXPECT_EQ(bind(u"Codes", u"DICT_MATCH_NAME")->getTable().size(), 4u);
}

TEST_F(Dictionaries, ByValue) {
  auto byValue = bind(u"Codes", u"DICT_MATCH_VALUE");
  ASSERT_TRUE(byValue) << failure();
  EXPECT_EQ(lookUp(*byValue, u"1"), "A");
  EXPECT_EQ(lookUp(*byValue, u"3"), "A");
  EXPECT_EQ(lookUp(*byValue, u"2"), "B");
  EXPECT_EQ(lookUp(*byValue, u""), "X");
  EXPECT_EQ(lookUp(*byValue, u"x=y"), "E");
}

TEST_F(Dictionaries, FailuresOfTheBind) {
  EXPECT_FALSE(bind(u"D"));
  EXPECT_EQ(failure(), "20002 Dictionary 'D' is not defined.");
  rc.setOk();
  EXPECT_FALSE(bind(u"Codes", u"dict_match_name"));
  EXPECT_EQ(failure(), "20002 Unknown option.");
  rc.setOk();
  auto empty = bind(u"Empty");
  ASSERT_TRUE(empty) << failure();
  EXPECT_EQ(empty->getTable().size(), 0u);
  EXPECT_EQ(lookUp(*empty, u"A"), "NOTHING");
}

TEST_F(Dictionaries, CalledFromExpressionText) {
  EXPECT_EQ(run(u"convertByDictionary(\"Codes\", \"B\")"), "2");
  EXPECT_EQ(run(u"convertByDictionary(\"Codes\", \"B\", \"DICT_MATCH_VALUE\")"), "NOTHING");
  const std::string unknown = run(u"convertByDictionary(\"D\", \"A\")");
  EXPECT_EQ(unknown.rfind("compile: ", 0), 0u) << unknown;
  EXPECT_NE(unknown.find("\nDictionary 'D' is not defined.\n"), std::string::npos) << unknown;
}

TEST_F(Dictionaries, ANameThatIsNoLiteralIsReadAtEveryRun) {
  EXPECT_EQ(run(u"convertByDictionary(\"Co\" + \"des\", \"E\")"), "x=y");
  rc.setOk();
  const std::string unknown = run(u"convertByDictionary(\"D\" + \"\", \"A\")");
  EXPECT_EQ(unknown.rfind("run: ", 0), 0u) << unknown;
  EXPECT_NE(unknown.find("\nDictionary 'D' is not defined.\n"), std::string::npos) << unknown;
}

TEST(DictionaryTable, EntriesSplitAtTheFirstEqualsSign) {
  ZemMpDictTable table;
  table.add(VobUniString(u"=v"), ZemMpDictTable::MATCH_NAME);
  table.add(VobUniString(u"k="), ZemMpDictTable::MATCH_NAME);
  ASSERT_NE(table.find(VobUniString(u"")), nullptr);
  EXPECT_EQ(*table.find(VobUniString(u"")), VobUniString(u"v"));
  EXPECT_EQ(*table.find(VobUniString(u"k")), VobUniString(u""));
  ZemMpDictTable::Match match = ZemMpDictTable::MATCH_NAME;
  EXPECT_FALSE(ZemMpDictTable::parseMatch(VobUniString(u"DICT_MATCH_VALUE "), match));
}

}  // namespace
