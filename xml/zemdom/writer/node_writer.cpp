/*
 * Writes a DOM node into a data buffer and translates between ZemEncoding and code page names. The
 * wanted encoding goes to the writer as a name, and the name it reports back becomes the buffer's
 * encoding.
 */
#include "zemdom/node_writer.h"

#include "oslayer/ascii_text.h"
#include "vobdom/dom_writer.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "writer/encoding_names.h"
#include "zemdom/xml_parser.h"
#include "zemutil/buffer_streams.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

void zemWriteNodeImpl(const xercesc::DOMNode* node, ZemDataBuffer& buffer, uint32_t options,
                      const ZemEncoding* encoding) {
  VOB_TRACE_ENTRY(<< "");
  // Created before the options are checked, so refused options also leave the buffer empty.
  ZemDataBufferOutputStream stream(buffer);
  if (options & ~ZEM_WRITE_ALLOWED)
    zemThrowCoreImpl(ZEMRC_INVALID_OPTIONS, ZEM_INVALID_OPTIONS_TEXT);
  const std::u16string written =
      vobWriteNode(node, stream, options, zemGetCodePage(encoding), nullptr);
  // Skipped when writing throws; the buffer then keeps its former encoding.
  zemSetEncoding(buffer.getEncoding(), written);
}

const char* zemGetCodePage(const ZemEncoding* encoding) {
  if (!encoding) return nullptr;
  const char* codePage = encoding->getCodePage();
  // The result may point into the encoding, which must outlive it.
  if (osl::asciiCaseCompare(codePage, "UTF-16") != 0) return codePage;
  switch (encoding->getByteOrder()) {
    case ZemEncoding::BYTEORDER_BE:
      return "UTF-16BE";
    case ZemEncoding::BYTEORDER_LE:
      return "UTF-16LE";
    default:
      return codePage;
  }
}

void zemSetEncoding(ZemEncoding& encoding, const std::u16string& name) {
  encoding = zemEncodingFromName(vobToMbcs(name.c_str(), VOB_NUL_TERMINATED, false), true);
}
