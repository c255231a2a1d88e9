/*
 * Keeps the application and table names of one table, an empty text standing in for a null
 * pointer, and hands a manager to the framework for registration.
 */
#include "agentfw/table_manager.h"

#include "framework_state.h"

TableManager::TableManager(const char* application, const char* table)
    : application_(application ? application : ""), table_(table ? table : "") {}

TableManager::~TableManager() = default;

void TableManager::Shutdown() {}

uint32_t TableManager::RegisterWithManager(TableManager* manager) {
  return agentfw::Framework::get().addTable(manager);
}

const char* TableManager::ApplicationName() const { return application_.c_str(); }
const char* TableManager::TableName() const { return table_.c_str(); }
