// The table managers: one per table, created and registered once by the
// table's register function; each makes the table's request objects.
#pragma once

#include <cstdint>

#include "agentfw/table_manager.h"
#include "juqtables/allocation.h"
#include "juqtables/table_frame.h"

namespace juqtables {

inline constexpr const char* kApplication = "JUQ";

template <class Agent>
class ManagerOf : public TableManager {
 public:
  using TableManager::TableManager;
  // A new request object, owned by the framework, or null without memory.
  tavo* CreateTable(RequestDetail* detail, ContextInfo* context) override {
    return allocate<Agent>(detail, context, this);
  }
};

// Creates the manager into `slot` unless it holds one from an earlier call
// (managers live for the rest of the process), then registers it.
template <class Manager>
uint32_t registerManager(Manager*& slot, const char* table) {
  if (slot == nullptr) slot = allocate<Manager>(kApplication, table);
  if (slot == nullptr) return kRegisterNoMemory;
  return TableManager::RegisterWithManager(slot);
}

}  // namespace juqtables

// The manager class juq_<t>_manager of a table whose request class is
// juq_<t>_agent, its manager pointer and its register function.
#define JUQ_TABLE_MANAGER(t, T)                                              \
  class juq_##t##_manager : public ::juqtables::ManagerOf<juq_##t##_agent> { \
   public:                                                                   \
    juq_##t##_manager(const char* application, const char* table)            \
        : ManagerOf(application, table) {}                                   \
  };                                                                         \
  namespace {                                                                \
  juq_##t##_manager* juq_##t##_managerPointer = nullptr;                     \
  }                                                                          \
  uint32_t juq_##t##_register() {                                            \
    return ::juqtables::registerManager(juq_##t##_managerPointer, #T);       \
  }
