/*
 * Implements four built-in functions of the mapping language: two convert between bytes and
 * encoded text, two write a message field as text or bytes. Each has a signature, which states its
 * argument count and types, and a body that reads its arguments by position. The bodies report
 * errors through `rc` and then leave `result` unset. The register function at the end ties names,
 * signatures and bodies together.
 */
#include "builtins/text_binary_funcs.h"

#include <string>

#include "builtins/byte_order.h"
#include "builtins/routine_args.h"
#include "functions/builtin_func.h"
#include "functions/registry.h"
#include "machine/vm.h"
#include "vobutil/insert.h"
#include "zemdata/binary_value.h"
#include "zemdata/interfaces.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemutil/data_buffer.h"
#include "zemutil/return_codes.h"

namespace {
constexpr ZemMpFuncParam kString{ZEMDC_STRING, 0};
// Takes two or three arguments; the third, the line length, is optional, so the body must look at
// `count` before it reads it.
constexpr ZemMpFuncSignature kBinaryToString{
    2, 3, ZEMDC_STRING, {{ZEMDC_BINARY, 0}, kString, {ZEMDC_UINT16, 0}}, 0};
constexpr ZemMpFuncSignature kStringToBinary{2, 2, ZEMDC_BINARY, {kString, kString}, 0};
constexpr ZemMpFuncSignature kFormatString{1, 1, ZEMDC_STRING, {{ZEMDC_FIELD, 0}}, 0};
// Just the field is required; code page and byte order may be left out from the right.
constexpr ZemMpFuncSignature kFormatBinary{
    1, 3, ZEMDC_BINARY, {{ZEMDC_FIELD, 0}, kString, kString}, 0};

// The write options of a field written as a value of the map.
constexpr uint32_t kWriteOptions = 4;

// The data-core text option of an encoding name, or 0 with rc set.
uint32_t encodingOption(VobRc& rc, const VobUniString& name) {
  // Names match by exact case: "HEX" is found, "Hex" is an error.
  static const struct {
    const char16_t* name;
    uint32_t option;
  } kEncodings[] = {{u"BASE64", ZemDcOptions::OPT_BINARY_BASE64},
                    {u"HEX", ZemDcOptions::OPT_BINARY_HEX},
                    {u"SPACED_NUMBERS", ZemDcOptions::COMPAT_FORMATS}};
  for (const auto& entry : kEncodings) {
    if (name == entry.name) return entry.option;
  }
  // Callers test `rc`, not the returned 0, to learn that the name was wrong.
  rc.setRc(ZEMRC_MAP_ERROR,
           VobInsert::subst("Wrong encoding name: %s.", VobUniInsert(name.toUString())));
  return 0;
}

void binaryToString(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm, int32_t count,
                    ZemDcObjectRef* args) {
  const uint32_t option = encodingOption(rc, zemMpArg<ZemDcString>(args, 1).getString());
  if (rc.isError()) return;
  const ZemDcBinary& data = zemMpArg<ZemDcBinary>(args, 0);
  // Without a third argument the length is 0, which gives the text in one line.
  const int32_t lineLength = count > 2 ? zemMpArg<ZemDcUInt16>(args, 2).get() : 0;
  result = zemDcCreate<ZemDcString>(
      vm.getHeap(),
      ZemDcBinary::toString(data.getData(), data.getDataLen(), option, lineLength, vm.getHeap()));
}

void stringToBinary(ZemDcObjectRef& result, VobRc& rc, ZemMpVm&, int32_t, ZemDcObjectRef* args) {
  const uint32_t option = encodingOption(rc, zemMpArg<ZemDcString>(args, 1).getString());
  if (rc.isError()) return;
  // The text value converts itself, with the encoding passed as option. Text that does not fit the
  // encoding, such as "zz" for HEX, sets `rc`, and the result stays empty.
  ZemDcObjectRef bytes = args[0]->getObjectOfType(rc, ZEMDC_BINARY, option, VobFastHeapRef());
  if (rc.isOk()) result = bytes;
}

// The field written into a new buffer; false with the writer's error.
bool writeField(VobRc& rc, ZemDcObjectRef* args, const ZemEncoding& encoding, ZemDataBuffer& out) {
  zemMpArg<ZemDcField>(args, 0).write(rc, out, encoding, kWriteOptions);
  return rc.isOk();
}

// Writes the field as UTF-16, whose code units a string value can take over directly, and leaves
// out the mark in front.
void formatString(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  ZemDataBuffer out;
  if (!writeField(rc, args, ZemEncoding("UTF-16"), out)) return;
  // The written text starts with its byte-order mark.
  const uint32_t units = out.getDataLen() / 2;
  const char16_t* text = reinterpret_cast<const char16_t*>(out.getBuffer());
  // "abcd" is written as 10 bytes, which is 5 units; skipping the mark leaves 4. With no unit or
  // the mark alone the result is an empty string; the test also keeps `units - 1`, which is
  // unsigned, from wrapping at 0.
  result = zemDcCreate<ZemDcString>(vm.getHeap(),
                                    units > 1 ? VobUniString(text + 1, units - 1) : VobUniString());
}

// Code page and byte order are settled before the buffer is written, so a wrong byte order name
// ends the call without writing the field.
void formatBinary(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm, int32_t count,
                  ZemDcObjectRef* args) {
  const std::string codePage =
      count > 1 ? zemMpArg<ZemDcString>(args, 1).getString().toString() : std::string();
  ZemEncoding::ByteOrder order = ZemEncoding::BYTEORDER_DEFAULT;
  if (count > 2) {
    order = zemMpParseByteOrder(rc, args[2]);
    if (rc.isError()) return;
  }
  ZemDataBuffer out;
  if (!writeField(rc, args, ZemEncoding(codePage.c_str(), order), out)) return;
  ZemDcRef<ZemDcBinary> bytes = zemDcCreate<ZemDcBinary>(vm.getHeap());
  bytes->setData(out.getBuffer(), out.getDataLen());
  result = bytes;
}
}  // namespace

void zemMpRegisterTextBinaryFuncs(ZemMpFuncRegistry& registry) {
  // The function objects are static because they are registered by reference and have to outlive
  // this call.
  static ZemMpBuiltinFunc string("string", kBinaryToString, &binaryToString);
  static ZemMpBuiltinFunc binary("binary", kStringToBinary, &stringToBinary);
  static ZemMpBuiltinFunc formatStr("formatString", kFormatString, &formatString);
  static ZemMpBuiltinFunc formatBin("formatBinary", kFormatBinary, &formatBinary);
  for (ZemMpBuiltinFunc* function : {&string, &binary, &formatStr, &formatBin}) {
    registry.registerFunction(*function);
  }
}
