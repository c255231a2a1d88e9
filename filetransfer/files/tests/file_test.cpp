/*
 * Exercises the file object against real files in a temporary folder: reads by delimiter, line and
 * segment, writes in the record, stream, append and update modes, and the static copy, move,
 * delete and stats calls. A test usually puts bytes on disk, opens them through WUB_File and
 * compares both the reported counts and the bytes that end up in the file. Later tests cover opens
 * confined to a folder, files made ahead of their name, and pipes, where a second thread plays the
 * writer. Several of them change process-wide state, such as the umask or the stopped waits, and
 * restore it afterwards.
 */
#include "wub_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "oslayer/wait_cancel.h"
#include "vela_test/poll_within.h"
#include "wub_file_reserve.h"
#include "wub_test_support.h"

namespace fs = std::filesystem;

namespace {

class WubFileTest : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp keeps the test body from running, so no test works with an empty
  // folder path.
  void SetUp() override {
    ASSERT_FALSE(temp_.path().empty());
    dir_ = temp_.path();
  }
  std::string at(const char* name) const { return (dir_ / name).string(); }
  void put(const char* name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are in the file when
    // put returns. An existing file is replaced.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string get(const char* name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Collects one string per successful read and leaves the status that ended the loop in last, so
  // a caller can tell the end of the file from an error. size is the most a single read may
  // deliver.
  std::vector<std::string> readAll(WUB_File& file, uint32_t size, WUB_Status* last) const {
    std::vector<std::string> out;
    std::vector<uint8_t> buffer(size);
    uint32_t length = 0;
    while ((*last = file.readFile(buffer.data(), size, &length)) == WUB_Success) {
      out.emplace_back(reinterpret_cast<char*>(buffer.data()), length);
    }
    return out;
  }
  wub_test::TempDir temp_{"wub_file"};
  fs::path dir_;
};

// A delimiter ends a piece and is not delivered with it. The last piece, "c", is ended by the end
// of the file instead.
TEST_F(WubFileTest, DelimitedReads) {
  put("values", "a;b;c");
  WUB_File file;
  ASSERT_EQ(file.openFile("values", dir_.c_str(), WUB_OPEN_READ_STREAM, WUB_DATA_BINARY, 0, ";", 1),
            WUB_Success);
  WUB_Status last;
  EXPECT_EQ(readAll(file, 64, &last), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(last, WUB_EndOfFile);

  // No delimiter occurs in these 20 bytes, so the buffer size cuts the pieces: 8, 8 and the
  // remaining 4.
  put("plain", "0123456789abcdefghij");
  ASSERT_EQ(
      file.openFile("plain", dir_.c_str(), WUB_OPEN_READ_STREAM, WUB_DATA_BINARY, 0, "\r\n", 2),
      WUB_Success);
  EXPECT_EQ(readAll(file, 8, &last), (std::vector<std::string>{"01234567", "89abcdef", "ghij"}));
  EXPECT_EQ(last, WUB_EndOfFile);

  // Two delimiters in a row give an empty piece, which is a successful read of length 0 and not
  // the end of the file.
  put("multi", "one\r\ntwo\r\n\r\nthree");
  ASSERT_EQ(
      file.openFile("multi", dir_.c_str(), WUB_OPEN_READ_STREAM, WUB_DATA_BINARY, 0, "\r\n", 2),
      WUB_Success);
  EXPECT_EQ(readAll(file, 64, &last), (std::vector<std::string>{"one", "two", "", "three"}));
}

TEST_F(WubFileTest, LineAndStreamReadsStayInTheirBuffer) {
  // The length is given because of the embedded null, where a plain literal would stop: 6 bytes
  // for the first line, 7 for the second and 4 for the last make 17. The null must come through as
  // data and not end the line.
  put("lines", std::string("first\nsec\0nd\nlast", 17));
  WUB_File file;
  ASSERT_EQ(file.openFile("lines", dir_.c_str(), WUB_OPEN_READ_TEXT,
                          WUB_DATA_TEXT | WUB_DATA_DROP_LINE_END),
            WUB_Success);
  WUB_Status last;
  EXPECT_EQ(readAll(file, 64, &last),
            (std::vector<std::string>{"first", std::string("sec\0nd", 6), "last"}));
  // The final read that met the end of the file is not counted.
  EXPECT_EQ(file.getReadCount(), 3u);

  // One byte of the 4 is kept free for a newline, so the 7 bytes arrive as 3, 3 and 1, and the
  // last piece has room for the newline.
  put("stream", "abcdefg");
  ASSERT_EQ(file.openFile("stream", dir_.c_str(), WUB_OPEN_READ_STREAM,
                          WUB_DATA_TEXT | WUB_DATA_ADD_NEWLINE),
            WUB_Success);
  // The newline goes only after the file's end, inside the given size.
  EXPECT_EQ(readAll(file, 4, &last), (std::vector<std::string>{"abc", "def", "g\n"}));
}

TEST_F(WubFileTest, OpenFailures) {
  WUB_File file;
  // Open options of 0 name no mode, and data options of 0 on the next line name no data type; each
  // has its own status.
  EXPECT_EQ(file.openFile("x", dir_.c_str(), 0, WUB_DATA_BINARY), WUB_OptionError);
  EXPECT_EQ(file.openFile("x", dir_.c_str(), WUB_OPEN_WRITE_STREAM, 0), WUB_InvalidDataOption);
  EXPECT_EQ(file.openFile("x", at("missing").c_str(), WUB_OPEN_WRITE_STREAM, WUB_DATA_BINARY),
            WUB_InvalidPath);
  EXPECT_EQ(file.openFile("none", dir_.c_str(), WUB_OPEN_READ_STREAM, WUB_DATA_BINARY),
            WUB_InputFileOpenError);
  // The system's reason is kept beside the status, as it is the system that refused this open.
  EXPECT_NE(file.getLastErrno(), 0);
  uint8_t byte;
  uint32_t length;
  // The failed open left no file behind in the object, so a read is refused.
  EXPECT_EQ(file.readFile(&byte, 1, &length), WUB_FileHandleError);
}

TEST_F(WubFileTest, RecordAndStreamWrites) {
  std::string record(40000, 'r');
  // A null inside the record shows that the length given decides how much is written.
  record[100] = '\0';
  const std::string original = record;
  WUB_File file;
  ASSERT_EQ(file.openFile("rec", dir_.c_str(), WUB_OPEN_WRITE_RECORDS, WUB_DATA_BINARY),
            WUB_Success);
  uint32_t written = 0, position = 0;
  ASSERT_EQ(file.writeFile(reinterpret_cast<const uint8_t*>(record.data()), record.size(), &written,
                           &position),
            WUB_Success);
  EXPECT_EQ(written, 40000u);
  EXPECT_EQ(position, 40000u);
  EXPECT_EQ(record, original);  // the caller's data is never changed
  file.closeFile();
  EXPECT_EQ(get("rec"), original);

  ASSERT_EQ(file.openFile("text", dir_.c_str(), WUB_OPEN_WRITE_STREAM, WUB_DATA_TEXT), WUB_Success);
  ASSERT_EQ(file.writeFile(reinterpret_cast<const uint8_t*>("a\nb\n"), 4, &written, &position),
            WUB_Success);
  EXPECT_EQ(written, 4u);  // LF files: each byte counts once

  ASSERT_EQ(file.openFile("lines", dir_.c_str(), WUB_OPEN_WRITE_RECORDS,
                          WUB_DATA_TEXT | WUB_DATA_ADD_NEWLINE),
            WUB_Success);
  // The added newline counts as written, hence 4 for 3 bytes. The next record already ends in one
  // and gets no second, as the contents below show.
  file.writeFile(reinterpret_cast<const uint8_t*>("one"), 3, &written, &position);
  EXPECT_EQ(written, 4u);
  file.writeFile(reinterpret_cast<const uint8_t*>("two\n"), 4, &written, &position);
  file.closeFile();
  EXPECT_EQ(get("lines"), "one\ntwo\n");

  // Variable blocks: a 32-bit length before each record; a torn one is refused.
  std::vector<uint8_t> blocks;
  // Builds 4 + 5 and 4 + 2 bytes, 15 in all, with each length in the machine's own byte order.
  for (std::string r : {"alpha", "be"}) {
    uint32_t n = static_cast<uint32_t>(r.size());
    blocks.insert(blocks.end(), reinterpret_cast<uint8_t*>(&n), reinterpret_cast<uint8_t*>(&n) + 4);
    blocks.insert(blocks.end(), r.begin(), r.end());
  }
  ASSERT_EQ(file.openFile("vb", dir_.c_str(), WUB_OPEN_WRITE_STREAM,
                          WUB_DATA_BINARY | WUB_DATA_VARIABLE_BLOCK),
            WUB_Success);
  ASSERT_EQ(file.writeFile(blocks.data(), blocks.size(), &written, &position), WUB_Success);
  // The data alone is counted, 5 + 2; the length fields are not stored in the file.
  EXPECT_EQ(written, 7u);
  // One byte short, the second block promises 2 bytes and has 1. The first block was already
  // written by then, so the file ends with another "alpha" although the call fails.
  EXPECT_EQ(file.writeFile(blocks.data(), blocks.size() - 1, &written, &position),
            WUB_BufferViolation);
  file.closeFile();
  EXPECT_EQ(get("vb"), "alphabealpha");
}

// A receiver syncs its file before it names it whole: the bytes written
// are the file's after the sync, and a file that is not open cannot be.
TEST_F(WubFileTest, SyncPutsWhatWasWrittenInTheFileAndNeedsAnOpenFile) {
  // Declared before the file object, so the lent memory outlives its user.
  std::vector<char> ioBuffer(1 << 16);
  WUB_File file(ioBuffer.data(), ioBuffer.size());
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.syncFile(), WUB_FileHandleError);
  ASSERT_EQ(file.openFile("synced", dir_.c_str(), WUB_OPEN_WRITE_STREAM, WUB_DATA_BINARY),
            WUB_Success);
  EXPECT_TRUE(file.isOpen());
  const std::string data(3000, 's');
  uint32_t written = 0, position = 0;
  ASSERT_EQ(file.writeFile(reinterpret_cast<const uint8_t*>(data.data()),
                           static_cast<uint32_t>(data.size()), &written, &position),
            WUB_Success);
  EXPECT_EQ(file.syncFile(), WUB_Success);
  // Read through a second handle while the file is still open, so nothing here depends on the
  // close.
  EXPECT_EQ(get("synced"), data);
  EXPECT_EQ(file.closeFile(), WUB_Success);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.syncFile(), WUB_FileHandleError);
}

// Segments go straight between the file and the caller's buffer: only line
// reads pass through the stream buffer the caller lent.
TEST_F(WubFileTest, OnlyLineReadsPassThroughTheLentStreamBuffer) {
  std::string data(200000, '\0');
  // A fixed seed gives the same bytes on each run.
  std::mt19937 gen(11);
  for (char& c : data) c = static_cast<char>('a' + gen() % 26);
  // The other bytes are lower-case letters, so this is the sole line end, and the line read must
  // return 1001 bytes, newline included.
  data[1000] = '\n';
  put("segments", data);
  // No byte of the data is zero, so data that passed through the lent buffer must show up as a
  // nonzero byte.
  constexpr char kUntouched = 0;
  std::vector<char> ioBuffer(1 << 16, kUntouched);
  auto lentBufferUntouched = [&] {
    return std::all_of(ioBuffer.begin(), ioBuffer.end(), [](char c) { return c == kUntouched; });
  };
  const struct {
    const char* name;
    uint32_t openOptions;
    uint32_t dataOptions;
    bool passesThrough;
  } cases[] = {
      {"stream read", WUB_OPEN_READ_STREAM, WUB_DATA_BINARY, false},
      {"line read", WUB_OPEN_READ_TEXT, WUB_DATA_TEXT, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(ioBuffer.begin(), ioBuffer.end(), kUntouched);
    WUB_File file(ioBuffer.data(), ioBuffer.size());
    ASSERT_EQ(file.openFile("segments", dir_.c_str(), c.openOptions, c.dataOptions), WUB_Success);
    // Larger than the 65536 bytes lent, so a full segment could not fit into that buffer at once.
    std::vector<uint8_t> segment(70000);
    uint32_t length = 0;
    ASSERT_EQ(file.readFile(segment.data(), static_cast<uint32_t>(segment.size()), &length),
              WUB_Success);
    const size_t expected = c.passesThrough ? 1001 : segment.size();
    ASSERT_EQ(length, expected);
    EXPECT_EQ(std::string(segment.begin(), segment.begin() + static_cast<long>(length)),
              data.substr(0, length));
    EXPECT_EQ(lentBufferUntouched(), !c.passesThrough);
  }
  // The order counts: the first pass creates the file and the second appends to it, which is why
  // it finally holds the data twice.
  for (uint32_t options : {WUB_OPEN_WRITE_STREAM, WUB_OPEN_APPEND}) {
    std::fill(ioBuffer.begin(), ioBuffer.end(), kUntouched);
    WUB_File file(ioBuffer.data(), ioBuffer.size());
    ASSERT_EQ(file.openFile("written", dir_.c_str(), options, WUB_DATA_BINARY), WUB_Success);
    uint32_t written = 0, position = 0;
    ASSERT_EQ(file.writeFile(reinterpret_cast<const uint8_t*>(data.data()),
                             static_cast<uint32_t>(data.size()), &written, &position),
              WUB_Success);
    EXPECT_EQ(written, data.size());
    EXPECT_TRUE(lentBufferUntouched());
    EXPECT_EQ(file.closeFile(), WUB_Success);
  }
  EXPECT_EQ(get("written"), data + data);
}

TEST_F(WubFileTest, CopyIsExact) {
  std::string data(1500000, '\0');
  std::mt19937 gen(7);
  // Any byte value may occur, so a copy that treated some bytes as text would not match.
  for (char& c : data) c = static_cast<char>(gen());
  put("big", data);
  ASSERT_EQ(WUB_File::copyFile(at("big").c_str(), at("copy").c_str()), WUB_Success);
  EXPECT_EQ(get("copy"), data);
  // The target already exists here; a source that cannot be opened must leave it as it was.
  EXPECT_EQ(WUB_File::copyFile(at("none").c_str(), at("copy").c_str()), WUB_InputFileOpenError);
  EXPECT_EQ(get("copy"), data);
  WUBFILESTATS stats;
  ASSERT_EQ(WUB_File::queryFileStats(at("copy").c_str(), &stats), WUB_Success);
  EXPECT_EQ(stats.filesize, 1500000u);
  EXPECT_EQ(WUB_File::queryFileStats(at("none").c_str(), &stats), WUB_FileNotFound);
}

TEST_F(WubFileTest, MoveReplacesAtOnce) {
  put("target", std::string(4096, 'o'));
  std::atomic<bool> done{false};
  std::atomic<int> missing{0}, reads{0};
  // Opens the target over and over while it is being replaced. One failed open would mean that the
  // name was missing for a moment between the old file and the new.
  std::thread reader([&] {
    while (!done) {
      int fd = open(at("target").c_str(), O_RDONLY);
      if (fd < 0) {
        ++missing;
      } else {
        close(fd);
        ++reads;
      }
    }
  });
  for (int i = 0; i < 200; ++i) {
    put("next", std::string(4096, static_cast<char>('a' + i % 26)));
    ASSERT_EQ(WUB_File::moveFile(at("next").c_str(), at("target").c_str()), WUB_Success);
  }
  // Let the reader see the last state at least once, bounded.
  for (int i = 0; i < 100000 && reads < 1; ++i) std::this_thread::yield();
  done = true;
  // Joined before the counters are checked, so both are final.
  reader.join();
  EXPECT_EQ(missing, 0);
  EXPECT_FALSE(fs::exists(at("next")));
  EXPECT_EQ(WUB_File::moveFile(at("next").c_str(), at("target").c_str()), WUB_FileNotFound);
  EXPECT_EQ(WUB_File::deleteFile(at("target").c_str()), WUB_Success);
  // Deleting a name that is already gone is reported as an error and not passed over.
  EXPECT_EQ(WUB_File::deleteFile(at("target").c_str()), WUB_FileDeleteError);
}

// The position each write reports is where the file now ends or the next
// write goes, by name or confined, in every mode that writes: what the
// receiver stores as its checkpoint's end of file.
TEST_F(WubFileTest, EachWriteReportsThePositionAfterIt) {
  struct Case {
    const char* name;
    uint32_t openOptions;
    // The start position handed to the open. For "update at 4" the first four bytes stay, "xyz"
    // covers 4 to 6 and "789" remains. For "append at 2" the bytes still go to the end, so the
    // positions are 12 and 13 as in a plain append.
    uint32_t position;
    std::vector<const char*> writes;
    std::vector<uint32_t> positions;
    const char* contents;
  };
  const Case cases[] = {
      {"new stream", WUB_OPEN_WRITE_STREAM, 0, {"abc", "de"}, {3, 5}, "abcde"},
      {"update at 4", WUB_OPEN_UPDATE, 4, {"xy", "z"}, {6, 7}, "0123xyz789"},
      {"append", WUB_OPEN_APPEND, 0, {"ab", "c"}, {12, 13}, "0123456789abc"},
      {"append at 2", WUB_OPEN_APPEND_POSITION, 2, {"ab", "c"}, {12, 13}, "0123456789abc"},
  };
  for (const bool confined : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (confined ? ", confined" : ", by name"));
      // Written anew for each case, since the case before has changed it.
      put("target", "0123456789");
      WUB_File file;
      const WUB_Status opened = confined ? file.openConfined(dir_.c_str(), "target", c.openOptions,
                                                             WUB_DATA_BINARY, c.position, false)
                                         : file.openFile("target", dir_.c_str(), c.openOptions,
                                                         WUB_DATA_BINARY, c.position);
      ASSERT_EQ(opened, WUB_Success);
      for (size_t i = 0; i < c.writes.size(); ++i) {
        uint32_t written = 0, position = 0;
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.writes[i]);
        const auto length = static_cast<uint32_t>(std::strlen(c.writes[i]));
        ASSERT_EQ(file.writeFile(bytes, length, &written, &position), WUB_Success);
        EXPECT_EQ(written, length);
        EXPECT_EQ(position, c.positions[i]) << "write " << i;
        // Asks the system for the descriptor's own offset, so the reported position is checked
        // against something other than the object's count.
        EXPECT_EQ(lseek(file.descriptor(), 0, SEEK_CUR), static_cast<off_t>(c.positions[i]));
      }
      // Cut back, as a restart does, and write on from there.
      if (c.openOptions == WUB_OPEN_UPDATE) {
        // Leaves "012", so the one byte written next lands at offset 3 and the position becomes 4.
        ASSERT_EQ(file.cutTo(3), WUB_Success);
        uint32_t written = 0, position = 0;
        ASSERT_EQ(file.writeFile(reinterpret_cast<const uint8_t*>("Q"), 1, &written, &position),
                  WUB_Success);
        EXPECT_EQ(position, 4u);
        file.closeFile();
        EXPECT_EQ(get("target"), "012Q");
        // The contents in the table no longer apply after the cut.
        continue;
      }
      file.closeFile();
      EXPECT_EQ(get("target"), c.contents);
    }
  }
}

// A file of 4 GiB or more is refused when it is opened, by name or
// confined; one just below the limit opens.
TEST_F(WubFileTest, AFileOfFourGibibytesIsRefusedWhenOpened) {
  // Widened to 64 bits before 1 is added, so that the sum cannot wrap around. The first size is
  // exactly 4 GiB and the second one byte less.
  for (const uint64_t size : {uint64_t{WUB_MAX_FILE_SIZE} + 1, uint64_t{WUB_MAX_FILE_SIZE}}) {
    put("large", "");
    // Extending the empty file this way sets its size without writing the bytes.
    ASSERT_EQ(truncate(at("large").c_str(), static_cast<off_t>(size)), 0);
    const WUB_Status expected = size > WUB_MAX_FILE_SIZE ? WUB_FileInfoError : WUB_Success;
    for (const bool confined : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (confined ? ", confined" : ", by name"));
      WUB_File file;
      const WUB_Status opened =
          confined ? file.openConfined(dir_.c_str(), "large", WUB_OPEN_READ_STREAM, WUB_DATA_BINARY,
                                       0, false)
                   : file.openFile("large", dir_.c_str(), WUB_OPEN_READ_STREAM, WUB_DATA_BINARY, 0);
      EXPECT_EQ(opened, expected);
      EXPECT_EQ(file.isOpen(), expected == WUB_Success);
    }
  }
}

// A confined write clears the non-blocking flag its open took against a
// FIFO, and keeps the append flag.
// The open file's stats come from its descriptor: the same as by its name
// while it is there, still its own once the name has gone, and none
// without an open file.
TEST_F(WubFileTest, AnOpenFilesStatsComeFromItsDescriptor) {
  WUB_File file;
  WUBFILESTATS stats{};
  EXPECT_EQ(file.queryOpenFileStats(&stats), WUB_FileNotFound);
  ASSERT_EQ(
      file.openConfined(dir_.c_str(), "written", WUB_OPEN_WRITE_STREAM, WUB_DATA_BINARY, 0, true),
      WUB_Success);
  WUBFILESTATS made{};
  ASSERT_EQ(WUB_File::queryFileStats(at("written").c_str(), &made), WUB_Success);
  ASSERT_EQ(file.queryOpenFileStats(&stats), WUB_Success);
  EXPECT_EQ(stats.filesize, 0u);
  EXPECT_EQ(stats.timestamp, made.timestamp);
  const std::string bytes(3000, 'b');
  uint32_t written = 0;
  uint32_t position = 0;
  ASSERT_EQ(
      file.writeFile(reinterpret_cast<const uint8_t*>(bytes.data()), 3000, &written, &position),
      WUB_Success);
  WUBFILESTATS byName{};
  // The file is still open, and its size by name is already 3000: written bytes do not wait for
  // the close.
  ASSERT_EQ(WUB_File::queryFileStats(at("written").c_str(), &byName), WUB_Success);
  ASSERT_EQ(file.queryOpenFileStats(&stats), WUB_Success);
  EXPECT_EQ(stats.filesize, 3000u);
  EXPECT_EQ(stats.filesize, byName.filesize);
  EXPECT_EQ(stats.timestamp, byName.timestamp);
  // A rename changes the name and not the file, so the descriptor goes on reporting 3000 bytes
  // while the old name is no longer found.
  ASSERT_EQ(::rename(at("written").c_str(), at("moved").c_str()), 0);
  EXPECT_EQ(WUB_File::queryFileStats(at("written").c_str(), &byName), WUB_FileNotFound);
  ASSERT_EQ(file.queryOpenFileStats(&stats), WUB_Success);
  EXPECT_EQ(stats.filesize, 3000u);
  file.closeFile();
  EXPECT_EQ(file.queryOpenFileStats(&stats), WUB_FileNotFound);
  // A refused query clears the result, which held 3000 before, so stale numbers cannot be taken
  // for current ones.
  EXPECT_EQ(stats.filesize, 0u);
}

// A file made ahead for a folder is linked under its name with the bits a
// create by name gives, and an existing name is never taken over: the open
// in the folder then goes by the name as before.
TEST_F(WubFileTest, AFileMadeAheadGetsItsNameAndTheModeACreateGives) {
  // Set to a known value so that the expected modes do not depend on who runs the test, and put
  // back at the end.
  const mode_t mask = umask(022);
  const int folder = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  // The first ask for a folder finds none ready, and has some made.
  EXPECT_EQ(WUB_TakeReservedFile(folder, "first", 0640), -1);
  EXPECT_FALSE(fs::exists(at("first")));
  // The reserve is filled in the background after the first ask, so the test polls for it, for 20
  // seconds at most.
  ASSERT_TRUE(
      vela_test::within(std::chrono::seconds(20), [&] { return WUB_ReservedFiles(folder) > 0; }));
  const int fd = WUB_TakeReservedFile(folder, "made", 0640);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "ahead", 5), 5);
  close(fd);
  struct stat st {};
  ASSERT_EQ(stat(at("made").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // 022 takes away write for group and others, which 0640 does not grant, so the bits stay as
  // asked.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(get("made"), "ahead");
  // The umask narrows the bits asked, as for a create.
  ASSERT_TRUE(
      vela_test::within(std::chrono::seconds(20), [&] { return WUB_ReservedFiles(folder) > 0; }));
  const int wide = WUB_TakeReservedFile(folder, "wide", 0777);
  ASSERT_GE(wide, 0);
  close(wide);
  ASSERT_EQ(stat(at("wide").c_str(), &st), 0);
  // 0777 without 022 leaves 0755.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  ASSERT_TRUE(
      vela_test::within(std::chrono::seconds(20), [&] { return WUB_ReservedFiles(folder) > 0; }));
  // Cleared so that the value checked below comes from this call. The wait before it matters too:
  // with no file in reserve the answer would also be -1, but not because the name is taken.
  errno = 0;
  EXPECT_EQ(WUB_TakeReservedFile(folder, "made", 0640), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(get("made"), "ahead");
  // Through the file object: the made file or the create by name, the
  // same bytes under the name.
  put("existing", "old bytes");
  // Each name is 8 characters long and is written as its own contents. "existing" held 9 bytes, so
  // reading back exactly 8 shows that its old contents were cut off.
  for (const char* name : {"opened-1", "opened-2", "existing"}) {
    WUB_File file;
    file.setCreateMode(0600);
    ASSERT_EQ(file.openInFolder(folder, name, at(name).c_str(), WUB_OPEN_WRITE_STREAM,
                                WUB_DATA_BINARY, 0, false),
              WUB_Success)
        << name;
    uint32_t written = 0, position = 0;
    ASSERT_EQ(file.writeFile(reinterpret_cast<const uint8_t*>(name), 8, &written, &position),
              WUB_Success);
    file.closeFile();
    EXPECT_EQ(get(name), std::string(name, 8)) << name;
  }
  close(folder);
  umask(mask);
}

TEST_F(WubFileTest, AConfinedWriteIsBlockingAndKeepsItsAppendFlag) {
  for (const uint32_t options : {WUB_OPEN_WRITE_STREAM, WUB_OPEN_APPEND}) {
    put("flags", "x");
    WUB_File file;
    ASSERT_EQ(file.openConfined(dir_.c_str(), "flags", options, WUB_DATA_BINARY, 0, false),
              WUB_Success);
    // Read from the descriptor itself, as O_NONBLOCK left set could make a later write return
    // early instead of waiting.
    const int flags = fcntl(file.descriptor(), F_GETFL);
    EXPECT_EQ(flags & O_NONBLOCK, 0) << options;
    EXPECT_EQ((flags & O_APPEND) != 0, options == WUB_OPEN_APPEND) << options;
  }
}

// What a confined write opens is checked, not its name: a link, a FIFO or,
// where a new file is asked for, an existing file is refused, and nothing
// outside is touched.
TEST_F(WubFileTest, AConfinedOpenWritesOnlyAPlainFileBelowItsFolder) {
  wub_test::TempDir outside{"wub_file_outside"};
  const std::string victim = (outside.path() / "victim").string();
  // The file that the links lead to. It is read once more at the very end, after both rounds of
  // opens.
  std::ofstream(victim) << "outside";
  fs::create_directory(dir_ / "sub");
  ASSERT_EQ(0, symlink(victim.c_str(), at("leaf-link").c_str()));
  ASSERT_EQ(0, symlink(outside.path().c_str(), at("folder-link").c_str()));
  ASSERT_EQ(0, mkfifo(at("fifo").c_str(), 0600));
  put("old", "old bytes");
  struct Case {
    const char* relative;
    // Makes an existing file an error: "old" is refused with it and overwritten without it.
    bool mustBeNew;
    WUB_Status status;
  };
  const Case cases[] = {
      {"leaf-link", false, WUB_OutputFileOpenError},
      {"folder-link/victim", false, WUB_OutputFileOpenError},
      {"fifo", false, WUB_OutputFileOpenError},
      {"old", true, WUB_OutputFileExists},
      {"../old", false, WUB_OutputFileOpenError},
      {"sub/new", true, WUB_Success},
      {"old", false, WUB_Success},
  };
  // Each case through open, which opens one relative name; what opens
  // writes its text.
  auto writeEach = [&](auto open, const std::string& text) {
    for (const Case& c : cases) {
      WUB_File file;
      std::optional<WUB_Status> opened = open(file, c);
      if (!opened) continue;
      EXPECT_EQ(*opened, c.status) << c.relative;
      uint32_t written = 0, position = 0;
      // Refused cases write nothing; their status is the whole check.
      if (c.status == WUB_Success) {
        EXPECT_EQ(file.writeFile(reinterpret_cast<const uint8_t*>(text.data()),
                                 static_cast<uint32_t>(text.size()), &written, &position),
                  WUB_Success);
      }
    }
  };
  writeEach(
      [&](WUB_File& file, const Case& c) -> std::optional<WUB_Status> {
        return file.openConfined(dir_.c_str(), c.relative, WUB_OPEN_WRITE_STREAM, WUB_DATA_BINARY,
                                 0, c.mustBeNew);
      },
      "new");
  EXPECT_EQ(get("sub/new"), "new");
  EXPECT_EQ(get("old"), "new");
  // The names of the folder itself, in the folder held open.
  const int folder = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  // The first round left "new" in it, so it is reset before the second.
  put("old", "old bytes");
  writeEach(
      [&](WUB_File& file, const Case& c) -> std::optional<WUB_Status> {
        // openInFolder is tried with names directly in the folder, so the cases with a slash are
        // left out.
        if (std::strchr(c.relative, '/') != nullptr) return std::nullopt;
        return file.openInFolder(folder, c.relative, at(c.relative).c_str(), WUB_OPEN_WRITE_STREAM,
                                 WUB_DATA_BINARY, 0, c.mustBeNew);
      },
      "held");
  close(folder);
  EXPECT_EQ(get("old"), "held");
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside");
}

// A read of a pipe waits for its writer within a bound and ends at once
// when the process's waits are stopped, by name and below a folder alike;
// a pipe whose writer comes is read; a device is not read at all.
TEST_F(WubFileTest, AReadOfAPipeWaitsForItsWriterWithinABound) {
  // One pipe serves all the cases; it carries nothing over, since the writer closes its end and
  // the reader takes what was written.
  ASSERT_EQ(0, mkfifo(at("pipe").c_str(), 0600));
  // Opened by name, the link leads to an endless device, which must be refused and not read.
  ASSERT_EQ(0, symlink("/dev/zero", at("device").c_str()));
  enum class Writer { None, Comes, Stopped };
  struct Case {
    const char* what;
    const char* name;
    Writer writer;
    WUB_Status status;
  };
  const Case cases[] = {
      {"no writer", "pipe", Writer::None, WUB_InputFileOpenError},
      {"a writer that comes", "pipe", Writer::Comes, WUB_Success},
      {"a stop of the waits", "pipe", Writer::Stopped, WUB_InputFileOpenError},
      {"a device", "device", Writer::None, WUB_InputFileOpenError},
  };
  for (const bool confined : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (confined ? " below the folder" : " by name"));
      // A confined open does not follow the link to the device at all.
      WUB_File file;
      // Without a writer the bound itself has to end the wait, so it is short. In the other cases
      // it is far longer than the test should take, so the writer or the stop must be what ends
      // the wait.
      file.setPipeWriterWait(c.writer == Writer::None ? std::chrono::milliseconds(300)
                                                      : std::chrono::minutes(5));
      std::thread other([&] {
        if (c.writer == Writer::Comes) {
          // This open blocks until the reading side has the pipe open, so the two threads meet
          // without further signals.
          const int fd = ::open(at("pipe").c_str(), O_WRONLY);
          if (fd >= 0) {
            EXPECT_EQ(::write(fd, "piped", 5), 5);
            ::close(fd);
          }
        } else if (c.writer == Writer::Stopped) {
          // Gives the main thread time to get into its wait before the waits are stopped.
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          osl::cancelWaits();
        }
      });
      const WUB_Status status =
          confined ? file.openConfined(dir_.c_str(), c.name, WUB_OPEN_READ_STREAM, WUB_DATA_BINARY,
                                       0, false)
                   : file.openFile(c.name, dir_.c_str(), WUB_OPEN_READ_STREAM, WUB_DATA_BINARY);
      other.join();
      // The stop holds for the whole process; left in place, it would also end the waits of the
      // cases that follow.
      osl::resumeWaits();
      EXPECT_EQ(status, c.status);
      if (c.status == WUB_Success) {
        WUB_Status last = WUB_Success;
        const std::vector<std::string> read = readAll(file, 64, &last);
        // The writer's close is the end of the file, so one piece arrives and then the loop stops.
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0], "piped");
      } else if (c.writer == Writer::None && std::string(c.name) == "pipe") {
        // The text belongs to a bound that ran out, so it is not looked for after a stop or for
        // the device.
        EXPECT_STREQ(file.getLastErrorInfo(), "no writer opened the pipe");
      }
    }
  }
}

}  // namespace
