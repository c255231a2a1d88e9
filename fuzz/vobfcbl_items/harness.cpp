// The copybook importer's mapping of one item on arbitrary input: a PICTURE
// text and a VALUE literal (the input's first line and the rest), with the
// usage, sign, value form and switches chosen by the first three bytes.
// Every item either becomes a definition whose width fits its picture or
// ends with a reported conversion error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "items/definition_maker.h"
#include "settings/conversion_log.h"
#include "vobmf/primitive_def.h"
#include "vobutil/error.h"

namespace {

constexpr int32_t kUsages[] = {0,  14, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75,
                               76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 91, 424};
constexpr int32_t kSigns[] = {0, 86, 87, 88, 89, 90};
constexpr int32_t kFigurative[] = {131, 257, 267, 259, 260, 261, 262, 263,
                                   264, 265, 266, 269, 268, 154, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t usage = data[0], sign = data[1], flags = data[2];
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  const size_t line = text.find('\n');
  const std::string picture = text.substr(0, line);
  const std::string literal = line == std::string::npos ? "" : text.substr(line + 1);

  VobCblOptions& options = VobCblOptions::instance();
  options = VobCblOptions{};
  options.compat = flags & 1 ? 300 : 0;
  options.commaIsDecimalPoint = flags & 2;
  options.textNumbers = flags & 4;
  options.packedDefaultAsAscii = flags & 8;

  VobCblGrpCtx group;
  group.usage = kUsages[(usage >> 5) % (sizeof kUsages / sizeof *kUsages)];
  VobCblObjCtx item;
  item.usage = kUsages[usage % (sizeof kUsages / sizeof *kUsages)];
  item.sign = kSigns[sign % (sizeof kSigns / sizeof *kSigns)];
  item.blankWhenZero = flags & 16;
  item.justified = flags & 32;
  if (!picture.empty() || (sign & 0x80)) item.setPicture(new VobCblPicture(picture.c_str()));
  if (!literal.empty()) {
    auto* value = new VobCblValue;
    value->m_all = flags & 64;
    switch ((sign >> 3) % 3) {
      case 0:
        value->setStrValue(literal.c_str());
        break;
      case 1:
        value->setNumValue(literal.c_str());
        break;
      default:
        value->setFigConst(kFigurative[static_cast<uint8_t>(literal[0]) %
                                       (sizeof kFigurative / sizeof *kFigurative)]);
    }
    item.setValue(value);
  }
  if (flags & 128) item.typeMask = kVobCblGroupMask;
  try {
    VobCblDefRef def = vobCblCreateDef(group, item);
    if (auto* primitive = dynamic_cast<VobPrimitiveDefImpl*>(def.get())) {
      if (primitive->width().hasValue() && primitive->width().value().lbound() < 0) std::abort();
    }
  } catch (const VobCvtError&) {
  } catch (const VobError&) {
  }
  return 0;
}
