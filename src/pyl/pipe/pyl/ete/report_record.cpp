#include "ete/report_record.h"

#include "core/connection.h"
#include "core/ete_info.h"
#include "core/ete_kept_records.h"
#include "core/zero_fill.h"

namespace pyl::ete {

ReportRecord::ReportRecord(PylConnection& connection, ReportKind kind)
    : kept_(&connection.ete.kept[static_cast<uint32_t>(kind)]), own_(connectionHandle(connection)) {
  static_assert(static_cast<uint32_t>(ReportKind::ClosedWorkflow) < PYLETE_KEPT_RECORDS);
  if (kept_->inUse)
    kept_ = nullptr;
  else
    kept_->inUse = 1;
}

ReportRecord::~ReportRecord() {
  if (kept_) kept_->inUse = 0;
}

// The kept block serves when it holds at least the size.
bool ReportRecord::reuseKept(uint32_t size, uint32_t written) {
  if (!kept_->data || kept_->size < size) return false;
  if (written < size) zeroFill(static_cast<char*>(kept_->data) + written, size - written);
  data_ = kept_->data;
  return true;
}

bool ReportRecord::allocate(uint32_t size, uint32_t written) {
  data_ = nullptr;
  if (kept_) {
    if (reuseKept(size, written)) return true;
    if (allocateKeptRecord(*kept_, size)) {
      data_ = kept_->data;
      return true;
    }
  }
  // Without a kept block (or memory for one) the report has a block of its
  // own, and the allocator's error when there is none.
  if (!own_.allocate(size)) return false;
  data_ = own_.get();
  return true;
}

}  // namespace pyl::ete
