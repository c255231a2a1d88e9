// The "VelaFileTransfer" request and results message, read and written
// through the helper-function API. Paths are written with dots
// ("Source.Filename"); values are texts. One object serves one message at
// a time and one thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wub_base.h"
#include "zemhf/zemhf.h"

class WUB_FileList;

class WUB_XML : public virtual WUB_Base {
 public:
  WUB_XML() = default;
  ~WUB_XML() override;

  // Once per thread that handles messages; a second call succeeds. 35 when
  // the helper library cannot start.
  static WUB_Status initializeXML();
  static WUB_Status terminateXML();
  // The fixed results document sent when none can be built.
  static const char* fallbackResults();

  // 36 when the data is not a well-formed message. With keepSpaces an
  // element's text keeps the white space around it.
  WUB_Status parseMessage(const char* data, uint32_t length, bool keepSpaces = false);
  // 38 when absent or all blanks (value null).
  WUB_Status getStringValue(const char* path, const char** value, uint32_t* length);
  // True when the element is there but holds nothing but white space: a
  // value the caller gave blank, which getStringValue cannot tell from none.
  bool holdsOnlyBlanks(const char* path);
  // The values of an array of plain values; an absent array is empty.
  WUB_Status getArray(const char* path);
  uint32_t getArrayLength(const char* path);
  // 59 after the last value.
  WUB_Status getArrayValue(const char** value);
  WUB_Status getArrayPosition(const char* path, uint32_t index);
  WUB_Status getArrayElementValue(const char* name, const char** value, uint32_t* length);

  // 118 when the message cannot be made.
  WUB_Status createFileTransferMessage(bool withResults);
  WUB_Status destroyFileTransferMessage();
  // The inserters give 51 before createFileTransferMessage, 39 when a value
  // cannot be set; null values are left out.
  WUB_Status insertFileTransferFileParms(const char* section, const char* businessService,
                                         const char* filename, const char* path, const char* userid,
                                         const char* password);
  WUB_Status insertFileTransferOptions(const char* compress, const char* output,
                                       const char* delimiter, const char* delimiterFormat,
                                       const char* recordSize, const char* mode, const char* append,
                                       const char* recursive, const char* expiry,
                                       const char* messageFormatName,
                                       const char* senderNotifyResults, const char* record,
                                       const char* persistMessages, const char* checkpointInterval);
  // The destination's data-set allocation values (Destination.
  // DatasetAllocation), for an OS/390 target.
  WUB_Status insertFileTransferOS390Options(const char* recfm, const char* unit, const char* dsorg,
                                            const char* volumeSerial, const char* allocationUnit,
                                            const char* primary, const char* secondary,
                                            const char* blockSize, const char* recordLength,
                                            const char* directoryBlocks,
                                            const char* managementClass, const char* storageClass,
                                            const char* disposition);
  WUB_Status insertFileTransferOverallResults(WUB_Status status, const char* relatedInfo);
  WUB_Status insertFileTransferFileResults(const char* filename, const char* statusName,
                                           const char* explanation, const char* errorValue,
                                           const char* errorInfo, uint32_t fileSize,
                                           uint32_t datagrams, uint32_t index);
  // A file result as insertFileTransferFileResults makes it, written out at
  // once on its own (in the native code page or not, as the message will
  // be) and kept as text: a set of many files never has all its results in
  // the message's fields at the same time. The message is written with the
  // kept results as its file list, in the order they came; a message that
  // has them takes no file result in its fields. 45 when the file's result
  // cannot be written.
  WUB_Status appendFileTransferFileResults(const char* filename, const char* statusName,
                                           const char* explanation, const char* errorValue,
                                           const char* errorInfo, uint32_t fileSize,
                                           uint32_t datagrams, bool native);
  // The overall results, then one file result per element of the list
  // (none when list is null), in list order, appended for a message written
  // native or not; stops at the first failure. Built with the plug-in,
  // which holds the file list.
  WUB_Status insertFileTransferFileListResults(const WUB_FileList* list, WUB_Status status,
                                               const char* relatedInfo, bool native);
  // The written-out message, valid until destroyFileTransferMessage. 45
  // when it cannot be written.
  WUB_Status getFileTransferMessage(const char** data, uint32_t* length, bool native);
  // Lets the appended file results go once the message written out holds
  // them (a long list's are as large as the message): what
  // getFileTransferMessage gave stays valid, but it cannot write the
  // message out again.
  void releaseFileResults();
  WUB_Status setMessageString(const char* path, const char* value);
  WUB_Status setMessageString(const char* section, const char* subsection, const char* name,
                              const char* value);

  // The message text for the trace, with the value of every element the
  // helper library counts as a secret masked.
  static std::string maskedXML(const char* text, uint32_t length);
  static void traceXML(const char* text, uint32_t length);

 private:
  WUB_Status setXMLError(WUB_Status status, const char* api, int line);
  WUB_Status setAt(ZEMHANDLE handle, const std::string& path, const char* value);
  // As setAt, with the value escaped (WUB_EscapedText) when it cannot be
  // set as it stands.
  WUB_Status setResultAt(ZEMHANDLE handle, const std::string& path, const char* value);
  WUB_Status setEach(const char* section,
                     std::initializer_list<std::pair<const char*, const char*>> values);
  WUB_Status verifyValue(const char** value, uint32_t* length);
  WUB_Status extractMessage(bool native);
  // Writes the message with the kept file results in its file list.
  WUB_Status extractWithFileResults(bool native);

  ZEMHANDLE parsed_ = nullptr;
  ZEMHANDLE created_ = nullptr;
  ZEMHANDLE element_ = nullptr;
  ZEMBUFFER written_{};
  bool haveWritten_ = false;
  std::vector<const char*> values_;
  size_t next_ = 0;
  // The appended file results, and the message each is written through.
  std::string fileResults_;
  bool fileResultsNative_ = false;
  bool haveFileResults_ = false;
  bool fileResultsReleased_ = false;
  std::unique_ptr<WUB_XML> fileWriter_;
  // The optional values the writer's file element holds, one bit each.
  uint8_t fileWriterValues_ = 0;
  uint32_t filesWritten_ = 0;
  // Whether the last insertFileTransferFileResults found its element.
  bool filePositioned_ = false;
  std::string withFileResults_;
};
