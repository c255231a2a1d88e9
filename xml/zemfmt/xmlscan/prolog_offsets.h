// The byte offsets of an XML text's prolog: where its XML declaration ends
// and where its document type declaration starts and ends. The text is
// decoded with the encoding it is read in; the scan is one pass over the
// prolog without recursion and stops at the root element's start tag.
#pragma once
#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>

struct ZemPrologOffsets {
  // After the XML declaration; when there is none, after a byte-order mark
  // (0 without one).
  uint32_t xmlDeclEnd = 0;
  bool hasDocType = false;
  // Where the document type declaration starts and just after it ends.
  uint32_t docTypeStart = 0;
  uint32_t docTypeEnd = 0;
  // The root element's start tag was reached: the offsets are complete.
  bool complete = false;
};

// An encoding that no transcoder reads gives an incomplete result.
ZemPrologOffsets zemScanPrologOffsets(const XMLByte* data, uint32_t length, const XMLCh* encoding);
