#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "wire_test_support.h"
#include "wub_translate.h"

namespace {

using wub_test::at;
using wub_test::kEbcdicDrep;
using wub_test::requestHeader;
using wub_test::toEbcdic;

WUB_FileDescriptor sampleDescriptor() {
  WUB_FileDescriptor fd{};
  fd.flags = WUB_FD_EXTENDED | WUB_FD_TEXT_MODE;
  fd.fileSize = 1234;
  fd.blockSize = 32000;
  fd.fileSpecHandle = 9;
  std::strcpy(fd.sourceBE, "SENDER_BE");
  std::strcpy(fd.targetFilename, "out.txt");
  std::strcpy(fd.targetPath, "in/box");
  std::strcpy(fd.targetUserid, "alice");
  std::strcpy(fd.sourcePassword, "never-sent");
  for (int i = 0; i < 64; ++i) fd.targetPassword[i] = static_cast<char>(0x80 + i);
  return fd;
}

TEST(WubFileDescriptor, FieldsSitAtTheirOffsets) {
  WUB_Translate t;
  WUB_FileDescriptor fd = sampleDescriptor();
  std::vector<uint8_t> wire(WUB_FILE_DESCRIPTOR_SIZE, 0xEE);
  t.translateOutputFileDescriptorMsg(&fd, wire.data());
  EXPECT_EQ(at(wire, 20, 10), "0000001234");
  EXPECT_EQ(at(wire, 40, 10), std::string(10, '\0'));
  EXPECT_EQ(at(wire, 579, 8), std::string("out.txt\0", 8));
  EXPECT_EQ(at(wire, 3020, 65), std::string(65, '\0'));  // the source password stays home
  EXPECT_EQ(std::memcmp(wire.data() + 3085, fd.targetPassword, 65), 0);

  WUB_Hdr hdr = requestHeader();
  WUB_FileDescriptor back;
  ASSERT_EQ(t.translateInputFileDescriptorMsg(&hdr, wire.data(), wire.size(), &back), WUB_Success);
  EXPECT_EQ(back.fileSize, 1234u);
  EXPECT_EQ(back.flags, fd.flags);
  EXPECT_STREQ(back.targetUserid, "alice");
  EXPECT_EQ(std::memcmp(back.targetPassword, fd.targetPassword, 65), 0);
}

TEST(WubFileDescriptor, EbcdicPeerKeepsThePasswordBytesAndDropsTheSourcePassword) {
  WUB_Translate t;
  WUB_FileDescriptor fd = sampleDescriptor();
  std::vector<uint8_t> wire(WUB_FILE_DESCRIPTOR_SIZE);
  t.translateOutputFileDescriptorMsg(&fd, wire.data());
  toEbcdic(wire, 0, 3085);
  std::memset(wire.data() + 3020, 0xC1, 10);  // a peer that sends one anyway
  WUB_Hdr hdr = requestHeader();
  hdr.drep = WUB_UnpackDrep(kEbcdicDrep);
  WUB_FileDescriptor back;
  ASSERT_EQ(t.translateInputFileDescriptorMsg(&hdr, wire.data(), wire.size(), &back), WUB_Success);
  EXPECT_EQ(back.fileSize, 1234u);
  EXPECT_STREQ(back.targetPath, "in/box");
  EXPECT_EQ(std::memcmp(back.targetPassword, fd.targetPassword, 65), 0);
  EXPECT_EQ(std::string(back.sourcePassword, 65), std::string(65, '\0'));
}

TEST(WubFileDescriptor, ShortOrUnterminatedIsRefused) {
  WUB_Translate t;
  WUB_FileDescriptor fd = sampleDescriptor();
  std::vector<uint8_t> wire(WUB_FILE_DESCRIPTOR_SIZE);
  t.translateOutputFileDescriptorMsg(&fd, wire.data());
  WUB_Hdr hdr = requestHeader();
  WUB_FileDescriptor back;
  EXPECT_EQ(t.translateInputFileDescriptorMsg(&hdr, wire.data(), wire.size() - 1, &back),
            WUB_InvalidMsgFormat);
  std::memset(wire.data() + 2890, 'u', 65);
  EXPECT_EQ(t.translateInputFileDescriptorMsg(&hdr, wire.data(), wire.size(), &back),
            WUB_InvalidMsgFormat);
}

TEST(WubExtendedRecords, AllocationParametersAndCheckpointInterval) {
  WUB_Translate t;
  WUB_ExtendedFileDescriptor efd{};
  efd.flags = WUB_EFD_EXTENDED_PARMS;
  efd.codepage = 1047;
  std::strcpy(efd.targetVolser, "VOL001");
  std::strcpy(efd.os390Parms.allocRecordFormat, "FB");
  std::strcpy(efd.os390Parms.allocDisp, "NEW");
  efd.os390Parms.allocBlocksize = 27998;
  efd.os390Parms.allocLrecl = 80;
  efd.os390Parms.allocPrimary = 10;
  std::vector<uint8_t> wire(WUB_EXTENDED_FILE_DESCRIPTOR_SIZE);
  t.translateOutputExtendedFileDescriptorMsg(&efd, wire.data());
  EXPECT_EQ(at(wire, 136, 10), "2799800080");
  WUB_Hdr hdr = requestHeader();
  WUB_ExtendedFileDescriptor back;
  ASSERT_EQ(t.translateInputExtendedFileDescriptorMsg(&hdr, wire.data(), wire.size(), &back),
            WUB_Success);
  EXPECT_EQ(back.codepage, 1047u);
  EXPECT_STREQ(back.targetVolser, "VOL001");
  EXPECT_STREQ(back.os390Parms.allocDisp, "NEW");
  EXPECT_EQ(back.os390Parms.allocLrecl, 80);
  EXPECT_EQ(back.os390Parms.allocPrimary, 10u);

  // Flags other than the mode's are not sent; without the mode the area
  // behind the interval is zero bytes.
  WUB_ExtendedParameters ep{0xFE, 25, 0755};
  std::vector<uint8_t> epWire(WUB_EXTENDED_PARAMETERS_SIZE, 0xEE);
  t.translateOutputExtendedParametersMsg(&ep, epWire.data());
  EXPECT_EQ(at(epWire, 0, 20), "00000000000000000025");
  EXPECT_EQ(at(epWire, 20, 1024), std::string(1024, '\0'));
  WUB_ExtendedParameters epBack;
  ASSERT_EQ(t.translateInputExtendedParametersMsg(&hdr, epWire.data(), epWire.size(), &epBack),
            WUB_Success);
  EXPECT_EQ(epBack.checkpointInterval, 25u);
  EXPECT_EQ(epBack.flags, 0u);
  EXPECT_EQ(epBack.sourceMode, 0u);

  ep = {WUB_EP_SOURCE_MODE, 5, 0600};
  t.translateOutputExtendedParametersMsg(&ep, epWire.data());
  EXPECT_EQ(at(epWire, 0, 30), "000000000100000000050000000384");
  ASSERT_EQ(t.translateInputExtendedParametersMsg(&hdr, epWire.data(), epWire.size(), &epBack),
            WUB_Success);
  EXPECT_EQ(epBack.flags, WUB_EP_SOURCE_MODE);
  EXPECT_EQ(epBack.sourceMode, 0600u);
  // A mode beyond the permission bits is refused.
  std::memcpy(epWire.data() + 20, "0000004095", 10);
  EXPECT_EQ(t.translateInputExtendedParametersMsg(&hdr, epWire.data(), epWire.size(), &epBack),
            WUB_InvalidMsgFormat);
}

TEST(WubVsamRecords, SectionsRoundTripAndNullTargetWritesNothing) {
  WUB_Translate t;
  WUB_VSAMAllocParms vap{};
  std::strcpy(vap.cluster.name, "HLQ.CLUSTER");
  vap.cluster.flags.attr1 = 0xAB;
  vap.cluster.flags.xaciflag = 0x01;
  vap.cluster.CISize = 4096;
  vap.cluster.secondary = 7;
  vap.data.CISize = 8192;
  vap.data.bufferSpace = 3;
  std::strcpy(vap.index.owner, "OWNER");
  vap.index.secondary = 11;
  std::vector<uint8_t> wire(WUB_VSAM_PARMS_SIZE);
  t.translateOutputVSAMParametersMsg(&vap, wire.data());
  EXPECT_EQ(at(wire, 126, 2), "AB");
  EXPECT_EQ(at(wire, 156, 10), "0000004096");
  EXPECT_EQ(at(wire, 329 + 30, 10), "0000008192");  // the data section's own order
  WUB_Hdr hdr = requestHeader();
  WUB_VSAMAllocParms back;
  ASSERT_EQ(t.translateInputVSAMParametersMsg(&hdr, wire.data(), wire.size(), &back), WUB_Success);
  EXPECT_STREQ(back.cluster.name, "HLQ.CLUSTER");
  EXPECT_EQ(back.cluster.flags.attr1, 0xAB);
  EXPECT_EQ(back.cluster.flags.xaciflag, 0x01);
  EXPECT_EQ(back.cluster.secondary, 7u);
  EXPECT_EQ(back.data.CISize, 8192u);
  EXPECT_EQ(back.data.bufferSpace, 3u);
  EXPECT_STREQ(back.index.owner, "OWNER");
  EXPECT_EQ(back.index.secondary, 11u);
  EXPECT_EQ(t.translateOutputVSAMParametersMsg(&vap, nullptr), WUB_Success);

  // Flags are two hexadecimal digits, either case; anything else refuses the record.
  const struct {
    const char* flag;
    WUB_Status status;
  } flags[] = {{"ab", WUB_Success}, {"0G", WUB_InvalidMsgFormat},   {"A ", WUB_InvalidMsgFormat},
               {" A", WUB_Success}, {"\0\0", WUB_InvalidMsgFormat}, {"-1", WUB_InvalidMsgFormat}};
  for (const auto& c : flags) {
    std::vector<uint8_t> edited = wire;
    std::memcpy(edited.data() + 126, c.flag, 2);
    EXPECT_EQ(t.translateInputVSAMParametersMsg(&hdr, edited.data(), edited.size(), &back),
              c.status)
        << c.flag;
  }
}

TEST(WubFileElement, RoundTrips) {
  WUB_Translate t;
  WUB_FileElement fe{};
  fe.number1 = 1;
  fe.number3 = 3;
  std::strcpy(fe.filename, "a.txt");
  std::strcpy(fe.path, "dir");
  std::vector<uint8_t> wire(WUB_FILE_ELEMENT_SIZE);
  t.translateOutputFileListElementMsg(&fe, wire.data());
  EXPECT_EQ(at(wire, 30, 10), std::string(10, '\0'));
  WUB_Hdr hdr = requestHeader();
  WUB_FileElement back;
  ASSERT_EQ(t.translateInputFileListElementMsg(&hdr, wire.data(), wire.size(), &back), WUB_Success);
  EXPECT_EQ(back.number3, 3u);
  EXPECT_STREQ(back.filename, "a.txt");
  EXPECT_STREQ(back.path, "dir");
}

TEST(WubReceiveResponse, ErrorInfoOnlyWithItsFlag) {
  WUB_Translate t;
  WUB_ReceiveResponse rr{};
  rr.header = requestHeader(WUB_MSG_COMPLETION_RESPONSE);
  rr.header.fileCount = 0;
  rr.status = WUB_FileIOError;
  rr.flags = WUB_RESPONSE_ERROR_INFO;
  rr.restartDatagram = 12;
  std::strcpy(rr.errorValue, "disk full");
  std::strcpy(rr.targetBE, "RECEIVER_BE");
  std::strcpy(rr.errorInfo, "write failed");
  std::vector<uint8_t> wire(WUB_RECEIVE_RESPONSE_SIZE);
  t.translateOutputReceiveResponseMsg(&rr, wire.data());
  EXPECT_EQ(at(wire, 3196, 10), "0000000013");
  WUB_Hdr hdr;
  ASSERT_EQ(t.translateInputMsgHdr(wire.data(), wire.size(), &hdr, true), WUB_Success);
  WUB_ReceiveResponse back;
  ASSERT_EQ(t.translateInputReceiveResponseMsg(&hdr, wire.data(), wire.size(), &back), WUB_Success);
  EXPECT_EQ(back.status, WUB_FileIOError);
  EXPECT_EQ(back.restartDatagram, 12u);
  EXPECT_STREQ(back.errorValue, "disk full");
  EXPECT_STREQ(back.errorInfo, "write failed");
  EXPECT_EQ(back.header.version, 0);  // the caller holds the header

  std::memcpy(wire.data() + 3206, "0000000000", 10);
  ASSERT_EQ(t.translateInputReceiveResponseMsg(&hdr, wire.data(), wire.size(), &back), WUB_Success);
  EXPECT_STREQ(back.errorInfo, "");
  EXPECT_EQ(t.translateInputReceiveResponseMsg(&hdr, wire.data(), wire.size() - 3, &back),
            WUB_InvalidMsgFormat);
}

TEST(WubRoute, LengthMustFitTheMessage) {
  WUB_Translate t;
  const char payload[] = "route:A>B";
  WUB_RouteData rd{};
  rd.header = requestHeader(WUB_MSG_ROUTE_REQUEST);
  rd.routeFlags = 5;
  rd.routeLength = sizeof payload - 1;
  rd.routeData = reinterpret_cast<const uint8_t*>(payload);
  std::vector<uint8_t> wire(WUB_ROUTE_DATA_OFFSET + rd.routeLength);
  EXPECT_EQ(t.translateOutputRouteMsg(&rd, wire.data(), wire.size() - 1),
            WUB_InsufficientBufferSize);
  ASSERT_EQ(t.translateOutputRouteMsg(&rd, wire.data(), wire.size()), WUB_Success);
  WUB_Hdr hdr;
  ASSERT_EQ(t.translateInputMsgHdr(wire.data(), wire.size(), &hdr, true), WUB_Success);
  WUB_RouteData back;
  ASSERT_EQ(t.translateInputRouteMsg(&hdr, wire.data(), wire.size(), &back), WUB_Success);
  EXPECT_EQ(back.routeFlags, 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.routeData), back.routeLength),
            "route:A>B");
  EXPECT_EQ(t.translateInputRouteMsg(&hdr, wire.data(), wire.size() - 1, &back),
            WUB_InvalidMsgFormat);
  EXPECT_EQ(back.routeData, nullptr);
}

}  // namespace
