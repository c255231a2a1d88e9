// Reading the LDIF file into the store: records end at an empty line, "#"
// lines are dropped, each record becomes one object.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "entry_model/control_block.h"
#include "ldapcore/ldif_line.h"
#include "ldapcore/ldif_record.h"
#include "pylldci/flat_file/flat_file_db.h"
#include "pylxtra/pyl_error_codes.h"

namespace {

// Reads records from the file one at a time and turns each into an object whose attributes come
// from the record's lines. Load opens the file, LoadStream drives the reader and judges the
// outcome, and cacheone builds one object and hands it to AddObject. A bad line or record is
// reported or skipped while reading goes on, but an overlong record, a read error or an empty
// result fails the whole load.
constexpr const char* kUnit = "pyllbff";
constexpr uint32_t kFuncIdLoad = 20007;

struct FileCloser {
  // unique_ptr calls this only for a non-null stream, so a failed open never reaches fclose.
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool FlatFileDB::Load(PYLXCTL* ctl, const char* path, const char* backupPath) {
  pylldci::FailureTraceBracket failureTrace(
      ctl, kFuncIdLoad,
      pylldci::captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl), path ? path : "",
                           backupPath ? backupPath : ""));
  // The paths are kept even when the open fails; Save and the error reports use them later.
  path_ = path ? path : "";
  backupPath_ = backupPath ? backupPath : "";
  std::unique_ptr<std::FILE, FileCloser> in(path ? std::fopen(path, "rb") : nullptr);
  if (!in) {
    pylldci::recordError(ctl, PYLRC_LDIF_OPEN_FAILURE, PYLOPTYPE_LDIF, PYLRC_LDIF_OPEN_FAILURE, 2,
                         "Filename not found", __LINE__, kUnit);
    return failureTrace.exit(false);
  }
  return failureTrace.exit(LoadStream(ctl, in.get()));
}

bool FlatFileDB::LoadStream(PYLXCTL* ctl, std::FILE* in) {
  loaded_ = false;
  // Lets AddObject accept a DN that is already in the store.
  loading_ = true;
  ldapcore::LdifReadRules rules;
  rules.dropCommentLinesFirst = true;
  rules.maxLineBytes = rules.maxRecordBytes = kMaxRecordBytes;
  ldapcore::LdifRecordReader reader(in, rules);
  ldapcore::LdifRecord record;
  ldapcore::LdifReadStatus status;
  while ((status = reader.next(record)) == ldapcore::LdifReadStatus::kRecord) {
    // Remembered for cacheone, which reports this line when the record turns out to have no DN.
    recordLine_ = record.firstLine;
    // The result is ignored on purpose of the loop: one rejected record does not stop the rest.
    cacheone(ctl, record);
  }
  loading_ = false;
  // Ends the load without setting loaded_, so the destructor will not write the partly filled
  // store over the file.
  if (status == ldapcore::LdifReadStatus::kTooLong) {
    const std::string where = path_ + ":" + std::to_string(reader.tooLongLine());
    pylldci::recordError(ctl, PYLRC_LDIF_OPEN_FAILURE, PYLOPTYPE_LDIF, PYLRC_RESOURCE_PROBLEM, 3,
                         where.c_str(), __LINE__, kUnit);
    return false;
  }
  // A file that reads without error but yields no object counts as a failure too.
  if (status == ldapcore::LdifReadStatus::kReadError || count_ == 0) {
    pylldci::recordError(ctl, PYLRC_LDIF_OPEN_FAILURE, PYLOPTYPE_LDIF, PYLRC_LDIF_READ_FAILURE, 4,
                         nullptr, __LINE__, kUnit);
    return false;
  }
  // Each AddObject marked the store as modified; clearing the mark here keeps an unchanged store
  // from being rewritten at shutdown.
  modified_ = false;
  loaded_ = true;
  return true;
}

bool FlatFileDB::cacheone(PYLXCTL* ctl, const ldapcore::LdifRecord& record) {
  if (record.lines.empty()) return false;
  auto* object = new (std::nothrow) FFObject;
  if (!object) {
    pylldci::recordError(ctl, PYLRC_LDIF_READ_FAILURE, PYLOPTYPE_LDIF, PYLRC_RESOURCE_PROBLEM, 1,
                         nullptr, __LINE__, kUnit);
    return false;
  }
  for (std::size_t at = 0; at < record.lines.size(); ++at) {
    // A copy, because parsing edits the text in place and the record is const.
    std::string line = record.lines[at];
    // Named before the routines edit the line; a report never holds a value.
    const std::string name = ldapcore::ldifLineName(line);
    ldapcore::LdifAttributeLine parsed;
    const bool valid =
        ldapcore::parseLdifLine(line.data(), parsed) == ldapcore::LdifLineStatus::kValue &&
        !parsed.value.empty();
    if (!valid || parsed.name.empty()) {
      // A line without a name is told by where it stands.
      const std::string where =
          name.empty() ? path_ + ":" + std::to_string(record.lineNumbers[at]) : name;
      pylldci::recordError(ctl, PYLRC_LDIF_INVALID_ATTR_FAILURE, PYLOPTYPE_LDIF,
                           PYLRC_LDIF_INVALID_ATTR_FAILURE, 2, where.c_str(), __LINE__, kUnit);
      // Only this line is lost; the object keeps its other attributes.
      continue;
    }
    // A decoded value can contain a zero byte and is cut there: the five bytes a, b, zero, c, d
    // are stored as "ab".
    parsed.value.resize(strnlen(parsed.value.c_str(), parsed.value.size()));
    auto* attribute = new (std::nothrow) FFAttribute(parsed.name.c_str(), parsed.value.c_str());
    if (!attribute || !attribute->getName()) {
      delete attribute;
      pylldci::recordError(ctl, PYLRC_LDIF_READ_FAILURE, PYLOPTYPE_LDIF, PYLRC_RESOURCE_PROBLEM, 3,
                           nullptr, __LINE__, kUnit);
      continue;
    }
    object->AddAttribute(ctl, attribute);
  }
  // Checked after all the lines, so the DN need not come first in the record.
  if (!object->getDn()) {
    const std::string where = path_ + ":" + std::to_string(recordLine_);
    pylldci::recordError(ctl, PYLRC_LDIF_READ_FAILURE, PYLOPTYPE_LDIF, PYLRC_LDIF_READ_FAILURE, 5,
                         where.c_str(), __LINE__, kUnit);
    delete object;
    return false;
  }
  if (!AddObject(ctl, object)) {
    // AddObject did not take the object, so it is still owned here.
    delete object;
    return false;
  }
  return true;
}
