// The process-wide attribute tables, built once from the row data.
#include <array>
#include <new>
#include <span>

#include "entry_model/attrib_table_data.h"
#include "pylldci/entry_model/pyl_attrib_tables.h"

namespace {

using pylldci::AttrRowData;

// Table of each entry type 0 to 20; types 0 and 19 use the base table.
struct TableSource {
  // A view of the constant rows, not a copy.
  std::span<const AttrRowData> rows;
};

// The position is the entry type, so the order must not change: type 3, for example, selects
// kBERows.
const std::array<TableSource, 21> kTableSources = {{
    {pylldci::kDERows},   {pylldci::kBSRows},  {pylldci::kBCRows}, {pylldci::kBERows},
    {pylldci::kBGRows},   {pylldci::kMDRows},  {pylldci::kCLRows}, {pylldci::kSURows},
    {pylldci::kLCRows},   {pylldci::kAURows},  {pylldci::kSNRows}, {pylldci::kEPRows},
    {pylldci::kPPRows},   {pylldci::kGPRows},  {pylldci::kDTRows}, {pylldci::kFGCRows},
    {pylldci::kFTMRows},  {pylldci::kFFMRows}, {pylldci::kLSRows}, {pylldci::kDERows},
    {pylldci::kNodeRows},
}};

struct Tables {
  std::array<pylAttrVersion, 21> byType;
  // Copies the constant rows into linked rows in source order, once for each type. Types 0 and 19
  // therefore get separate tables with equal content.
  Tables() {
    for (size_t type = 0; type < kTableSources.size(); ++type)
      for (const AttrRowData& row : kTableSources[type].rows)
        byType[type].store(row.index, row.name, row.release, row.required, row.multiValued,
                           row.defaultValue);
  }
};

// Built on first use; C++ makes the construction safe across threads.
const Tables& tables() {
  static const Tables instance;
  return instance;
}

}  // namespace

pylAttrVersion::~pylAttrVersion() {
  while (first_) {
    // The link is read before its row is deleted; next() hands out a const pointer, hence the
    // cast.
    pylAttrRow* next = const_cast<pylAttrRow*>(first_->next());
    delete first_;
    first_ = next;
  }
}

const pylAttrRow* pylAttrVersion::store(uint32_t index, const char* name, int32_t release,
                                        bool required, bool multiValued, const char* defaultValue) {
  if (!name) return nullptr;
  auto* row =
      new (std::nothrow) pylAttrRow(index, name, release, required, multiValued, defaultValue);
  if (!row) return nullptr;
  row->setPrevious(last_);
  if (last_)
    last_->setNext(row);
  else
    first_ = row;
  last_ = row;
  return row;
}

// Searches by the index stored in the row, not by its position, so gaps in the numbering are
// harmless. With duplicate indexes the first stored row wins.
const pylAttrRow* pylAttrVersion::find(uint32_t index) const {
  for (const pylAttrRow* row = first_; row; row = row->next())
    if (row->index() == index) return row;
  return nullptr;
}

const pylAttrVersion* pylAttribTableFor(pylEntryType type) {
  // A negative type or one above 20 falls back to slot 0, so callers get a table in every case and
  // need no null check.
  size_t slot =
      type >= 0 && static_cast<size_t>(type) < kTableSources.size() ? static_cast<size_t>(type) : 0;
  return &tables().byType[slot];
}

const char* pylAttribNameFor(pylAttributeType t) {
  return t >= pylAttrFirst && t <= pylAttrLast ? pylldci::kAttributeNames[t] : nullptr;
}

// Nothing to do: the tables are a function-local static that lives until the process ends, and
// pointers into them stay valid after this call.
void pylAttribTablesFree() {}
