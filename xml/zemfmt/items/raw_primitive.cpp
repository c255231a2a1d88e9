/*
 * Drives the reading, writing and measuring of one primitive field and creates the object that
 * fits a definition's type. Both directions keep the order prefix, value, suffix, and leave the
 * value itself to overridable steps for text or binary form. The container supplies the value to
 * write and is where storeValue puts one. Allowed values come either from the definition's list or
 * from a single external value, and they are checked after reading or before writing.
 */
#include "zemfmt/def_text.h"
#include "zemfmt/raw_primitive_item.h"

#include "vobutil/return_codes.h"
#include "zemfmt/actor.h"
#include "zemfmt/parser.h"
#include "zemfmt/raw_binary.h"
#include "zemfmt/raw_context.h"
#include "zemfmt/raw_datetime.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/raw_io.h"
#include "zemfmt/raw_number.h"
#include "zemfmt/raw_string.h"
#include "zemfmt/syntax_object.h"
#include "zemfmt/text_helper.h"
#include "zemutil/error_raise.h"

namespace {

constexpr const char* kFile = "zemfmt/zemrprm";

bool isOpenWidth(const VobPrimitiveDefImpl& def) { return !def.width().value().isOrdinary(); }

// Values are kept as their value part; a null or foreign object gives null.
ZemRawPrimitive::ValueRef asValue(const ZemDcObjectRef& object) {
  if (!object) return ZemRawPrimitive::ValueRef();
  return ZemRawPrimitive::ValueRef(static_cast<ZemDcValue*>(object->cast(ZEMDC_VALUE)));
}

}  // namespace

// Decides whether a value may be recognised by its allowed values instead of by its width. A
// string qualifies with an open width and no pad, a binary with an open width and binary form; for
// example, a binary of width 1 to 10 in binary form does.
ZemRawPrimitive::ZemRawPrimitive(const VobPrimitiveDef& def)
    : def_(def), impl_(def.primitiveImpl()) {
  switch (impl_.type()) {
    case VobPrimitiveDefScope::TYPE_STRING:
      byRestrictions_ = !impl_.pad().hasValue() && isOpenWidth(impl_);
      break;
    case VobPrimitiveDefScope::TYPE_BINARY:
      byRestrictions_ = isBinaryFormat(impl_) && isOpenWidth(impl_);
      break;
    default:
      byRestrictions_ = false;
  }
}

// The container must not be null, as its definition is fetched before anything else. An object
// made from a definition alone has no container, and methods that check for one then throw.
ZemRawPrimitive::ZemRawPrimitive(const ZemDcRef<ZemDcRawPrimitive>& container)
    : ZemRawPrimitive(static_cast<const VobPrimitiveDef&>(container->getDataDef())) {
  container_ = container;
}

ZemRawPrimitive::~ZemRawPrimitive() = default;

bool ZemRawPrimitive::isBinaryFormat(const VobPrimitiveDef& def) {
  return isBinaryFormat(def.primitiveImpl());
}

bool ZemRawPrimitive::isBinaryFormat(const VobPrimitiveDefImpl& def) {
  const auto& format = def.format();
  // The format is read only if it was set or has a default; otherwise the value counts as text.
  return (format.hasValue() || format.hasDefault()) &&
         format.value() == VobPrimitiveDefScope::BINARY;
}

void ZemRawPrimitive::parse(ZemActor& actor) {
  auto& io = static_cast<ZemIOActor&>(actor);
  ZemRawTraceScope trace(actor, def_, io.getActionName() == nullptr);
  // Both fields are cleared before the prefix is read, so nothing of an earlier parse remains. A
  // knownLength_ left over would replace the width in lengthBounds.
  setLength(-1);
  knownLength_ = -1;
  parsePrefix(actor);
  // The suffix is a stopper while the value is read.
  ZemRawSOLocker suffix(ZemRawSyntaxObject::SR_PRIMITIVE_SUFFIX);
  suffix.createSo(impl_.suffix(), actor, def_);
  ZemReader& reader = zemReaderOf(actor);
  const uint32_t start = reader.getPosition();
  if (isBinaryFormat(impl_))
    parseBinValue(actor);
  else
    parseTextValue(actor);
  if (actor.getDebug()) static_cast<ZemParser&>(actor).logPosition(start, reader.getPosition());
  // A value that was found by matching the allowed values needs no second comparison. The check
  // comes before the suffix is consumed.
  if (!matchedByRestrictions_ && !checkRestrictions(actor, container_->getValue())) {
    const int32_t length = getLength();
    // A length still at -1 means that none was recorded, and it is reported as 0 so that the
    // unsigned conversion does not turn it into a huge number.
    mismatch(actor, ZEMRC_RESTRICTION_FAILED, "(20000+4)",
             hasExternalRestriction_ ? "Parsed value does not match required."
                                     : "Parsed value fails restriction values.",
             length < 0 ? 0 : static_cast<uint32_t>(length));
  }
  suffix.parseSo(actor);
  // Reached only when no step has thrown, so the trace is marked done for complete reads alone.
  trace.setDone();
}

bool ZemRawPrimitive::format(ZemActor& actor) {
  ZEM_CHECK(container_.get() != nullptr, kFile);
  // False tells the caller that there was nothing to write; no prefix or suffix is written either.
  if (!container_->hasValue()) return false;
  // The check runs before formatPrefix, so a refused value leaves no partial field in the output.
  // It is skipped when an external value has been set.
  if (!hasExternalRestriction_ && container_->hasActualValue() &&
      !checkRestrictions(actor, container_->getValue()))
    raise(actor, ZEMRC_RESTRICTION_FAILED, "(20000+4)",
          "Value to format fails restriction values.");
  formatPrefix(actor);
  if (isBinaryFormat(impl_))
    formatBinValue(actor);
  else
    formatTextValue(actor);
  ZemRawSOLocker suffix(ZemRawSyntaxObject::SR_PRIMITIVE_SUFFIX);
  suffix.createSo(impl_.suffix(), actor, def_);
  suffix.formatSo(actor);
  return true;
}

int32_t ZemRawPrimitive::getOutLength(ZemActor& actor, const ZemDcObjectRef& value) {
  ValueRef subject = asValue(value);
  // A null or foreign argument means the container's own value is measured. Without a container
  // the subject stays null and is passed on like that.
  if (!subject && container_) subject = container_->getValue();
  const uint32_t length = isBinaryFormat(impl_) ? getBinValueLength(actor, subject)
                                                : getTextValueLength(actor, subject);
  // Widths are signed; a longer value is out of every width anyway.
  return length > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(length);
}

// These defaults only throw. A derived class must override each step that its text or binary form
// can reach.
bool ZemRawPrimitive::formatBinValue(ZemActor&) { zemThrowCheck("0", __LINE__, kFile); }
bool ZemRawPrimitive::formatTextValue(ZemActor&) { zemThrowCheck("0", __LINE__, kFile); }
uint32_t ZemRawPrimitive::getBinValueLength(ZemActor&, const ValueRef&) {
  zemThrowCheck("0", __LINE__, kFile);
}
uint32_t ZemRawPrimitive::getTextValueLength(ZemActor&, const ValueRef&) {
  zemThrowCheck("0", __LINE__, kFile);
}
void ZemRawPrimitive::parseTextValue(ZemActor&) { zemThrowCheck("0", __LINE__, kFile); }
void ZemRawPrimitive::parseBinValue(ZemActor&) { zemThrowCheck("0", __LINE__, kFile); }

// A known length overrides the width and fixes both bounds. Otherwise a width of 1 to 8 gives 1
// and 8, a negative lower bound gives 0, and an unbounded or negative upper bound gives
// NO_MAXIMUM.
void ZemRawPrimitive::lengthBounds(uint32_t& minimum, uint32_t& maximum) const {
  if (knownLength_ != -1) {
    minimum = maximum = static_cast<uint32_t>(knownLength_);
    return;
  }
  const VobRange& width = impl_.width().value();
  minimum = width.lbound() > 0 ? static_cast<uint32_t>(width.lbound()) : 0;
  maximum = width.isUnbounded() || width.ubound() < 0 ? ZemReader::NO_MAXIMUM
                                                      : static_cast<uint32_t>(width.ubound());
}

uint32_t ZemRawPrimitive::readValueText(ZemActor& actor, VobUniString& text) {
  uint32_t minimum = 0;
  uint32_t maximum = 0;
  lengthBounds(minimum, maximum);
  const uint32_t read = zemReaderOf(actor).readString(text, minimum, maximum,
                                                      impl_.justify().value(), padChar(actor));
  setLength(static_cast<int32_t>(read));
  return read;
}

// Having no pad is reported as an empty optional, which callers must keep apart from a pad
// character.
std::optional<char16_t> ZemRawPrimitive::padChar(ZemActor& actor) const {
  if (!impl_.pad().hasValue()) return std::nullopt;
  return ZemTextHelper::getPadChar(impl_.pad(), actor.getRawContext().getNls());
}

ZemRawPrimitive::ValueRef ZemRawPrimitive::valueToWrite(ZemActor&) const {
  ValueRef value = container_ ? container_->getValue() : ValueRef();
  ZEM_CHECK(value.get() != nullptr, kFile);
  return value;
}

// Asks the definition's list and not restrictionValues_, because the latter is empty until
// createRestrictions has run.
bool ZemRawPrimitive::readsByRestrictions() const {
  return byRestrictions_ && (hasExternalRestriction_ || !impl_.restriction().list().empty());
}

// An external value replaces the whole list. For the list itself createRestrictions must have run,
// or the result is empty and looks like a field without restrictions.
std::vector<ZemRawPrimitive::ValueRef> ZemRawPrimitive::candidates() const {
  if (hasExternalRestriction_) return {externalValue_};
  return restrictionValues_;
}

void ZemRawPrimitive::storeValue(const ValueRef& value) {
  ZEM_CHECK(container_.get() != nullptr, kFile);
  container_->setValue(value);
}

void ZemRawPrimitive::mismatch(ZemActor& actor, uint32_t code, const char* codeText,
                               const std::string& message, uint32_t length) const {
  zemRawMismatch(actor, code, codeText, nullptr, message, length, zemDefText(def_));
}

void ZemRawPrimitive::raise(ZemActor& actor, uint32_t code, const char* codeText,
                            const std::string& message, const VobError* secondary) const {
  zemThrowRawError(code, codeText, 0, secondary, message, actor, zemDefText(def_));
}

ZemRawPrimitive* zemNewRawPrimitive(ZemActor& actor, const VobPrimitiveDef& def,
                                    const VobFastHeapRef& heap) {
  // The type alone picks the class. Whether a binary is handled as text or as bytes is decided
  // later, by isBinaryFormat.
  switch (def.type()) {
    case VobPrimitiveDefScope::TYPE_STRING:
      return new (heap) ZemRawString(def);
    case VobPrimitiveDefScope::TYPE_BINARY:
      return new (heap) ZemRawBinary(def);
    case VobPrimitiveDefScope::TYPE_DATETIME:
      return new (heap) ZemRawDateTime(def);
    case VobPrimitiveDefScope::TYPE_NUMBER:
      return new (heap) ZemRawNumber(def);
    default:
      actor.visitDef(&def);
      zemThrowCheck("0", __LINE__, kFile);
  }
}
