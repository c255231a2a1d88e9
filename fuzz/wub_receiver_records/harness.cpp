// The receiving side's stored records read back after a restart: the
// transaction record and the message-to-file checkpoint. What decodes must
// encode to bytes that decode to the same record again.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "wub_m2f_checkpoint.h"
#include "wub_transaction_record.h"

namespace {

// Decodes, encodes, decodes and encodes again; the two encodings must match, while the input
// itself may differ from them.
void transactionRecord(const uint8_t* data, size_t size) {
  WUB_TransactionRecord record;
  if (WUB_DecodeTransactionRecord(data, size, &record) != WUB_Success) return;
  // A decoded record must have a count of zero or more and no more files posted than that count: 3
  // posted of 2 aborts.
  if (record.fileCount < 0 || record.filesPosted > record.fileCount) std::abort();
  std::vector<uint8_t> once(WUB_TRANSACTION_RECORD_SIZE), twice(WUB_TRANSACTION_RECORD_SIZE);
  WUB_EncodeTransactionRecord(record, once.data());
  WUB_TransactionRecord again;
  if (WUB_DecodeTransactionRecord(once.data(), once.size(), &again) != WUB_Success) std::abort();
  WUB_EncodeTransactionRecord(again, twice.data());
  if (once != twice) std::abort();
}

void checkpoint(const uint8_t* data, size_t size) {
  WUB_M2FCheckpoint record;
  if (WUB_DecodeM2FCheckpoint(data, size, &record) != WUB_Success) return;
  // Each name must have its terminating NUL inside its own array, or reading it as a C string
  // would run past the field.
  if (!std::memchr(record.targetFilename, 0, sizeof record.targetFilename) ||
      !std::memchr(record.constructedFilename, 0, sizeof record.constructedFilename) ||
      !std::memchr(record.targetPath, 0, sizeof record.targetPath))
    std::abort();
  std::vector<uint8_t> once(WUB_M2F_CHECKPOINT_SIZE), twice(WUB_M2F_CHECKPOINT_SIZE);
  WUB_EncodeM2FCheckpoint(record, once.data());
  WUB_M2FCheckpoint again;
  if (WUB_DecodeM2FCheckpoint(once.data(), once.size(), &again) != WUB_Success) std::abort();
  WUB_EncodeM2FCheckpoint(again, twice.data());
  // Comparing encoded bytes covers whatever the encoder writes, with no list of fields to maintain
  // here.
  if (once != twice) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 14)) return 0;
  // Both decoders get the same bytes, and a refusal by the first does not stop the second.
  transactionRecord(data, size);
  checkpoint(data, size);
  return 0;
}
