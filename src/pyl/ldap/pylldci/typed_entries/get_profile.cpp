// Get profile entries.
#include "pylldci/typed_entries/pyl_get_profile.h"

namespace {

constexpr pylOptionWord kResponseWords[] = {
    {0x1, "msgid"},          {0x2, "correlid"},        {0x8, "wait"},
    {0x10, "usetheme"},      {0x20, "anytheme"},       {0x40, "retaintheme"},
    {0x80, "closetheme"},    {0x100, "autoalloc"},     {0x200, "peekfirst"},
    {0x400, "peeknext"},     {0x800, "peeksame"},      {0x1000, "getpeeked"},
    {0x2000, "allownative"}, {0x4000, "usesignal"},    {0x8000, "noems"},
    {0x10000, "nonotify"},   {0x40000, "noerrorprof"}, {0x20000, "allowterminate"}};

}  // namespace

pylGetProfileImpl::pylGetProfileImpl()
    : pylProfileEntryImpl(pylETGetProfile, m_sciNumAttrs, {20067, 20068}) {}

int32_t pylGetProfileImpl::optionsFlags(uint32_t member) const {
  return optionWords(member, kResponseWords);
}

bool pylGetProfileImpl::setOptions(int32_t set, uint32_t member) {
  return setOptionWords(member, set, kResponseWords, "none");
}

int32_t pylGetProfileImpl::overrides() const {
  static constexpr pylOverrideBit kBits[] = {
      {m_sciRespOpts, 0x1}, {m_sciWait, 0x2}, {m_sciTransType, 0x4}, {m_sciErrorProfile, 0x8}};
  return overridesOf(kBits);
}
