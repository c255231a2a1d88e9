// The part that all thirteen report table classes share: the row layout
// (columns, row size), the framework's per-column threshold test, the
// insertion of a batch of rows and the trace dump. A table class derives
// from TableFrame with its layout; its request class adds the sample
// functions.
#pragma once

#include <cstdint>

#include "agentfw/table_manager.h"
#include "agentfw/tavo.h"
#include "juqtables/columns/column_macros.h"

namespace juqtables {

// GetColumnInfo for an index outside the columns.
inline constexpr uint32_t kColumnIndexInvalid = 0x21060007;
// A register function whose manager could not be allocated.
inline constexpr uint32_t kRegisterNoMemory = 0x21060002;
// The operator code of an information request (JUQ.INFO's REQUEST).
inline constexpr _IntfOper kOperRequest = 10;

class TableFrame : public tavo {
 public:
  TableFrame(RequestDetail* detail, ContextInfo* context, TableManager* manager,
             const TableLayout& layout);

  // Writes the object and its rows to the trace when the unit's bit 0x10 is on.
  void PrintSelf() override;
  uint32_t NumColumns() override;
  // 0 after filling name, offset, width and type of column `index`;
  // kColumnIndexInvalid with `info` untouched for an index outside them.
  uint32_t GetColumnInfo(ColumnInfo* info, int index) override;
  // The framework's test of one filter on the column named `column` (upper
  // case, compared exactly); 0 for a name the table does not have. An
  // information request holds where the column carries its text.
  int IsColumnException(const char* row, const char* column, _IntfOper oper, char* value) override;
  // Inserts the wanted ones of `count` rows lying at the row size's stride;
  // 0, or the first nonzero InsertRow status, after which no row goes in.
  // The rows stay the caller's.
  virtual uint32_t AddData(const char* rows, int count);

  // Nonzero when the request's filters want the row (CheckForException).
  uint32_t FilterRow(const char* row);
  // 1 when 0 <= row < NumDataItems().
  int IsValidRow(int row) const;
  const TableLayout& Layout() const { return layout_; }

 private:
  const TableLayout& layout_;
};

}  // namespace juqtables

// Declares the layout and the table class juq_<t>_base of one table from
// its column list, and checks at compile time that the columns fill the
// row exactly.
#define JUQ_TABLE_BASE(t, T, ROW_SIZE, COLUMNS)                                               \
  inline constexpr ::juqtables::Column juq_##t##_columns[] = {                                \
      COLUMNS(JUQ_TEXT_COLUMN, JUQ_INT_COLUMN)};                                              \
  inline constexpr ::juqtables::TableLayout juq_##t##_layout{"juq_" #t "_base", #T, ROW_SIZE, \
                                                             juq_##t##_columns};              \
  static_assert(::juqtables::isContiguous(juq_##t##_columns, ROW_SIZE),                       \
                "juq_" #t "_base: columns must fill the row without gaps");                   \
  class juq_##t##_base : public ::juqtables::TableFrame {                                     \
   public:                                                                                    \
    juq_##t##_base(RequestDetail* detail, ContextInfo* context, TableManager* manager)        \
        : TableFrame(detail, context, manager, juq_##t##_layout) {}                           \
    COLUMNS(JUQ_TEXT_ACCESSOR, JUQ_INT_ACCESSOR)                                              \
  };
