// The checks of a number definition, in order; the first that fails ends
// validation with 21002.
#include "vobutil/insert.h"
#include "vobutil/return_codes.h"
#include "zemfmt/actor.h"
#include "zemfmt/raw_number.h"
#include "zempatt/number_converter.h"

namespace {

using N = VobNumberDefScope;

// Refuses number definitions before fields are parsed or formatted with them. The decimal
// descriptor is checked first, then the rules of the binary or text kind, then a trial number
// converter for text, and last the base class's own checks. Refusals made here go through one
// lambda, so they share a return code and differ only in message.
const char* textPresentationName(int32_t presentation) {
  switch (presentation) {
    case N::INTEGER:
      return "INTEGER";
    case N::DECIMAL_IMPLICIT:
      return "DECIMAL_IMPLICIT";
    case N::DECIMAL_EXPLICIT:
      return "DECIMAL_EXPLICIT";
    case N::SCIENTIFIC:
      return "SCIENTIFIC";
    case N::ZONED_DECIMAL:
      return "ZONED_DECIMAL";
    default:
      return "UNKNOWN";
  }
}

constexpr int32_t kMaxImplicitPoint = 50;

}  // namespace

void ZemRawNumber::validate(ZemActor& actor) {
  const auto refuse = [&](const std::string& message) {
    raise(actor, VOBRC_INVALID_OBJECT, "(21000+2)", message);
  };
  const VobNumberDef& def = numberDef();
  // Only packed and zoned definitions yield a descriptor. Attributes left out were filled with 0
  // when it was built, so it is validate() that judges the digits and point.
  if (std::optional<ZemCblDecimal> decimal =
          zemCreateCblDecimal(def, !actor.getRawContext().getNls().isAsciiBased())) {
    const ZemErrorCode err = decimal->validate();
    if (err.isError()) refuse(err.getString());
  }
  if (isBinaryFormat(def)) {
    if (!def.binaryPresentation().hasValue())
      refuse("Binary presentation is not specified for binary number.");
  } else {
    const int32_t presentation = def.textPresentation().value();
    // The test goes by numeric order: a presentation numbered between these two passes.
    if (presentation < N::INTEGER || presentation > N::ZONED_DECIMAL)
      refuse(VobInsert::subst("Unsupported feature: %s.",
                              VobTextInsert(textPresentationName(presentation))));
    if (presentation == N::DECIMAL_IMPLICIT) {
      if (!def.pointLocation().hasValue())
        refuse("Point location is not specified for an implicit decimal.");
      // Absence was refused just above, so a set value is read here. A point location of 50 passes
      // and 51 is refused.
      if (def.pointLocation().value() > kMaxImplicitPoint)
        refuse("Point location is too big. It should be <= 50.");
    }
    if (presentation == N::ZONED_DECIMAL && def.pad().hasValue())
      refuse("Pad symbol can not be specified for Zoned Decimal.");
    VobRc rc;
    // Built only for the error its constructor leaves in rc; the converter itself is not used.
    const ZemNumberConverter check(rc, def, true);
    if (rc.isError()) refuse(rc.getMsg() ? rc.getMsg() : "");
  }
  ZemRawPrimitive::validate(actor);
}
