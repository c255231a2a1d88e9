/*
 * Holds the rows of one report request in a single byte buffer and answers what a table's code
 * asks about that request: its filters, subnodes, names and interval. SetRowSize has to come
 * before the first InsertRow, because the row size lays out the buffer. Filters reach the code in
 * two ways: CheckForException runs through them and asks the virtual-style hook IsColumnException
 * about each, or GetFilterInfo hands them out one by one. The static comparison helpers then
 * compare a field with a filter's value.
 */
#include "agentfw/tavo.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "agentfw/table_manager.h"
#include "command_dispatch.h"
#include "oslayer/ascii_text.h"
#include "request_detail.h"
#include "saq/ras1.h"

RAS1_DEFINE_UNIT("agentfw");

namespace {

RequestDetail& emptyDetail() {
  // One empty detail shared by the objects made without a request, so the methods below need no
  // null check.
  static RequestDetail detail;
  return detail;
}

// A field's text: up to `width` bytes, cut at a zero, trailing blanks dropped.
std::string_view fieldText(const char* field, size_t width) {
  size_t length = 0;
  while (length < width && field[length] != '\0') ++length;
  while (length > 0 && field[length - 1] == ' ') --length;
  return {field, length};
}

template <typename T>
int compareWith(_IntfOper oper, const T& left, const T& right) {
  // The result is 1 or 0, and an operator outside these six matches nothing. Texts compare byte by
  // byte, a shorter one before a longer one that begins with it.
  switch (oper) {
    case AVO_OPER_EQ:
      return left == right;
    case AVO_OPER_NE:
      return left != right;
    case AVO_OPER_GT:
      return left > right;
    case AVO_OPER_GE:
      return left >= right;
    case AVO_OPER_LT:
      return left < right;
    case AVO_OPER_LE:
      return left <= right;
    default:
      return 0;
  }
}

}  // namespace

struct tavo::Impl {
  RequestDetail* detail = nullptr;
  TableManager* manager = nullptr;
  uint32_t rowSize = 0;
  // Rows added when the buffer is full, not a limit on the rows.
  uint32_t allocationDefault = 10;
  uint32_t rowCount = 0;
  std::vector<char> rows;
  size_t subnodeCursor = 0;
  size_t filterCursor = 0;
};

tavo::tavo(RequestDetail* detail, ContextInfo*, TableManager* manager)
    : impl_(std::make_unique<Impl>()) {
  // Only the pointer is kept, so a detail passed in has to outlive this object.
  impl_->detail = detail ? detail : &emptyDetail();
  impl_->manager = manager;
}

tavo::~tavo() = default;

void tavo::PrintSelf() {}

int tavo::ExecuteCommand(TavoAutomationCapsule* capsule) {
  agentfw::dispatchCommand(capsule);
  return 0;
}

uint32_t tavo::InsertRow(const char* row) {
  Impl& self = *impl_;
  if (self.rowSize == 0 || row == nullptr) return AVO_ROW_NO_LAYOUT;
  if (self.rowCount >= self.detail->rowLimit) return AVO_ROW_LIMIT_REACHED;
  // Widened to size_t before multiplying. With 2 rows of 64 bytes held, the third ends at 192 and
  // is copied to 128.
  const size_t end = static_cast<size_t>(self.rowCount + 1) * self.rowSize;
  try {
    // The buffer grows by whole rows. A step of 10 with a limit of 12 and 10 rows held adds 2; a
    // step of 0 is raised to 1. The limit check above leaves room for at least one row, so the
    // clamp's upper bound is never below its lower one.
    if (end > self.rows.size()) {
      // Grow by the allocation step, never past the request's row limit.
      const uint32_t rows =
          std::clamp(self.allocationDefault, 1u, self.detail->rowLimit - self.rowCount);
      const size_t step = static_cast<size_t>(rows) * self.rowSize;
      self.rows.resize(self.rows.size() + step);
    }
  } catch (const std::bad_alloc&) {
    // A failed resize leaves the buffer and the row count as they were, so the rows already held
    // stay readable.
    return AVO_ROW_NO_MEMORY;
  }
  std::memcpy(self.rows.data() + end - self.rowSize, row, self.rowSize);
  ++self.rowCount;
  return 0;
}

uint32_t tavo::CheckForException(const char* row) {
  // The filters are joined by "and": the first that does not match ends the check with 0, and a
  // request without filters lets the row through.
  for (const auto& filter : impl_->detail->filters) {
    if (!IsColumnException(row, filter->info.column, filter->info.oper, filter->info.value))
      return 0;
  }
  return 1;
}

// This default matches nothing, so a table that does not override it drops each row as soon as a
// filter is set.
int tavo::IsColumnException(const char*, const char*, _IntfOper, char*) { return 0; }

void tavo::CommandCompleted(TavoAutomationCapsule*) {}

void tavo::SetRowSize(uint32_t bytes) {
  impl_->rowSize = bytes;
  // Rows laid out for the old size would be cut at the wrong places.
  impl_->rows.clear();
  impl_->rowCount = 0;
}
uint32_t tavo::RowSize() const { return impl_->rowSize; }
void tavo::SetAllocationDefault(uint32_t rows) { impl_->allocationDefault = rows; }
uint32_t tavo::AllocationDefault() const { return impl_->allocationDefault; }
uint32_t tavo::NumRowsAllocated() const {
  return impl_->rowSize ? static_cast<uint32_t>(impl_->rows.size() / impl_->rowSize) : 0;
}
uint32_t tavo::NumDataItems() const { return impl_->rowCount; }

const char* tavo::Data(int index) const {
  // The pointer points into the buffer, so an insert that grows it, a clear or a new row size ends
  // its use.
  if (index < 0 || static_cast<uint32_t>(index) >= impl_->rowCount) return nullptr;
  return impl_->rows.data() + static_cast<size_t>(index) * impl_->rowSize;
}

void tavo::ClearData() {
  impl_->rows.clear();
  impl_->rowCount = 0;
}

int tavo::IsException(_IntfOper oper, const char* field, const char* value, int width) {
  if (field == nullptr || value == nullptr || width <= 0) return 0;
  const size_t size = static_cast<size_t>(width);
  // Both sides lose their trailing blanks, so "UP" in a field of 8 equals the blank-padded filter
  // value "UP". Neither side is read past the width.
  return compareWith(oper, fieldText(field, size), fieldText(value, size));
}

int tavo::IsException(_IntfOper oper, int32_t number, const char* value) {
  if (value == nullptr) return 0;
  int32_t wanted = 0;
  // Copied instead of cast, as the value is a char buffer with no promised alignment; it must hold
  // 4 bytes.
  std::memcpy(&wanted, value, sizeof wanted);
  return compareWith(oper, number, wanted);
}

int tavo::IsCountException(_IntfOper oper, uint32_t number, const char* value) {
  if (value == nullptr) return 0;
  uint32_t wanted = 0;
  std::memcpy(&wanted, value, sizeof wanted);
  // Compares as unsigned, so a count above 2147483647 stays larger than a small one.
  return compareWith(oper, number, wanted);
}

const char* tavo::TableName() const { return impl_->detail->table.c_str(); }
const char* tavo::ApplicationName() const { return impl_->detail->application.c_str(); }
const char* tavo::SituationName() const { return impl_->detail->situation.c_str(); }
uint32_t tavo::Interval() const { return impl_->detail->interval; }
const char* tavo::DestinationNode() const { return impl_->detail->destination.c_str(); }
uint32_t tavo::_get_interval() const { return impl_->detail->interval; }
int tavo::_get_sampletype() const { return impl_->detail->sampletype; }

const char* tavo::GetSubnode() {
  const auto& names = impl_->detail->subnodes;
  // The empty text marks the end, and stays the answer until ResetGetSubnode.
  if (impl_->subnodeCursor >= names.size()) return "";
  return names[impl_->subnodeCursor++].c_str();
}
void tavo::ResetGetSubnode() { impl_->subnodeCursor = 0; }

int tavo::GetFilterInfo(FLT1_FILTERINFO** filter) {
  const auto& filters = impl_->detail->filters;
  // Returns 1 at the end of the list without touching the caller's pointer. The record handed out
  // still belongs to the request.
  if (filter == nullptr || impl_->filterCursor >= filters.size()) return 1;
  *filter = &filters[impl_->filterCursor++]->info;
  return 0;
}
void tavo::ResetFilterIndex() { impl_->filterCursor = 0; }

int tavo::GetColumnInfoByName(const char* name, ColumnInfo* info) {
  if (name == nullptr || info == nullptr) return 1;
  const uint32_t count = NumColumns();
  for (uint32_t i = 0; i < count; ++i) {
    ColumnInfo column;
    // A column the table cannot describe, or one without a name, is passed over. The caller's
    // record is written only on a match, so a miss leaves it alone.
    if (GetColumnInfo(&column, static_cast<int>(i)) != 0 || column.name == nullptr) continue;
    if (osl::asciiCaseCompare(column.name, name) == 0) {
      *info = column;
      return 0;
    }
  }
  return 1;
}

void tavo::FinishedAutomationCommand(TavoAutomationCapsule* capsule) {
  if (capsule == nullptr) return;
  // The capsule is finished first, so CommandCompleted sees a finished command.
  agentfw::finishCommand(capsule);
  CommandCompleted(capsule);
}

void tavo::DumpThresholds() const {
  RAS1_DEFINE_FUNCTION(block);
  // Does nothing unless this trace level bit is on.
  if ((RAS1_Level(&block) & 0x10) == 0) return;
  for (const auto& filter : impl_->detail->filters)
    RAS1_Printf(&block, __LINE__, "\tthreshold %s oper=%d\n", filter->column.c_str(),
                filter->info.oper);
}

TableManager* tavo::Manager() const { return impl_->manager; }
