/*
 * Writes trace records into a ring, dumps the ring to a file in a temporary folder, and reads that
 * file back through the pylFFDC reader to check its bytes and name. The fixture clears the trace
 * around each test and pins the environment settings that steer it. A test starts the trace before
 * it records, since the start sets ring size and dump directory. The dumps are found by listing
 * the folder, so a stray file there counts as a dump too. The name generator is also tested alone,
 * on a clock the test controls.
 */
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "core/failure_trace.h"
#include "core/record_error.h"
#include "core/sys_log.h"
#include "core/tests/test_support.h"
#include "core/text_fields.h"
#include "logging/ffdc_dump_name.h"
#include "logging/tests/logging_fixture.h"
#include "oslayer/process.h"
#include "pylxtra/pyl_error_codes.h"
#include "pylxtra/pyl_ffdc_reader.h"
#include "vela_test/small_disk.h"

namespace pyl::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Reads four bytes, lowest first, so D4 C3 B2 A1 gives 0xA1B2C3D4. The offset is not checked:
// offset + 3 must lie inside the vector.
uint32_t wordAt(const Bytes& bytes, size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// strnlen stops at the field's width, so a field filled to its end without a terminator does not
// run into the next one.
std::string textAt(const Bytes& bytes, size_t offset, size_t width) {
  const char* start = reinterpret_cast<const char*>(bytes.data() + offset);
  return std::string(start, strnlen(start, width));
}

// Takes in every entry, whatever its name, so a size check on the result also catches leftover
// temporary files. Directory order is unspecified, hence the sort.
std::vector<fs::path> dumpsIn(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

// A trace that dumps into a folder of its own; off again afterwards.
class FfdcDumpTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ffdcReset();
  }
  void TearDown() override { ffdcReset(); }

  // ringSize counts records: a ring of 4 keeps the last four written. The last argument of
  // pylFfdcInitialize is 0 here, while the reinitialisation test passes 1 to change a running
  // trace.
  void startTrace(uint32_t ringSize, const std::string& directory) {
    PYLFFDCINIT init{PYLFFDCINIT_SIGNATURE, 1, ringSize, 0, ""};
    copyField(init.Directory, directory.c_str());
    PYLFFDCSTATUS status{};
    ASSERT_EQ(pylFfdcInitialize(&init, &status, 0), 1);
  }

  // A failed read is reported but does not stop the test, which then goes on with a header of
  // zeros.
  static Bytes readHeader(const fs::path& path) {
    Bytes header(PYLFFDC_HEADER_SIZE);
    EXPECT_EQ(pylFFDCReadSummary(path.c_str(), header.data()), PYLFFDC_OK);
    return header;
  }

  // Fetches records by index and takes them apart by fixed offsets: three words at 0, 4 and 8, two
  // 16-bit numbers at 12 and 14, and sixteen data bytes from 16. Reading one index past the end
  // must fail, which shows that count is the true number of records.
  static std::vector<PYLFFDCRECORD> readRecords(const fs::path& path, uint32_t count) {
    FILE* stream = nullptr;
    EXPECT_EQ(pylFFDCOpen(path.c_str(), &stream), PYLFFDC_OK);
    std::vector<PYLFFDCRECORD> records(count);
    for (uint32_t i = 0; i < count; ++i) {
      unsigned char raw[PYLFFDC_RECORD_SIZE];
      EXPECT_EQ(pylFFDCReadRecord(stream, i, raw), PYLFFDC_OK);
      records[i].Kind = wordAt(Bytes(raw, raw + 32), 0);
      records[i].Thread = wordAt(Bytes(raw, raw + 32), 4);
      records[i].FunctionId = wordAt(Bytes(raw, raw + 32), 8);
      records[i].Sequence = static_cast<uint16_t>(raw[12] | raw[13] << 8);
      records[i].Count = static_cast<uint16_t>(raw[14] | raw[15] << 8);
      std::memcpy(records[i].Data, raw + 16, 16);
    }
    unsigned char beyond[PYLFFDC_RECORD_SIZE];
    EXPECT_EQ(pylFFDCReadRecord(stream, count, beyond), PYLFFDC_IO_ERROR);  // nothing more
    pylFFDCClose(stream);
    return records;
  }

  TempFolder folder_;
  // The event log gets a folder of its own, because a file in folder_ would be counted as a dump.
  // It is declared before events_, whose initialiser uses it.
  TempFolder eventFolder_;
  ScopedEnv events_{PYL_SYSLOG_FILE_VARIABLE, eventFolder_.file("events.log").c_str()};
  ScopedEnv control_{"PYLFFDCCTL", "DETAIL"};
  ScopedEnv size_{"PYLFAILURETRACESIZE", nullptr};
  ScopedEnv dir_{"PYLFAILURETRACEDIR", nullptr};
  ScopedEnv cond_{"PYLFAILURETRACECOND", nullptr};
  // Expected again in the dump header, in the text field at offset 941.
  ScopedEnv pyldir_{"PYLDIR", "ldap://dir.example:389 file:///var/backup.ldif"};
};

TEST_F(FfdcDumpTest, DumpIsReadBackByTheReader) {
  // The clock must stand before the error is recorded, because both the dump's name and its time
  // fields are checked against this instant.
  FixedClock clock({utcSeconds(2024, 3, 5, 7, 8, 9), 42});
  startTrace(16, folder_.path().string());
  // Five 4-byte arguments need 20 bytes but a record holds 16, so this one call fills two records:
  // 1 to 4 in the first and 5 in the second.
  pylFfdcRecord(5216, PYLFFDC_ENTRY, pylFfdcCaptureArgs("%d %d %d %d %d", 1, 2, 3, 4, 5), 0);
  pylFfdcRecord(5216, PYLFFDC_EXIT_VALUE, nullptr, 0xA1B2C3D4);
  PYL_RECORD_ERROR(PYLRC_STORAGE_FAILURE, PYLOPTYPE_CLIB, 12, 7, PYLETYPE_ERROR, "no room");
  PylThreadContext* context = pylContextAccess();

  const auto dumps = dumpsIn(folder_.path());
  ASSERT_EQ(dumps.size(), 1u);  // the recorded error dumped
  // After the leading 1 come 24 03 05 for the date, 07 08 09 for the time, 042 for the
  // milliseconds and 001 for the counter.
  EXPECT_EQ(dumps[0].filename(),
            "124030507080904200"
            "1.FDC");
  const Bytes header = readHeader(dumps[0]);
  const uint32_t count = wordAt(header, 12);
  EXPECT_EQ(wordAt(header, 8), 0x01010000u);
  // The main result starts at 16 and the sub result at 240, 224 bytes apart; the time follows at
  // 240 + 224 = 464.
  EXPECT_EQ(wordAt(header, 16 + 4), PYLRC_STORAGE_FAILURE);  // main result's return code
  EXPECT_EQ(wordAt(header, 16 + 12), 12u);                   // reason
  EXPECT_EQ(wordAt(header, 16 + 16), 7u);                    // position
  EXPECT_EQ(textAt(header, 16 + 24, 200), context->errorStatus.Main.Data);
  EXPECT_EQ(wordAt(header, 240), 0u);  // no sub result
  EXPECT_EQ(wordAt(header, 464), static_cast<uint32_t>(utcSeconds(2024, 3, 5, 7, 8, 9)));
  EXPECT_EQ(wordAt(header, 468), 42u);
  // The header has 32 bits for the thread, so the wider pthread_self value is cut to its low half
  // before comparing.
  EXPECT_EQ(wordAt(header, 472), static_cast<uint32_t>(pthread_self()));
  EXPECT_EQ(wordAt(header, 476), static_cast<uint32_t>(getpid()));
  EXPECT_EQ(textAt(header, 480, 132), context->sysConfig.programName);
  EXPECT_EQ(textAt(header, 612, 132), context->sysConfig.userId);
  EXPECT_EQ(textAt(header, 744, 132), context->sysConfig.domainName);
  EXPECT_EQ(textAt(header, 876, 65), context->sysConfig.nodeName);
  EXPECT_EQ(textAt(header, 941, 265), "ldap://dir.example:389 file:///var/backup.ldif");
  // The last text field ends at 941 + 265 = 1206; the two bytes after it must be zero.
  EXPECT_EQ(header[1206] | header[1207], 0);
  EXPECT_EQ(fs::file_size(dumps[0]), PYLFFDC_HEADER_SIZE + PYLFFDC_RECORD_SIZE * count);

  const auto records = readRecords(dumps[0], count);
  // At least three, not exactly three, so records added on the way to the dump do not break the
  // test.
  ASSERT_GE(count, 3u);
  EXPECT_EQ(records[0].Kind, PYLFFDC_ENTRY);
  EXPECT_EQ(records[0].FunctionId, 5216u);
  EXPECT_EQ(records[0].Sequence, 1);
  EXPECT_EQ(records[0].Count, 2);
  EXPECT_EQ(records[0].Thread, static_cast<uint32_t>(pthread_self()));
  // The fourth argument occupies data bytes 12 to 15, low byte first, so byte 12 holds the 4.
  EXPECT_EQ(records[0].Data[12], 4);
  EXPECT_EQ(records[1].Sequence, 2);
  EXPECT_EQ(records[1].Data[0], 5);
  EXPECT_EQ(records[2].Kind, PYLFFDC_EXIT_VALUE);
  const unsigned char value[] = {0xD4, 0xC3, 0xB2, 0xA1};
  EXPECT_EQ(std::memcmp(records[2].Data, value, 4), 0);
}

TEST_F(FfdcDumpTest, AWrappedRingIsDumpedOldestFirst) {
  // Overrides the fixture's DETAIL and has to be set before the trace starts.
  ScopedEnv flow("PYLFFDCCTL", "FLOW");
  startTrace(4, folder_.path().string());
  for (uint32_t id = 1; id <= 6; ++id) pylFfdcRecord(id, PYLFFDC_BEFORE_EXIT_CALL, nullptr, 0);
  ASSERT_EQ(pylFfdcDump(nullptr), 1);
  const auto dumps = dumpsIn(folder_.path());
  ASSERT_EQ(dumps.size(), 1u);
  const Bytes header = readHeader(dumps[0]);
  ASSERT_EQ(wordAt(header, 12), 4u);
  const auto records = readRecords(dumps[0], 4);
  // Six records in a ring of four overwrite ids 1 and 2. The dump starts at the oldest survivor,
  // so index 0 holds id 3 and index 3 holds id 6.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(records[i].FunctionId, i + 3);
  // Without a context the thread's parts stay zero.
  for (size_t offset : {16, 240, 472, 476, 480, 876})
    EXPECT_EQ(wordAt(header, offset), 0u) << offset;
  EXPECT_NE(wordAt(header, 464), 0u);
}

TEST_F(FfdcDumpTest, AnUnwrappedRingHoldsOnlyWhatWasWritten) {
  startTrace(100, folder_.path().string());
  pylFfdcRecord(9, PYLFFDC_EXIT, nullptr, 0);
  ASSERT_EQ(pylFfdcDump(nullptr), 1);
  const auto dumps = dumpsIn(folder_.path());
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(wordAt(readHeader(dumps[0]), 12), 1u);
  // The file's size follows the one record written, not the ring's 100 places.
  EXPECT_EQ(fs::file_size(dumps[0]), PYLFFDC_HEADER_SIZE + PYLFFDC_RECORD_SIZE);
}

TEST_F(FfdcDumpTest, DefaultNameIsOverwrittenByEveryDump) {
  ScopedEnv fixed("PYLFFDCCTL", "def");
  startTrace(8, folder_.path().string());
  pylFfdcRecord(1, PYLFFDC_EXIT, nullptr, 0);
  ASSERT_EQ(pylFfdcDump(nullptr), 1);
  pylFfdcRecord(2, PYLFFDC_EXIT, nullptr, 0);
  ASSERT_EQ(pylFfdcDump(nullptr), 1);
  const auto dumps = dumpsIn(folder_.path());
  ASSERT_EQ(dumps.size(), 1u);  // no temporary file left behind either
  EXPECT_EQ(dumps[0].filename(), "pylTrace.FDC");
  // A count of 2 shows that the later dump replaced the earlier file, and that dumping does not
  // empty the ring: record 1 is still there.
  EXPECT_EQ(wordAt(readHeader(dumps[0]), 12), 2u);
}

TEST_F(FfdcDumpTest, AMissingFolderFallsBackToTheCurrentDirectory) {
  startTrace(8, folder_.file("absent"));
  const fs::path before = fs::current_path();
  // The current directory belongs to the whole process, so it is put back before anything is
  // checked; a failed check then cannot leave later tests in a folder that is about to be removed.
  fs::current_path(folder_.path());
  const int32_t result = pylFfdcDump(nullptr);
  fs::current_path(before);
  EXPECT_EQ(result, 1);
  const auto dumps = dumpsIn(folder_.path());
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0].extension(), ".FDC");
}

// A dump on a full disk is refused, leaves no cut file or temporary one,
// and the next dump with room is whole.
TEST_F(FfdcDumpTest, AFullDiskRefusesTheDumpAndLeavesNothing) {
  vela_test::SmallDisk disk(256 * 1024);
  // Where the small disk cannot be set up the test is skipped with its reason instead of failing.
  if (!disk.ready()) GTEST_SKIP() << disk.why();
  startTrace(1000, disk.folder());
  for (uint32_t id = 1; id <= 1000; ++id) pylFfdcRecord(id, PYLFFDC_EXIT, nullptr, 0);
  ASSERT_TRUE(disk.fill());
  EXPECT_NE(pylFfdcDump(nullptr), 1);
  EXPECT_EQ(disk.names(), std::vector<std::string>{});
  disk.free();
  // The same ring is dumped again without new records, so the full 1000 in the file show that the
  // refused dump lost none of them.
  ASSERT_EQ(pylFfdcDump(nullptr), 1);
  const auto dumps = dumpsIn(disk.folder());
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(fs::file_size(dumps[0]), PYLFFDC_HEADER_SIZE + 1000 * PYLFFDC_RECORD_SIZE);
}

TEST_F(FfdcDumpTest, TheHomeFolderGivesTheDefaultDirectory) {
  ScopedEnv home("ORVANE_QUVO_HOME", folder_.path().c_str());
  fs::create_directory(folder_.path() / "logs");
  // With an empty directory, and the fixture giving no PYLFAILURETRACEDIR value, the dump goes to
  // the logs folder under the home folder, which the test has created beforehand.
  startTrace(8, "");
  ASSERT_EQ(pylFfdcDump(nullptr), 1);
  EXPECT_EQ(dumpsIn(folder_.path() / "logs").size(), 1u);
}

TEST_F(FfdcDumpTest, CheckDumpFollowsTheErrorTypeAndTheControl) {
  PylThreadContext* context = pylContextAccess();
  context->errorStatus.Main.ErrorType = PYLETYPE_ERROR;
  EXPECT_EQ(pylFfdcCheckDump(context), 0);  // trace off
  startTrace(8, folder_.path().string());
  context->errorStatus.Main.ErrorType = PYLETYPE_TRANSIENT;
  // The result is 1 whether or not a dump was needed, so the folder's contents have to tell the
  // two apart.
  EXPECT_EQ(pylFfdcCheckDump(context), 1);  // not called for
  EXPECT_TRUE(dumpsIn(folder_.path()).empty());
  // The extra flag bit must not hide the critical type.
  context->errorStatus.Main.ErrorType = PYLETYPE_CRITICAL | PYLETYPE_FORCE_MAIN;
  EXPECT_EQ(pylFfdcCheckDump(context), 1);
  EXPECT_EQ(pylFfdcCheckDump(nullptr), 1);  // without a context: always
  EXPECT_EQ(dumpsIn(folder_.path()).size(), 2u);
  {
    // The trace is already running here, so the changed control has to be noticed at the check
    // itself: it returns 0 and the folder still holds two dumps.
    ScopedEnv off("PYLFFDCCTL", "Off");
    EXPECT_EQ(pylFfdcCheckDump(context), 0);
  }
  EXPECT_EQ(dumpsIn(folder_.path()).size(), 2u);
  // The error type was set by hand in this thread's context and would otherwise remain there after
  // the test.
  clearErrors();
}

// A clock that stands at one instant for its first readings, then shows
// another; it counts how often it was read.
class ClockMovingAfter {
 public:
  // The installed function holds this object's address, so the object must stay where it is;
  // copying is deleted for that reason.
  ClockMovingAfter(osl::WallTime standing, int standingReads, osl::WallTime moved) {
    osl::setClockForTesting([this, standing, standingReads, moved] {
      // The count is compared before it is raised: with standingReads at 5, readings 1 to 5 show
      // the first instant and the sixth shows the other.
      return readings_++ < standingReads ? standing : moved;
    });
  }
  // The function has to be taken out before readings_ goes away, or a later clock reading would
  // touch a dead object.
  ~ClockMovingAfter() { osl::setClockForTesting({}); }
  ClockMovingAfter(const ClockMovingAfter&) = delete;
  ClockMovingAfter& operator=(const ClockMovingAfter&) = delete;

  int readings() const { return readings_; }

 private:
  int readings_ = 0;
};

TEST(FfdcDumpName, AThousandNamesASecondThenTheClockMustMove) {
  const int64_t second = utcSeconds(2001, 2, 3, 4, 5, 6);
  // A stamp one second in the past makes the first name start a new instant, with its counter at
  // 000.
  FfdcDumpStamp stamp{second - 1, 0, 0};
  {
    FixedClock clock({second, 7});
    EXPECT_EQ(ffdcNextDumpName(stamp),
              "101020304050600"
              "7000.FDC");
    std::string last;
    // Together with the first name these make 1000, so the counter runs from 000 to 999 and has no
    // further value for this instant.
    for (int i = 0; i < 999; ++i) last = ffdcNextDumpName(stamp);
    EXPECT_EQ(last,
              "101020304050600"
              "7999.FDC");
  }
  {
    // The next name waits, reading the clock, until it shows another instant.
    ClockMovingAfter clock({second, 7}, 5, {second, 8});
    // One millisecond later in the same second is enough to start again at 000, so the thousand
    // names belong to an instant and not to the whole second.
    EXPECT_EQ(ffdcNextDumpName(stamp),
              "101020304050600"
              "8000.FDC");
    EXPECT_GE(clock.readings(), 6);
  }
  FixedClock clock({second + 1, 500});
  EXPECT_EQ(ffdcNextDumpName(stamp),
            "101020304050750"
            "0000.FDC");
}

TEST_F(FfdcDumpTest, ReinitialisationKeepsTheRecordsAndGrowsTheRing) {
  startTrace(2, folder_.path().string());
  pylFfdcRecord(1, PYLFFDC_EXIT, nullptr, 0);
  PYLFFDCINIT bigger{PYLFFDCINIT_SIGNATURE, 1, 8, 0, ""};
  copyField(bigger.Directory, folder_.path().c_str());
  PYLFFDCSTATUS status{};
  // The ring grows from 2 to 8 places with record 1 in it, and record 2 must then be copied out
  // behind it, in order.
  ASSERT_EQ(pylFfdcInitialize(&bigger, &status, 1), 1);
  pylFfdcRecord(2, PYLFFDC_EXIT, nullptr, 0);
  PYLFFDCRECORD records[8];
  ASSERT_EQ(ffdcCopyRecords(records, 8), 2u);
  EXPECT_EQ(records[0].FunctionId, 1u);
  EXPECT_EQ(records[1].FunctionId, 2u);
  // Size 0 switches the trace off: the ON flag goes and a dump returns 0.
  PYLFFDCINIT none{PYLFFDCINIT_SIGNATURE, 1, 0, 0, ""};
  ASSERT_EQ(pylFfdcInitialize(&none, &status, 1), 1);
  EXPECT_FALSE(ffdcFlags() & PYLFFDC_ON);
  EXPECT_EQ(pylFfdcDump(nullptr), 0);
  EXPECT_EQ(ffdcCopyRecords(records, 8), 2u);  // the ring stays allocated
}

}  // namespace
}  // namespace pyl::test
