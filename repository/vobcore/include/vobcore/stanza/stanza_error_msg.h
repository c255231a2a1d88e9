// Message texts of the repository storage layer. The caller puts a text as
// the detail into a VobErrorFull with the return code and layer it raises.
// UTF-16 arguments are written in the process code page.
#pragma once

#include <string>

#include "vobcore_export.h"

class VOBCORE_EXPORT VobStanzaErrorMsg {
 public:
  static std::string notSupported();
  static std::string baseDnNotFound();
  static std::string pyldirNotSet();
  static std::string invalidLdap(const std::string& url);
  static std::string invalidPort(const std::string& port);
  static std::string monitorNotFound();
  static std::string modsCompletedNotFound();
  // The name right-aligned in 32 columns, the value in 256; the text is cut
  // at 511 characters.
  static std::string invalidEnv(const std::string& name, const std::string& value);
  // Node name in 64 columns, attribute in 32, value in 256; cut at 511.
  static std::string invalidNodeAttr(const std::string& node, const std::string& attribute,
                                     const std::string& value);
  static std::string entryExists(const std::string& dn);
  static std::string baseVelaDnNotFound();
  static std::string invalidNamespace(const std::u16string& text);
  static std::string contextNotFound(const std::string& dn);
  static std::string rootDnNotFound(const std::u16string& rootDn);
};
