/*
 * Makes test values and drives built-ins through the same steps for the tests: find the function
 * by name, fill a call info, bind, call. The run-time path gives the binder values and a machine,
 * the compile-time path gives it definitions, literals and a compiler pointer. Failures are left
 * in the fixture's rc, which these helpers do not reset, so a test that goes on after an expected
 * failure calls rc.setOk() first.
 */
#include "builtins/tests/builtin_test_support.h"

#include "compiler/compiler.h"
#include "functions/registration.h"
#include "zemdata/binary_value.h"
#include "zemdata/definition.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemdata/value.h"

ZemDcObjectRef zemTestString(const char16_t* text) {
  return zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(text));
}
ZemDcObjectRef zemTestInt32(int32_t value) {
  return zemDcCreate<ZemDcInt32>(VobFastHeapRef(), value);
}
ZemDcObjectRef zemTestUInt32(uint32_t value) {
  return zemDcCreate<ZemDcUInt32>(VobFastHeapRef(), value);
}
ZemDcObjectRef zemTestDouble(double value) {
  return zemDcCreate<ZemDcDouble>(VobFastHeapRef(), value);
}
ZemDcObjectRef zemTestDecimal(const char16_t* text) { return zemTestParse(ZEMDC_DECIMAL, text); }
ZemDcObjectRef zemTestBinary(std::initializer_list<uint8_t> bytes) {
  ZemDcRef<ZemDcBinary> value = zemDcCreate<ZemDcBinary>(VobFastHeapRef());
  value->setData(bytes.begin(), static_cast<uint32_t>(bytes.size()));
  return value;
}
// The value is made by converting a string. A failed conversion is reported against the running
// test, but the test goes on and gets whatever the conversion returned.
ZemDcObjectRef zemTestParse(ZemDcTypeId type, const char16_t* text) {
  VobRc rc;
  ZemDcObjectRef value = zemTestString(text)->getObjectOfType(rc, type, 0, VobFastHeapRef());
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  return value;
}

std::string zemTestText(const ZemDcObjectRef& value) {
  if (!value) return "NOTHING";
  VobRc rc;
  // This reference converts the value to a string; if that fails it is null and the reason is in
  // the local rc.
  const ZemDcRef<ZemDcString> text(rc, value);
  return text ? text->getString().toString() : std::string("no text: ") + rc.getMsg();
}

std::vector<uint8_t> zemTestBytes(const ZemDcObjectRef& value) {
  // Null, a value that is not binary and an empty binary value all give an empty vector.
  auto* binary = value ? static_cast<ZemDcBinary*>(value->cast(ZEMDC_BINARY)) : nullptr;
  if (binary == nullptr) return {};
  return std::vector<uint8_t>(binary->getData(), binary->getData() + binary->getDataLen());
}

const ZemMpFuncRegistry& BuiltinCall::registry() { return zemMpGetFuncRegistry(); }

ZemDcObjectRef BuiltinCall::call(const char* name, std::vector<ZemDcObjectRef> args,
                                 bool isMethod) {
  ZemMpFunction* function = registry().findFunction(rc, VobUniString(name), isMethod, false);
  if (function == nullptr) return ZemDcObjectRef();
  ZemMpCallInfo info;
  info.count = static_cast<int32_t>(args.size());
  info.values = args.data();
  info.vm = &vm;
  // The info points into args, which therefore has to live until the call is done.
  ZemMpCallableRef callable = function->bind(rc, info);
  if (!callable) return ZemDcObjectRef();
  return callable->call(rc, *function, vm, info.count, args.data(), true);
}

ZemMpCallableRef BuiltinCall::bindAtCompileTime(const char* name,
                                                const std::vector<ZemDcTypeId>& types,
                                                std::vector<ZemDcObjectRef> literals) {
  ZemMpFunction* function = registry().findFunction(rc, VobUniString(name), false, false);
  if (function == nullptr) return ZemMpCallableRef();
  static int compiler = 0;  // stands for the compiler; never looked into
  ZemMpCallInfo info;
  info.compiler = reinterpret_cast<ZemMpCompiler*>(&compiler);
  info.count = static_cast<int32_t>(types.size());
  for (ZemDcTypeId type : types) info.defs.push_back(ZemDcDefinition::get(type));
  // Missing literals become null, so an empty list means that no argument is a literal. The resize
  // comes before data() because it may move the storage.
  literals.resize(types.size());
  info.values = literals.data();
  return function->bind(rc, info);
}

std::string BuiltinCall::runText(ZemMapCacheIntf& context, const char16_t* text) {
  ZemMpCode program;
  ZemMpCompiler::compileExpression(rc, context, VobUniString(text), ZemRef<ZemDcDefinition>(),
                                   program);
  // The check between the two steps keeps a program that failed to compile from being run, and
  // lets the prefix tell which step failed.
  if (rc.isError()) return std::string("compile: ") + rc.getMsg();
  const ZemDcObjectRef result = vm.eval(rc, program, ZemDcObjectRef(), nullptr, nullptr, text);
  if (rc.isError()) return std::string("run: ") + rc.getMsg();
  return zemTestText(result);
}

std::string BuiltinCall::failure() const {
  // The message may be null, which must not reach the string concatenation.
  return std::to_string(rc.getRc()) + " " + (rc.getMsg() ? rc.getMsg() : "");
}
