// The columns the viewer shows when none are named: a table's key columns
// (the texts that name what a row is about) and its count columns (the
// integers), in the table's order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace agentfw::view {

// Bounds of the agent's table list as the viewer reads it.
inline constexpr size_t kMaxListedColumns = 1024;
inline constexpr size_t kMaxColumnName = 128;

// From the answer of GET /tables: the key and count columns of `table`,
// comma-separated; nullopt (every column) when the table has no count
// column, or the list does not hold the table or cannot be read within
// its bounds.
std::optional<std::string> keyAndCountColumns(std::string_view tablesJson, std::string_view table);

}  // namespace agentfw::view
