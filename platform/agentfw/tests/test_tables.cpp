/*
 * Supplies the test tables and the rows they report. Tests store rows and a throw flag under a
 * name such as TST.ALERTS; a sample copies that entry, puts each row through the filters and
 * inserts those that pass. Column lists drive the row builders, the column information and the
 * filter comparisons alike, so one layout serves all three. The stored entries are shared by the
 * process and guarded by one mutex.
 */
#include "test_tables.h"

#include <cstring>
#include <map>
#include <mutex>
#include <span>
#include <stdexcept>

namespace agentfw_test {
namespace {

// Each offset is the sum of the widths before it: 0, 32, 56, 60, and the end at 64 is
// kAlertsRowSize. A changed width moves all later offsets and the row size.
constexpr TestColumn kAlerts[] = {
    {"originnode", "ORIGINNODE", 0, 32, AVO_COLUMN_TEXT},
    {"name", "NAME", 32, 24, AVO_COLUMN_TEXT},
    {"level", "LEVEL", 56, 4, AVO_COLUMN_INTEGER},
    {"count", "COUNT", 60, 4, AVO_COLUMN_INTEGER},
};
// The columns end at 24 + 4 = 28, which is kStatusRowSize.
constexpr TestColumn kStatus[] = {
    {"node", "NODE", 0, 16, AVO_COLUMN_TEXT},
    {"status", "STATUS", 16, 8, AVO_COLUMN_TEXT},
    {"active", "ACTIVE", 24, 4, AVO_COLUMN_INTEGER},
};

struct Source {
  std::vector<std::string> rows;
  bool throws = false;
};
std::mutex sourcesMutex;
// Keyed by application, dot and table name. Looking up a name without an entry creates one with no
// rows that does not throw.
std::map<std::string, Source> sources;

// Blanks the whole column, then lays the text over it, cut to the width. Both steps replace as
// many bytes as they remove, so the row keeps its length: "host1" in 32 bytes becomes five letters
// and 27 blanks.
void putText(std::string& row, const TestColumn& column, const std::string& text) {
  row.replace(column.offset, column.width, std::string(column.width, ' '));
  row.replace(column.offset, std::min<size_t>(text.size(), column.width),
              text.substr(0, column.width));
}

void putNumber(std::string& row, const TestColumn& column, int32_t value) {
  std::memcpy(row.data() + column.offset, &value, sizeof value);
}

class TestTable : public tavo {
 public:
  // The span does not own the columns, so the list must outlive the table; the lists used here are
  // constants.
  TestTable(RequestDetail* detail, ContextInfo* context, TableManager* manager,
            std::span<const TestColumn> columns, uint32_t rowSize)
      : tavo(detail, context, manager), columns_(columns) {
    SetRowSize(rowSize);
    SetAllocationDefault(10);
    ++liveTables;
  }
  ~TestTable() override { --liveTables; }

  void TakeSample() override {
    // A copy taken under the lock lets the filters and inserts run without it, and a setRows
    // during the sample cannot disturb the loop.
    Source source;
    {
      std::lock_guard lock(sourcesMutex);
      source = sources[std::string(ApplicationName()) + "." + TableName()];
    }
    // A row the filters refuse is skipped and the loop goes on. A failed insert, such as one at
    // the row limit, ends it.
    for (const std::string& row : source.rows)
      if (CheckForException(row.data()) && InsertRow(row.data()) != 0) break;
    if (source.throws) throw std::runtime_error("sample failed");
  }

  uint32_t NumColumns() override { return static_cast<uint32_t>(columns_.size()); }

  uint32_t GetColumnInfo(ColumnInfo* info, int index) override {
    if (index < 0 || static_cast<size_t>(index) >= columns_.size()) return 0x21060007;
    const TestColumn& column = columns_[static_cast<size_t>(index)];
    info->name = column.name;
    info->offset = column.offset;
    info->width = column.width;
    info->type = column.type;
    return 0;
  }

  int IsColumnException(const char* row, const char* column, _IntfOper oper, char* value) override {
    for (const TestColumn& c : columns_) {
      // The comparison is exact, so the filter's column name must be in upper case.
      if (std::strcmp(c.upper, column) != 0) continue;
      if (c.type == AVO_COLUMN_TEXT) return IsException(oper, row + c.offset, value, c.width);
      int32_t number = 0;
      std::memcpy(&number, row + c.offset, sizeof number);
      return IsException(oper, number, value);
    }
    // An unknown column counts as a refusal, so a filter on it lets no row through.
    return 0;
  }

 private:
  std::span<const TestColumn> columns_;
};

class TestManager : public TableManager {
 public:
  TestManager(const char* table, std::span<const TestColumn> columns, uint32_t rowSize)
      : TableManager("TST", table), columns_(columns), rowSize_(rowSize) {}
  tavo* CreateTable(RequestDetail* detail, ContextInfo* context) override {
    return new TestTable(detail, context, this, columns_, rowSize_);
  }

 private:
  std::span<const TestColumn> columns_;
  uint32_t rowSize_;
};

}  // namespace

std::atomic<int> liveTables{0};

std::string alertsRow(const std::string& origin, const std::string& name, int32_t level,
                      int32_t count) {
  std::string row(kAlertsRowSize, '\0');
  putText(row, kAlerts[0], origin);
  putText(row, kAlerts[1], name);
  putNumber(row, kAlerts[2], level);
  putNumber(row, kAlerts[3], count);
  return row;
}

std::string statusRow(const std::string& node, const std::string& status, int32_t active) {
  std::string row(kStatusRowSize, '\0');
  putText(row, kStatus[0], node);
  putText(row, kStatus[1], status);
  putNumber(row, kStatus[2], active);
  return row;
}

void setRows(const std::string& table, std::vector<std::string> rows) {
  std::lock_guard lock(sourcesMutex);
  // Only the rows change; a throw flag set earlier stays in force.
  sources[table].rows = std::move(rows);
}

void setSampleThrows(const std::string& table, bool throws) {
  std::lock_guard lock(sourcesMutex);
  sources[table].throws = throws;
}

void registerTestTables() {
  // The managers are made once and reused by later calls. A call without a reset in between is
  // answered as a duplicate, and that result is ignored.
  static TestManager* alerts = new TestManager("ALERTS", kAlerts, kAlertsRowSize);
  static TestManager* status = new TestManager("SVRSTATUS", kStatus, kStatusRowSize);
  TableManager::RegisterWithManager(alerts);
  TableManager::RegisterWithManager(status);
}

}  // namespace agentfw_test
