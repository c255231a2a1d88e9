/*
 * Checks the bytes built for the agent without needing an agent: record lengths against their
 * counts, the alert's layout word by word, and the published initialisation details for leaked
 * pointers or credentials. The expected sizes and offsets are written as plain numbers, so a
 * change of layout fails here even if the code's own constants change with it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hozbase/anchor_layout.h"
#include "hozbase/record_types.h"
#include "init_details.h"
#include "reporting.h"

namespace hozspipe {
namespace {

TEST(RecordBytes, EachRecordHasTheLengthItsCountGives) {
  // The filler 0xEE tells the core's bytes from the zeros written in place of the spare slot. The
  // extra entries keep every read inside the buffer.
  std::vector<unsigned char> ete(sizeof(PYLETEACCUM) + 3 * sizeof(PYLETEACCUMENTRY), 0xEE);
  auto& header = *reinterpret_cast<PYLETEACCUM*>(ete.data());
  header.NumEntries = 2;
  const auto eteBytes = EteBytes(header);
  // Header, two entries and the spare slot: 172 + 3 * 1020.
  EXPECT_EQ(eteBytes.size(), 3232u);
  // The spare slot goes out as zeros, not as the core's scratch.
  EXPECT_EQ(eteBytes[172 + 2 * 1020], 0);
  EXPECT_EQ(eteBytes[172 + 2 * 1020 - 1], 0xEE);
  header.NumEntries = 0;
  // No entries still leaves the spare slot: 172 + 1020.
  EXPECT_EQ(EteBytes(header).size(), 1192u);

  PYLETEPERF perf{};
  perf.Header.NumSamples = 1;
  EXPECT_EQ(PerformanceBytes(&perf).size(), 1288u);

  PYLETEINFLIGHT inflight{};
  std::vector<unsigned char> flow(812 + 3 * 944, 0);
  reinterpret_cast<PYLWFLOW_5*>(flow.data())->RouteCount = 3;
  // In-flight record, workflow header and three routes: 1532 + 812 + 3 * 944 = 5176. With no
  // routes the workflow header still goes out, which gives 2344.
  EXPECT_EQ(InFlightBytes(inflight, reinterpret_cast<PYLWFLOW_5*>(flow.data())).size(), 5176u);
  reinterpret_cast<PYLWFLOW_5*>(flow.data())->RouteCount = 0;
  EXPECT_EQ(InFlightBytes(inflight, reinterpret_cast<PYLWFLOW_5*>(flow.data())).size(), 2344u);
  EXPECT_EQ(InFlightBytes(inflight, nullptr).size(), 1532u);
}

TEST(RecordBytes, AnAlertIsBuiltFieldByFieldWithoutAddresses) {
  char data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  char text[] = "abc";
  PYLLOGDATA_1 alert{};
  alert.Signature = 0x594C4C44;
  alert.Version = 1;
  alert.Severity = 2;
  alert.pUserText = text;
  alert.DataBuf.BufLen = sizeof data;
  alert.DataBuf.pBuffer = data;
  alert.DataLen = 10;
  const auto bytes = AlertBytes(alert);
  // 36 header bytes, 10 of data, 3 of text and the closing zero.
  ASSERT_EQ(bytes.size(), 50u);
  EXPECT_EQ(hoz::RecordWord(bytes.data(), 50, 0), 0x594C4C44u);
  EXPECT_EQ(hoz::RecordWord(bytes.data(), 50, 16), 0u) << "no text address";
  EXPECT_EQ(hoz::RecordWord(bytes.data(), 50, 28), 0u) << "no buffer address";
  EXPECT_EQ(hoz::RecordWord(bytes.data(), 50, 32), 10u);
  EXPECT_EQ(std::memcmp(bytes.data() + 36, data, 10), 0);
  EXPECT_EQ(hoz::AlertUserText(bytes.data(), 50), "abc");
  EXPECT_EQ(bytes[49], 0);
  PYLLOGDATA_1 empty{};
  // With neither data nor text, the header and the closing zero remain: 36 + 1.
  EXPECT_EQ(AlertBytes(empty).size(), 37u);
  // A data length beyond the caller's buffer takes only what is there.
  alert.DataLen = 1000;
  EXPECT_EQ(AlertBytes(alert).size(), 50u);
}

TEST(RecordBytes, ThePublishedDetailsHoldNoPointerAndNoCredential) {
  static const char user[] = "cn=binder,o=demo";
  static const char password[] = "secret-of-the-directory";
  PYLINITDTL details{};
  details.Version = 5;
  std::strcpy(details.InputQueue, "DEMO.REQUESTS");
  details.SmCtrl.PerfType = 0x80;
  details.SmCtrl.ExitWords[0] = 1234;
  details.ConnectType = 3;
  details.DirectoryUser = user;
  details.DirectoryPassword = password;
  hoz::InitDtlImage image;
  WriteInitDtlImage(image, details);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&image);
  EXPECT_EQ(hoz::RecordWord(bytes, sizeof image, 0), 5u);
  EXPECT_EQ(hoz::RecordText(bytes, sizeof image, 4, 132), "DEMO.REQUESTS");
  EXPECT_EQ(hoz::RecordWord(bytes, sizeof image, 268 + 276), 0x80u);
  EXPECT_EQ(hoz::RecordWord(bytes, sizeof image, 580), 1234u);
  EXPECT_EQ(hoz::RecordWord(bytes, sizeof image, 588), 3u);
  EXPECT_EQ(hoz::RecordWord(bytes, sizeof image, 996), PYLINITDTL_MARKER);
  EXPECT_EQ(hoz::RecordWord(bytes, sizeof image, 1140), 0u);
  EXPECT_EQ(hoz::RecordWord(bytes, sizeof image, 1144), 0u);
  // Built with an explicit length, since the image holds zero bytes that would otherwise end the
  // string early and hide what follows.
  const std::string all(reinterpret_cast<const char*>(bytes), sizeof image);
  EXPECT_EQ(all.find("secret"), std::string::npos);
  EXPECT_EQ(all.find("binder"), std::string::npos);
  // Steps one byte at a time, so that a pointer copied to an unaligned place is found too;
  // `memcpy` makes such reads valid.
  for (size_t at = 0; at + sizeof(void*) <= sizeof image; ++at) {
    uintptr_t word;
    std::memcpy(&word, bytes + at, sizeof word);
    EXPECT_NE(word, reinterpret_cast<uintptr_t>(user));
    EXPECT_NE(word, reinterpret_cast<uintptr_t>(password));
  }
}

}  // namespace
}  // namespace hozspipe
