// Report tables for the framework's tests: a small table class over a
// column list, whose samples insert rows that a test sets.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "agentfw/table_manager.h"
#include "agentfw/tavo.h"
#include "agentfw/test_driver.h"

namespace agentfw_test {

struct TestColumn {
  const char* name;   // lower case
  const char* upper;  // the name the filters use
  uint16_t offset;
  uint16_t width;
  uint16_t type;
};

// TST.ALERTS: originnode text 32, name text 24, level int, count int.
inline constexpr uint32_t kAlertsRowSize = 64;
// TST.SVRSTATUS: node text 16, status text 8, active int.
inline constexpr uint32_t kStatusRowSize = 28;

std::string alertsRow(const std::string& origin, const std::string& name, int32_t level,
                      int32_t count);
std::string statusRow(const std::string& node, const std::string& status, int32_t active);

// The rows the next samples of a table insert, and whether they throw.
void setRows(const std::string& table, std::vector<std::string> rows);
void setSampleThrows(const std::string& table, bool throws);

// Registers TST.ALERTS and TST.SVRSTATUS (again after a framework reset);
// their managers live for ever.
void registerTestTables();

using agentfw::numberFilter;
using agentfw::requestOn;
using agentfw::textFilter;

// How many table objects of the test tables exist now.
extern std::atomic<int> liveTables;

}  // namespace agentfw_test
