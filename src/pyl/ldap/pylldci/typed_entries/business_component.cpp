// Business component entries.
#include "pylldci/typed_entries/pyl_business_component.h"

#include "pylldci/entry_model/pyl_text_match.h"

namespace {

// pylLoadBalanceUnused has no row; it is passed next to the table, on writing as the text
// "unused".
constexpr pylKeyword kLoadBalanceWords[] = {{pylLoadBalanceLowCost, "lowcost"},
                                            {pylLoadBalanceWeighted, "weighted"}};
constexpr const char* kLoadBalanceUnused = "unused";

}  // namespace

pylBusinessComponentImpl::pylBusinessComponentImpl()
    : pylMessageListEntryImpl(pylETBusinessComponent, m_sciNumAttrs, {20001, 20002}, m_sciMsgList,
                              m_sciOutMsgList) {}

pylBusinessComponentImpl& pylBusinessComponentImpl::operator=(
    const pylBusinessComponentImpl& other) {
  if (&other == this) return *this;
  pylMessageListEntryImpl::operator=(other);
  // The arrays point at texts of the entry's former contents, so they are emptied and allMsgTypes
  // fills them again on demand.
  inputTypes_.clear();
  outputTypes_.clear();
  return *this;
}

void pylBusinessComponentImpl::sortImportedLists() {
  sortValues(m_sciElement);
  sortValues(m_sciMsgList);
}

pylLoadBalanceType pylBusinessComponentImpl::loadBalance() const {
  return static_cast<pylLoadBalanceType>(
      keyword(m_sciLoadBalance, kLoadBalanceWords, pylLoadBalanceUnused));
}

bool pylBusinessComponentImpl::setLoadBalance(pylLoadBalanceType type) {
  return setKeyword(m_sciLoadBalance, type, kLoadBalanceWords, kLoadBalanceUnused);
}

bool pylBusinessComponentImpl::isValidBcNamespace(const char* ns) const {
  return ns ? false : refuse();
}

// The array handed out belongs to this object and lasts until the next call for the same direction
// or an assignment. Input and output have separate arrays, so asking for one leaves the other
// intact.
int pylBusinessComponentImpl::allMsgTypes(char*** out, bool input) {
  if (!out) return refuseNullOutput();
  pylTextArray& types = input ? inputTypes_ : outputTypes_;
  types.clear();
  int count = numMsgTypes(input);
  // *out is not written in this case, so callers must go by the count.
  if (count == 0) return 0;
  for (int i = 0; i < count; ++i)
    if (!types.add(getMsgType(i, input))) {
      // A partly filled array is reported as a count of 0.
      refuse("Storage allocation failure.");
      count = 0;
      break;
    }
  // Callers of this interface take char**; the texts stay the entry's.
  *out = const_cast<char**>(types.data());
  return *out ? count : 0;
}

bool pylBusinessComponentImpl::isValidMsgType(const char* type, bool input) const {
  if (!type) return refuse();
  int count = numMsgTypes(input);
  // An entry that lists no message types accepts any type.
  if (count == 0) return true;
  for (int i = 0; i < count; ++i)
    if (pylWordInText(getMsgType(i, input), type)) return true;
  return false;
}
