// The debug channel of the built-ins setDebugOut and printDebug.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "machine/vm.h"
#include "oslayer/append_file.h"
#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "zemdata/definition.h"
#include "zemdata/string_value.h"
#include "zemutil/return_codes.h"

namespace {
// A debug file name comes from the map text (or message data): it is a
// bare name, and the file goes to the logs folder of the suite home. Empty
// when refused.
std::string debugFilePath(const std::string& name) {
  if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
      name.find("..") != std::string::npos) {
    return std::string();
  }
  const char* home = std::getenv("ORVANE_QUVO_HOME");
  if (home == nullptr || *home == 0) return std::string();
  return std::string(home) + "/logs/" + name;
}

// Appends one line. What another user may have left at the name (a link,
// a second name of some file, a file of theirs) is not written through.
bool appendLine(const std::string& path, const std::string& line) {
  const int fd = osl::openOwnAppendFile(path.c_str(), 0640);
  if (fd < 0) return false;
  const std::string text = line + '\n';
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && written;
}
}  // namespace

void ZemMpVm::setDebugOut(const VobUniString& name) {
  const std::string text = name.toString();
  if (text == "stdout") {
    debugMode_ = DEBUG_STDOUT;
  } else if (text == "stderr") {
    debugMode_ = DEBUG_STDERR;
  } else if (text == "null") {
    debugMode_ = DEBUG_NULL;
  } else {
    // Nothing is opened or checked until a line is written.
    debugMode_ = DEBUG_FILE;
    debugFile_ = text;
  }
}

void ZemMpVm::printDebug(VobRc& rc, const ZemDcObjectRef& value) {
  if (debugMode_ == DEBUG_NULL) return;
  std::string line = debugPrefix();
  if (!value) {
    line += "NOTHING";
  } else {
    const ZemRef<ZemDcDefinition> def = value.getDef();
    line += def ? def->getDiagnosticName() : value->getComplexTypeName().toString();
    VobNullRc ignored;
    const ZemDcObjectRef text = value->getObjectOfType(ignored, ZEMDC_STRING, 0, VobFastHeapRef());
    if (text) {
      line += " : ";
      line += static_cast<ZemDcString*>(text->cast(ZEMDC_STRING))->getString().toString();
    }
  }
  writeDebugLine(rc, line);
}

void ZemMpVm::writeDebugLine(VobRc& rc, const std::string& line) {
  if (debugMode_ == DEBUG_FILE) {
    const std::string path = debugFilePath(debugFile_);
    if (path.empty() || !appendLine(path, line))
      rc.setRc(ZEMRC_MAP_ERROR, VobStaticString{"Error in writing to debug file."});
    return;
  }
  std::ostream& out = debugMode_ == DEBUG_STDOUT ? std::cout : std::cerr;
  out << line << std::endl;
  if (!out) {
    rc.setRc(ZEMRC_MAP_ERROR,
             VobStaticString{debugMode_ == DEBUG_STDOUT ? "Error in writing to stdout."
                                                        : "Error in writing to stderr."});
    out.clear();
  }
}
