/*
 * Checks the reader of FFDC dump files against small dumps built in memory and written to a
 * temporary folder. A dump is a header, starting with signature and version, followed by records
 * of fixed size. The header cases run through both the stream calls and the one-step summary call,
 * which must agree. The other tests read records by number, read a truncated record, and pass
 * missing arguments. Buffers are often filled with 0xEE first, so that untouched, copied and
 * cleared contents can be told apart.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pylxtra/pyl_ffdc_reader.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Writes the low byte first whatever the host's byte order: version 2 becomes 02 00 00 00. The
// caller must have sized the vector to hold four bytes from the offset.
void putWord(Bytes& bytes, size_t offset, uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(word >> (8 * i));
}

// A dump of the given signature and version with `records` records; record
// n is filled with the byte n + 1.
Bytes dump(uint32_t signature, uint32_t version, size_t records) {
  Bytes bytes(PYLFFDC_HEADER_SIZE + records * PYLFFDC_RECORD_SIZE, 0);
  putWord(bytes, 0, signature);
  putWord(bytes, 4, version);
  // Each remaining header byte holds its own offset, cut to eight bits, so a shifted or incomplete
  // copy shows up in the comparison.
  for (size_t i = 8; i < PYLFFDC_HEADER_SIZE; ++i) bytes[i] = static_cast<unsigned char>(i);
  for (size_t n = 0; n < records; ++n)
    std::fill_n(bytes.begin() + PYLFFDC_HEADER_SIZE + n * PYLFFDC_RECORD_SIZE, PYLFFDC_RECORD_SIZE,
                static_cast<unsigned char>(n + 1));
  return bytes;
}

// Gives each test a folder that is created before it and removed with its contents afterwards. The
// process id in the name keeps test processes running at the same time apart.
class FfdcReader : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("pylxtra_ffdc_" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string write(const std::string& name, const Bytes& bytes) {
    const fs::path path = folder_ / name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test opens it by path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  fs::path folder_;
};

// A nonzero raw asks for the header without signature and version checks. copied tells whether the
// caller's buffer is expected to be filled.
struct HeaderCase {
  const char* title;
  Bytes bytes;
  int32_t raw;
  int32_t expected;
  bool copied;
};

// FfdcReader already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class FfdcReaderHeader : public FfdcReader, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(FfdcReaderHeader, ChecksAndCopies) {
  const HeaderCase& c = GetParam();
  const std::string path = write("pylTrace.FDC", c.bytes);
  FILE* stream = nullptr;
  ASSERT_EQ(pylFFDCOpen(path.c_str(), &stream), PYLFFDC_OK);
  // After a failed read these bytes must still be 0xEE, so a rejected header never reaches the
  // caller's buffer.
  Bytes header(PYLFFDC_HEADER_SIZE, 0xEE);
  EXPECT_EQ(pylFFDCReadHdr(stream, header.data(), c.raw), c.expected) << c.title;
  EXPECT_EQ(pylFFDCClose(stream), PYLFFDC_OK);
  if (c.copied)
    EXPECT_TRUE(std::equal(header.begin(), header.end(), c.bytes.begin())) << c.title;
  else
    EXPECT_EQ(header, Bytes(PYLFFDC_HEADER_SIZE, 0xEE)) << c.title;

  // The summary call takes no raw argument, so it is compared with the checked read only. Result
  // and buffer contents must both match.
  if (!c.raw) {
    Bytes summary(PYLFFDC_HEADER_SIZE, 0xEE);
    EXPECT_EQ(pylFFDCReadSummary(path.c_str(), summary.data()), c.expected) << c.title;
    EXPECT_EQ(summary, header) << c.title;
  }
}

Bytes shortFile() {
  Bytes bytes = dump(PYLFFDC_SIGNATURE, 2, 0);
  bytes.resize(PYLFFDC_HEADER_SIZE - 1);
  return bytes;
}

// Version 1 has its own result, distinct from the unknown version 3. Raw mode accepts an old
// version or a wrong signature but still needs a complete header, so a file one byte short fails
// in both modes.
INSTANTIATE_TEST_SUITE_P(
    Headers, FfdcReaderHeader,
    ::testing::Values(
        HeaderCase{"version 2", dump(PYLFFDC_SIGNATURE, 2, 3), 0, PYLFFDC_OK, true},
        HeaderCase{"version 1", dump(PYLFFDC_SIGNATURE, 1, 3), 0, PYLFFDC_UNSUPPORTED_VERSION,
                   false},
        HeaderCase{"version 1 raw", dump(PYLFFDC_SIGNATURE, 1, 3), 1, PYLFFDC_OK, true},
        HeaderCase{"version 3", dump(PYLFFDC_SIGNATURE, 3, 0), 0, PYLFFDC_BAD_VERSION, false},
        HeaderCase{"bad signature", dump(0x43444641, 2, 0), 0, PYLFFDC_BAD_SIGNATURE, false},
        HeaderCase{"bad signature raw", dump(0x43444641, 2, 0), 1, PYLFFDC_OK, true},
        HeaderCase{"short", shortFile(), 0, PYLFFDC_IO_ERROR, false},
        HeaderCase{"short raw", shortFile(), 1, PYLFFDC_IO_ERROR, false},
        HeaderCase{"empty", Bytes{}, 0, PYLFFDC_IO_ERROR, false}));

TEST_F(FfdcReader, ReadsRecordsByNumber) {
  const std::string path = write("records.FDC", dump(PYLFFDC_SIGNATURE, 2, 3));
  FILE* stream = nullptr;
  ASSERT_EQ(pylFFDCOpen(path.c_str(), &stream), PYLFFDC_OK);
  unsigned char record[PYLFFDC_RECORD_SIZE];
  // Reading out of order shows that the position comes from the record number and not from where
  // the last read ended.
  for (uint32_t n : {2u, 0u, 1u}) {
    ASSERT_EQ(pylFFDCReadRecord(stream, n, record), PYLFFDC_OK);
    EXPECT_EQ(Bytes(record, record + sizeof record), Bytes(PYLFFDC_RECORD_SIZE, n + 1));
  }
  // Unlike a header buffer, a record buffer is cleared when the read fails: 0xEE has to turn into
  // zeros.
  std::fill_n(record, sizeof record, 0xEE);
  EXPECT_EQ(pylFFDCReadRecord(stream, 3, record), PYLFFDC_IO_ERROR);
  EXPECT_EQ(Bytes(record, record + sizeof record), Bytes(PYLFFDC_RECORD_SIZE, 0));
  // The byte offset of this record does not fit in 32 bits, and a wrapped offset could land inside
  // the file.
  EXPECT_EQ(pylFFDCReadRecord(stream, 0xFFFFFFFFu, record), PYLFFDC_IO_ERROR);
  EXPECT_EQ(pylFFDCClose(stream), PYLFFDC_OK);
}

TEST_F(FfdcReader, PartialLastRecordIsNotRead) {
  Bytes bytes = dump(PYLFFDC_SIGNATURE, 2, 1);
  // One byte is missing from the only record. The bytes that are there must not be handed out, so
  // the buffer has to come back as zeros.
  bytes.resize(bytes.size() - 1);
  const std::string path = write("partial.FDC", bytes);
  FILE* stream = nullptr;
  ASSERT_EQ(pylFFDCOpen(path.c_str(), &stream), PYLFFDC_OK);
  unsigned char record[PYLFFDC_RECORD_SIZE];
  EXPECT_EQ(pylFFDCReadRecord(stream, 0, record), PYLFFDC_IO_ERROR);
  EXPECT_EQ(Bytes(record, record + sizeof record), Bytes(PYLFFDC_RECORD_SIZE, 0));
  EXPECT_EQ(pylFFDCClose(stream), PYLFFDC_OK);
}

// An empty path counts as a missing argument, like a null one. Arguments are checked before the
// file: an absent file combined with a null output reports the argument, not an I/O error.
TEST_F(FfdcReader, MissingArgumentsAndMissingFiles) {
  FILE* stream = nullptr;
  unsigned char buffer[PYLFFDC_HEADER_SIZE];
  const std::string missing = (folder_ / "absent.FDC").string();
  EXPECT_EQ(pylFFDCOpen("", &stream), PYLFFDC_MISSING_ARGUMENT);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(pylFFDCOpen(nullptr, &stream), PYLFFDC_MISSING_ARGUMENT);
  EXPECT_EQ(pylFFDCOpen(missing.c_str(), nullptr), PYLFFDC_MISSING_ARGUMENT);
  EXPECT_EQ(pylFFDCOpen(missing.c_str(), &stream), PYLFFDC_IO_ERROR);
  EXPECT_EQ(pylFFDCReadHdr(nullptr, buffer, 0), PYLFFDC_MISSING_ARGUMENT);
  EXPECT_EQ(pylFFDCReadRecord(nullptr, 0, buffer), PYLFFDC_MISSING_ARGUMENT);
  EXPECT_EQ(pylFFDCReadSummary("", buffer), PYLFFDC_MISSING_ARGUMENT);
  EXPECT_EQ(pylFFDCReadSummary(missing.c_str(), nullptr), PYLFFDC_MISSING_ARGUMENT);
  EXPECT_EQ(pylFFDCReadSummary(missing.c_str(), buffer), PYLFFDC_IO_ERROR);
  EXPECT_EQ(pylFFDCClose(nullptr), PYLFFDC_MISSING_ARGUMENT);

  // The null buffer checks need an open stream, since a null stream would give the same result by
  // itself.
  const std::string path = write("x.FDC", dump(PYLFFDC_SIGNATURE, 2, 0));
  ASSERT_EQ(pylFFDCOpen(path.c_str(), &stream), PYLFFDC_OK);
  EXPECT_EQ(pylFFDCReadHdr(stream, nullptr, 0), PYLFFDC_MISSING_ARGUMENT);
  EXPECT_EQ(pylFFDCReadRecord(stream, 0, nullptr), PYLFFDC_MISSING_ARGUMENT);
  EXPECT_EQ(pylFFDCClose(stream), PYLFFDC_OK);
}

}  // namespace
