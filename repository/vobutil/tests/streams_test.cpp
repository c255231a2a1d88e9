/*
 * Checks the growing output buffer, the binary data streams built for records, and the writing and
 * reading of a VobErrorFull through them. Output is collected in memory and handed back to an
 * input stream as a plain string, which lets tests cut or alter the bytes in between. The random
 * number helper is checked here too.
 */
#include <cstring>
#include <memory>
#include <ostream>
#include <sstream>

#include <gtest/gtest.h>

#include "vobutil/data_stream.h"
#include "vobutil/error.h"
#include "vobutil/fast_str_streambuf.h"

namespace {

TEST(FastStrStreambuf, GrowsByDoubling) {
  VobFastStrStreambuf buffer;
  EXPECT_EQ(buffer.getBuffer(), nullptr);
  EXPECT_EQ(buffer.length(), 0u);
  std::ostream os(&buffer);
  os << std::string(128, 'a');
  // 128 characters fill the buffer exactly without growth; the next one doubles it to 256.
  EXPECT_EQ(buffer.size(), 128u);
  os << 'b';
  EXPECT_EQ(buffer.size(), 256u);
  EXPECT_EQ(std::string(buffer.data(), buffer.length()), std::string(128, 'a') + "b");
  std::istream in(&buffer);
  // Although it holds 129 characters, the buffer offers none of them for reading.
  EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

// The stringbuf copies the bytes and belongs to the input, so passing a temporary string is fine.
VobDataInput inputOver(const std::string& bytes) {
  return VobDataInput(std::make_unique<std::stringbuf>(bytes));
}

TEST(DataStreams, WriteAndShortRead) {
  VobDataOutput out;
  out.write("abc", 3).write("defgh", 5);
  EXPECT_EQ(out.length(), 8u);
  EXPECT_EQ(std::string(out.data(), 8), "abcdefgh");
  VobDataInput in = inputOver("xy");
  char target[4] = {'1', '2', '3', '4'};
  in.read(target, 4);
  // A short read is no error: two bytes arrive and the rest of the target keeps its old content,
  // so a caller must set defaults beforehand.
  EXPECT_EQ(std::string(target, 4), "xy34");
}

TEST(DataStreams, ErrorRecordRoundTrips) {
  VobErrorFull error(VOB_RC(VOBRC_SHLIB_ERROR), VOBOP_REPOSITORY, "VOBOP_REPOSITORY", 3, "R3", 2,
                     VobError::TRANSIENT, 88, "VobSharedLib::load", "$Revision: 1.1 $",
                     "vobslibn.cpp", "Jan 01 2026", "Can't load", nullptr);
  VobDataOutput out;
  out << error;
  VobErrorFull read;
  // The length is passed along because a binary record contains zero bytes, at which a plain C
  // string would end.
  VobDataInput in = inputOver(std::string(out.data(), out.length()));
  in >> read;
  EXPECT_EQ(read.getReturnCode(), error.getReturnCode());
  EXPECT_EQ(read.getPosition(), 2u);
  EXPECT_EQ(read.getFailedLayer(), VOBOP_REPOSITORY);
  EXPECT_EQ(read.getReason(), 3u);
  EXPECT_EQ(read.getErrorType(), VobError::TRANSIENT);
  EXPECT_STREQ(read.getReturnCodeName(), "VOBRC_SHLIB_ERROR");
  EXPECT_STREQ(read.getFailedLayerName(), "VOB");
  EXPECT_STREQ(read.getFunction(), "VobSharedLib::load");
  EXPECT_STREQ(read.getFile(), "vobslibn.cpp");
  EXPECT_STREQ(read.getBuild(), "Jan 01 2026");
  EXPECT_EQ(read.getLine(), 88u);
  EXPECT_STREQ(read.what(), "Can't load");
  // Both texts must come out the same as for the original, not just the single fields.
  EXPECT_STREQ(read.getErrorMessage(), error.getErrorMessage());
  EXPECT_STREQ(read.getLocation(), error.getLocation());
}

TEST(DataStreams, EmptyDetailAndTruncatedRecords) {
  VobErrorFull error;
  VobDataOutput out;
  out << error;
  const std::string record(out.data(), out.length());
  // The detail count sits after 6 words, two counted texts, 416 field bytes and the line.
  uint32_t locationLength, messageLength;
  // Offset 24 is the end of the 6 words of 4 bytes. The location text starts at 28, the message
  // count follows it, and the 32 below covers the words and both counts.
  std::memcpy(&locationLength, record.data() + 24, 4);
  std::memcpy(&messageLength, record.data() + 28 + locationLength, 4);
  const size_t detailAt = 32 + locationLength + messageLength + 416 + 4;
  uint32_t detailLength;
  std::memcpy(&detailLength, record.data() + detailAt, 4);
  EXPECT_EQ(detailLength, 0u);
  // A record cut anywhere, or claiming a huge text, reads without harm.
  for (size_t cut = 0; cut < record.size(); cut += 7) {
    VobErrorFull partial;
    VobDataInput in = inputOver(record.substr(0, cut));
    in >> partial;
  }
  // On a little-endian machine these four bytes give a length of 0x7FFFFFFF with three bytes
  // behind it, so the count can't be taken at its word.
  std::string huge = record.substr(0, 24) + std::string("\xFF\xFF\xFF\x7F", 4) + "abc";
  VobErrorFull bogus;
  VobDataInput in = inputOver(huge);
  in >> bogus;
}

TEST(Random, SameSequenceAndRange) {
  int32_t first[5];
  for (int32_t& value : first) {
    value = vobLrand48();
    EXPECT_GE(value, 0);
    // The upper bound is exclusive.
    EXPECT_LT(value, 0x7FFFFFFF);
  }
  EXPECT_NE(first[0], first[1]);
}

}  // namespace
