/*
 * Validates the option words for creating, writing and converting messages, and translates
 * creation and conversion words into data core flags. Each check() raises 20402 at the first
 * failure. The translation does no validation of its own, so check() has to run first if bad words
 * are to be refused.
 */
#include <string>

#include "core/raise.h"
#include "core/trace.h"
#include "options/opt_impls.h"
#include "vobutil/insert.h"
#include "zemphf/zem_mh_convert_opt_impl.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

// Takes the line from its caller so that the error can name the failing check rather than this
// helper.
[[noreturn]] void invalid(const std::string& text, const char* function, int line) {
  zemphf::raise(20402, text, function, zemphf::UNIT_OPTIONS, VobError::API, line);
}

[[noreturn]] void unknownOption(const char* operation, const char* function, int line) {
  invalid(VobInsert::subst("Unknown message %s option specified.", VobTextInsert(operation)),
          function, line);
}

void checkByteOrder(const ZemEncoding& encoding, const char* function) {
  const int32_t order = encoding.getByteOrder();
  if (order < 0 || order > 3)
    invalid("Byte order is invalid: " + std::to_string(order) + " .", function, __LINE__);
}

// Switch bits shared by creation and conversion, and the flags they give.
constexpr struct {
  uint32_t bit;
  uint32_t flag;
} kSwitchFlags[] = {{0x40, 0x01}, {0x80, 0x10}, {0x200, 0x200}, {0x400, 0x1000}};

// Bits without a row are ignored. For 0x6C2 the bits 0x40, 0x80, 0x200 and 0x400 give 0x01 | 0x10
// | 0x200 | 0x1000 = 0x1211, and the remaining 0x2 adds nothing.
uint32_t switchFlags(uint32_t options) {
  uint32_t flags = 0;
  for (const auto& row : kSwitchFlags)
    if (options & row.bit) flags |= row.flag;
  return flags;
}

}  // namespace

void ZemMhCreateOptImpl::check() const {
  ZEMPHF_TRACE("ZemMhCreateOptImpl::check", << "options(" << options << ") ");
  const uint32_t type = getType();
  // Exactly one type bit must be set: 0x3 yields 3 and 0x18 yields 24, both refused. Bit 0x4 lies
  // outside the type mask, so 0x5 counts as type 1.
  if (type != 1 && type != 2 && type != 8 && type != 16)
    invalid("ZemMessage message type is invalid: " + std::to_string(type) + " .",
            "ZemMhCreateOptImpl::check", __LINE__);
  if (options & ~0xFFFu) unknownOption("creation", "ZemMhCreateOptImpl::check", __LINE__);
  checkByteOrder(encoding, "ZemMhCreateOptImpl::check");
}

uint32_t ZemMhCreateOptImpl::getDcFlags() const {
  uint32_t flags = switchFlags(options);
  if (options & 0x20) flags |= 0x08;
  if (options & 0x100) flags |= 0x40;
  // ANY gives the STANDALONE and MDR flags together: 0x400 | 0x800 = 0xC00. Type 0x10 takes the
  // default branch and adds no type flag.
  switch (getType()) {
    case ZemMsgCreateOptions::STANDALONE:
      return flags | 0x400;
    case ZemMsgCreateOptions::MDR:
      return flags | 0x800;
    case ZemMsgCreateOptions::ANY:
      return flags | 0xC00;
    default:
      return flags;
  }
}

void ZemMhWriteOptImpl::check() const {
  ZEMPHF_TRACE("ZemMhWriteOptImpl::check", << "options(" << options << ") ");
  if (options & ~uint32_t{ZemMsgWriteOptions::NO_MARGINS})
    unknownOption("extraction", "ZemMhWriteOptImpl::check", __LINE__);
  checkByteOrder(encoding, "ZemMhWriteOptImpl::check");
}

void ZemMhConvertOptImpl::check() const {
  ZEMPHF_TRACE("ZemMhConvertOptImpl::check", << "options(" << options_ << ") ");
  const uint32_t kind = getType();
  if (kind != 1 && kind != 2 && kind != 4)
    invalid("ZemMessage conversion option is invalid: " + std::to_string(kind) + " .",
            "ZemMhConvertOptImpl::check", __LINE__);
  // Bits 0x20 and 0x100, which creation translates separately from the shared table, are refused
  // here; that is why the conversion getDcFlags() needs nothing beyond switchFlags.
  const bool refusedBits = (options_ & (0x10u | 0x20u | 0x100u | ~0xFFFu)) != 0;
  // Bit 0x8 is accepted with kind 2 alone: 0xA passes, 0x9 is refused.
  const bool mapRequiredElsewhere = (options_ & 0x8u) && kind != 2;
  if (refusedBits || mapRequiredElsewhere)
    unknownOption("conversion", "ZemMhConvertOptImpl::check", __LINE__);
}

uint32_t ZemMhConvertOptImpl::getDcFlags() const { return switchFlags(options_); }
