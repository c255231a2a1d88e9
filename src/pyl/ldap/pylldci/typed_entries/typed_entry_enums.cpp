// The enumeration members several entry types share.
#include "pylldci/typed_entries/pyl_typed_entry.h"

namespace {

constexpr pylKeyword kEtoEWords[] = {{pylEtoEEte, "ete"}, {pylEtoEComponent, "component"}};
constexpr pylKeyword kPerfControlWords[] = {{pylPerfAggregate, "aggregate"},
                                            {pylPerfDetail, "detail"}};
constexpr pylKeyword kConnectionWords[] = {{pylConnRpc, "rpc"}};
constexpr pylKeyword kOnWords[] = {{1, "on"}};

}  // namespace

pylEtoEType pylTypedEntryImpl::endToEndOf(uint32_t index) const {
  return static_cast<pylEtoEType>(keyword(index, kEtoEWords, pylEtoEOff));
}

bool pylTypedEntryImpl::setEndToEndOf(uint32_t index, pylEtoEType control) {
  return setKeyword(index, control, kEtoEWords, "off");
}

bool pylTypedEntryImpl::switchOf(uint32_t index) const { return keyword(index, kOnWords, 0) != 0; }

bool pylTypedEntryImpl::setSwitchOf(uint32_t index, bool on) {
  return store(index, on ? "on" : "off");
}

pylPerfControlType pylTypedEntryImpl::perfControlOf(uint32_t index) const {
  return static_cast<pylPerfControlType>(keyword(index, kPerfControlWords, pylPerfNone));
}

bool pylTypedEntryImpl::setPerfControlOf(uint32_t index, pylPerfControlType control) {
  return setKeyword(index, control, kPerfControlWords, "none");
}

pylConnectionType pylTypedEntryImpl::connectionOf(uint32_t index) const {
  return static_cast<pylConnectionType>(keyword(index, kConnectionWords, pylConnLocal));
}

bool pylTypedEntryImpl::setConnectionOf(uint32_t index, pylConnectionType type) {
  return setKeyword(index, type, kConnectionWords, "local");
}
