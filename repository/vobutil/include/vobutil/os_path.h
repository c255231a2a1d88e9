// File names of the host: pattern expansion for tool arguments and path
// splitting. Both '/' and '\' separate directories. Nothing here raises.
#pragma once

#include <string>
#include <vector>

#include "vobutil_export.h"

class VOBUTIL_EXPORT VobOsPath {
 public:
  using StringList = std::vector<std::string>;

  // The glob of every argument, in argument order.
  static StringList globArgs(const StringList& arguments);
  // The names that match the pattern's last part (wildcards * and ?), each
  // with the pattern's directory part in front (the current directory and
  // "/" for a bare pattern), sorted.
  static StringList glob(const char* pattern);
  static std::string baseName(const std::string& path);
  static std::string pathName(const std::string& path);
  static bool isFile(const std::string& path);
};
