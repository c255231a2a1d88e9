/*
 * Follows calls from registry lookup through bind to the result, using small built-in functions
 * whose answers show which routine ran. The fixture gives each test its own rc, machine and
 * registry, and an error stays in rc until setOk, so a test clears it before checking a further
 * outcome. The cases cover overload choice, names, argument counts and conversions, compile-time
 * binding, calls bound by the machine and reference counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "functions/builtin_func.h"
#include "functions/registry.h"
#include "machine/operations.h"
#include "machine/vm.h"
#include "vobutil/rc.h"
#include "zemdata/binary_value.h"
#include "zemdata/bool_value.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"

namespace {

ZemDcObjectRef bindingText(const char16_t* value) {
  return zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(value));
}
// The value must not be empty and must hold a string, since the result of the cast is used
// unchecked.
std::string textOf(const ZemDcObjectRef& value) {
  return static_cast<ZemDcString*>(value->cast(ZEMDC_STRING))->getString().toString();
}

// Each routine answers with its own name, so a test sees which ran.
void answerA(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef*) {
  result = bindingText(u"a");
}
void answerB(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef*) {
  result = bindingText(u"b");
}
// Can answer "nothing" only if an empty argument gets past the conversion step.
void answerArgType(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = bindingText(args[0] ? u"value" : u"nothing");
}

// The fields are the two count bounds, the result type, the parameters with their flags, and the
// flags of the function.
constexpr ZemMpFuncSignature kBool1{1, 1, ZEMDC_STRING, {{ZEMDC_BOOLEAN, 0}}, 0};
constexpr ZemMpFuncSignature kString2{
    2, 2, ZEMDC_STRING, {{ZEMDC_STRING, 0}, {ZEMDC_STRING, 0}}, 0};
constexpr ZemMpFuncSignature kString1{1, 1, ZEMDC_STRING, {{ZEMDC_STRING, 0}}, 0};
constexpr ZemMpFuncSignature kTakesNothing{
    1, 1, ZEMDC_STRING, {{ZEMDC_ANY, ZEMMP_PARAM_ACCEPTS_NOTHING}}, 0};
constexpr ZemMpFuncSignature kStringBool{
    2, 2, ZEMDC_STRING, {{ZEMDC_STRING, 0}, {ZEMDC_BOOLEAN, 0}}, 0};
constexpr ZemMpFuncSignature kLiteralOnly{
    1, 1, ZEMDC_STRING, {{ZEMDC_STRING, ZEMMP_PARAM_LITERAL_TO_BIND}}, 0};
// The flag makes isMethod() true, so the one parameter is the receiver.
constexpr ZemMpFuncSignature kMethod{1, 1, ZEMDC_STRING, {{ZEMDC_STRING, 0}}, ZEMMP_FUNC_METHOD};

class Binding : public testing::Test {
 protected:
  // Binds at run time on the test's machine with the given values.
  ZemMpCallableRef bindNow(ZemMpFunction& function, std::vector<ZemDcObjectRef>& values) {
    // No compiler is set, which sends bind down its run-time path.
    ZemMpCallInfo info;
    info.count = static_cast<int32_t>(values.size());
    info.values = values.data();
    info.vm = &vm;
    return function.bind(rc, info);
  }
  // Takes the values by copy because bind converts in place; the call then gets the same, already
  // converted array.
  ZemDcObjectRef callNow(ZemMpFunction& function, std::vector<ZemDcObjectRef> values) {
    ZemMpCallableRef callable = bindNow(function, values);
    // Covers both a failed bind and a call skipped for NOTHING, so tests look at rc to tell them
    // apart.
    if (!callable) return ZemDcObjectRef();
    return callable->call(rc, function, vm, static_cast<int32_t>(values.size()), values.data(),
                          true);
  }

  // Must stay ahead of vm, whose initializer uses it: members are built in the order they are
  // declared.
  VobRc rc;
  ZemMpVm vm{VobFastHeapRef(), rc};
  ZemMpFuncRegistry registry;
};

TEST_F(Binding, NoOverloadMatchNamesTheOverloads) {
  ZemMpBuiltinFunc one("f", kBool1, &answerA);
  ZemMpBuiltinFunc two("f", kString2, &answerB);
  registry.registerFunction(one);
  registry.registerFunction(two);
  ZemMpFunction* f = registry.findFunction(rc, VobUniString(u"f"), false, false);
  ASSERT_NE(f, nullptr);
  // Three arguments fit neither the one-argument nor the two-argument member, and the set answers
  // with its own message in place of a member's count message.
  EXPECT_EQ(callNow(*f, {bindingText(u"x"), bindingText(u"y"), bindingText(u"z")}).get(), nullptr);
  EXPECT_EQ(rc.getRc(), 20001);
  EXPECT_STREQ(rc.getMsg(), "No overloaded functions match the passed parameters.");
}

TEST_F(Binding, NoOperatorMatchSaysSo) {
  ZemMpBuiltinFunc one("+", kBool1, &answerA);
  ZemMpBuiltinFunc two("+", kString2, &answerB);
  registry.registerBinaryOperator(3, one);
  // The second function under code 3 turns the entry into an overload set marked as an operator,
  // hence the operator wording expected below.
  registry.registerBinaryOperator(3, two);
  EXPECT_TRUE(one.isOperator());
  EXPECT_EQ(callNow(*registry.getBinaryOperator(3), {}).get(), nullptr);
  EXPECT_STREQ(rc.getMsg(), "Operands have not appropriate types for this operator.");
  EXPECT_EQ(registry.getBinaryOperator(4), nullptr);
}

TEST_F(Binding, FirstAcceptingMemberWinsWithTheValuesAsPassed) {
  // "abc" is no Boolean: the first member fails its conversion, and the
  // second sees the string untouched.
  ZemMpBuiltinFunc boolean("g", kBool1, &answerA);
  ZemMpBuiltinFunc string("g", kString1, &answerB);
  registry.registerFunction(boolean);
  registry.registerFunction(string);
  ZemMpFunction* g = registry.findFunction(rc, VobUniString(u"g"), false, false);
  const ZemDcObjectRef chosen = callNow(*g, {bindingText(u"abc")});
  // The failed try of the Boolean member must leave no error behind once another member accepts.
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(textOf(chosen), "b");
  // A real Boolean suits the first member, so the same set now answers "a": the choice is made per
  // call.
  EXPECT_EQ(textOf(callNow(*g, {ZemDcObjectRef(ZemDcBool::get(true))})), "a");
}

TEST_F(Binding, LookupMessagesAndCompatibilityCase) {
  ZemMpBuiltinFunc string("string", kString1, &answerA);
  ZemMpBuiltinFunc member("trim", kMethod, &answerB);
  registry.registerFunction(string);
  registry.registerFunction(member);
  EXPECT_EQ(registry.findFunction(rc, VobUniString(u"String"), false, true), &string);
  EXPECT_EQ(registry.findFunction(rc, VobUniString(u"STRING"), false, true), &string);
  // Lookups that succeed leave rc untouched.
  EXPECT_TRUE(rc.isOk());
  EXPECT_EQ(registry.findFunction(rc, VobUniString(u"String"), false, false), nullptr);
  EXPECT_STREQ(rc.getMsg(), "Unknown function 'String'.");
  rc.setOk();
  // A method is found through function syntax, but not the other way round: "string" asked for as
  // a method is unknown.
  EXPECT_EQ(registry.findFunction(rc, VobUniString(u"trim"), false, false), &member);
  EXPECT_EQ(registry.findFunction(rc, VobUniString(u"string"), true, false), nullptr);
  EXPECT_STREQ(rc.getMsg(), "Unknown method 'string.'");
}

TEST_F(Binding, NothingArgumentSkipsTheCallUnlessTheParameterTakesIt) {
  ZemMpBuiltinFunc strict("s", kString1, &answerA);
  ZemMpBuiltinFunc lenient("l", kTakesNothing, &answerArgType);
  // The parameter lacks the flag for NOTHING, so convertArgs returns false with rc clear and bind
  // gives no callable.
  EXPECT_EQ(callNow(strict, {ZemDcObjectRef()}).get(), nullptr);
  EXPECT_TRUE(rc.isOk());
  EXPECT_EQ(textOf(callNow(lenient, {ZemDcObjectRef()})), "nothing");
}

TEST_F(Binding, CountAndConversionFailures) {
  ZemMpBuiltinFunc two("two", kStringBool, &answerA);
  // One argument is below the minimum of 2, so the count check fails before any conversion.
  EXPECT_EQ(callNow(two, {bindingText(u"x")}).get(), nullptr);
  EXPECT_EQ(rc.getRc(), 20001);
  EXPECT_STREQ(rc.getMsg(), "Wrong number of parameters. Function requires 2 parameter(s).");
  rc.setOk();
  // "x" passes as a string, then "maybe" fails as a Boolean. Its index is 1, and the message
  // counts from one, so it names parameter 2.
  EXPECT_EQ(callNow(two, {bindingText(u"x"), bindingText(u"maybe")}).get(), nullptr);
  EXPECT_EQ(rc.getRc(), 20002);
  // rfind from position 0 is a prefix test; the text after the prefix comes from the conversion
  // itself.
  EXPECT_EQ(std::string(rc.getMsg()).rfind("Error in converting 2 parameter: ", 0), 0u)
      << rc.getMsg();
}

TEST_F(Binding, CompileTimeBindChecksDefinitionsAndDefersNonLiterals) {
  int context = 0;  // stands for the compiler; never looked into
  auto compileBind = [&](ZemMpFunction& function, ZemDcTypeId type, ZemDcObjectRef literal) {
    ZemMpCallInfo info;
    // A pointer that is not null is enough to choose the compile-time path.
    info.compiler = reinterpret_cast<ZemMpCompiler*>(&context);
    info.count = 1;
    info.defs.push_back(ZemDcDefinition::get(type));
    info.values = &literal;
    ZemMpCallableRef callable = function.bind(rc, info);
    // Holds for a deferred binding too, where the callable is empty but the result type is known.
    if (rc.isOk()) {
      EXPECT_TRUE(info.resultDef);
    }
    return callable;
  };
  ZemMpBuiltinFunc literalOnly("lit", kLiteralOnly, &answerA);
  EXPECT_TRUE(compileBind(literalOnly, ZEMDC_STRING, bindingText(u"x")));
  // The parameter wants a literal and none is given, so the binding is put off: no callable and no
  // error.
  EXPECT_FALSE(compileBind(literalOnly, ZEMDC_STRING, ZemDcObjectRef()));
  EXPECT_TRUE(rc.isOk());
  ZemMpBuiltinFunc boolean("b", kBool1, &answerA);
  // The binary definition alone is enough for the refusal; no value is needed.
  EXPECT_FALSE(compileBind(boolean, ZEMDC_BINARY, ZemDcObjectRef()));
  EXPECT_EQ(rc.getRc(), 20001);
  EXPECT_STREQ(rc.getMsg(), "Expects Boolean for 1 parameter.");
}

TEST_F(Binding, DeferredCallBindsOnEveryRun) {
  ZemMpBuiltinFunc strict("s", kString1, &answerA);
  ZemMpCode code;
  code.getVarTable().declare(VobUniString(u"#source"), false);
  auto literal = std::make_unique<ZemMpOpLiteral>(bindingText(u"x"));
  code.append(std::move(literal));
  // The empty callable leaves the binding to the machine. Evaluating the same code twice shows
  // that a run does not use it up.
  code.append(std::make_unique<ZemMpOpFuncCall>(strict, ZemMpCallableRef(), 1));
  EXPECT_EQ(textOf(vm.eval(rc, code, ZemDcObjectRef(), nullptr, nullptr, u"s(\"x\")")), "a");
  EXPECT_EQ(textOf(vm.eval(rc, code, ZemDcObjectRef(), nullptr, nullptr, u"s(\"x\")")), "a");

  ZemMpCode failing;
  failing.getVarTable().declare(VobUniString(u"#source"), false);
  // No argument is passed where one is required, so the bind during the run fails.
  failing.append(std::make_unique<ZemMpOpFuncCall>(strict, ZemMpCallableRef(), 0))
      ->get()
      ->setStatementInfo(ZemMpStDebugInfo(0, 2, -1));
  EXPECT_TRUE(vm.eval(rc, failing, ZemDcObjectRef(), nullptr, nullptr, u"s()").isNull());
  // The machine reports under its own code, not the 20001 of a direct bind, and keeps the text of
  // the cause in its message.
  EXPECT_EQ(rc.getRc(), 20011);
  EXPECT_NE(std::string(rc.getMsg()).find("Wrong number of parameters."), std::string::npos);
}

TEST_F(Binding, BuiltinsAreNeverFreedByTheirReferences) {
  ZemMpBuiltinFunc strict("s", kString1, &answerA);
  {
    // The function serves as its own callable. It is a local object, so deleting it when the count
    // drops to zero would free memory that never came from the heap.
    ZemMpCallableRef first(&strict);
    ZemMpCallableRef second = first;
    EXPECT_EQ(strict.getRefCount(), 2);
  }
  EXPECT_EQ(strict.getRefCount(), 0);
}

}  // namespace
