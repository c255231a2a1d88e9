#include "vobutil/os_path.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "oslayer/c_locale.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBUTIL");

namespace {

size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

void traceErrno(RAS1_EPB& block, int line, int error) {
  VobTraceStream ts;
  if (RAS1_Level(&block) & VOB_TRACE_ERROR)
    ts.getOs(&block, line) << "!!! Error - " << osl::cStrerror(error) << std::flush;
}

}  // namespace

std::string VobOsPath::baseName(const std::string& path) {
  const size_t separator = lastSeparator(path);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string VobOsPath::pathName(const std::string& path) {
  size_t end = lastSeparator(path);
  if (end == std::string::npos) end = path.rfind(':');
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

bool VobOsPath::isFile(const std::string& path) {
  RAS1_DEFINE_FUNCTION(block);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) traceErrno(block, __LINE__, errno);
    return false;
  }
  return S_ISREG(st.st_mode);
}

VobOsPath::StringList VobOsPath::glob(const char* pattern) {
  RAS1_DEFINE_FUNCTION(block);
  StringList result;
  if (!pattern || !*pattern) return result;
  const std::string text(pattern);
  std::string prefix = pathName(text);
  std::string folder = prefix.empty() ? "." : prefix;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  const std::string namePattern = baseName(text);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) {
    if (errno != ENOENT) traceErrno(block, __LINE__, errno);
    return result;
  }
  if (prefix.empty()) {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd))
      prefix = std::string(cwd) + "/";
    else
      traceErrno(block, __LINE__, errno);
  }
  while (const dirent* entry = readdir(dir.get()))
    if (fnmatch(namePattern.c_str(), entry->d_name, 0) == 0)
      result.push_back(prefix + entry->d_name);
  std::sort(result.begin(), result.end());
  return result;
}

VobOsPath::StringList VobOsPath::globArgs(const StringList& arguments) {
  StringList result;
  for (const std::string& argument : arguments) {
    StringList matches = glob(argument.c_str());
    result.insert(result.end(), matches.begin(), matches.end());
  }
  return result;
}
