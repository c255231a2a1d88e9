// Reading the LDIF file into the store: records end at an empty line, "#"
// lines are dropped, each record becomes one object.
#include <lber.h>
// ldif.h needs FILE declared first.
#include <cstdio>
#include <ldif.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "entry_model/control_block.h"
#include "pylldci/flat_file/flat_file_db.h"
#include "pylxtra/pyl_error_codes.h"

namespace {

constexpr const char* kUnit = "pyllbff";
constexpr uint32_t kFuncIdLoad = 20007;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The attribute name of a line, for reports: never its value.
std::string nameOfLine(const char* line) {
  const char* colon = std::strchr(line, ':');
  std::string name = colon ? std::string(line, colon - line) : std::string();
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  return name;
}

void removeContinuationMarkers(char* line) {
  char* out = line;
  for (char* in = line; *in; ++in)
    if (*in != '\r') *out++ = *in;
  *out = '\0';
}

// A value named by a URL would read a file or URL the data names.
bool isUrlValue(const char* line) {
  const char* colon = std::strchr(line, ':');
  return colon && colon[1] == '<';
}

// A Base64 value is checked before the LDIF routines decode it: their
// diagnostics would print a character of it, and it may be a password.
bool isCleanBase64(const char* line) {
  const char* colon = std::strchr(line, ':');
  if (!colon || colon[1] != ':') return true;
  std::string_view value(colon + 2);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  for (char c : value)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=')
      return false;
  return true;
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
      record += '\n';
    }
    lineStart = record.size();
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
    std::string name = nameOfLine(line);
    berval type{};
    berval value{};
    int freeValue = 0;
    bool parsed = !isUrlValue(line) && isCleanBase64(line) &&
                  ldif_parse_line2(line, &type, &value, &freeValue) == 0;
    if (!parsed || !value.bv_val || value.bv_len == 0) {
      if (parsed && freeValue) ber_memfree(value.bv_val);
      pylldci::recordError(ctl, PYLRC_LDIF_INVALID_ATTR_FAILURE, PYLOPTYPE_LDIF,
                           PYLRC_LDIF_INVALID_ATTR_FAILURE, 2, name.c_str(), __LINE__, kUnit);
      continue;
    }
    std::string typeText(type.bv_val, type.bv_len);
    std::string valueText(value.bv_val, strnlen(value.bv_val, value.bv_len));
    if (freeValue) ber_memfree(value.bv_val);
    auto* attribute = new (std::nothrow) FFAttribute(typeText.c_str(), valueText.c_str());
    if (!attribute || !attribute->getName()) {
      delete attribute;
      pylldci::recordError(ctl, PYLRC_LDIF_READ_FAILURE, PYLOPTYPE_LDIF, PYLRC_RESOURCE_PROBLEM, 3,
                           nullptr, __LINE__, kUnit);
      continue;
    }
    object->AddAttribute(ctl, attribute);
  }
  if (!AddObject(ctl, object)) {
    delete object;
    return false;
  }
  return true;
}
