// File results kept as text: each file's element is written out through a
// message of its own, and the whole message gets them all in the place of
// one element when it is written, so that the message's fields never hold
// the results of a whole set.
#include <string_view>

#include "wub_xml.h"

namespace {

constexpr std::string_view kOpen = "<File>";
constexpr uint32_t kFilesPerWriter = 32;
constexpr std::string_view kClose = "</File>";

// The whole lines of the one file element of a written message: from the
// start of the line of its start tag to the end of the line of its end tag.
bool fileElementLines(std::string_view text, size_t* begin, size_t* end) {
  const size_t open = text.find(kOpen);
  if (open == std::string_view::npos) return false;
  const size_t close = text.find(kClose, open);
  if (close == std::string_view::npos || text.find(kOpen, open + kOpen.size()) < close)
    return false;
  const size_t lineStart = text.rfind('\n', open);
  *begin = lineStart == std::string_view::npos ? 0 : lineStart + 1;
  if (text.substr(*begin, open - *begin).find_first_not_of(" \t") != std::string_view::npos)
    return false;
  const size_t lineEnd = text.find('\n', close);
  *end = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
  return true;
}

}  // namespace

WUB_Status WUB_XML::appendFileTransferFileResults(const char* filename, const char* statusName,
                                                  const char* explanation, const char* errorValue,
                                                  const char* errorInfo, uint32_t fileSize,
                                                  uint32_t datagrams, bool native) {
  if (created_ == nullptr) return WUB_NoHandle;
  if (haveFileResults_ && native != fileResultsNative_)
    return setError(WUB_XMLExtractMsgError, __FILE__, __func__, __LINE__, 0, 0,
                    "file results of two code pages");
  if (!fileWriter_) fileWriter_ = std::make_unique<WUB_XML>();
  WUB_XML& writer = *fileWriter_;
  // The writer's message serves a few files in turn, each setting its
  // element's values anew: made again where a value the last file set would
  // otherwise stay behind, and after kFilesPerWriter files, as a message
  // keeps what each set replaces until it is closed.
  uint8_t values = 0;
  for (const char* value : {filename, statusName, explanation, errorValue, errorInfo})
    values = static_cast<uint8_t>((values << 1) | (value != nullptr ? 1 : 0));
  WUB_Status status = WUB_Success;
  if (writer.created_ == nullptr || (fileWriterValues_ & ~values) != 0 ||
      filesWritten_ >= kFilesPerWriter) {
    status = writer.createFileTransferMessage(true);
    filesWritten_ = 0;
  }
  fileWriterValues_ = values;
  ++filesWritten_;
  if (status == WUB_Success)
    status = writer.insertFileTransferFileResults(filename, statusName, explanation, errorValue,
                                                  errorInfo, fileSize, datagrams, 0);
  const char* data = nullptr;
  uint32_t length = 0;
  if (status == WUB_Success) status = writer.getFileTransferMessage(&data, &length, native);
  if (status != WUB_Success) {
    setError(writer);
    writer.destroyFileTransferMessage();
    return status;
  }
  const std::string_view text(data, length);
  size_t begin = 0;
  size_t end = 0;
  if (!writer.filePositioned_ || !fileElementLines(text, &begin, &end)) {
    // A file that cannot be positioned is written nowhere, as in the
    // message's own fields.
    writer.destroyFileTransferMessage();
    return WUB_Success;
  }
  fileResults_.append(text.substr(begin, end - begin));
  fileResultsNative_ = native;
  haveFileResults_ = true;
  return WUB_Success;
}

void WUB_XML::releaseFileResults() {
  if (!haveFileResults_) return;
  std::string().swap(fileResults_);
  fileResultsReleased_ = true;
}

WUB_Status WUB_XML::extractWithFileResults(bool native) {
  if (fileResultsReleased_)
    return setError(WUB_XMLExtractMsgError, __FILE__, __func__, __LINE__, 0, 0,
                    "file results already released");
  if (native != fileResultsNative_)
    return setError(WUB_XMLExtractMsgError, __FILE__, __func__, __LINE__, 0, 0,
                    "file results of another code page");
  // One element stands for them all: its lines are where they go.
  WUB_Status status =
      insertFileTransferFileResults(nullptr, "", nullptr, nullptr, nullptr, 0, 0, 0);
  if (status == WUB_Success) status = extractMessage(native);
  if (status != WUB_Success) return status;
  const std::string_view text(written_.Buffer, written_.DataLength);
  size_t begin = 0;
  size_t end = 0;
  if (!fileElementLines(text, &begin, &end))
    return setError(WUB_XMLExtractMsgError, __FILE__, __func__, __LINE__, 0, 0,
                    "no place for the file results");
  withFileResults_.clear();
  withFileResults_.reserve(text.size() - (end - begin) + fileResults_.size());
  withFileResults_.append(text.substr(0, begin));
  withFileResults_.append(fileResults_);
  withFileResults_.append(text.substr(end));
  zemFreeBuffer(&written_, nullptr, nullptr);
  haveWritten_ = false;
  return WUB_Success;
}
