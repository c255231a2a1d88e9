/*
 * Carries out the failure protocol for parsers and other actors. zemRawMismatch first writes an
 * entry to the debug stream, if there is one, and then throws either a light error or a full one
 * that describes where the actor stands. zemRawCodePageFailure turns a code page result into such
 * a mismatch, with the message naming the page as the user knows it.
 */
#include <ostream>

#include "zemfmt/actor.h"
#include "zemfmt/nls.h"
#include "zemfmt/raw_context.h"
#include "zemfmt/raw_error.h"
#include "zemutil/error_code.h"
#include "zemutil/return_codes.h"

void zemThrowRawError(uint32_t code, const char* codeText, uint32_t position,
                      const VobError* secondary, const std::string& message, ZemActor& actor,
                      const std::string& definition) {
  // The place is described at the moment of the raise, so the actor must still stand where the
  // failure happened.
  zemRaiseRawError(code, codeText, position, secondary, message, actor.describe(), definition);
}

void zemLogRawFailure(ZemActor& actor, const std::string& message, const VobError* secondary,
                      uint32_t length) {
  std::ostream* debug = actor.getDebug();
  if (!debug) return;
  *debug << '\n'
         << std::string(static_cast<size_t>(actor.getLogIndent() > 0 ? actor.getLogIndent() : 0),
                        ' ')
         << "Failure: " << message;
  if (secondary) *debug << ' ' << zemRawSecondaryText(secondary);
  // The length only says how far back the dump reaches; a value beyond
  // the signed range dumps nothing.
  const int32_t back = length > 0x7FFFFFFFu ? -1 : static_cast<int32_t>(length);
  *debug << '\n' << actor.describeRead(back);
  // Flushed at once, so the entry is out before the caller throws.
  debug->flush();
}

void zemRawMismatch(ZemActor& actor, uint32_t code, const char* codeText, const VobError* secondary,
                    const std::string& message, uint32_t length, const std::string& definition) {
  // The entry must come before the light error is thrown, since that error carries no message and
  // the reason would be lost.
  if (actor.getDebug()) zemLogRawFailure(actor, message, secondary, length);
  if (actor.isLightErrorMode()) throw ZemRawLightError();
  zemThrowRawError(code, codeText, 0, secondary, message, actor, definition);
}

void zemRawCodePageFailure(ZemActor& actor, const ZemErrorCode& result, uint32_t length,
                           const std::string& detail) {
  const bool parsing = actor.getKind() == ZemActor::PARSER;
  std::string message = result.getString();
  const ZemNls& nls = actor.getRawContext().getNls();
  // Named as the user knows the page: as the format names it, or as the
  // setting names the native one, never by the service's own name for it.
  if (result.getCode() == ZEMEC_CODEPAGE_FAILED)
    message = ZemErrorCode(ZEMEC_CODEPAGE_FAILED,
                           nls.isNative() ? zemNativeRecordCodePage() : nls.getCodePage())
                  .getString();
  if (!detail.empty()) message += " " + detail;
  // The test uses the original result, as the message may have been replaced above.
  if (nls.isNative() && result.getCode() == ZEMEC_CODEPAGE_FAILED)
    message += " The format names no codepage: its records are in the native record codepage.";
  // A parser reports a parse error, any other kind of actor a format error. With an empty
  // definition, the error text gets no definition line.
  zemRawMismatch(actor, parsing ? ZEMRC_PARSE_ERROR : ZEMRC_FORMAT_ERROR,
                 parsing ? "(20000+5)" : "(20000+6)", nullptr, message, length, std::string());
}
