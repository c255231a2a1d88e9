#include "http/http_handlers.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "agentfw/automation_capsule.h"
#include "command_dispatch.h"
#include "framework_state.h"
#include "http/command_request.h"
#include "http/filter_key.h"
#include "http/flat_json.h"
#include "http/row_views.h"
#include "oslayer/ascii_text.h"
#include "report_request.h"
#include "subnodes.h"

namespace agentfw {
namespace {

constexpr std::string_view kTablesPrefix = "/tables/";
constexpr size_t kMaxTableName = 128;

const TableColumn* findColumn(const std::vector<TableColumn>& columns, std::string_view name) {
  for (const TableColumn& column : columns)
    if (column.name.size() == name.size() &&
        osl::asciiCaseCompareN(column.name.data(), name.data(), name.size()) == 0)
      return &column;
  return nullptr;
}

// A filter's number as the column's word: 0 to 2^32-1 for a count column,
// a signed 32-bit number for any other.
std::optional<int32_t> parseColumnWord(const std::string& text, const TableColumn& column) {
  if (text.empty() || text.size() > 11) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return std::nullopt;
  const bool count = column.flags & AVO_COLUMN_UNSIGNED;
  const long long low = count ? 0 : INT32_MIN;
  const long long high = count ? UINT32_MAX : INT32_MAX;
  if (value < low || value > high) return std::nullopt;
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// The columns a view shows: all, or those the call names, in its order.
std::optional<std::vector<TableColumn>> shownColumns(const std::vector<TableColumn>& columns,
                                                     const std::string& names, std::string& error) {
  if (names.empty()) return columns;
  if (names.size() > kMaxColumnsHeader) {
    error = "column list too long";
    return std::nullopt;
  }
  std::vector<TableColumn> shown;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(names.find(',', start), names.size());
    std::string_view name(names.data() + start, end - start);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const TableColumn* column = name.empty() ? nullptr : findColumn(columns, name);
    if (column == nullptr) {
      error = "no column " + std::string(name.substr(0, kMaxTableName));
      return std::nullopt;
    }
    shown.push_back(*column);
    if (end == names.size()) return shown;
    start = end + 1;
  }
}

HttpAnswer listTables() {
  std::vector<std::pair<std::string, std::vector<TableColumn>>> tables;
  for (const std::string& name : Framework::get().tableNames())
    if (auto columns = tableColumns(name)) tables.emplace_back(name, std::move(*columns));
  return {200, "application/json", tablesJson(tables)};
}

HttpAnswer showTable(const HttpCall& call, const std::string& name) {
  auto columns = name.size() <= kMaxTableName ? tableColumns(name) : std::nullopt;
  if (!columns) return errorAnswer(404, "no table " + name.substr(0, kMaxTableName));
  if (call.query.size() > kMaxFilters) return errorAnswer(400, "too many filters");
  std::string columnError;
  const auto shown = shownColumns(*columns, call.columns, columnError);
  if (!shown) return errorAnswer(400, columnError + " in " + name);
  auto detail = detailFor(name);
  for (const auto& [key, value] : call.query) {
    const auto filterKey = parseFilterKey(key);
    if (!filterKey) return errorAnswer(400, "bad filter " + key.substr(0, kMaxTableName));
    const TableColumn* column = findColumn(*columns, filterKey->column);
    if (column == nullptr)
      return errorAnswer(400, "no column " + std::string(filterKey->column) + " in " + name);
    if (value.size() > kMaxFilterValue)
      return errorAnswer(400, "value of column " + key + " too long");
    if (column->type == AVO_COLUMN_INTEGER) {
      const auto number = parseColumnWord(value, *column);
      if (!number) return errorAnswer(400, "column " + key + " takes a number");
      detail->addNumberFilter(column->name, filterKey->oper, *number);
    } else {
      detail->addTextFilter(column->name, filterKey->oper, value);
    }
  }
  auto request = OpenRequest::open(std::move(detail));
  if (request == nullptr) return errorAnswer(503, "table " + name + " cannot open a request");
  if (!request->sample()) return errorAnswer(500, "sample of " + name + " failed");
  if (call.wantsText) return {200, "text/plain; charset=utf-8", rowsText(*shown, request->table())};
  return {200, "application/json", rowsJson(name, *shown, request->table())};
}

HttpAnswer listSubnodes(const HttpCall& call) {
  const std::vector<Subnode> subnodes = SubnodeRegistry::get().list();
  if (call.wantsText) {
    std::string out = "subnode affinity product version\n";
    for (const Subnode& s : subnodes)
      out += printableText(s.name) + " " + printableText(s.affinity) + " " +
             printableText(s.product) + " " + printableText(s.version) + "\n";
    return {200, "text/plain; charset=utf-8", out};
  }
  std::string out = "{\"subnodes\":[";
  for (size_t i = 0; i < subnodes.size(); ++i) {
    const Subnode& s = subnodes[i];
    out += std::string(i ? "," : "") + "{\"name\":\"" + jsonEscape(s.name) + "\",\"affinity\":\"" +
           jsonEscape(s.affinity) + "\",\"product\":\"" + jsonEscape(s.product) +
           "\",\"version\":\"" + jsonEscape(s.version) + "\"}";
  }
  return {200, "application/json", out + "]}"};
}

HttpAnswer allMetrics() {
  std::string out;
  for (const std::string& name : Framework::get().tableNames()) {
    const auto columns = tableColumns(name);
    if (!columns) continue;
    auto request = OpenRequest::open(detailFor(name));
    if (request == nullptr || !request->sample()) continue;
    out += rowsMetrics(name, *columns, request->table());
  }
  return {200, "text/plain; version=0.0.4; charset=utf-8", out};
}

HttpAnswer runCommand(const HttpCall& call) {
  const auto members = parseFlatJson(call.body);
  if (!members) return errorAnswer(400, "body is not a flat JSON object");
  const auto command = members->find("command");
  if (command == members->end() || !command->second.isText || command->second.text.size() < 2)
    return errorAnswer(400, "no command");
  const std::string code = command->second.text.substr(0, 2);
  if (Framework::get().callback(code) == nullptr)
    return errorAnswer(404, "no command callback " + code);
  CommandTarget target;
  for (const auto& [key, value] : *members) {
    if (key == "table" && value.isText)
      target.table = value.text;
    else if (key == "destination" && value.isText)
      target.destination = value.text;
    else if (key == "subnode" && value.isText)
      target.subnode = value.text;
    else if (key == "row" && !value.isText)
      target.row = value.number;
  }
  std::string error;
  unsigned status = 0;
  auto request = openCommandRequest(target, status, error);
  if (request == nullptr) return errorAnswer(status, error);
  TavoAutomationCapsule capsule(command->second.text, &request->table(),
                                static_cast<int>(target.row));
  request->table().ExecuteCommand(&capsule);
  return {200, "application/json",
          "{\"result\":" + std::to_string(capsule.Results()) + ",\"message\":\"" +
              jsonEscape(capsule.Message()) + "\",\"text\":\"" + jsonEscape(capsule.ResultText()) +
              "\",\"finished\":" + (capsule.Finished() ? "true" : "false") + "}"};
}

}  // namespace

HttpAnswer errorAnswer(unsigned status, const std::string& text) {
  return {status, "application/json", "{\"error\":\"" + jsonEscape(text) + "\"}"};
}

HttpAnswer answerCall(const HttpCall& call) {
  if (call.path == "/tables" || call.path.starts_with(kTablesPrefix) || call.path == "/metrics" ||
      call.path == "/subnodes") {
    if (call.method != "GET")
      return errorAnswer(405, "method " + call.method + " not allowed on " + call.path);
    if (call.path == "/tables") return listTables();
    if (call.path == "/metrics") return allMetrics();
    if (call.path == "/subnodes") return listSubnodes(call);
    return showTable(call, call.path.substr(kTablesPrefix.size()));
  }
  if (call.path == "/commands") {
    if (call.method != "POST")
      return errorAnswer(405, "method " + call.method + " not allowed on " + call.path);
    return runCommand(call);
  }
  return errorAnswer(404, "no resource " + call.path.substr(0, kMaxTableName));
}

}  // namespace agentfw
