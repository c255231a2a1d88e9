#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <map>
#include <string>

#include "compiler/compiler.h"
#include "machine/vm.h"
#include "tree/syntax_tree.h"
#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "zemconv/map_cache.h"
#include "zemdata/bool_value.h"
#include "zemdata/complex_type.h"
#include "zemdata/string_value.h"
#include "zemutil/return_codes.h"

namespace {

// Expressions look nothing up in a cache; asking is a test failure.
class NoCache : public ZemMapCacheIntf {
 public:
  ZemCachedMapPtr getMap(const VobId&, const ZemMapCycle*, const VobMapDef*) override {
    ADD_FAILURE() << "map requested";
    return ZemCachedMapPtr();
  }
  ZemCachedFmtPtr getFormat(const VobId&, const VobDataDef*) override {
    ADD_FAILURE() << "format requested";
    return ZemCachedFmtPtr();
  }
  VobRepInterface& getRep() override { throw std::logic_error("no repository"); }
  bool isRuntimeCache() override { return true; }
};

// A record group whose fields are known before run time: "name" is a
// record text field, "d" a date and "b" a binary.
class RecordDef : public ZemDcDefinition {
 public:
  explicit RecordDef(ZemDcTypeId type, ZemDcTypeId value = ZEMDC_NONE)
      : type_(type, value, nullptr) {
    supported_.add(type);
    if (value != ZEMDC_NONE) supported_.add(value);
    type_.setSupportedTypes(supported_);
    setComplexType(&type_, false);
  }
  ZemRef<ZemDcDefinition> getFieldDef(VobRc& rc, const VobUniString& name, uint32_t& index,
                                      zemauto_ptr<ZemDcXmlId>&, uint32_t) const override {
    static const std::map<std::u16string, ZemDcTypeId> fields{
        {u"name", ZEMDC_RAWPRIMITIVE}, {u"d", ZEMDC_DATE}, {u"b", ZEMDC_BINARY}};
    const auto found = fields.find(name.c_str());
    if (found == fields.end()) {
      rc.setRc(ZEMRC_UNKNOWN_FIELD,
               VobInsert::subst("Unknown field %s.", VobTextInsert(name.toString())));
      return ZemRef<ZemDcDefinition>();
    }
    index = static_cast<uint32_t>(std::distance(fields.begin(), found));
    if (found->second == ZEMDC_RAWPRIMITIVE)
      return ZemRef<ZemDcDefinition>(new RecordDef(ZEMDC_RAWPRIMITIVE, ZEMDC_STRING));
    return ZemDcDefinition::get(found->second);
  }

 private:
  ZemDcTypeIdList supported_;
  ZemDcComplexTypeImpl type_;
};

class Compiler : public testing::Test {
 protected:
  // Compiles over the record and gives the error message (empty when it
  // compiled).
  std::string compileError(const char16_t* text) { return compileError(text, record); }
  // The same over a source definition (null: one known only at run time).
  std::string compileError(const char16_t* text, const ZemRef<ZemDcDefinition>& source) {
    ZemMpCode program;
    VobRc rc;
    ZemMpCompiler::compileExpression(rc, cache, VobUniString(text), source, program);
    if (rc.isOk()) return std::string();
    code = rc.getRc();
    return rc.getMsg();
  }
  // Compiles and runs without a source; the value's text or "NOTHING".
  std::string value(const char16_t* text) {
    ZemMpCode program;
    VobRc rc;
    ZemMpCompiler::compileExpression(rc, cache, VobUniString(text), ZemRef<ZemDcDefinition>(),
                                     program);
    EXPECT_TRUE(rc.isOk()) << rc.getMsg();
    ZemMpVm vm(VobFastHeapRef(), rc);
    const ZemDcObjectRef result = vm.eval(rc, program, ZemDcObjectRef(), nullptr, nullptr, text);
    EXPECT_TRUE(rc.isOk()) << rc.getMsg();
    if (!result) return "NOTHING";
    const ZemDcRef<ZemDcString> shown(rc, result);
    return shown ? shown->getString().toString() : "?";
  }

  NoCache cache;
  ZemRef<ZemDcDefinition> record{new RecordDef(ZEMDC_RAWGROUP)};
  int32_t code = 0;
};

TEST_F(Compiler, ErrorsCarryTheSpanOfTheFaultyNode) {
  struct Case {
    const char16_t* text;
    const char* message;
  } const cases[] = {
      {u"1 + zz", "Invalid expression L:1 C:5 - L:1 C:6.\nUnknown field zz.\n1 +  ->>> zz <<<- "},
      {u"if(true, 1, 2, 3)",
       "Invalid expression L:1 C:1 - L:1 C:17.\nWrong number of parameters.\n ->>> if(true, 1, 2, "
       "3) <<<- "},
      // An operator's span is its own token.
      {u"d == b",
       "Invalid expression L:1 C:3 - L:1 C:4.\nObjects Date and Binary are not comparable.\n"
       "d  ->>> == <<<-  b"},
      {u"name[@x == 1]",
       "Invalid expression L:1 C:1 - L:1 C:4.\nFilter for raw field is not allowed.\n ->>> name "
       "<<<- [@x == 1]"},
      {u"1 +", nullptr},
  };
  for (const Case& c : cases) {
    const std::string message = compileError(c.text);
    if (c.message != nullptr) {
      EXPECT_EQ(message, c.message);
    } else {
      EXPECT_EQ(message.rfind("Invalid expression L:1 C:", 0), 0u) << message;
      EXPECT_NE(message.find("Syntax error. "), std::string::npos) << message;
    }
    EXPECT_EQ(code, static_cast<int32_t>(ZEMRC_INVALID_EXPR)) << message;
  }
}

// An expression reads one message: "#target", and bare names on the target
// side of an assignment, are refused at their node when compiling.
TEST_F(Compiler, AnExpressionHasNoTarget) {
  struct Case {
    const char16_t* text;
    const char* message;
  } const cases[] = {
      {u"#target",
       "Invalid expression L:1 C:1 - L:1 C:7.\nExpression has no #target.\n ->>> "
       "#target <<<- "},
      {u"1 + #target.x",
       "Invalid expression L:1 C:5 - L:1 C:11.\nExpression has no #target.\n1 +  ->>> #target "
       "<<<- .x"},
      {u"x = 1; true;",
       "Invalid expression L:1 C:1.\nExpression has no #target.\n ->>> "
       "x <<<-  = 1; true;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compileError(c.text), c.message);
    EXPECT_EQ(code, static_cast<int32_t>(ZEMRC_INVALID_EXPR));
  }
  EXPECT_EQ(compileError(u"local x; x = 1; x;"), "");
}

TEST_F(Compiler, ExpressionShapesAreCheckedFirst) {
  EXPECT_EQ(compileError(u""), "Syntax error: Expression is empty.");
  EXPECT_EQ(code, static_cast<int32_t>(ZEMRC_INVALID_MAP));
  EXPECT_EQ(compileError(u"local x = 1; x = 2;"),
            "Syntax error: Last statement should be expression.");
  EXPECT_EQ(compileError(u"local x = 1; x + 1;"), "");
}

TEST_F(Compiler, TypeChecksNameTheOperand) {
  EXPECT_EQ(compileError(u"b and true"),
            "Invalid expression L:1 C:3 - L:1 C:5.\nThe left operand should be of Boolean type.\n"
            "b  ->>> and <<<-  true");
  EXPECT_EQ(
      compileError(u"if(b, 1)"),
      "Invalid expression L:1 C:1 - L:1 C:8.\nThe first parameter should be of Boolean type.\n"
      " ->>> if(b, 1) <<<- ");
}

TEST_F(Compiler, JumpsOfIfAndLogicalOperators) {
  struct Case {
    const char16_t* text;
    const char* expected;
  } const cases[] = {
      {u"if(true, \"yes\", \"no\")", "yes"},
      {u"if(false, \"yes\", \"no\")", "no"},
      {u"if(false, \"yes\")", "NOTHING"},
      {u"if(NOTHING, \"yes\", \"no\")", "NOTHING"},
      {u"false and NOTHING", "false"},
      {u"true or NOTHING", "true"},
      {u"NOTHING and true", "NOTHING"},
      {u"true and false", "false"},
      {u"false or true", "true"},
      {u"local x = \"a\"; x + \"b\";", "ab"},
      {u"1 < 2 and \"a\" != \"b\"", "true"},
  };
  for (const Case& c : cases) EXPECT_EQ(value(c.text), c.expected) << std::u16string(c.text).size();
}

// Runs work on a thread with a stack of the given size and waits for it.
void onThreadWithStack(size_t bytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// Long left-leaning chains: as deep as the bound they compile, one link
// more is refused at the node that passes it, on the main thread and on a
// thread of 256 KiB alike.
TEST_F(Compiler, ChainsDeeperThanTheBoundAreRefusedAtTheNode) {
  struct Chain {
    const char16_t* first;
    const char16_t* link;
  } const chains[] = {
      {u"1", u" + 1"},     {u"true", u" == true"}, {u"true", u" || true"}, {u"true", u" && true"},
      {u"#source", u".a"}, {u"x", u"[0]"},         {u"#source", u"[*]"},
  };
  for (const Chain& chain : chains) {
    std::u16string text = chain.first;
    for (int32_t depth = 1; depth < kZemMpMaxTreeDepth; ++depth) text += chain.link;
    const std::u16string tooDeep = text + chain.link;
    // The node of the last link is the first too deep: its operator.
    const size_t at = text.size() + std::u16string(chain.link).find_first_not_of(u' ') + 1;
    const std::string where = "L:1 C:" + std::to_string(at);
    const std::string shown = testing::PrintToString(std::u16string(chain.link));
    auto check = [&] {
      const ZemRef<ZemDcDefinition> unknown;
      EXPECT_EQ(compileError(text.c_str(), unknown), "") << shown;
      const std::string refused = compileError(tooDeep.c_str(), unknown);
      EXPECT_EQ(refused.rfind("Invalid expression " + where, 0), 0u) << shown << refused;
      EXPECT_NE(refused.find("Parser stack overflow"), std::string::npos) << shown << refused;
    };
    check();
    onThreadWithStack(256 * 1024, check);
  }
}

}  // namespace
