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

// The UTF-8 decoder refused a byte sequence.
inline bool vobIsUtf8DecodeCode(unsigned code) {
  using xercesc::XMLExcepts;
  switch (code) {
    case XMLExcepts::UTF8_FormatError:
    case XMLExcepts::UTF8_Invalid_3BytesSeq:
    case XMLExcepts::UTF8_Irregular_3BytesSeq:
    case XMLExcepts::UTF8_Invalid_4BytesSeq:
    case XMLExcepts::UTF8_Exceeds_BytesLimit:
      return true;
    default:
      return false;
  }
}
