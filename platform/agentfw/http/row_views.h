// The views users see of a table's rows, all made from the rows' bytes by
// the column information: JSON, aligned text and Prometheus gauges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework_state.h"

class tavo;

namespace agentfw {

// JSON string contents; control characters escaped, bytes that are not
// UTF-8 taken as Latin-1.
std::string jsonEscape(std::string_view text);
// Text for the plain views: controls become blanks, bytes that are not
// UTF-8 taken as Latin-1.
std::string printableText(std::string_view text);
// A text column's value: cut at a zero, trailing blanks dropped.
std::string_view columnText(const char* row, const TableColumn& column);
// A count column's word unsigned, any other integer column's signed.
int64_t columnNumber(const char* row, const TableColumn& column);
// A text column as the JSON and text views show it: a time stamp column's
// stamp in ISO 8601, the core's platform as the system the agent runs on,
// anything else as columnText.
std::string viewText(const char* row, const TableColumn& column);

// {"table":"APPL.T","rows":[{"column":value,...},...]}
std::string rowsJson(std::string_view table, const std::vector<TableColumn>& columns,
                     const tavo& rows);
// A header line of column names, then one line per row, columns aligned.
std::string rowsText(const std::vector<TableColumn>& columns, const tavo& rows);
// "# HELP", "# TYPE <metric> gauge" and one sample per row for each
// integer column; the metric is <appl>_<table>_<column> in lower case, the
// row's identifying text columns its labels (a repeated set also "row").
std::string rowsMetrics(std::string_view table, const std::vector<TableColumn>& columns,
                        const tavo& rows);
// {"tables":[{"name":..,"columns":[{"name":..,"type":"text",..}]}]}
std::string tablesJson(const std::vector<std::pair<std::string, std::vector<TableColumn>>>& tables);

}  // namespace agentfw
