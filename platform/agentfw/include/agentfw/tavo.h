// One open report request on a table, as the framework hands it to the
// table's classes: the request's properties, its filters and subnodes, and
// the rows a sample inserts. Table classes derive from tavo and give the
// row layout; the framework owns the object and deletes it when the
// request closes.
#pragma once

#include <cstdint>
#include <memory>

#include "agentfw_export.h"

class TableManager;
class TavoAutomationCapsule;

// Comparison operator codes of filters.
using _IntfOper = int16_t;
inline constexpr _IntfOper AVO_OPER_EQ = 1;
inline constexpr _IntfOper AVO_OPER_NE = 2;
inline constexpr _IntfOper AVO_OPER_GT = 3;
inline constexpr _IntfOper AVO_OPER_GE = 4;
inline constexpr _IntfOper AVO_OPER_LT = 5;
inline constexpr _IntfOper AVO_OPER_LE = 6;

// Column type codes.
inline constexpr uint16_t AVO_COLUMN_TEXT = 9;
inline constexpr uint16_t AVO_COLUMN_INTEGER = 3;
// ColumnInfo flag: an integer column holds an unsigned 32-bit count, shown
// and compared as such. Without it an integer column is signed.
inline constexpr uint16_t AVO_COLUMN_UNSIGNED = 1;

// Statuses of InsertRow besides 0.
inline constexpr uint32_t AVO_ROW_NO_LAYOUT = 1;      // SetRowSize not called
inline constexpr uint32_t AVO_ROW_NO_MEMORY = 2;      // the copy could not be allocated
inline constexpr uint32_t AVO_ROW_LIMIT_REACHED = 3;  // the request's row limit is full

// One filter of a request; it lives while the request is open.
struct FLT1_FILTERINFO {
  int32_t reserved0 = 0;
  int16_t oper = AVO_OPER_EQ;  // byte 4
  int16_t reserved1 = 0;
  int32_t reserved2[2] = {0, 0};
  const char* column = nullptr;  // byte 16: upper-case column name
  char* value = nullptr;         // byte 24: blank-padded text or int32_t
};

// The descriptor a table fills for one of its columns.
struct ColumnInfo {
  const char* name = nullptr;  // lower case, the table's static text
  uint16_t offset = 0;
  uint16_t width = 0;
  uint16_t type = 0;   // AVO_COLUMN_TEXT or AVO_COLUMN_INTEGER
  uint16_t flags = 0;  // AVO_COLUMN_UNSIGNED for a count; 0 when the table sets none
};

// What the framework knows of a request before the table object exists.
struct RequestDetail;
// The framework's side of a request; opaque to tables.
struct ContextInfo;

class AGENTFW_EXPORT tavo {
 public:
  tavo(RequestDetail* detail, ContextInfo* context, TableManager* manager);
  tavo(const tavo&) = delete;
  tavo& operator=(const tavo&) = delete;

  // Virtual operations in the order table classes rely on.
  virtual void PrintSelf();
  virtual void TakeSample() = 0;
  virtual uint32_t NumColumns() = 0;
  // 0 after filling `info` for column `index`, else nonzero with `info` untouched.
  virtual uint32_t GetColumnInfo(ColumnInfo* info, int index) = 0;
  // Hands a command on this request to the command callbacks; returns 0.
  virtual int ExecuteCommand(TavoAutomationCapsule* capsule);
  virtual ~tavo();
  // Copies one row of RowSize() bytes; 0 = inserted, else an AVO_ROW_ status.
  virtual uint32_t InsertRow(const char* row);
  // Nonzero when every filter of the request, in order, accepts the row.
  virtual uint32_t CheckForException(const char* row);
  // The per-column test of one filter; the table gives it. Default: 0.
  virtual int IsColumnException(const char* row, const char* column, _IntfOper oper, char* value);
  // Called when a command on this request is finished.
  virtual void CommandCompleted(TavoAutomationCapsule* capsule);

  // Row layout and rows.
  void SetRowSize(uint32_t bytes);
  uint32_t RowSize() const;
  void SetAllocationDefault(uint32_t rows);
  uint32_t AllocationDefault() const;
  uint32_t NumRowsAllocated() const;
  uint32_t NumDataItems() const;
  // Row `index`, or null outside 0 .. NumDataItems()-1.
  const char* Data(int index) const;
  // Drops the rows of the last sample (the framework calls it before each sample).
  void ClearData();

  // Threshold tests: a text field of `width` bytes (blanks and a zero end it)
  // or an integer against a filter value. Nonzero when the test holds.
  int IsException(_IntfOper oper, const char* field, const char* value, int width);
  int IsException(_IntfOper oper, int32_t number, const char* value);
  // The same test on a count: both words unsigned.
  int IsCountException(_IntfOper oper, uint32_t number, const char* value);

  // The request.
  const char* TableName() const;        // without the application: "ALERTS"
  const char* ApplicationName() const;  // "JUQ"
  const char* SituationName() const;    // empty: a plain report
  uint32_t Interval() const;            // seconds; 0 = taken once
  const char* DestinationNode() const;
  uint32_t _get_interval() const;
  int _get_sampletype() const;
  // Next subnode name; an empty text after the last.
  const char* GetSubnode();
  void ResetGetSubnode();
  // 0 while a filter is given (stored in *filter), nonzero after the last.
  int GetFilterInfo(FLT1_FILTERINFO** filter);
  void ResetFilterIndex();
  // 0 after filling `info` for the column named `name` (any case), else 1.
  int GetColumnInfoByName(const char* name, ColumnInfo* info);
  // Tells the framework that the command in the capsule is finished.
  void FinishedAutomationCommand(TavoAutomationCapsule* capsule);
  // Writes the request's filters to the trace.
  void DumpThresholds() const;
  TableManager* Manager() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
