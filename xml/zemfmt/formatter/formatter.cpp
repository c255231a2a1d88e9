#include "zemfmt/formatter.h"
#include "zemfmt/def_text.h"

#include "vobutil/return_codes.h"
#include "zemfmt/encoding_raw_helper.h"
#include "zemfmt/raw_binary.h"
#include "zemfmt/raw_datetime.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/raw_io.h"
#include "zemfmt/raw_number.h"
#include "zemfmt/raw_record_group.h"
#include "zemfmt/raw_string.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemfmt/zemfmtr";

}  // namespace

ZemRawFormatContext::ZemRawFormatContext(ZemActor& actor, ZemDataBuffer& output)
    : writer_(actor, output) {}

ZemRawFormatContext::~ZemRawFormatContext() = default;

ZemFormatter::ZemFormatter(ZemDataBuffer& output, const VobFastHeapRef& containerHeap,
                           const VobFastHeapRef& heap)
    : ZemIOActor(FORMATTER, output, nullptr, containerHeap, heap) {}

ZemFormatter::ZemFormatter(ZemRawContext& parent, ZemDataBuffer& output,
                           const VobFastHeapRef& containerHeap, const VobFastHeapRef& heap)
    : ZemFormatter(output, containerHeap, heap) {
  ZemRawContext& own = getRawContext();
  // A converter of its own for the parent's page: a clone would share the
  // parent's locale and die with it.
  const ZemNls& parentNls = parent.getNls();
  own.swapNls(parentNls.isNative() ? std::make_unique<ZemNls>()
                                   : std::make_unique<ZemNls>(parentNls.getCodePage()));
  own.setByteOrder(parent.getByteOrder());
}

ZemFormatter::~ZemFormatter() { currentField() = ZemDcRef<ZemDcField>(); }

ZemRawContext* ZemFormatter::createRawContext() {
  return new (getHeap()) ZemRawFormatContext(*this, getData());
}

ZemWriter& ZemFormatter::getWriter() {
  return static_cast<ZemRawFormatContext&>(getRawContext()).getWriter();
}

void ZemFormatter::markPlaceOnly(uint32_t from, uint32_t to) {
  if (to <= from) return;
  if (placeTo_ != from || placeTo_ == placeFrom_) placeFrom_ = from;
  placeTo_ = to;
}

bool ZemFormatter::endsWithPlaceOnly() {
  return placeTo_ != placeFrom_ && placeTo_ == getWriter().getPosition();
}

uint32_t ZemFormatter::recordLength() {
  return endsWithPlaceOnly() ? placeFrom_ : getWriter().getPosition();
}

void ZemFormatter::format(const ZemDcRef<ZemDcRawField>& valueToFormat,
                          const ZemEncoding* encoding) {
  if (!valueToFormat.get()) zemThrowCheck("valueToFormat.get()", __LINE__, kFile);
  const VobDataDef& def = valueToFormat->getDataDef();
  ZemFieldScope field(currentField(), ZemDcRef<ZemDcField>(valueToFormat.get()));
  ZemEncodingRawHelper encodingScope(*this, def, encoding);
  const ZemNls& nls = getRawContext().getNls();
  if (nls.isError())
    zemThrowRawError(ZEMRC_FORMAT_ERROR, "(20000+6)", 0, nullptr, nls.getError().getString(), *this,
                     zemDefText(def));
  nameFormatBy(def);
  def.accept(*this);
}

void ZemFormatter::visitString(const VobStringDef*) {
  ZemRawString item(zemCurrentPrimitive(*this));
  item.format(*this);
}

void ZemFormatter::visitNumber(const VobNumberDef*) {
  ZemRawNumber item(zemCurrentPrimitive(*this));
  item.format(*this);
}

void ZemFormatter::visitBinary(const VobBinaryDef*) {
  ZemRawBinary item(zemCurrentPrimitive(*this));
  item.format(*this);
}

void ZemFormatter::visitGroup(const VobGroupDef*) {
  ZemRawGroup item(zemCurrentGroup(*this));
  item.format(*this);
}

void ZemFormatter::visitDateTime(const VobDateTimeDef*) {
  ZemRawDateTime item(zemCurrentPrimitive(*this));
  item.format(*this);
}
