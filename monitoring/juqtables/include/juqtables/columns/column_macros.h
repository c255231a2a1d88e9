// The building blocks of the table column lists. Each table's columns are
// one list macro COLUMNS(TEXT, INT) of entries TEXT(name, NAME, offset,
// width) and INT(name, NAME, offset); the macros below turn a list into the
// column array and into the table class's per-column accessors.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "agentfw/tavo.h"

namespace juqtables {

// One column of a report row.
struct Column {
  const char* name;   // lower case, as the column descriptor gives it
  const char* upper;  // the name the per-column threshold test knows
  uint16_t offset;
  uint16_t width;
  uint16_t type;   // AVO_COLUMN_TEXT or AVO_COLUMN_INTEGER
  uint16_t flags;  // AVO_COLUMN_UNSIGNED for a count
};

// The model fills integer columns from unsigned counters, sizes and times,
// which wrap at 2^32; only the differences of two times may go below 0.
constexpr uint16_t integerFlags(std::string_view name) {
  return name == "netwtime" || name == "transport" ? 0 : AVO_COLUMN_UNSIGNED;
}

// The layout of one table's rows.
struct TableLayout {
  const char* className;  // "juq_alerts_base", heads the trace dump
  const char* table;      // "ALERTS"
  uint32_t rowSize;
  std::span<const Column> columns;
};

// True when the columns lie one after the other from offset 0 and the last
// ends at the row size, integers 4 bytes wide.
constexpr bool isContiguous(std::span<const Column> columns, uint32_t rowSize) {
  uint32_t next = 0;
  for (const Column& column : columns) {
    if (column.offset != next) return false;
    if (column.type == AVO_COLUMN_INTEGER && column.width != 4) return false;
    next += column.width;
  }
  return next == rowSize;
}

constexpr size_t countOfType(std::span<const Column> columns, uint16_t type) {
  size_t count = 0;
  for (const Column& column : columns)
    if (column.type == type) ++count;
  return count;
}

inline int32_t readInt32(const char* field) {
  int32_t value = 0;
  std::memcpy(&value, field, sizeof value);
  return value;
}

}  // namespace juqtables

#define JUQ_TEXT_COLUMN(name, upper, offset, width) \
  ::juqtables::Column{#name, #upper, offset, width, AVO_COLUMN_TEXT, 0},
#define JUQ_INT_COLUMN(name, upper, offset) \
  ::juqtables::Column{                      \
      #name, #upper, offset, 4, AVO_COLUMN_INTEGER, ::juqtables::integerFlags(#name)},

// Accessors: the unterminated field of a text column, the value of an
// integer column, of row `row`; null or 0 for a row that is not there.
#define JUQ_TEXT_ACCESSOR(name, upper, offset, width) \
  const char* get_##name(int row) const { return IsValidRow(row) ? Data(row) + (offset) : nullptr; }
#define JUQ_INT_ACCESSOR(name, upper, offset)                                  \
  int32_t get_##name(int row) const {                                          \
    return IsValidRow(row) ? ::juqtables::readInt32(Data(row) + (offset)) : 0; \
  }
