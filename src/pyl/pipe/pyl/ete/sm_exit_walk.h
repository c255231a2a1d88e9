// The walk over a connection's system-management exits that every
// end-to-end report makes: each active exit that has the slot is called in
// chain order, traced, recorded in the failure trace and guarded; an exit
// answering 0 (or throwing) ends the walk.
#pragma once

#include <cstdint>

#include "core/connection.h"
#include "core/exit_guard.h"
#include "core/exit_registry.h"

namespace pyl::ete {

// The active system-management exits of a connection that have a slot.
class SmExits {
 public:
  class iterator {
   public:
    iterator(PylExitNode* node, uint32_t slot) : node_(node), slot_(slot) { skip(); }
    PylExitNode& operator*() const { return *node_; }
    iterator& operator++() {
      node_ = node_->next;
      skip();
      return *this;
    }
    bool operator!=(const iterator& other) const { return node_ != other.node_; }

   private:
    void skip();
    PylExitNode* node_;
    uint32_t slot_;
  };

  SmExits(const PylConnection& connection, uint32_t slot)
      : head_(connection.exits.chains[PYLXTYPE_SYSMGMT].head), slot_(slot) {}
  iterator begin() const { return iterator(head_, slot_); }
  iterator end() const { return iterator(nullptr, slot_); }

 private:
  PylExitNode* head_;
  uint32_t slot_;
};

// Traces the call and writes its failure-trace record before it.
void noteSmExitCall(uint32_t functionId, const PylExitNode& node);
// Writes the failure-trace record of the result after it.
void noteSmExitResult(uint32_t functionId, int32_t result);

// Calls the slot of the exit as a function of type Fn with its control
// block and the arguments; the slot's result, 0 after an exception.
template <class Fn, class... Args>
int32_t callSmSlot(uint32_t functionId, PylExitNode& node, uint32_t slot, Args... args) {
  noteSmExitCall(functionId, node);
  const int32_t result = callExitSlot<Fn>(node.descriptor, slot, &node.ctl, args...);
  noteSmExitResult(functionId, result);
  return result;
}

inline uint32_t levelOf(const PylExitNode& node) { return node.descriptor.InterfaceLevel; }

// Whether the connection has any system-management exit.
inline bool hasSmExits(const PylConnection& connection) {
  return connection.exits.chains[PYLXTYPE_SYSMGMT].head != nullptr;
}

}  // namespace pyl::ete
