/*
 * Rebuilds a damaged queue-manager file by copying its readable rows into a new one. The entry
 * point, at the end, refuses a file that is missing or found open in another process, then fills a
 * new file beside it under a temporary name, in one transaction. Queues go first, then unit
 * tokens, then messages, and counts and failures collect in one shared report. The two files
 * change names only once the copy is committed and its log emptied, so a failure before that
 * leaves the old file under its own name.
 */
#include "qmgr/salvage.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "file_store/message_check.h"
#include "file_store/qmgr_schema.h"
#include "pylxtra/pyl_error_codes.h"
#include "qmgr/queue_manager_steps.h"

namespace mqs {

namespace {

// Arrival numbers looked up one by one past the last readable maximum:
// damage may hide the highest rows.
constexpr int64_t kLookBeyond = 4096;

// In write-ahead mode SQLite keeps a log and a shared-memory index beside the database, under its
// name plus a suffix. The three are looked for, removed and renamed together.
const char* const kSideFiles[] = {"", "-wal", "-shm"};

// A process other than this one with one of the files open.
std::optional<long> processUsing(const std::string& path) {
  std::error_code error;
  // The links in a process's fd folder hold absolute, resolved paths, so a path that is relative
  // or goes through a symbolic link has to be resolved before it can match one.
  const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
  if (error) return std::nullopt;
  DIR* proc = opendir("/proc");
  if (!proc) return std::nullopt;
  std::optional<long> found;
  const long self = static_cast<long>(getpid());
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    // Names in /proc such as self or meminfo stop strtol at a letter, so end is not at the
    // terminator and they are passed over; 4312 is read to its end and taken as a pid.
    if (*end != '\0' || pid <= 0 || pid == self) continue;
    const std::string fds = std::string("/proc/") + entry->d_name + "/fd";
    for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
      const std::filesystem::path target = std::filesystem::read_symlink(fd.path(), error);
      // A descriptor can close between the listing and the reading of its link.
      if (error) continue;
      for (const char* side : kSideFiles)
        if (target == real.string() + side) found = pid;
    }
    if (found) break;
  }
  closedir(proc);
  return found;
}

std::string stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

void removeWithSides(const std::string& path) {
  // The result of remove is ignored, since any of the three files may be absent.
  for (const char* side : kSideFiles) std::remove((path + side).c_str());
}

// Renames the file and those of its log beside it; SQLite finds a log by
// the file's name, so the kept file stays readable.
void renameWithSides(const std::string& from, const std::string& to) {
  for (const char* side : kSideFiles) {
    const std::string source = from + side;
    if (::access(source.c_str(), F_OK) != 0) continue;
    if (std::rename(source.c_str(), (to + side).c_str()) != 0)
      throw QmgrError(PYLRC_TRANSPORT_FAILURE, "Cannot rename " + source + " to " + to + side);
  }
}

// The one integer a query gives, or nothing when it fails or gives none.
std::optional<int64_t> readInteger(Database& db, const char* sql) {
  try {
    // max() over an empty table gives one row holding NULL, so the type is checked too and that
    // case also ends as nothing.
    Statement query(db, sql);
    if (query.step() && query.type(0) == SQLITE_INTEGER) return query.integer(0);
  } catch (const QmgrError&) {
    // Damage in the pages the query reads.
  }
  return std::nullopt;
}

// Holds references only, so both databases and the report must outlive it. The range fields gather
// a run of failed messages until flushRange turns it into one report line.
class Salvage {
 public:
  Salvage(Database& from, Database& to, SalvageReport& report)
      : from_(from), to_(to), report_(report) {}

  void copyQueues() {
    try {
      Statement rows(from_,
                     "SELECT id, name, model, dynamic, creator_pid, creator_start, created_ms"
                     " FROM queues ORDER BY id");
      Statement insert(to_,
                       "INSERT INTO queues(id, name, model, dynamic, creator_pid, creator_start,"
                       " created_ms) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
      while (rows.step()) {
        // A row without a valid id or name is dropped and reported; a bad value in another column
        // falls back to an empty text, 0 or null and the queue is still copied.
        if (rows.type(0) != SQLITE_INTEGER || rows.type(1) != SQLITE_TEXT) {
          report_.unreadable.push_back("a queue row whose id or name is not valid");
          continue;
        }
        insert.bind(1, rows.integer(0)).bind(2, rows.text(1));
        insert.bind(3, rows.type(2) == SQLITE_TEXT ? rows.text(2) : std::string());
        insert.bind(4, rows.type(3) == SQLITE_INTEGER ? rows.integer(3) : 0);
        for (int column : {4, 5})
          if (rows.type(column) == SQLITE_INTEGER)
            insert.bind(column + 1, rows.integer(column));
          else
            insert.bindNull(column + 1);
        insert.bind(7, rows.type(6) == SQLITE_INTEGER ? rows.integer(6) : 0);
        insert.run();
        insert.reset();
        ++report_.queues;
      }
    } catch (const QmgrError& error) {
      report_.unreadable.push_back(std::string("the rest of the queues: ") + error.what());
    }
  }

  // Commit tokens of units that were ending, which the memory store's
  // recovery reads.
  void copyUnitTokens() {
    try {
      Statement rows(from_, "SELECT key, value FROM qmgr_info WHERE key LIKE 'unit %'");
      Statement insert(to_, "INSERT OR REPLACE INTO qmgr_info(key, value) VALUES(?1, ?2)");
      while (rows.step()) {
        if (rows.type(0) != SQLITE_TEXT || rows.type(1) != SQLITE_TEXT) continue;
        insert.bind(1, rows.text(0)).bind(2, rows.text(1)).run();
        insert.reset();
      }
    } catch (const QmgrError& error) {
      report_.unreadable.push_back(std::string("the units' commit tokens: ") + error.what());
    }
  }

  void copyMessages() {
    const int64_t highest = std::max(
        readInteger(from_, "SELECT max(seq) FROM messages").value_or(0),
        readInteger(from_, "SELECT seq FROM sqlite_sequence WHERE name = 'messages'").value_or(0));
    // One lookup for each number, not one scan: a scan would end at the first bad page, while here
    // a bad page costs only the numbers whose lookup goes through it.
    Statement lookUp(
        from_,
        withMessageColumns("SELECT ", ", queue_id, state FROM messages WHERE seq = ?1").c_str());
    int64_t lastFound = 0;
    // With highest and the last row found both at 10, the loop runs to 4106, and a row found at
    // 4000 would move the end to 8096. With neither maximum readable it still tries 1 to 4096.
    for (int64_t seq = 1; seq <= highest || seq <= lastFound + kLookBeyond; ++seq) {
      lookUp.bind(1, seq);
      try {
        if (lookUp.step()) {
          // Set before the row is judged, so a row that is found but refused still moves the end
          // on and keeps its number from being given again.
          lastFound = seq;
          copyRow(lookUp, seq);
        }
      } catch (const QmgrError& error) {
        noteUnreadable(seq, error.what());
      }
      // Needed after a failed step as well: SQLite refuses to bind to a statement that has not
      // been reset.
      lookUp.reset();
    }
    flushRange();
    // Arrival numbers are never given twice, not even those of messages lost.
    to_.prepared("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = 'messages'")
        ->bind(1, std::max(highest, lastFound))
        .run();
  }

 private:
  void copyRow(const Statement& row, int64_t seq) {
    MessageRecord message;
    std::string why;
    // Columns 19 and 20 are the queue id and state that copyMessages selects after the message
    // columns; if the number of those changes, these indexes must follow.
    if (row.type(19) != SQLITE_INTEGER || row.type(20) != SQLITE_INTEGER) {
      noteUnreadable(seq, "its queue or state is not valid");
      return;
    }
    const int64_t state = row.integer(20);
    if (!readMessageRow(row, message, why, true)) {
      noteUnreadable(seq, why);
      return;
    }
    if (state == kPutPending) {
      noteUnreadable(seq, "a put of a unit that never ended, not copied");
      return;
    }
    if (state == kDamaged) {
      noteUnreadable(seq, "kept aside as damaged, not copied");
      return;
    }
    // A get of a unit whose process is gone: returned, as recovery would.
    if (state == kGotPending) ++message.backoutCount;
    message.sequence = seq;
    insertMessage(to_, row.integer(19), message, kVisible);
    ++report_.messages;
  }

  // Consecutive failures with one reason are one line.
  void noteUnreadable(int64_t seq, const std::string& why) {
    // If 5, 6, 7 and 9 fail for the same reason, the report says messages 5 to 7, then message 9:
    // a gap or another reason starts a new range.
    if (rangeOpen_ && why == rangeWhy_ && seq == rangeLast_ + 1) {
      rangeLast_ = seq;
      return;
    }
    flushRange();
    rangeOpen_ = true;
    rangeFirst_ = rangeLast_ = seq;
    rangeWhy_ = why;
  }

  void flushRange() {
    if (!rangeOpen_) return;
    rangeOpen_ = false;
    const std::string which =
        rangeFirst_ == rangeLast_
            ? "message " + std::to_string(rangeFirst_)
            : "messages " + std::to_string(rangeFirst_) + " to " + std::to_string(rangeLast_);
    report_.unreadable.push_back(which + ": " + rangeWhy_);
  }

  Database& from_;
  Database& to_;
  SalvageReport& report_;
  bool rangeOpen_ = false;
  int64_t rangeFirst_ = 0;
  int64_t rangeLast_ = 0;
  std::string rangeWhy_;
};

}  // namespace

SalvageReport salvageQueueManager(const std::string& folder, const std::string& qmgr) {
  const std::string path = folder + "/" + qmgr + ".qmgr";
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    throw QmgrError(PYLRC_UNKNOWN_OBJECT, "No queue manager file " + path);
  // A process that kept the old file open would go on using it under its new name, apart from the
  // new file.
  if (const std::optional<long> pid = processUsing(path))
    throw QmgrError(PYLRC_RESOURCE_PROBLEM, "Queue manager file " + path +
                                                " is in use by process " + std::to_string(*pid) +
                                                ": stop every process of " + qmgr + " first");
  SalvageReport report;
  const std::string fresh = path + ".salvaging";
  // Clears what an interrupted salvage left, so that an old log is not found beside the new
  // database.
  removeWithSides(fresh);
  try {
    // Read only: the damaged file and its log are kept as they are.
    Database from(path, SQLITE_OPEN_READONLY);
    std::unique_ptr<Database> to = openQueueManagerFile(fresh, qmgr);
    Transaction copying(*to);
    Salvage salvage(from, *to, report);
    salvage.copyQueues();
    salvage.copyUnitTokens();
    salvage.copyMessages();
    copying.commit();
    // Moves the committed pages from the log into the database and empties the log. It has to
    // follow the commit, as a checkpoint cannot run inside a write transaction.
    to->exec("PRAGMA wal_checkpoint(TRUNCATE)");
  } catch (...) {
    // Leaving the try block has already destroyed both database objects, and the old file has not
    // been renamed yet.
    removeWithSides(fresh);
    throw;
  }
  report.keptAs = path + ".damaged-" + stamp();
  // The old files, log included, must give up the name first: an old log left there would be found
  // as the new database's own.
  renameWithSides(path, report.keptAs);
  renameWithSides(fresh, path);
  return report;
}

}  // namespace mqs
