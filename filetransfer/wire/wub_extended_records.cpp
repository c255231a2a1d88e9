// The optional records of requests and datagrams: extended file descriptor,
// extended parameters and the file list element.
#include <cstring>

#include "wub_trace.h"
#include "wub_translate.h"
#include "wub_wire_fields.h"

RAS1_DEFINE_UNIT("wub");

WUB_Status WUB_Translate::translateInputExtendedFileDescriptorMsg(const WUB_Hdr* hdr, uint8_t* msg,
                                                                  size_t size,
                                                                  WUB_ExtendedFileDescriptor* efd) {
  RAS1_DEFINE_FUNCTION(trace);
  std::memset(efd, 0, sizeof *efd);
  if (msg == nullptr || size < WUB_EXTENDED_FILE_DESCRIPTOR_SIZE) {
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  WUB_ConvertIfNeeded(hdr->drep, msg, WUB_EXTENDED_FILE_DESCRIPTOR_SIZE);
  WUB_WireReader in(msg, WUB_EXTENDED_FILE_DESCRIPTOR_SIZE);
  WUB_OS390AllocParms& p = efd->os390Parms;
  efd->flags = in.number32(0);
  efd->codepage = in.number32(10);
  in.text(20, 9, efd->targetVolser);
  in.text(29, 5, p.allocRecordFormat);
  in.text(34, 12, p.allocDASDUnit);
  in.text(46, 9, p.allocDsOrg);
  in.text(55, 9, p.allocVolumeSerial);
  in.text(64, 12, p.allocSpaceUnit);
  in.text(76, 9, p.allocMgmtClass);
  in.text(85, 9, p.allocStorageClass);
  in.text(94, 6, p.allocDisp);
  in.text(100, 6, p.allocVsamType);
  p.allocPrimary = in.number32(106);
  p.allocSecondary = in.number32(116);
  p.allocDirBlocks = in.number32(126);
  p.allocBlocksize = in.number16(136);
  p.allocLrecl = in.number16(141);
  return WUB_TraceExit(&trace, __LINE__, in.ok() ? WUB_Success : WUB_InvalidMsgFormat);
}

WUB_Status WUB_Translate::translateOutputExtendedFileDescriptorMsg(
    const WUB_ExtendedFileDescriptor* efd, uint8_t* msg) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_WireWriter out(msg, WUB_EXTENDED_FILE_DESCRIPTOR_SIZE);
  const WUB_OS390AllocParms& p = efd->os390Parms;
  out.number(0, 10, efd->flags);
  out.number(10, 10, efd->codepage);
  out.text(20, 9, efd->targetVolser);
  out.text(29, 5, p.allocRecordFormat);
  out.text(34, 12, p.allocDASDUnit);
  out.text(46, 9, p.allocDsOrg);
  out.text(55, 9, p.allocVolumeSerial);
  out.text(64, 12, p.allocSpaceUnit);
  out.text(76, 9, p.allocMgmtClass);
  out.text(85, 9, p.allocStorageClass);
  out.text(94, 6, p.allocDisp);
  out.text(100, 6, p.allocVsamType);
  out.number(106, 10, p.allocPrimary);
  out.number(116, 10, p.allocSecondary);
  out.number(126, 10, p.allocDirBlocks);
  out.number(136, 5, p.allocBlocksize);
  out.number(141, 5, p.allocLrecl);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_Translate::translateInputExtendedParametersMsg(const WUB_Hdr* hdr, uint8_t* msg,
                                                              size_t size,
                                                              WUB_ExtendedParameters* ep) {
  RAS1_DEFINE_FUNCTION(trace);
  std::memset(ep, 0, sizeof *ep);
  if (msg == nullptr || size < WUB_EXTENDED_PARAMETERS_SIZE) {
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  WUB_ConvertIfNeeded(hdr->drep, msg, WUB_EXTENDED_PARAMETERS_SIZE);
  WUB_WireReader in(msg, WUB_EXTENDED_PARAMETERS_SIZE);
  ep->flags = in.number32(0);
  ep->checkpointInterval = in.number32(10);
  if (ep->flags & WUB_EP_SOURCE_MODE) {
    ep->sourceMode = in.number32(20);
    if (ep->sourceMode > 0777) return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  return WUB_TraceExit(&trace, __LINE__, in.ok() ? WUB_Success : WUB_InvalidMsgFormat);
}

WUB_Status WUB_Translate::translateOutputExtendedParametersMsg(const WUB_ExtendedParameters* ep,
                                                               uint8_t* msg) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_WireWriter out(msg, WUB_EXTENDED_PARAMETERS_SIZE);
  // Only the mode's bit is a flag of ours; without it the area behind the
  // interval stays zero bytes, as a peer that knows no mode sends it.
  const bool mode = ep->flags & WUB_EP_SOURCE_MODE;
  out.number(0, 10, mode ? WUB_EP_SOURCE_MODE : 0);
  out.number(10, 10, ep->checkpointInterval);
  if (mode) out.number(20, 10, ep->sourceMode & 0777);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_Translate::translateInputFileListElementMsg(const WUB_Hdr* hdr, uint8_t* msg,
                                                           size_t size, WUB_FileElement* fe) {
  RAS1_DEFINE_FUNCTION(trace);
  std::memset(fe, 0, sizeof *fe);
  if (msg == nullptr || size < WUB_FILE_ELEMENT_SIZE) {
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  WUB_ConvertIfNeeded(hdr->drep, msg, WUB_FILE_ELEMENT_SIZE);
  WUB_WireReader in(msg, WUB_FILE_ELEMENT_SIZE);
  fe->number1 = in.number32(0);
  fe->number2 = in.number32(10);
  fe->number3 = in.number32(20);
  in.text(40, 261, fe->filename);
  in.text(301, 1025, fe->path);
  in.text(1326, 65, fe->userid);
  in.text(1391, 65, fe->password);
  return WUB_TraceExit(&trace, __LINE__, in.ok() ? WUB_Success : WUB_InvalidMsgFormat);
}

WUB_Status WUB_Translate::translateOutputFileListElementMsg(const WUB_FileElement* fe,
                                                            uint8_t* msg) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_WireWriter out(msg, WUB_FILE_ELEMENT_SIZE);
  out.number(0, 10, fe->number1);
  out.number(10, 10, fe->number2);
  out.number(20, 10, fe->number3);
  out.text(40, 261, fe->filename);
  out.text(301, 1025, fe->path);
  out.text(1326, 65, fe->userid);
  out.text(1391, 65, fe->password);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}
