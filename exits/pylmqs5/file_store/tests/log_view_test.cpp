#include "file_store/log_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/store_fixture.h"

namespace {

using LogViewTest = QmgrFolderTest;

// The resident kilobytes of the mapping that starts at `start`, from this
// process's smaps; -1 when there is none.
long residentKilobytesAt(const void* start) {
  char address[32];
  std::snprintf(address, sizeof address, "%lx-", reinterpret_cast<unsigned long>(start));
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    if (line.rfind(address, 0) == 0)
      inside = true;
    else if (inside && line.rfind("Rss:", 0) == 0)
      return std::stol(line.substr(4));
  }
  return -1;
}

// Bytes that differ from page to page, so that a read from a wrong offset shows.
std::vector<unsigned char> patterned(size_t size) {
  std::vector<unsigned char> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 7) ^ (i >> 12));
  return bytes;
}

// Large messages pass through the log, and the database reads its pages
// in order or here and there: each read gives the file's bytes, and the
// mapping never holds more than a few megabytes of the log, though a fault
// maps the pages around the one read as well.
TEST_F(LogViewTest, ReadingALargeLogHoldsOnlyAFewMegabytesOfIt) {
  constexpr int kPage = 4096;
  const size_t size = size_t{32} << 20;
  const std::vector<unsigned char> written = patterned(size);
  const std::string path = file("large.db-wal");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(size));
  const long bound = static_cast<long>(mqs::kLogViewResidentBytes / 1024) + 1024;
  for (const size_t stride : {size_t{kPage}, size_t{64} << 10}) {
    mqs::LogView view{};
    mqs::openLogView(view, path.c_str());
    ASSERT_NE(view.bytes, nullptr);
    std::vector<unsigned char> page(kPage);
    long mostResident = 0;
    bool same = true;
    for (size_t at = 0; at < size && same; at += stride) {
      ASSERT_TRUE(mqs::readLogView(view, page.data(), kPage, static_cast<int64_t>(at))) << at;
      same =
          std::equal(page.begin(), page.end(), written.begin() + static_cast<std::ptrdiff_t>(at));
      if (at % (size_t{512} << 10) == 0)
        mostResident = std::max(mostResident, residentKilobytesAt(view.bytes));
    }
    EXPECT_TRUE(same) << "a read gave other bytes than the file holds, reading every " << stride;
    EXPECT_GE(mostResident, 0) << "the mapping was not found";
    EXPECT_LE(mostResident, bound) << "reading every " << stride;
    EXPECT_LE(residentKilobytesAt(view.bytes), bound) << "reading every " << stride;
    // A read past what the file holds goes to the file.
    EXPECT_FALSE(mqs::readLogView(view, page.data(), kPage, static_cast<int64_t>(size)));
    mqs::closeLogView(view);
    EXPECT_EQ(view.bytes, nullptr);
  }
}

}  // namespace
