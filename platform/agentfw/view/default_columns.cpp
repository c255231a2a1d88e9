#include "view/default_columns.h"

#include <vector>

#include "http/flat_json.h"
#include "http/metric_labels.h"

namespace agentfw::view {
namespace {

struct ListedColumn {
  std::string name;
  bool integer = false;
};

// The columns of a table's "columns" member, whose first entry starts at
// `at`; `at` ends past the list's closing bracket.
std::optional<std::vector<ListedColumn>> columnsAt(std::string_view json, size_t& at) {
  constexpr std::string_view kName = "{\"name\":\"";
  constexpr std::string_view kType = ",\"type\":\"";
  std::vector<ListedColumn> columns;
  while (at < json.size() && json[at] != ']') {
    if (json[at] == ',') ++at;
    if (json.substr(at, kName.size()) != kName) return std::nullopt;
    at += kName.size();
    ListedColumn column;
    auto name = agentfw::readJsonText(json, at, kMaxColumnName);
    if (!name || json.substr(at, kType.size()) != kType) return std::nullopt;
    at += kType.size();
    const auto type = agentfw::readJsonText(json, at, kMaxColumnName);
    if (!type) return std::nullopt;
    column.name = std::move(*name);
    column.integer = *type == "integer";
    columns.push_back(std::move(column));
    if (columns.size() > kMaxListedColumns) return std::nullopt;
    const size_t end = json.find('}', at);
    if (end == std::string_view::npos) return std::nullopt;
    at = end + 1;
  }
  if (at >= json.size()) return std::nullopt;
  ++at;
  return columns;
}

}  // namespace

std::optional<std::string> keyAndCountColumns(std::string_view tablesJson, std::string_view table) {
  constexpr std::string_view kEntry = "{\"name\":\"";
  constexpr std::string_view kColumns = ",\"columns\":[";
  constexpr std::string_view kList = "{\"tables\":[";
  if (tablesJson.substr(0, kList.size()) != kList) return std::nullopt;
  size_t at = kList.size();
  while (at < tablesJson.size() && tablesJson[at] != ']') {
    if (tablesJson[at] == ',') ++at;
    if (tablesJson.substr(at, kEntry.size()) != kEntry) return std::nullopt;
    at += kEntry.size();
    const auto name = agentfw::readJsonText(tablesJson, at, kMaxColumnName);
    if (!name || tablesJson.substr(at, kColumns.size()) != kColumns) return std::nullopt;
    at += kColumns.size();
    const auto columns = columnsAt(tablesJson, at);
    if (!columns || at >= tablesJson.size() || tablesJson[at++] != '}') return std::nullopt;
    if (*name == table) {
      // A table without counts (a question and its answer) is shown whole.
      std::string shown;
      bool counts = false;
      for (const ListedColumn& column : *columns) {
        counts = counts || column.integer;
        if (column.integer || isIdentifyingColumn(column.name))
          shown += (shown.empty() ? "" : ",") + column.name;
      }
      return counts ? std::optional<std::string>(shown) : std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace agentfw::view
