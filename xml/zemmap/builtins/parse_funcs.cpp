/*
 * Parses message data held in a string or binary value. Binding looks up the literal format name,
 * gives the caller the format's definition and stores the format in a callable; running the
 * callable wraps the argument's bytes in a buffer and parses them, with no further lookup. Both
 * registered functions share these two classes and differ in name and signature, so invoke goes by
 * the class of the first argument.
 */
#include "builtins/parse_funcs.h"

#include <string>

#include "builtins/byte_order.h"
#include "builtins/format_lookup.h"
#include "functions/registry.h"
#include "machine/vm.h"
#include "zemdata/binary_value.h"
#include "zemdata/string_value.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/mdr_definition.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"
#include "zemutil/error_raise.h"

namespace {
constexpr ZemMpFuncParam kLiteralText{ZEMDC_STRING, ZEMMP_PARAM_LITERAL_TO_BIND};
constexpr ZemMpFuncSignature kParseString{2, 2, ZEMDC_ANY, {{ZEMDC_STRING, 0}, kLiteralText}, 0};
constexpr ZemMpFuncSignature kParseBinary{
    2, 4, ZEMDC_ANY, {{ZEMDC_BINARY, 0}, kLiteralText, kLiteralText, kLiteralText}, 0};
// The parse options of a message parsed by a map.
constexpr uint32_t kParseOptions = 32;

std::string nativeText(const ZemDcObjectRef& value) {
  return static_cast<ZemDcString*>(value->cast(ZEMDC_STRING))->getString().toString();
}
}  // namespace

// An empty callable comes back both on an error in rc and on a null format, so resultDef is set
// only when there is a format.
ZemMpCallableRef ZemMpParseFunc::getCallable(VobRc& rc, ZemMpCallInfo& info) {
  const ZemCachedFmtPtr format = zemMpLookUpFormat(rc, info, 1);
  if (rc.isError() || !format) return ZemMpCallableRef();
  // The compiler checks selections on the parsed message by its format.
  info.resultDef = ZemDcMdrDefinition::get(format);
  return ZemMpCallableRef(new ZemMpParseCall(format));
}

ZemDcObjectRef ZemMpParseCall::invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) {
  const char* data = nullptr;
  uint32_t length = 0;
  std::string codePage;
  ZemEncoding::ByteOrder order = ZemEncoding::BYTEORDER_DEFAULT;
  // A null cast means the value is no string and must then be binary.
  if (auto* text = static_cast<ZemDcString*>(args[0]->cast(ZEMDC_STRING))) {
    // The string's own UTF-16 units, in the machine's order.
    data = reinterpret_cast<const char*>(text->getString().data());
    // Bytes, not units: "abc" has length 3 and gives 6.
    length = text->getString().length() * 2;
    codePage = "UTF-16";
  } else {
    auto* bytes = static_cast<ZemDcBinary*>(args[0]->cast(ZEMDC_BINARY));
    ZEM_CHECK(bytes != nullptr, __FILE__);
    data = reinterpret_cast<const char*>(bytes->getData());
    length = bytes->getDataLen();
    // Without a third argument codePage stays empty, and the encoding below gets a null name
    // instead of "".
    if (count > 2) codePage = nativeText(args[2]);
    if (count > 3) {
      order = zemMpParseByteOrder(rc, args[3]);
      if (rc.isError()) return ZemDcObjectRef();
    }
  }
  // The buffer lends the value's storage; the parse only reads it.
  const ZemDataBuffer buffer(const_cast<char*>(data), length);
  const ZemEncoding encoding(codePage.empty() ? nullptr : codePage.c_str(), order);
  ZemDcObjectRef message = ZemDcMdr::get().parse(rc, vm.getHeap(), format_, buffer, encoding,
                                                 nullptr, kParseOptions, nullptr);
  if (rc.isError()) return ZemDcObjectRef();
  zemMpLockMdrPrefix(message);
  return message;
}

void zemMpRegisterParseFuncs(ZemMpFuncRegistry& registry) {
  // Statics outlive this call, so references handed to the registry stay valid.
  static ZemMpParseFunc parseString("parseString", kParseString);
  static ZemMpParseFunc parseBinary("parseBinary", kParseBinary);
  registry.registerFunction(parseString);
  registry.registerFunction(parseBinary);
}
