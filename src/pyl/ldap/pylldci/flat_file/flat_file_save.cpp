// Writing the store back to its file: every object in store order, its
// values in value-scan order, one empty line after each object.
// ldif.h needs FILE declared first.
#include <cstdio>

#include <lber.h>
#include <ldif.h>

#include <cstring>

#include "entry_model/control_block.h"
#include "oslayer/file_replace.h"
#include "pylldci/flat_file/flat_file_db.h"
#include "pylxtra/pyl_error_codes.h"

namespace {

// Writes the whole store to a stream that then replaces the old file. Save decides whether there
// is anything to do, has the backup made, and passes writeObjects to the replace helper as a
// callback. Errors met while writing lines are recorded at that point, and the rest are recorded
// by Save from the helper's result.
constexpr const char* kUnit = "pyllbff";
constexpr ber_len_t kFoldColumn = 76;

bool writeValue(std::FILE* out, const char* name, const char* value) {
  // The library allocates the finished line, encoded and folded as needed, and it has to be
  // released with ber_memfree.
  char* line = ldif_put_wrap(LDIF_PUT_VALUE, name, value, std::strlen(value), kFoldColumn);
  if (!line) return false;
  bool written = std::fputs(line, out) >= 0;
  ber_memfree(line);
  return written;
}

}  // namespace

bool FlatFileDB::PrepareWrite(PYLXCTL*) {
  // The copy is made at most once in the store's life, so later saves do not overwrite the backup
  // with newer content.
  if (!backupPath_.empty() && !backupDone_) {
    osl::keepCopy(path_, backupPath_);
    backupDone_ = true;
  }
  return true;
}

bool FlatFileDB::writeObjects(PYLXCTL* ctl, std::FILE* out) {
  for (FFObject* object = head_; object; object = object->next()) {
    FFValueScan scan;
    object->StartValueScan(scan, nullptr);
    const char* name = nullptr;
    while (const char* value = object->NextValue(scan, name)) {
      // Empty values are left out, which fits the loader: it rejects a line without a value.
      if (*value == '\0') continue;
      if (!writeValue(out, name, value)) {
        pylldci::recordError(ctl, PYLRC_LDIF_WRITE_FAILURE, PYLOPTYPE_LDIF, PYLRC_RESOURCE_PROBLEM,
                             2, "fputs failed", __LINE__, kUnit);
        return false;
      }
    }
    object->EndValueScan(scan);
    // The empty line ends the record; without it the next object's lines would be read as part of
    // this one.
    if (std::fputs("\n", out) < 0) {
      pylldci::recordError(ctl, PYLRC_LDIF_WRITE_FAILURE, PYLOPTYPE_LDIF, PYLRC_RESOURCE_PROBLEM, 3,
                           "fputs failed", __LINE__, kUnit);
      return false;
    }
  }
  return true;
}

bool FlatFileDB::Save(bool force, PYLXCTL* ctl) {
  // An unchanged store counts as saved unless the caller forces a write.
  if (!force && !modified_) return true;
  if (path_.empty()) return false;
  PrepareWrite(ctl);
  // Tells a line failure, already recorded, from a failure of the stream afterwards.
  bool linesWritten = false;
  osl::ReplaceFailure failure = osl::replaceFile(path_, [&](std::FILE* out) {
    linesWritten = writeObjects(ctl, out);
    return linesWritten;
  });
  switch (failure) {
    case osl::ReplaceFailure::kNone:
      return true;
    case osl::ReplaceFailure::kWrite:
      // A failed line was reported where it failed; a failed flush is not.
      if (!linesWritten) return false;
      pylldci::recordError(ctl, PYLRC_LDIF_WRITE_FAILURE, PYLOPTYPE_LDIF, PYLRC_RESOURCE_PROBLEM, 2,
                           "fputs failed", __LINE__, kUnit);
      return false;
    case osl::ReplaceFailure::kCreate:
    case osl::ReplaceFailure::kCommit:
      pylldci::recordError(ctl, PYLRC_LDIF_WRITE_FAILURE, PYLOPTYPE_LDIF, PYLRC_LDIF_WRITE_FAILURE,
                           1, path_.c_str(), __LINE__, kUnit);
      return false;
  }
  return false;
}
