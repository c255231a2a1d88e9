// A business component: the business elements that can serve it, the
// message types it takes (input list "messagelist") and produces (output
// list "outmsglist"), its load balancing and namespace. The message-list
// operations select the list with input: true the input list.
#pragma once

#include "pylldci/entry_model/pyl_text_array.h"
#include "pylldci/typed_entries/pyl_message_list_entry.h"

class PYLLDCI_EXPORT pylBusinessComponentImpl : public pylMessageListEntryImpl {
 public:
  pylBusinessComponentImpl();
  // A copy holds no message-type arrays of its own until it hands some out.
  pylBusinessComponentImpl(const pylBusinessComponentImpl& other)
      : pylMessageListEntryImpl(other) {}
  pylBusinessComponentImpl& operator=(const pylBusinessComponentImpl& other);

  pylLoadBalanceType loadBalance() const;
  bool setLoadBalance(pylLoadBalanceType type);
  // Null when unset.
  const char* bcNamespace() const { return memberText(m_sciBCNamespace); }
  bool setBcNamespace(const char* ns) { return ns && store(m_sciBCNamespace, ns); }
  // No rule makes a namespace valid: false for every text.
  bool isValidBcNamespace(const char* ns) const;

  int numBElements() const { return valueCount(m_sciElement); }
  const char* getBElementName(int index) const { return valueAt(m_sciElement, index); }
  bool addBElement(const char* name) { return addValue(m_sciElement, name); }
  bool removeBElement(const char* name) { return removeValueBeginning(m_sciElement, name); }
  bool removeBElement(int index) { return removeValueAt(m_sciElement, index); }

  // Copies of the selected list, owned by the entry until the next call for
  // the same list; the count (0 leaves *out alone).
  int allMsgTypes(char*** out, bool input);
  // True when the list is empty or type stands as a whole word in a value.
  bool isValidMsgType(const char* type, bool input) const override;

  bool isUsable() const { return isValid() && numBElements() > 0; }

 private:
  static constexpr uint32_t m_sciElement = 0;
  static constexpr uint32_t m_sciMsgList = 1;
  static constexpr uint32_t m_sciLoadBalance = 2;
  static constexpr uint32_t m_sciOutMsgList = 3;
  static constexpr uint32_t m_sciBCNamespace = 4;
  static constexpr uint32_t m_sciNumAttrs = 5;

  void sortImportedLists() override;

  pylTextArray inputTypes_;
  pylTextArray outputTypes_;
};
