// The stored form of one primitive value (ZemSpiExpr::writeField and
// readField): type id and byte length, both 32-bit big-endian, then the
// value's text as little-endian UTF-16.
#include <cstring>

#include "expressions/expr_impl.h"
#include "zemconv/spi_expr.h"
#include "zemdata/complex_type.h"
#include "zemdata/conversion.h"
#include "zemdata/string_value.h"
#include "zemdata/type_table.h"
#include "zemphf/zem_access.h"
#include "zemutil/data_buffer.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr uint32_t kHeaderSize = 8;

void putWord(unsigned char* out, uint32_t value) {
  out[0] = static_cast<unsigned char>(value >> 24);
  out[1] = static_cast<unsigned char>(value >> 16);
  out[2] = static_cast<unsigned char>(value >> 8);
  out[3] = static_cast<unsigned char>(value);
}

uint32_t getWord(const unsigned char* in) {
  return static_cast<uint32_t>(in[0]) << 24 | static_cast<uint32_t>(in[1]) << 16 |
         static_cast<uint32_t>(in[2]) << 8 | static_cast<uint32_t>(in[3]);
}

bool isValueType(uint32_t type) {
  return type < ZEMDC_TYPEID_MAX &&
         (type == ZEMDC_VALUE || ZemDcType::canCast(static_cast<ZemDcTypeId>(type), ZEMDC_VALUE));
}

}  // namespace

void ZemSpiExpr::writeField(const ZemField& field, ZemDataBuffer& buffer) {
  const ZemDcObjectRef& object = ZemFieldAccess::getObject(field);
  if (object && !object->getComplexType().isSupportedType(ZEMDC_VALUE))
    zemExRaise(ZEMRC_NOT_SUPPORTED, "Only a field of a primitive value can be stored.");
  ZemDcObjectRef value;
  if (object) {
    VobRc rc;
    value = object->getObjectOfType(rc, ZEMDC_VALUE, 0, VobFastHeapRef());
    if (rc.isError()) zemThrowRcConv(rc);
  }
  uint32_t type = ZEMDC_NOTHING;
  VobUniString text;
  if (value) {
    type = value->getClassId();
    VobRc rc;
    const ZemDcRef<ZemDcString> form(rc, value);
    if (rc.isError()) zemThrowRcConv(rc);
    ZEM_CHECK(form, __FILE__);
    text = form->getString();
  }
  const uint32_t textBytes = 2 * text.length();
  buffer.extendBuffer(kHeaderSize + textBytes);
  auto* out = reinterpret_cast<unsigned char*>(buffer.getBuffer());
  putWord(out, type);
  putWord(out + 4, textBytes);
  for (uint32_t i = 0; i < text.length(); ++i) {
    out[kHeaderSize + 2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
    out[kHeaderSize + 2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
  }
  buffer.setDataLen(kHeaderSize + textBytes);
}

ZemField ZemSpiExpr::readField(const void* record, uint32_t size) {
  if (record == nullptr || size < kHeaderSize)
    zemExRaise(ZEMRC_CORRUPTED_DATA, "Wrong size for stored value.");
  const auto* in = static_cast<const unsigned char*>(record);
  const uint32_t type = getWord(in);
  if (type == ZEMDC_NOTHING) return ZemMessageAccess::fromObject(ZemDcObjectRef());
  if (!isValueType(type)) zemExRaise(ZEMRC_CORRUPTED_DATA, "Stored value has wrong typename.");
  const uint32_t textBytes = getWord(in + 4);
  // The text must be in the record: a longer claim would read past it.
  if (textBytes > size - kHeaderSize)
    zemExRaise(ZEMRC_CORRUPTED_DATA, "Wrong size for stored value.");
  std::u16string text(textBytes / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(in[kHeaderSize + 2 * i] | in[kHeaderSize + 2 * i + 1] << 8);
  const VobFastHeapRef heap;
  const ZemDcObjectRef string = zemDcCreate<ZemDcString>(heap, VobUniString(heap, text));
  VobRc rc;
  const ZemDcObjectRef value = string->getObjectOfType(rc, static_cast<ZemDcTypeId>(type), 0, heap);
  if (rc.isError()) zemThrowRcConv(rc);
  ZEM_CHECK(value, __FILE__);
  return ZemMessageAccess::fromObject(value);
}
