#include "juqtables/table_frame.h"

#include <cstring>

#include "saq/ras1.h"

RAS1_DEFINE_UNIT("juqtables");

namespace juqtables {
namespace {

constexpr uint32_t kTraceRows = 0x01;
constexpr uint32_t kTraceDump = 0x10;

}  // namespace

TableFrame::TableFrame(RequestDetail* detail, ContextInfo* context, TableManager* manager,
                       const TableLayout& layout)
    : tavo(detail, context, manager), layout_(layout) {
  SetRowSize(layout.rowSize);
  SetAllocationDefault(10);
}

uint32_t TableFrame::NumColumns() { return static_cast<uint32_t>(layout_.columns.size()); }

uint32_t TableFrame::GetColumnInfo(ColumnInfo* info, int index) {
  if (info == nullptr || static_cast<uint32_t>(index) >= NumColumns()) return kColumnIndexInvalid;
  const Column& column = layout_.columns[static_cast<size_t>(index)];
  info->name = column.name;
  info->offset = column.offset;
  info->width = column.width;
  info->type = column.type;
  info->flags = column.flags;
  return 0;
}

int TableFrame::IsColumnException(const char* row, const char* column, _IntfOper oper,
                                  char* value) {
  if (row == nullptr || column == nullptr) return 0;
  // The framework knows no comparison for a question; the row answers it
  // when it repeats the question's text.
  if (oper == kOperRequest) oper = AVO_OPER_EQ;
  for (const Column& c : layout_.columns) {
    if (std::strcmp(c.upper, column) != 0) continue;
    if (c.type == AVO_COLUMN_TEXT) return IsException(oper, row + c.offset, value, c.width);
    if (c.flags & AVO_COLUMN_UNSIGNED)
      return IsCountException(oper, static_cast<uint32_t>(readInt32(row + c.offset)), value);
    return IsException(oper, readInt32(row + c.offset), value);
  }
  return 0;
}

uint32_t TableFrame::AddData(const char* rows, int count) {
  RAS1_DEFINE_NAMED_FUNCTION(block, "AddData");
  uint32_t result = 0;
  for (int i = 0; i < count; ++i) {
    if (result != 0) continue;
    const char* row = rows + static_cast<size_t>(i) * layout_.rowSize;
    if (FilterRow(row) == 0) continue;
    if (RAS1_Level(&block) & kTraceRows)
      RAS1_Printf(&block, __LINE__, "Passing row %d to InsertRow().", i);
    result = InsertRow(row);
  }
  return result;
}

uint32_t TableFrame::FilterRow(const char* row) { return CheckForException(row); }

int TableFrame::IsValidRow(int row) const {
  return static_cast<uint32_t>(row) < NumDataItems() ? 1 : 0;
}

void TableFrame::PrintSelf() {
  RAS1_DEFINE_NAMED_FUNCTION(block, "PrintSelf");
  if ((RAS1_Level(&block) & kTraceDump) == 0) return;
  RAS1_Printf(&block, __LINE__, "%s @%p <%u,%u>\n", layout_.className, static_cast<void*>(this),
              RowSize(), NumColumns());
  RAS1_Printf(&block, __LINE__, "\t::appl=%s,table=%s,interval=%d,samptype=%d\n", ApplicationName(),
              TableName(), static_cast<int>(_get_interval()), _get_sampletype());
  DumpThresholds();
  RAS1_Printf(&block, __LINE__, "\t_data {\n");
  RAS1_Printf(&block, __LINE__, "\t\tcount=%d, allocated=%d, allocSize=%d\n",
              static_cast<int>(NumDataItems()), static_cast<int>(NumRowsAllocated()),
              static_cast<int>(AllocationDefault()));
  for (int i = 0; static_cast<uint32_t>(i) < NumDataItems(); ++i) {
    const char* row = Data(i);
    RAS1_Printf(&block, __LINE__, "\t\t{\n");
    for (const Column& c : layout_.columns) {
      if (c.type == AVO_COLUMN_TEXT)
        RAS1_Printf(&block, __LINE__, "\t\t%s=\"%.*s\"\n", c.name, static_cast<int>(c.width),
                    row + c.offset);
      else
        RAS1_Printf(&block, __LINE__, "\t\t%s=%d\n", c.name, readInt32(row + c.offset));
    }
    RAS1_Printf(&block, __LINE__, "\t\t}\n");
  }
  RAS1_Printf(&block, __LINE__, "}\n");
}

}  // namespace juqtables
