// Calls built-ins the way a running map does: looked up by name in a
// registry holding the library, bound with the values, then called.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "functions/registry.h"
#include "machine/vm.h"
#include "vobutil/rc.h"
#include "zemdata/object.h"

class ZemMapCacheIntf;

// Values of the argument types.
ZemDcObjectRef zemTestString(const char16_t* text);
ZemDcObjectRef zemTestInt32(int32_t value);
ZemDcObjectRef zemTestUInt32(uint32_t value);
ZemDcObjectRef zemTestDouble(double value);
ZemDcObjectRef zemTestDecimal(const char16_t* text);
ZemDcObjectRef zemTestBinary(std::initializer_list<uint8_t> bytes);
// A value read from its lexical form as the type.
ZemDcObjectRef zemTestParse(ZemDcTypeId type, const char16_t* text);
// The value's text form, "NOTHING" for null.
std::string zemTestText(const ZemDcObjectRef& value);
// The bytes of a binary value.
std::vector<uint8_t> zemTestBytes(const ZemDcObjectRef& value);

class BuiltinCall : public testing::Test {
 protected:
  // The process-wide registry.
  static const ZemMpFuncRegistry& registry();

  // The function of the name (member syntax when isMethod) bound at run
  // time and called; NOTHING with rc set when either fails.
  ZemDcObjectRef call(const char* name, std::vector<ZemDcObjectRef> args, bool isMethod = false);
  ZemDcObjectRef callMember(const char* name, std::vector<ZemDcObjectRef> args) {
    return call(name, std::move(args), true);
  }
  // Binds at compile time with definitions of the types and the literal
  // values given (null where the argument is no literal).
  ZemMpCallableRef bindAtCompileTime(const char* name, const std::vector<ZemDcTypeId>& types,
                                     std::vector<ZemDcObjectRef> literals);
  // The expression text compiled in the context and run: the value's
  // text, "NOTHING", or "compile: " or "run: " and the failure's message.
  std::string runText(ZemMapCacheIntf& context, const char16_t* text);
  // The failure as "code message".
  std::string failure() const;

  VobRc rc;
  ZemMpVm vm{VobFastHeapRef(), rc};
};
