#include "view/default_columns.h"

#include <vector>

#include "http/metric_labels.h"
#include "view/json_tree.h"

namespace agentfw::view {
namespace {

struct ListedColumn {
  std::string name;
  bool integer = false;
};

// The columns of one entry of the list; nullopt when one lacks its name
// or type, or they pass the viewer's bounds.
std::optional<std::vector<ListedColumn>> columnsOf(const JsonNode& table) {
  const JsonNode* listed = table.member("columns");
  if (!listed || listed->kind != JsonNode::Kind::Array || listed->items.size() > kMaxListedColumns)
    return std::nullopt;
  std::vector<ListedColumn> columns;
  for (const JsonNode& column : listed->items) {
    const std::string* name = column.textMember("name");
    const std::string* type = column.textMember("type");
    if (!name || !type || name->size() > kMaxColumnName) return std::nullopt;
    columns.push_back({*name, *type == "integer"});
  }
  return columns;
}

}  // namespace

std::optional<std::string> keyAndCountColumns(std::string_view tablesJson, std::string_view table) {
  const std::optional<JsonNode> root = parseJson(tablesJson);
  const JsonNode* tables = root ? root->member("tables") : nullptr;
  if (!tables || tables->kind != JsonNode::Kind::Array) return std::nullopt;
  for (const JsonNode& entry : tables->items) {
    const std::string* name = entry.textMember("name");
    if (!name || *name != table) continue;
    const auto columns = columnsOf(entry);
    if (!columns) return std::nullopt;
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
  return std::nullopt;
}

}  // namespace agentfw::view
