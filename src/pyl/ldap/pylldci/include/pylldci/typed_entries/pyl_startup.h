// A start-up entry: a machine and the business elements and bridges
// started on it. Both lists are kept in text order.
#pragma once

#include "pylldci/typed_entries/pyl_typed_entry.h"

// Keeps one machine text and two multi-valued lists as rows of the start-up table, all through the
// base's member helpers. Adding re-sorts a list and removing closes the gap, so an index holds
// only until the next change.
class PYLLDCI_EXPORT pylStartupImpl : public pylTypedEntryImpl {
 public:
  pylStartupImpl();

  const char* machine() const { return text(m_sciMachine); }
  bool setMachine(const char* s) { return s && store(m_sciMachine, s); }

  int numBElements() const { return valueCount(m_sciElement); }
  const char* getBElementName(int index) const { return valueAt(m_sciElement, index); }
  bool addBElement(const char* name) { return addValue(m_sciElement, name); }
  // Matches by prefix, ignoring case: "pay" removes the first value such as "PAYROLL", not just an
  // exact "pay".
  bool removeBElement(const char* name) { return removeValueBeginning(m_sciElement, name); }
  bool removeBElement(int index) { return removeValueAt(m_sciElement, index); }

  int numBridges() const { return valueCount(m_sciBridge); }
  const char* getBridgeName(int index) const { return valueAt(m_sciBridge, index); }
  bool addBridge(const char* name) { return addValue(m_sciBridge, name); }
  bool removeBridge(const char* name) { return removeValueBeginning(m_sciBridge, name); }
  bool removeBridge(int index) { return removeValueAt(m_sciBridge, index); }

 private:
  static constexpr uint32_t m_sciBridge = 0, m_sciElement = 1, m_sciMachine = 2, m_sciNumAttrs = 3;

  // Called after an import, as loaded values may arrive unsorted. Text order puts "10" before "9".
  void sortImportedLists() override {
    sortValues(m_sciElement);
    sortValues(m_sciBridge);
  }
};
