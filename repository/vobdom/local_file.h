// Whether a local file opens, tried through Xerces-C's own file layer.
#pragma once

#include <xercesc/util/PlatformUtils.hpp>

inline bool vobCanOpenLocalFile(const XMLCh* path) {
  xercesc::FileHandle file = xercesc::XMLPlatformUtils::openFile(path);
  if (!file) return false;
  xercesc::XMLPlatformUtils::closeFile(file);
  return true;
}
