// Put profile entries.
#include "pylldci/typed_entries/pyl_put_profile.h"

namespace {

constexpr pylOptionWord kRequestWords[] = {{0x1, "msgid"},
                                           {0x2, "correlid"},
                                           {0x10, "usetheme"},
                                           {0x20, "newtheme"},
                                           {0x80, "closetheme"},
                                           {0x40, "retaintheme"},
                                           {0x100, "freebuffer"},
                                           {0x200, "datagram"},
                                           {0x400, "nosync"},
                                           {0x800, "notify"},
                                           {0x1000, "exctimestamp"},
                                           {0x2000, "excveladata"},
                                           {0x4000, "excsysdata"},
                                           {0x8000, "excerrdata"},
                                           {0x10000, "excuserdata"},
                                           {0x20000, "incretrycount"},
                                           {0x40000, "noems"},
                                           {0x80000, "nonotify"},
                                           {0x100000, "noxform"},
                                           {0x400000, "coa"},
                                           {0x800000, "cod"},
                                           {0x1000000, "noerrorprof"},
                                           {0x200000, "allowterminate"}};
constexpr pylKeyword kPersistWords[] = {{pylPersistNo, "no"}, {pylPersistYes, "yes"}};
// Looked for in this order, each hit replacing the one before.
constexpr pylKeyword kPubSubOptWords[] = {{1, "publish"}, {2, "subscribe"}, {4, "unsubscribe"}};

}  // namespace

pylPutProfileImpl::pylPutProfileImpl()
    : pylProfileEntryImpl(pylETPutProfile, m_sciNumAttrs, {20079, 20080}) {}

int32_t pylPutProfileImpl::optionsFlags(uint32_t member) const {
  return optionWords(member, kRequestWords);
}

bool pylPutProfileImpl::setOptions(int32_t set, uint32_t member) {
  return setOptionWords(member, set, kRequestWords, "none");
}

pylMsgPersistType pylPutProfileImpl::persistence() const {
  return static_cast<pylMsgPersistType>(keyword(m_sciPersistence, kPersistWords, -1));
}

bool pylPutProfileImpl::setPersistence(pylMsgPersistType type) {
  return setKeyword(m_sciPersistence, type, kPersistWords, "");
}

int32_t pylPutProfileImpl::pubSubOpts() const {
  return lastWordOf(m_sciPubSubOpts, kPubSubOptWords);
}

bool pylPutProfileImpl::setPubSubOpts(int32_t option) {
  return setKeyword(m_sciPubSubOpts, option, kPubSubOptWords, "none");
}

int32_t pylPutProfileImpl::overrides() const {
  static constexpr pylOverrideBit kBits[] = {
      {m_sciReqOpts, 0x1},     {m_sciPriority, 0x2},       {m_sciPersistence, 0x4},
      {m_sciFormat, 0x8},      {m_sciFormatName, 0x10},    {m_sciFeedback, 0x20},
      {m_sciExpiry, 0x40},     {m_sciCodePage, 0x80},      {m_sciEncoding, 0x100},
      {m_sciTransType, 0x200}, {m_sciErrorProfile, 0x400}, {m_sciMsgData, 0x800},
      {m_sciTagData, 0x1000}};
  return overridesOf(kBits);
}
