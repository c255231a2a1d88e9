// The walk over a connection's system-management exits that every
// end-to-end report makes: each active exit that has the slot is called in
// chain order, traced, recorded in the failure trace and guarded; an exit
// answering 0 (or throwing) ends the walk.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/connection.h"
#include "core/exit_guard.h"
#include "core/exit_registry.h"
#include "core/failure_trace.h"
#include "core/quiet_trace.h"

namespace pyl::ete {

// Whether the node takes part in a walk over the slot.
inline bool answersSlot(const PylExitNode& node, uint32_t slot) {
  const PYLXIT& d = node.descriptor;
  return (node.state & PYLXNODE_INITIALISED) && slot < d.FunctionCount && d.FunctionTable &&
         d.FunctionTable[slot];
}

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
    friend class SmExits;
    struct AtEnd {};
    iterator(AtEnd, uint32_t slot) : node_(nullptr), slot_(slot) {}
    // The usual node answers; only one that does not goes the loop.
    void skip() {
      if (node_ && !answersSlot(*node_, slot_)) [[unlikely]]
        skipFurther();
    }
    void skipFurther();
    PylExitNode* node_;
    uint32_t slot_;
  };

  SmExits(const PylConnection& connection, uint32_t slot)
      : head_(connection.exits.chains[PYLXTYPE_SYSMGMT].head), slot_(slot) {}
  iterator begin() const { return iterator(head_, slot_); }
  iterator end() const { return iterator(iterator::AtEnd{}, slot_); }

 private:
  PylExitNode* head_;
  uint32_t slot_;
};

// The trace gate of the walk's unit: shut (0), the trace lines of a call
// are not written and its failure-trace record is written in line.
extern std::atomic<uint32_t>& smExitTraceGate;

// Traces the call and writes its failure-trace record before it.
void noteSmExitCall(uint32_t functionId, const PylExitNode& node);

// Calls the slot of the exit as a function of type Fn with its control
// block and the arguments; the slot's result, 0 after an exception. The
// failure trace holds a record before the call and one with the result
// after it.
template <class Fn, class... Args>
int32_t callSmSlot(uint32_t functionId, PylExitNode& node, uint32_t slot, Args... args) {
  if (!traceGateShut(smExitTraceGate)) [[unlikely]]
    noteSmExitCall(functionId, node);
  else
    ffdcWriteMark(functionId, PYLFFDC_BEFORE_EXIT_CALL);
  const int32_t result = callExitSlot<Fn>(node.descriptor, slot, &node.ctl, args...);
  ffdcWriteValue(functionId, PYLFFDC_AFTER_EXIT_CALL, static_cast<uint32_t>(result));
  return result;
}

inline uint32_t levelOf(const PylExitNode& node) { return node.descriptor.InterfaceLevel; }

// Whether the connection has any system-management exit.
inline bool hasSmExits(const PylConnection& connection) {
  return connection.exits.chains[PYLXTYPE_SYSMGMT].head != nullptr;
}

}  // namespace pyl::ete
