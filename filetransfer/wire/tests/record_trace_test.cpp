// The detail traces of the wire records: labels padded to 33 characters,
// texts cut at their width, passwords never shown, nothing without the
// detail level.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "vela_test/trace_capture.h"
#include "wub_base.h"
#include "wub_records.h"

namespace {

std::string labelled(const std::string& label, const std::string& value) {
  return label + std::string(33 - label.size(), ' ') + value;
}

class WireRecordTrace : public testing::Test {
 protected:
  bool traced(const std::string& text) const {
    for (const std::string& line : capture_->lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::optional<vela_test::TraceCapture> capture_{std::in_place};
  WUB_Base base_;
};

TEST_F(WireRecordTrace, TheFileDescriptorShowsEveryFieldButThePasswords) {
  WUB_FileDescriptor fd{};
  fd.flags = 0x40000400;
  fd.debugFlags = 0x1F;
  fd.fileSize = 1234;
  fd.blockSize = 32000;
  fd.fileSpecHandle = 4000000000u;
  std::strcpy(fd.sourceBE, "SENDER_BE");
  std::strcpy(fd.targetPath, "in/box");
  std::strcpy(fd.targetUserid, "alice");
  std::strcpy(fd.sourcePassword, "never-shown");
  std::memset(fd.targetPassword, 'Q', sizeof fd.targetPassword);
  base_.traceFileDescriptor(fd);
  const std::string expected[] = {
      labelled("fileDescriptor.sourceBE:", "SENDER_BE"),
      labelled("fileDescriptor.targetPath:", "in/box"),
      labelled("fileDescriptor.targetUserid:", "alice"),
      labelled("fileDescriptor.flags:", "40000400"),
      labelled("fileDescriptor.debugFlags:", "0000001F"),
      labelled("fileDescriptor.fileSize:", "1234"),
      labelled("fileDescriptor.blockSize:", "32000"),
      labelled("fileDescriptor.fileSpecHandle:", "4000000000"),
  };
  for (const std::string& line : expected) EXPECT_TRUE(traced(line)) << line;
  EXPECT_FALSE(traced("never-shown"));
  EXPECT_FALSE(traced("QQQQ"));
  EXPECT_FALSE(traced("Password"));
}

TEST_F(WireRecordTrace, TheExtendedDescriptorCarriesTheAllocationParameters) {
  WUB_ExtendedFileDescriptor efd{};
  efd.flags = 0x90000000;
  efd.codepage = 1047;
  std::strcpy(efd.targetVolser, "VOL001");
  std::strcpy(efd.os390Parms.allocRecordFormat, "FB");
  std::strcpy(efd.os390Parms.allocDASDUnit, "SYSDA");
  std::strcpy(efd.os390Parms.allocVolumeSerial, "VOL001");
  efd.os390Parms.allocPrimary = 10;
  efd.os390Parms.allocLrecl = 80;
  base_.traceExtendedFileDescriptor(efd);
  const std::string expected[] = {
      labelled("fileDescriptor.flags:", "90000000"),
      labelled("fileDescriptor.codepage:", "1047"),
      labelled("fileDescriptor.targetVolser:", "VOL001"),
      labelled("os390Parms.allocRecordFormat:", "FB   "),
      labelled("os390Parms.allocDASDUnit:", "SYSDA       "),
      labelled("os390Parms.allocVolumeSerial:", "VOL001   "),
      labelled("os390Parms.allocPrimary:", "10"),
      labelled("os390Parms.allocLrecl:", "80"),
      labelled("os390Parms.allocDirBlocks:", "0"),
  };
  for (const std::string& line : expected) EXPECT_TRUE(traced(line)) << line;
}

TEST_F(WireRecordTrace, TheVsamParametersShowEachSectionFromItsOwnFields) {
  WUB_VSAMAllocParms parms{};
  std::strcpy(parms.cluster.name, "HLQ.CLUSTER");
  std::memcpy(parms.cluster.expiry, "2026.365X", 9);  // the whole width, no NUL
  parms.cluster.flags.attr1 = 0x0A;
  parms.cluster.CISize = 4096;
  parms.data.flags.xaciflag = 0xF0;
  parms.data.secondary = 7;
  std::strcpy(parms.index.owner, "OWNER1");
  parms.index.maxRecordSize = 505;
  base_.traceVSAMAllocParms(parms);
  const std::string expected[] = {
      "cluster:",
      "   name:           \"HLQ.CLUSTER\"",
      "   expiry:         \"2026.365X\"",
      "   attr1:            0x0A",
      "   CISize:           4096",
      "data:",
      "   xaciflag:         0xF0",
      "   secondary:        7",
      "index:",
      "   owner:          \"OWNER1\"",
      "   maxRecordSize:    505",
  };
  for (const std::string& line : expected) EXPECT_TRUE(traced(line)) << line;
}

TEST_F(WireRecordTrace, TheResponseShowsItsStatusRestartAndTexts) {
  WUB_ReceiveResponse response{};
  response.status = 121;
  response.flags = 0x80000000;
  response.restartDatagram = 3;
  response.restartPosition = 96000;
  std::strcpy(response.errorValue, "out.txt");
  std::strcpy(response.targetBE, "RECEIVER_BE");
  base_.traceResponse(response);
  const std::string expected[] = {
      labelled("response.status:", "121"),         labelled("response.flags:", "80000000"),
      labelled("response.restartDatagram:", "3"),  labelled("response.restartPosition:", "96000"),
      labelled("response.errorValue:", "out.txt"), labelled("response.targetBE:", "RECEIVER_BE"),
      labelled("response.errorInfo:", ""),
  };
  for (const std::string& line : expected) EXPECT_TRUE(traced(line)) << line;
}

TEST_F(WireRecordTrace, NothingIsWrittenWithoutTheDetailLevel) {
  capture_.reset();
  capture_.emplace("ERROR");
  WUB_FileDescriptor fd{};
  std::strcpy(fd.sourceBE, "SENDER_BE");
  base_.traceFileDescriptor(fd);
  base_.traceOS390AllocParms(WUB_OS390AllocParms{});
  base_.traceVSAMAllocParms(WUB_VSAMAllocParms{});
  base_.traceResponse(WUB_ReceiveResponse{});
  EXPECT_TRUE(capture_->lines().empty()) << capture_->lines().front();
}

}  // namespace
