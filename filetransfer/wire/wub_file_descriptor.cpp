// The file descriptor of requests and datagrams.
#include <cstring>

#include "wub_trace.h"
#include "wub_translate.h"
#include "wub_wire_fields.h"

RAS1_DEFINE_UNIT("wub");

WUB_Status WUB_Translate::translateInputFileDescriptorMsg(const WUB_Hdr* hdr, uint8_t* msg,
                                                          size_t size, WUB_FileDescriptor* fd) {
  RAS1_DEFINE_FUNCTION(trace);
  std::memset(fd, 0, sizeof *fd);
  if (msg == nullptr || size < WUB_FILE_DESCRIPTOR_SIZE) {
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  // The password travels transformed and must not go through the character
  // tables; the source password is never taken.
  uint8_t password[65];
  std::memcpy(password, msg + 3085, sizeof password);
  std::memset(msg + 3020, 0, 130);
  WUB_ConvertIfNeeded(hdr->drep, msg, WUB_FILE_DESCRIPTOR_SIZE);
  WUB_WireReader in(msg, WUB_FILE_DESCRIPTOR_SIZE);
  fd->flags = in.number32(0);
  fd->debugFlags = in.number32(10);
  fd->fileSize = in.number32(20);
  fd->blockSize = in.number32(30);
  fd->fileSpecHandle = in.number32(50);
  in.text(60, 129, fd->sourceBE);
  in.text(189, 129, fd->targetBE);
  in.text(318, 261, fd->sourceFilename);
  in.text(579, 261, fd->targetFilename);
  in.text(840, 1025, fd->sourcePath);
  in.text(1865, 1025, fd->targetPath);
  in.text(2890, 65, fd->sourceUserid);
  in.text(2955, 65, fd->targetUserid);
  std::memcpy(fd->targetPassword, password, sizeof password);
  std::memset(password, 0, sizeof password);
  return WUB_TraceExit(&trace, __LINE__, in.ok() ? WUB_Success : WUB_InvalidMsgFormat);
}

WUB_Status WUB_Translate::translateOutputFileDescriptorMsg(const WUB_FileDescriptor* fd,
                                                           uint8_t* msg) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_WireWriter out(msg, WUB_FILE_DESCRIPTOR_SIZE);
  out.number(0, 10, fd->flags);
  out.number(10, 10, fd->debugFlags);
  out.number(20, 10, fd->fileSize);
  out.number(30, 10, fd->blockSize);
  out.number(50, 10, fd->fileSpecHandle);
  out.text(60, 129, fd->sourceBE);
  out.text(189, 129, fd->targetBE);
  out.text(318, 261, fd->sourceFilename);
  out.text(579, 261, fd->targetFilename);
  out.text(840, 1025, fd->sourcePath);
  out.text(1865, 1025, fd->targetPath);
  out.text(2890, 65, fd->sourceUserid);
  out.text(2955, 65, fd->targetUserid);
  out.raw(3085, fd->targetPassword, 65);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}
