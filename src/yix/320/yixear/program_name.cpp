// The exit serves only connections of the connector process.

#include <cstring>
#include <string>

#include "ear_state.h"
#include "oslayer/ascii_text.h"

namespace yixear {
namespace {

constexpr char kConnectorProgram[] = "yix";
constexpr std::size_t kComparedLength = 132;

}  // namespace

bool isConnectorProgram(const char* field, std::size_t size) {
  // The last path component (after either separator), trailing blanks
  // removed.
  std::string name(field, strnlen(field, size));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return osl::asciiCaseCompare(name.substr(0, kComparedLength).c_str(), kConnectorProgram) == 0;
}

bool programNameAccepted(const PYLEXCEPTION& exception, const CoreServices& core) {
  if (isConnectorProgram(exception.SystemConfData.ProgramName,
                         sizeof exception.SystemConfData.ProgramName))
    return true;
  core.refuse(2, 2, 1, "yixear should only be used on Vela connector objects");
  return false;
}

}  // namespace yixear
