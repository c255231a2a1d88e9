#include "logging/ffdc_dump_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/thread_context.h"
#include "oslayer/file_replace.h"
#include "oslayer/process.h"

namespace pyl {
namespace {

// Writes fields at fixed offsets of a zeroed block.
template <size_t N>
class ByteBlock {
 public:
  explicit ByteBlock(std::array<uint8_t, N>& bytes) : bytes_(bytes) { bytes_.fill(0); }

  void word(size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  void half(size_t offset, uint16_t value) {
    bytes_[offset] = static_cast<uint8_t>(value);
    bytes_[offset + 1] = static_cast<uint8_t>(value >> 8);
  }
  void raw(size_t offset, const void* data, size_t length) {
    std::memcpy(bytes_.data() + offset, data, length);
  }
  // Text cut to width - 1 characters, NUL-padded.
  void text(size_t offset, size_t width, const char* value) {
    raw(offset, value, strnlen(value, width - 1));
  }

 private:
  std::array<uint8_t, N>& bytes_;
};

constexpr size_t kResultSize = 224;

// A result in the layout pylStoreError keeps: six words, then the data text.
void putResult(ByteBlock<PYL_FFDC_HEADER_SIZE>& block, size_t offset, const PYLSUBERROR& result) {
  const uint32_t words[] = {result.CompCode,
                            result.ReturnCode,
                            result.OpType,
                            result.Reason,
                            static_cast<uint32_t>(result.Position),
                            result.ErrorType};
  for (size_t i = 0; i < std::size(words); ++i) block.word(offset + 4 * i, words[i]);
  block.raw(offset + 4 * std::size(words), result.Data, sizeof result.Data);
  static_assert(4 * std::size(words) + sizeof result.Data == kResultSize);
}

bool writeAll(FILE* file, const uint8_t* bytes, size_t length) {
  return std::fwrite(bytes, 1, length, file) == length;
}

bool writeContents(FILE* file, const FfdcHeaderBytes& header, const FfdcRingView& ring) {
  if (!writeAll(file, header.data(), header.size())) return false;
  for (uint32_t i = 0; i < ring.count(); ++i) {
    const FfdcRecordBytes record = encodeFfdcRecord(ring.at(i));
    if (!writeAll(file, record.data(), record.size())) return false;
  }
  return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

}  // namespace

FfdcHeaderBytes encodeFfdcHeader(const PylThreadContext* context, const osl::WallTime& dumpTime,
                                 const std::string& directorySettings, uint32_t recordCount) {
  FfdcHeaderBytes bytes;
  ByteBlock block(bytes);
  block.word(0, PYL_FFDC_SIGNATURE);
  block.word(4, PYL_FFDC_VERSION);
  block.word(8, PYL_FFDC_ENVIRONMENT);
  block.word(12, recordCount);
  block.word(464, static_cast<uint32_t>(dumpTime.seconds));
  block.word(468, dumpTime.milliseconds);
  if (context) {
    putResult(block, 16, context->errorStatus.Main);
    putResult(block, 240, context->errorStatus.Sub);
    block.word(472, static_cast<uint32_t>(context->ownerThread));
    block.word(476, osl::processId());
    const PylSystemConfig& config = context->sysConfig;
    block.text(480, 132, config.programName);
    block.text(612, 132, config.userId);
    block.text(744, 132, config.domainName);
    block.text(876, 65, config.nodeName);
  }
  block.text(941, PYL_FFDC_DIRSTRING_SIZE, directorySettings.c_str());
  return bytes;
}

FfdcRecordBytes encodeFfdcRecord(const PYLFFDCRECORD& record) {
  FfdcRecordBytes bytes;
  ByteBlock block(bytes);
  block.word(0, record.Kind);
  block.word(4, record.Thread);
  block.word(8, record.FunctionId);
  block.half(12, record.Sequence);
  block.half(14, record.Count);
  block.raw(16, record.Data, sizeof record.Data);
  return bytes;
}

FfdcWriteResult writeFfdcFile(const std::string& folder, const std::string& name,
                              const FfdcHeaderBytes& header, const FfdcRingView& ring) {
  const std::string path = folder.empty() ? name : folder + "/" + name;
  // A dump may hold message data: readable by the owner only.
  constexpr unsigned kOwnerOnly = 0600;
  switch (osl::replaceFile(
      path, [&](FILE* file) { return writeContents(file, header, ring); }, {}, kOwnerOnly)) {
    case osl::ReplaceFailure::kNone:
      return FfdcWriteResult::Written;
    case osl::ReplaceFailure::kCreate:
      return FfdcWriteResult::NotCreated;
    default:
      return FfdcWriteResult::Failed;
  }
}

}  // namespace pyl
