// Dictionaries read from a real repository: an LDIF directory file in a
// private folder, the entries written through the stanza directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "builtins/tests/builtin_test_support.h"
#include "compiler/compiler.h"
#include "dictionaries/convert_by_dict.h"
#include "dictionaries/dictionary_domain.h"
#include "vobcore/gen_object.h"
#include "vobcore/impl/gen_domain.h"
#include "vobcore/repository.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "zemconv/map_cache.h"
#include "zemdata/string_value.h"

namespace {

constexpr const char* kDirectory =
    "dn: dc=test\nobjectclass: domain\ndc: test\n\n"
    "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
    "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
    "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\n"
    "commonroot: dc=test\nnamespace: dict\n\n";

// The directory file of this process, removed at exit.
const std::string& directoryUrl() {
  static const std::string url = [] {
    char folder[] = "/tmp/zemmap-dict-XXXXXX";
    if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::string path = std::string(folder) + "/dictionaries.ldif";
    std::ofstream(path) << kDirectory;
    static const struct Remover {
      std::string dir;
      ~Remover() { std::filesystem::remove_all(dir); }
    } remover{folder};
    return "file://" + path + "/cn=ctx,dc=Context,dc=Vela,dc=test";
  }();
  return url;
}

void storeDictionary(VobStanzaDir& dir, const char* name,
                     const std::vector<std::u16string>& entries) {
  const VobGenDomain& domain = zemMpDictionaryDomain();
  const VobId id = domain.parseId(name);
  VobCountRef<VobGenObjectImpl> object = new VobGenObjectImpl(domain.createStanza(id, "300"));
  object->setId(id);
  auto& dictionary = static_cast<VobGenObject&>(*object->getPeer());
  ASSERT_TRUE(dictionary.setAttrValueList("entry", entries));
  dir.add(*dictionary.detachStanza());
}

// The compiler's context over the test repository; nothing else is
// looked up.
class RepositoryContext : public ZemMapCacheIntf {
 public:
  explicit RepositoryContext(VobRepInterface& repository) : repository_(repository) {}
  ZemCachedMapPtr getMap(const VobId&, const ZemMapCycle*, const VobMapDef*) override {
    throw std::logic_error("map requested");
  }
  ZemCachedFmtPtr getFormat(const VobId&, const VobDataDef*) override {
    throw std::logic_error("format requested");
  }
  VobRepInterface& getRep() override { return repository_; }
  bool isRuntimeCache() override { return false; }

 private:
  VobRepInterface& repository_;
};

class Dictionaries : public BuiltinCall {
 protected:
  static void SetUpTestSuite() {
    VobStanzaDirImpl dir(nullptr, "", directoryUrl());
    storeDictionary(dir, "Codes", {u"A=1", u"B=2", u"A=3", u"X", u"E=x=y"});
    storeDictionary(dir, "Empty", {});
    // Calls bound at run time read through the process-wide cache, made
    // anew over this directory.
    setenv("PYLDIR", directoryUrl().c_str(), 1);
    setenv("PYLNODENAME", "none", 1);
    setenv("PYLCTIME", "0", 1);
    unsetenv("PYLAUTH");
    zemDelMapCache();
  }
  static void TearDownTestSuite() { zemDelMapCache(); }

  // The value's text, "NOTHING", or the compile or run failure's message.
  std::string run(const char16_t* text) {
    RepositoryContext context(repository);
    ZemMpCode program;
    ZemMpCompiler::compileExpression(rc, context, VobUniString(text), ZemRef<ZemDcDefinition>(),
                                     program);
    if (rc.isError()) return std::string("compile: ") + rc.getMsg();
    const ZemDcObjectRef result = vm.eval(rc, program, ZemDcObjectRef(), nullptr, nullptr, text);
    if (rc.isError()) return std::string("run: ") + rc.getMsg();
    return zemTestText(result);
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

  VobRepository repository{directoryUrl()};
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
