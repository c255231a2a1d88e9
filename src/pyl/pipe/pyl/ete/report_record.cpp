#include "ete/report_record.h"

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/ete_info.h"
#include "core/zero_fill.h"

namespace pyl::ete {

ReportRecord::ReportRecord(PylConnection& connection, ReportKind kind)
    : owner_(connectionHandle(connection)),
      kept_(&connection.ete.kept[static_cast<uint32_t>(kind)]),
      own_(owner_) {
  static_assert(static_cast<uint32_t>(ReportKind::ClosedWorkflow) < PYLETE_KEPT_RECORDS);
  if (kept_->inUse)
    kept_ = nullptr;
  else
    kept_->inUse = 1;
}

ReportRecord::~ReportRecord() {
  if (kept_) kept_->inUse = 0;
}

// The kept block serves when it is still the connection's live block of at
// least the size.
bool ReportRecord::reuseKept(uint32_t size, uint32_t written) {
  if (!kept_->data || kept_->size < size) return false;
  const PylBlockHeader* header = libraryBlock(kept_->data);
  if (!header || header->ownerHandle != owner_ || header->size != kept_->size) {
    kept_->data = nullptr;
    return false;
  }
  if (written < size) zeroFill(static_cast<char*>(kept_->data) + written, size - written);
  data_ = kept_->data;
  return true;
}

bool ReportRecord::allocate(uint32_t size, uint32_t written) {
  data_ = nullptr;
  if (!kept_) {
    if (!own_.allocate(size)) return false;
    data_ = own_.get();
    return true;
  }
  if (reuseKept(size, written)) return true;
  if (kept_->data) {
    if (libraryBlock(kept_->data)) pylBufferRelease(owner_, kept_->data);
    kept_->data = nullptr;
  }
  void* block = nullptr;
  if (!pylBufferAlloc(owner_, 0, size, &block)) return false;
  kept_->data = block;
  kept_->size = size;
  data_ = block;
  return true;
}

}  // namespace pyl::ete
