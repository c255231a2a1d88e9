#include "table_rows.h"

#include <gtest/gtest.h>

#include <cstring>

namespace juqtables_test {

RowBuilder::RowBuilder(const juqtables::TableLayout& layout)
    : layout_(layout), row_(layout.rowSize, '\0') {
  for (const juqtables::Column& column : layout.columns)
    if (column.type == AVO_COLUMN_TEXT)
      row_.replace(column.offset, column.width, column.width, ' ');
}

const juqtables::Column* RowBuilder::find(std::string_view name, uint16_t type) {
  for (const juqtables::Column& column : layout_.columns)
    if (name == column.name) {
      EXPECT_EQ(column.type, type) << name;
      return column.type == type ? &column : nullptr;
    }
  ADD_FAILURE() << layout_.table << " has no column " << name;
  return nullptr;
}

RowBuilder& RowBuilder::text(std::string_view name, std::string_view value) {
  if (const juqtables::Column* column = find(name, AVO_COLUMN_TEXT)) {
    row_.replace(column->offset, column->width, column->width, ' ');
    row_.replace(column->offset, std::min<size_t>(value.size(), column->width),
                 value.substr(0, column->width));
  }
  return *this;
}

RowBuilder& RowBuilder::number(std::string_view name, int32_t value) {
  if (const juqtables::Column* column = find(name, AVO_COLUMN_INTEGER))
    std::memcpy(row_.data() + column->offset, &value, sizeof value);
  return *this;
}

namespace {

const juqtables::Column* columnNamed(const juqtables::TableLayout& layout, std::string_view name) {
  for (const juqtables::Column& column : layout.columns)
    if (name == column.name) return &column;
  ADD_FAILURE() << layout.table << " has no column " << name;
  return nullptr;
}

}  // namespace

std::string textAt(const juqtables::TableLayout& layout, const char* row, std::string_view name) {
  const juqtables::Column* column = columnNamed(layout, name);
  if (column == nullptr) return {};
  std::string text(row + column->offset, column->width);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int32_t numberAt(const juqtables::TableLayout& layout, const char* row, std::string_view name) {
  const juqtables::Column* column = columnNamed(layout, name);
  return column ? juqtables::readInt32(row + column->offset) : 0;
}

}  // namespace juqtables_test
