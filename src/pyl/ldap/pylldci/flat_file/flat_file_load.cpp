// Reading the LDIF file into the store: records end at an empty line, "#"
// lines are dropped, each record becomes one object.
// ldif.h needs FILE declared first.
#include <cstdio>

#include <lber.h>
#include <ldif.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "entry_model/control_block.h"
#include "ldapcore/ldif_line.h"
#include "pylldci/flat_file/flat_file_db.h"
#include "pylxtra/pyl_error_codes.h"

namespace {

constexpr const char* kUnit = "pyllbff";
constexpr uint32_t kFuncIdLoad = 20007;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

void removeContinuationMarkers(char* line) {
  char* out = line;
  for (char* in = line; *in; ++in)
    if (*in != '\r') *out++ = *in;
  *out = '\0';
}

}  // namespace

bool FlatFileDB::Load(PYLXCTL* ctl, const char* path, const char* backupPath) {
  pylldci::FailureTraceBracket failureTrace(
      ctl, kFuncIdLoad,
      pylldci::captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl), path ? path : "",
                           backupPath ? backupPath : ""));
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
  loading_ = true;
  // The record grows line by line; a line is taken whole only while the
  // record stays within its bound.
  std::string record;
  size_t lineStart = 0;
  size_t lineNumber = 1;
  bool tooLong = false;
  auto endRecord = [&]() {
    if (!record.empty()) cacheone(ctl, record.data(), record.size());
    record.clear();
  };
  auto endLine = [&]() {
    if (record.size() > lineStart && record.back() == '\r') record.pop_back();
    if (record.size() == lineStart) {
      endRecord();
    } else if (record[lineStart] == '#') {
      record.resize(lineStart);
    } else {
      if (lineStart == 0) recordLine_ = lineNumber;
      record += '\n';
    }
    lineStart = record.size();
    ++lineNumber;
  };
  for (int c; (c = std::getc(in)) != EOF;) {
    if (c == '\n') {
      endLine();
      continue;
    }
    if (record.size() + 2 > kMaxRecordBytes) {
      tooLong = true;
      break;
    }
    record += static_cast<char>(c);
  }
  if (!tooLong && record.size() > lineStart) endLine();
  if (tooLong) {
    loading_ = false;
    pylldci::recordError(ctl, PYLRC_LDIF_OPEN_FAILURE, PYLOPTYPE_LDIF, PYLRC_RESOURCE_PROBLEM, 3,
                         nullptr, __LINE__, kUnit);
    return false;
  }
  endRecord();
  loading_ = false;
  if (std::ferror(in) || count_ == 0) {
    pylldci::recordError(ctl, PYLRC_LDIF_OPEN_FAILURE, PYLOPTYPE_LDIF, PYLRC_LDIF_READ_FAILURE, 4,
                         nullptr, __LINE__, kUnit);
    return false;
  }
  modified_ = false;
  loaded_ = true;
  return true;
}

bool FlatFileDB::cacheone(PYLXCTL* ctl, char* record, size_t length) {
  if (!record || length == 0) return false;
  auto* object = new (std::nothrow) FFObject;
  if (!object) {
    pylldci::recordError(ctl, PYLRC_LDIF_READ_FAILURE, PYLOPTYPE_LDIF, PYLRC_RESOURCE_PROBLEM, 1,
                         nullptr, __LINE__, kUnit);
    return false;
  }
  char* next = record;
  while (char* line = ldif_getline(&next)) {
    removeContinuationMarkers(line);
    // Named before the routines edit the line; a report never holds a value.
    const std::string name = ldapcore::ldifLineName(line);
    ldapcore::LdifAttributeLine parsed;
    if (ldapcore::parseLdifLine(line, parsed) != ldapcore::LdifLineStatus::kValue ||
        parsed.value.empty()) {
      pylldci::recordError(ctl, PYLRC_LDIF_INVALID_ATTR_FAILURE, PYLOPTYPE_LDIF,
                           PYLRC_LDIF_INVALID_ATTR_FAILURE, 2, name.c_str(), __LINE__, kUnit);
      continue;
    }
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
  if (!object->getDn()) {
    const std::string where = path_ + ":" + std::to_string(recordLine_);
    pylldci::recordError(ctl, PYLRC_LDIF_READ_FAILURE, PYLOPTYPE_LDIF, PYLRC_LDIF_READ_FAILURE, 5,
                         where.c_str(), __LINE__, kUnit);
    delete object;
    return false;
  }
  if (!AddObject(ctl, object)) {
    delete object;
    return false;
  }
  return true;
}
