/*
 * Switches an actor's raw context to the code page and byte order that apply to one definition,
 * and puts both back when the helper is destroyed. For a raw definition an explicit encoding wins
 * over the definition's own properties, and whatever neither of them sets stays as it was. The
 * constructor decides, install() swaps the converters, and the destructor restores, so nested
 * helpers on one actor must end in reverse order of their creation.
 */
#include "zemfmt/encoding_raw_helper.h"

#include "zemfmt/actor.h"
#include "zemfmt/byte_order.h"
#include "zemutil/error_raise.h"

const VobRawDefImpl* zemRawProperties(const VobDataDef& def) {
  return static_cast<const VobRawDefImpl*>(
      VobRawDefImpl::rttiClassInfo().constPtrCast(&def.defImpl()));
}

ZemEncodingRawHelper::ZemEncodingRawHelper(ZemActor& actor, const VobDataDef& def,
                                           const ZemEncoding* encoding)
    : actor_(actor), savedByteOrder_(actor.getRawContext().getByteOrder()) {
  ZemRawContext& context = actor.getRawContext();
  if (!def.isRawDef()) {
    if (encoding) install(std::make_unique<ZemNlsXml>(encoding->getCodePage()));
    return;
  }
  const VobRawDefImpl* raw = zemRawProperties(def);
  if (encoding && !encoding->isDefaultCodePage()) {
    install(encoding->isNativeCodePage() ? std::make_unique<ZemNls>()
                                         : std::make_unique<ZemNls>(encoding->getCodePage()));
  } else if (raw && raw->codepage().hasValue()) {
    const VobCodepage& codepage = raw->codepage().value();
    // A native code page needs a new converter only if the current one is not native already.
    if (!codepage.isNative())
      install(std::make_unique<ZemNls>(codepage.getName()));
    else if (!context.getNls().isNative())
      install(std::make_unique<ZemNls>());
  }
  if (encoding && encoding->getByteOrder() != ZemEncoding::BYTEORDER_DEFAULT)
    context.setByteOrder(zemToVobByteOrder(encoding->getByteOrder()));
  else if (raw && raw->byteOrder().hasValue())
    context.setByteOrder(raw->byteOrder().value().get());
}

void ZemEncodingRawHelper::install(std::unique_ptr<ZemNls> nls) {
  std::unique_ptr<ZemNls> previous = actor_.getRawContext().swapNls(std::move(nls));
  // Only the first converter replaced is the caller's; later ones were ours.
  if (!savedNls_) savedNls_ = std::move(previous);
}

ZemEncodingRawHelper::~ZemEncodingRawHelper() {
  ZemRawContext& context = actor_.getRawContext();
  // A null savedNls_ means that no converter was replaced, so the current one stays.
  if (savedNls_) context.swapNls(std::move(savedNls_));
  context.setByteOrder(savedByteOrder_);
}
