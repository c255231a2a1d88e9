// The allowed values of a primitive, the value a syntax object requires of
// it, its default value, and the check of a value against them. Values are
// made per raw primitive, so their counts stay on the thread of the run.
#include <optional>

#include "vobmf/byte_image.h"
#include "vobutil/insert.h"
#include "vobutil/return_codes.h"
#include "vobutil/text_conversion.h"
#include "zemdata/compare_params.h"
#include "zemfmt/actor.h"
#include "zemfmt/def_text.h"
#include "zemfmt/raw_context.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/raw_primitive_item.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemfmt/zemrprm";

std::string multibyte(const std::u16string& text) {
  std::string out;
  vobUtf16ToUtf8(text.data(), static_cast<uint32_t>(text.size()), out);
  return out;
}

// Errors of making or measuring a value that are the definition's fault.
bool isReportable(const VobErrorFull& error) {
  // Errors that do not qualify are rethrown unchanged by the callers. An error from the conversion
  // layer qualifies whatever its code, except for an internal error.
  const uint32_t code = error.getReturnCode();
  return code == VOBRC_INVALID_OBJECT || code == VOBRC_UNKNOWN_OBJECT || code == 21008 ||
         code == 20210 || code == ZEMRC_CONVERSION_FAILED ||
         (error.getFailedLayer() == ZEMOP_CONVERSION && code != VOBRC_INTERNAL_ERROR);
}

// Only fills rc and does not throw, so the caller has to test rc afterwards.
void outsideWidth(VobRc& rc, uint32_t length) {
  rc.setRc(static_cast<int32_t>(VOBRC_INVALID_OBJECT),
           "Length value is not within the primitive's width. Length: '" + std::to_string(length) +
               "'.");
}

}  // namespace

void ZemRawPrimitive::setRestrictionItem(VobRc& rc, ZemActor& actor, ValueRef& slot,
                                         const ValueRef& value) {
  // Lengths matter only when values are found by matching or when a definition is validated; in
  // other runs the value is stored unmeasured and the length limits stay as they are. Allowed
  // values of 2 and 3 bytes bring the minimum down to at most 2 and the maximum up to at least 3.
  if (byRestrictions_ || actor.getKind() == ZemActor::VALIDATOR) {
    const int32_t length = getOutLength(actor, value);
    if (impl_.width().value().includes(length)) {
      const auto unsignedLength = static_cast<uint32_t>(length);
      if (unsignedLength > maxRestrictionLength_) maxRestrictionLength_ = unsignedLength;
      if (unsignedLength < minRestrictionLength_) minRestrictionLength_ = unsignedLength;
    } else {
      outsideWidth(rc, static_cast<uint32_t>(length));
    }
  }
  // An rc that has failed, here or before the call, leaves the slot untouched.
  if (rc.isOk()) slot = value;
}

void ZemRawPrimitive::createRestrictions(ZemActor& actor) {
  const VobRestriction::List& list = impl_.restriction().list();
  // The values are made on first use, and a non-empty vector counts as finished. An external value
  // makes the list needless, since candidates ignores it then.
  if (hasExternalRestriction_ || !restrictionValues_.empty() || list.empty()) return;
  ZEM_CHECK(container_.get() != nullptr, kFile);
  // Sized up front so that index addresses the slot that belongs to the item at the same place in
  // the list.
  restrictionValues_.assign(list.size(), ValueRef());
  VobRc rc;
  std::u16string failedText;
  size_t index = 0;
  for (const VobRestrictionItem& item : list) {
    // Kept outside the loop's scope because the message after the loop still needs the text of the
    // item that failed.
    failedText = item.data();
    try {
      const ValueRef value = storedValue(rc, actor, item.data());
      // Leaving the loop here hands the failure to the report below, which adds the text of rc. A
      // thrown error is instead attached as the secondary error in the catch block.
      if (rc.isError()) break;
      setRestrictionItem(rc, actor, restrictionValues_[index], value);
      if (rc.isError()) break;
    } catch (const VobErrorFull& error) {
      if (!isReportable(error)) throw;
      restrictionValues_.clear();
      zemThrowRawError(VOBRC_INVALID_OBJECT, "(21000+2)", 0, &error,
                       VobInsert::subst("Restriction list item '%s' is invalid.",
                                        VobTextInsert(multibyte(failedText))),
                       actor, zemDefText(def_));
    }
    ++index;
  }
  if (rc.isError()) {
    // The vector must be emptied before raising: otherwise the next call would take it as
    // finished, and checkRestrictions would run into null slots.
    restrictionValues_.clear();
    raise(actor, VOBRC_INVALID_OBJECT, "(21000+2)",
          VobInsert::subst("Restriction list item '%s' is invalid.",
                           VobTextInsert(multibyte(failedText))) +
              (rc.getMsg() ? rc.getMsg() : ""));
  }
}

// No allowed values means that everything passes, even null; once there are some, null fails. The
// first equal candidate ends the search.
bool ZemRawPrimitive::checkRestrictions(ZemActor& actor, const ValueRef& value) {
  createRestrictions(actor);
  const std::vector<ValueRef> allowed = candidates();
  if (allowed.empty()) return true;
  if (!value) return false;
  ZemDcCompareParams params;
  // With a pad defined, justification and pad character go into the comparison as well, so that it
  // follows the field's padding rules.
  if (const std::optional<char16_t> pad = padChar(actor))
    params.setJustifyAndPad(static_cast<VobUniString::Justify>(impl_.justify().value()), *pad);
  for (const ValueRef& candidate : allowed) {
    ZEM_CHECK(candidate.get() != nullptr, kFile);
    auto* comparable = static_cast<ZemDcComparable*>(candidate->cast(ZEMDC_COMPARABLE));
    ZEM_CHECK(comparable != nullptr, kFile);
    if (comparable->equal(value, &params) == ZemDcComparable::EQ_EQUAL) return true;
  }
  return false;
}

// The first external value is kept, and later calls return at once. A validator never sets the
// flag here, so each of its calls is checked against the definition's own list.
void ZemRawPrimitive::setExternalRestriction(ZemActor& actor, const ValueRef& value) {
  if (hasExternalRestriction_) return;
  const bool validating = actor.getKind() == ZemActor::VALIDATOR;
  const auto refuse = [](const std::string& text) {
    zemThrow(VOBRC_INVALID_OBJECT, "VOBRC_INVALID_OBJECT", ZEMOP_CONVERSION, "ZEMOP_CONVERSION",
             text.c_str(), 0, __LINE__, "ZemRawPrimitive::setExternalRestriction",
             "$Revision: 1.1 $", kFile, zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
  };
  if (validating && !checkRestrictions(actor, value))
    refuse("Parsed value fails restriction values.");
  VobRc rc;
  setRestrictionItem(rc, actor, externalValue_, value);
  if (rc.isError()) refuse(rc.getMsg() ? rc.getMsg() : "");
  // Set last, after the width has been accepted. From here on parse compares with this value alone
  // and format leaves out its check.
  if (!validating) hasExternalRestriction_ = true;
}

ZemRawPrimitive::ValueRef ZemRawPrimitive::storedValue(VobRc& rc, ZemActor& actor,
                                                       const std::u16string& stored) const {
  ZEM_CHECK(container_.get() != nullptr, kFile);
  if (impl_.type() == VobPrimitiveDefScope::TYPE_STRING) {
    // A string may be stored as an image of its bytes, which is converted with the run's character
    // set. The result is used only if it has as many UTF-16 units as there were bytes; three bytes
    // that become two units fall through to the general conversion below.
    if (const std::optional<std::string> bytes = vobByteImage(stored)) {
      std::u16string text;
      if (actor.getRawContext()
                  .getNls()
                  .toUnicode(text, bytes->data(), static_cast<int32_t>(bytes->size()))
                  .isError() == 0 &&
          text.size() == bytes->size())
        return container_->createValue(rc, VobUniString(text), 0);
    }
  }
  return container_->createValueFromLDAP(rc, stored, 0);
}

ZemRawPrimitive::ValueRef ZemRawPrimitive::createDefaultValue(ZemActor& actor) {
  ZEM_CHECK(container_.get() != nullptr, kFile);
  VobRc rc;
  ValueRef value;
  try {
    value = storedValue(rc, actor, impl_.defaultValue().value());
    // The width can be tested only on a value that was made, so a failed conversion keeps its own
    // message.
    if (rc.isOk()) {
      const int32_t length = getOutLength(actor, value);
      if (!impl_.width().value().includes(length)) outsideWidth(rc, static_cast<uint32_t>(length));
    }
  } catch (const VobErrorFull& error) {
    if (!isReportable(error)) throw;
    // A reportable exception is turned into rc, so every such failure leaves through the one raise
    // below with the same opening text.
    rc.setRc(static_cast<int32_t>(VOBRC_INVALID_OBJECT), error.getErrString());
  }
  if (rc.isError())
    raise(actor, VOBRC_INVALID_OBJECT, "(21000+2)",
          std::string("Invalid default value. ") + (rc.getMsg() ? rc.getMsg() : ""));
  // The value is returned without being put into the container or compared with the allowed
  // values.
  return value;
}
