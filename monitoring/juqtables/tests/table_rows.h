// Rows of the JUQ tables built in tests the way the model's row builders
// fill them: blank-padded texts without terminating zero, 32-bit integers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "juqtables/table_frame.h"

namespace juqtables_test {

class RowBuilder {
 public:
  // A row of the layout's size, every text column blank.
  explicit RowBuilder(const juqtables::TableLayout& layout);
  // Sets the column named `name` (lower case); fails the test for a name
  // the table does not have or a value of the other type.
  RowBuilder& text(std::string_view name, std::string_view value);
  RowBuilder& number(std::string_view name, int32_t value);
  const std::string& row() const { return row_; }

 private:
  const juqtables::Column* find(std::string_view name, uint16_t type);
  const juqtables::TableLayout& layout_;
  std::string row_;
};

// The column's text with trailing blanks dropped, or its integer.
std::string textAt(const juqtables::TableLayout& layout, const char* row, std::string_view name);
int32_t numberAt(const juqtables::TableLayout& layout, const char* row, std::string_view name);

}  // namespace juqtables_test
