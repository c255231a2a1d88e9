// Test doubles for typed entries: a converter that records what it is given
// and serves a prepared entry, a control block that records errors and
// failure-trace events, and a typed entry that opens the protected members.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "entry_model/control_block.h"
#include "pylldci/entry_model/pyl_attrib_list.h"
#include "pylldci/entry_model/pyl_dir_entry.h"

namespace pylldci_test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class RecordingConverter : public pylEntryConverter {
 public:
  explicit RecordingConverter(Pairs entry = {}, bool bound = true)
      : entry_(std::move(entry)), bound_(bound) {}
  bool set(const char* name, const char* value) override {
    written.emplace_back(name, value ? value : "");
    return true;
  }
  bool discover(PYLXCTL*, pylAttribList* list) override {
    if (!bound_) return false;
    for (const auto& [name, value] : entry_) list->store(name.c_str(), value.c_str());
    return true;
  }
  Pairs written;

 private:
  Pairs entry_;
  bool bound_;
};

struct RecordedError {
  uint32_t returnCode, opType, reason;
  int32_t position;
  uint32_t errorType;
  std::string text;
};

// One control block per test; the services write into the current one.
class RecordingControlBlock {
 public:
  explicit RecordingControlBlock(uint32_t interfaceLevel = 4);
  ~RecordingControlBlock();
  PYLXCTL* get() { return reinterpret_cast<PYLXCTL*>(&view_); }
  // The messaging connection handle the block carries.
  void setConnection(uint32_t connection) { view_.connection = connection; }

  std::vector<RecordedError> errors;
  std::vector<std::pair<uint32_t, uint32_t>> events;  // event code, kind

 private:
  pylldci::CoreService services_[16] = {};
  pylldci::ControlBlockView view_{};
};

// A typed entry over the table of the given type.
class TypedEntry : public pylDirEntryImpl {
 public:
  explicit TypedEntry(pylEntryType type) : pylDirEntryImpl(countRows(type)), type_(type) {}
  pylEntryType schemaType() const override { return type_; }
  bool set(uint32_t index, const char* value) {
    selectTable(pylAttribTableFor(type_));
    return setMember(index, value);
  }
  bool exportMember(uint32_t index) {
    selectTable(pylAttribTableFor(type_));
    return getMember(index);
  }
  bool remove(uint32_t index) {
    selectTable(pylAttribTableFor(type_));
    return removeMember(index);
  }
  const char* slot(uint32_t index) const { return member(index + m_sciBaseOffset); }
  bool exportAll() { return exportUnknowns(); }

 private:
  static uint32_t countRows(pylEntryType type) {
    uint32_t n = 0;
    for (const pylAttrRow* r = pylAttribTableFor(type)->first(); r; r = r->next()) ++n;
    return n;
  }
  pylEntryType type_;
};

}  // namespace pylldci_test
