// Translation of every file-transfer record between its internal and its
// wire form. Input routines take the record's wire bytes with the number of
// bytes really there (from the record's start to the message's end), convert
// EBCDIC text in place, and refuse with WUB_InvalidMsgFormat whatever does
// not fit: a short record, a text without its NUL, a number past its range,
// a length or offset outside the message. Output routines cannot fail; the
// target must hold the record's wire size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "wub_base.h"
#include "wub_records.h"

class WUB_Translate : public virtual WUB_Base {
 public:
  WUB_Translate() = default;

  // translate false skips the character conversion (a stored datagram that
  // was converted once). 72 for a version other than 104, 22 for an unknown
  // kind, 21 for a file number outside the file count.
  WUB_Status translateInputMsgHdr(uint8_t* msg, size_t size, WUB_Hdr* hdr, bool translate);
  WUB_Status translateOutputMsgHdr(const WUB_Hdr* hdr, uint8_t* msg);

  WUB_Status translateInputFileDescriptorMsg(const WUB_Hdr* hdr, uint8_t* msg, size_t size,
                                             WUB_FileDescriptor* fd);
  WUB_Status translateOutputFileDescriptorMsg(const WUB_FileDescriptor* fd, uint8_t* msg);

  WUB_Status translateInputExtendedFileDescriptorMsg(const WUB_Hdr* hdr, uint8_t* msg, size_t size,
                                                     WUB_ExtendedFileDescriptor* efd);
  WUB_Status translateOutputExtendedFileDescriptorMsg(const WUB_ExtendedFileDescriptor* efd,
                                                      uint8_t* msg);

  WUB_Status translateInputExtendedParametersMsg(const WUB_Hdr* hdr, uint8_t* msg, size_t size,
                                                 WUB_ExtendedParameters* ep);
  WUB_Status translateOutputExtendedParametersMsg(const WUB_ExtendedParameters* ep, uint8_t* msg);

  WUB_Status translateInputVSAMParametersMsg(const WUB_Hdr* hdr, uint8_t* msg, size_t size,
                                             WUB_VSAMAllocParms* vap);
  // A null msg writes nothing.
  WUB_Status translateOutputVSAMParametersMsg(const WUB_VSAMAllocParms* vap, uint8_t* msg);

  WUB_Status translateInputFileListElementMsg(const WUB_Hdr* hdr, uint8_t* msg, size_t size,
                                              WUB_FileElement* fe);
  WUB_Status translateOutputFileListElementMsg(const WUB_FileElement* fe, uint8_t* msg);

  WUB_Status translateInputDataMsg(const WUB_Hdr* hdr, uint8_t* msg, size_t size,
                                   WUB_DataDescriptor* dd);
  WUB_Status translateOutputDataMsg(const WUB_DataDescriptor* dd, uint8_t* msg);

  // One data record's fields; its data must lie within size as well.
  WUB_Status translateInputDataRecordMsg(const WUB_Hdr* hdr, uint8_t* msg, size_t size,
                                         WUB_DataRecord* dr);
  WUB_Status translateOutputDataRecordMsg(const WUB_Hdr* hdr, const WUB_DataRecord* dr,
                                          uint8_t* msg);

  // The data records of a whole datagram message (header already read):
  // the data descriptor's dataOffset and recordCount are checked against the
  // message, a record with recordLength 0 is the last one taken, and an
  // originalLength above maxOriginalLength is refused before anyone sizes a
  // buffer by it.
  WUB_Status readDatagramRecords(const WUB_Hdr* hdr, uint8_t* msg, size_t size,
                                 uint32_t maxOriginalLength, WUB_DataDescriptor* dd,
                                 std::vector<WUB_DataRecordView>* records);

  // The header part of the response is left zero: the caller read it.
  WUB_Status translateInputReceiveResponseMsg(const WUB_Hdr* hdr, uint8_t* msg, size_t size,
                                              WUB_ReceiveResponse* rr);
  WUB_Status translateOutputReceiveResponseMsg(const WUB_ReceiveResponse* rr, uint8_t* msg);

  // msg is the whole route message.
  WUB_Status translateInputRouteMsg(const WUB_Hdr* hdr, uint8_t* msg, size_t size,
                                    WUB_RouteData* rd);
  // capacity: bytes msg can hold; 90 when the route data does not fit.
  WUB_Status translateOutputRouteMsg(const WUB_RouteData* rd, uint8_t* msg, size_t capacity);
};
