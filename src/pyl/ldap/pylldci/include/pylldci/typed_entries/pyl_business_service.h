// A business service: the ordered route of business components (route
// entries "number;component") and the service-wide end-to-end, audit and
// in-flight settings.
#pragma once

#include "pylldci/typed_entries/pyl_typed_entry.h"

class PYLLDCI_EXPORT pylBusinessServiceImpl : public pylTypedEntryImpl {
 public:
  pylBusinessServiceImpl();

  pylEtoEType endToEndControl() const { return endToEndOf(m_sciEtEControl); }
  bool setEndToEndControl(pylEtoEType control) { return setEndToEndOf(m_sciEtEControl, control); }
  // The empty text when unset or "none".
  const char* audit() const { return auditText(m_sciAuditRecord); }
  bool setAudit(const char* audit) { return setAuditText(m_sciAuditRecord, audit); }
  bool inflight() const { return switchOf(m_sciInflight); }
  bool setInflight(bool on) { return setSwitchOf(m_sciInflight, on); }

  int numBComponents() const { return valueCount(m_sciRouteEntry); }
  // The route entry at index; whole zero: only the text after its first
  // ';'. Null when there is none.
  const char* getBComponentName(int index, int whole) const;
  // entry must begin with a digit; the entries stay in number order.
  bool addBComponent(const char* entry);
  // Removes the first route entry that begins with entry (ignoring case).
  bool removeBComponent(const char* entry) { return removeValueBeginning(m_sciRouteEntry, entry); }
  bool removeBComponent(int index) { return removeValueAt(m_sciRouteEntry, index); }
  // Valid with at least one route entry.
  bool isUsable() const { return isValid() && numBComponents() > 0; }

 private:
  static constexpr uint32_t m_sciRouteEntry = 0;
  static constexpr uint32_t m_sciEtEControl = 1;
  static constexpr uint32_t m_sciAuditRecord = 2;
  static constexpr uint32_t m_sciInflight = 3;
  static constexpr uint32_t m_sciNumAttrs = 4;
  static constexpr char m_sccSeparator = ';';

  void sortImportedLists() override { sortValues(m_sciRouteEntry, true); }
};
