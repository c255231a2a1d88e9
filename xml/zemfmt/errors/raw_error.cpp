/*
 * Builds and throws the errors for raw data that does not fit its format. A full error joins the
 * message, the text of a conversion failure and the place description into one detail; the
 * definition is kept apart and appended whenever the error text is asked for. A light error
 * carries no such text and only signals the failure. zemRawSecondaryText decides which causes are
 * folded into the text, and zemRaiseRawError attaches the others as secondary errors.
 */
#include "zemfmt/raw_error.h"

#include "vobutil/trace_stream.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {
constexpr const char* kFile = "zemfmt/zemrerr";
constexpr const char* kRevision = "$Revision: 1.1 $";
}  // namespace

ZemRawLightError::ZemRawLightError() {
  VOB_TRACE_ENTRY();
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Light exception object was created." << std::flush;
}

// Copies write no creation trace, yet the destructor traces each object, so a trace can show more
// destructions than creations.
ZemRawLightError::ZemRawLightError(const ZemRawLightError& other) : made_(other.made_) {}

ZemRawLightError::~ZemRawLightError() {
  VOB_TRACE_ENTRY();
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Light exception object was destructed." << std::flush;
}

ZemRawError::ZemRawError(const VobErrorFull& error, std::string definition)
    : VobErrorFull(error), definition_(std::move(definition)) {}

ZemRawError::~ZemRawError() = default;

std::string ZemRawError::getErrString() const {
  std::string text = VobErrorFull::getErrString();
  if (!definition_.empty()) text += "\nDefinition: '" + definition_ + "'";
  return text;
}

// The caller owns the copy. Creating the derived type keeps the definition, which a copy of the
// base would lose.
VobError* ZemRawError::clone() const { return new ZemRawError(*this); }

void ZemRawError::raise() const { throw ZemRawError(*this); }

std::string zemRawSecondaryText(const VobError* secondary) {
  // An empty result means there is no cause, the cause is no conversion failure, or its text is
  // empty.
  if (!secondary) return std::string();
  const uint32_t code = secondary->getReturnCode();
  const bool conversion = secondary->getFailedLayer() == ZEMOP_CONVERSION ||
                          code == ZEMRC_CONVERSION_FAILED || code == ZEMRC_INVALID_DATETIME;
  if (!conversion) return std::string();
  const auto* full = dynamic_cast<const VobErrorFull*>(secondary);
  return full ? full->getErrString() : std::string(secondary->getErrorMessage());
}

void zemRaiseRawError(uint32_t code, const char* codeText, uint32_t position,
                      const VobError* secondary, const std::string& message,
                      const std::string& description, const std::string& definition) {
  const std::string folded = zemRawSecondaryText(secondary);
  std::string detail = message;
  // The blank is added for any cause, even one that is not folded, so the text then reads "Cannot
  // parse. " before the line break.
  if (secondary) detail += " " + folded;
  detail += "\n" + description;
  // A folded conversion failure is told in the text, not attached.
  const VobError* attached = secondary && folded.empty() ? secondary : nullptr;
  const VobErrorFull full(code, codeText, ZEMOP_CONVERSION, "ZEMOP_CONVERSION", 0, nullptr,
                          position, VobError::ERROR, __LINE__, "__FILE__", kRevision, kFile,
                          zemBuildDate(), detail, attached);
  zemThrow(ZemRawError(full, definition));
  // Reached only if zemThrow returns; the program then ends instead of going back to the caller.
  std::terminate();
}
