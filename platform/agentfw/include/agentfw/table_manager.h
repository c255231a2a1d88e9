// The per-table manager: registered once, asked for a table object whenever
// a report request opens on its table.
#pragma once

#include <cstdint>
#include <string>

#include "agentfw/tavo.h"
#include "agentfw_export.h"

// Status of RegisterWithManager for a table name registered before.
inline constexpr uint32_t AVO_TABLE_DUPLICATE = 1;
// ... for a null manager or an empty name.
inline constexpr uint32_t AVO_TABLE_INVALID = 2;

class AGENTFW_EXPORT TableManager {
 public:
  TableManager(const char* application, const char* table);
  TableManager(const TableManager&) = delete;
  TableManager& operator=(const TableManager&) = delete;

  virtual ~TableManager();
  // Called when the framework shuts down; the manager stays registered.
  virtual void Shutdown();
  // A new table object for the request, owned by the framework, or null.
  virtual tavo* CreateTable(RequestDetail* detail, ContextInfo* context) = 0;

  // Registers the manager under "<application>.<table>"; the manager must
  // live for the rest of the process. 0 = registered.
  static uint32_t RegisterWithManager(TableManager* manager);

  const char* ApplicationName() const;
  const char* TableName() const;

 private:
  std::string application_;
  std::string table_;
};
