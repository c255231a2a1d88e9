// The Xerces-C 3.2 exception codes this library reacts to, in one place.
#pragma once

#include <xercesc/util/XMLExceptMsgs.hpp>

// The parser ran out of memory.
inline bool vobIsOutOfMemoryCode(int code) { return code == xercesc::XMLExcepts::Out_Of_Memory; }

// A source, file, DTD or external entity that cannot be opened.
inline bool vobIsCannotOpenCode(int code) {
  using xercesc::XMLExcepts;
  switch (code) {
    case XMLExcepts::Scan_CouldNotOpenSource_Warning:
    case XMLExcepts::Scan_CouldNotOpenSource:
    case XMLExcepts::File_CouldNotOpenFile:
    case XMLExcepts::Gen_CouldNotOpenDTD:
    case XMLExcepts::Gen_CouldNotOpenExtEntity:
      return true;
    default:
      return false;
  }
}
