// The parse entry points: input sources, and parser failures turned into
// the repository's own error.
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "local_file.h"
#include "node_trace.h"
#include "vobdom/dom_error_text.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/xml_parser.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "xerces_error_codes.h"

RAS1_DEFINE_UNIT("VOBDOM");

namespace {

constexpr const char* kFile = "vobdom_parse";
constexpr const char* kRevision = "$Revision: 1.1 $";
constexpr XMLCh kMemoryBufferId[] = u"vobParseDoc";
constexpr size_t kMaxNameInText = 128;

// Handed to the parser as whether local entities are allowed. Documents from memory get
// NoExternal; a file gets LocalFiles unless the caller sets VOB_PARSE_NO_EXTERNAL.
enum class EntityPolicy { NoExternal, LocalFiles };

// Uses the same return code as raiseInvalidDocument but position 1, where the calls of that
// function here pass 0, so the two failures can be told apart. A null name is shown as empty, and
// a long one is cut to its first 128 bytes.
[[noreturn]] void raiseCannotOpen(const char* fileName) {
  const std::string shown = std::string(fileName ? fileName : "").substr(0, kMaxNameInText);
  vobRaise(VOB_RC(VOBRC_DOM_INVALID_XML_DOCUMENT), 1, VobError::ERROR,
           {"vobParseDocFromFile", __LINE__, kFile, kRevision},
           "Cannot open input file \"" + shown + "\"");
}

[[noreturn]] void raiseInvalidDocument(const char* function, uint32_t position,
                                       const std::string& text) {
  vobRaise(VOB_RC(VOBRC_DOM_INVALID_XML_DOCUMENT), position, VobError::ERROR,
           {function, __LINE__, kFile, kRevision}, text);
}

xercesc::DOMDocument* vobParseXml(xercesc::InputSource& source, uint32_t options,
                                  const char* encoding, xercesc::DOMNode* parent,
                                  EntityPolicy policy, std::string_view bytes,
                                  const char* fileName = nullptr) {
  // The parser lives for this call alone. Entity policy, document bytes and file name are set
  // before parse runs, and detachDocument takes the result out before the parser is destroyed on
  // return. The bytes are empty for a file, and the file name is null for a memory buffer.
  VobXmlParser parser(options, parent, encoding, source);
  parser.setAllowLocalEntities(policy == EntityPolicy::LocalFiles);
  parser.setDocumentBytes(bytes);
  if (fileName) parser.setDocumentFile(fileName);
  parser.parse(source);
  return parser.detachDocument();
}

// Runs the parse; every foreign exception but the ones the caller asked
// for (VOB_PARSE_RAW_ERRORS) becomes 21304.
template <typename Parse>
xercesc::DOMDocument* guardedParse(const char* function, uint32_t options, Parse parse) {
  const bool raw = (options & VOB_PARSE_RAW_ERRORS) != 0;
  try {
    return parse();
  } catch (const xercesc::OutOfMemoryException&) {
    // Running out of memory is handled the same way with or without VOB_PARSE_RAW_ERRORS.
    VobErrorFull::throwBadAlloc();
  } catch (const xercesc::SAXParseException& e) {
    // Rethrows the exception object itself, so the caller sees its exact Xerces-C type. An error
    // already raised as the repository's own matches none of these handlers and passes through
    // unchanged.
    if (raw) throw;
    raiseInvalidDocument(function, 0, vobGetErrorMsg(e));
  } catch (const xercesc::XMLException& e) {
    if (raw) throw;
    raiseInvalidDocument(function, 0, vobGetErrorMsg(e));
  } catch (const xercesc::DOMException& e) {
    if (raw) throw;
    raiseInvalidDocument(function, 0, vobGetErrorMsg(e));
  }
}

xercesc::DOMDocument* parseMemory(const void* bytes, uint32_t length, xercesc::DOMNode* parent,
                                  uint32_t options, const char* encoding) {
  VOB_TRACE_ENTRY(<< "length(" << length << ") parent" << nodeTraceText(parent) << " options("
                  << options << ") ");
  zemDomInit();
  // The source refers to the caller's buffer without copying it, so the bytes must stay valid
  // until the parse is over. The id passed here serves as the system id, which a buffer does not
  // have by itself.
  xercesc::MemBufInputSource source(static_cast<const XMLByte*>(bytes), length, kMemoryBufferId);
  xercesc::DOMDocument* doc = guardedParse("vobParseDoc", options, [&] {
    return vobParseXml(source, options, encoding, parent, EntityPolicy::NoExternal,
                       {static_cast<const char*>(bytes), length});
  });
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << nodeTraceText(doc) << std::flush;
  return doc;
}

}  // namespace

xercesc::DOMDocument* vobParseDoc(const void* bytes, uint32_t length, xercesc::DOMNode* parent,
                                  uint32_t options, const char* encoding) {
  return parseMemory(bytes, length, parent, options, encoding);
}

xercesc::DOMDocument* vobParseDoc(const void* bytes, uint32_t length, uint32_t options,
                                  const char* encoding) {
  return parseMemory(bytes, length, nullptr, options, encoding);
}

xercesc::DOMDocument* vobParseDoc(const void* bytes, uint32_t length, xercesc::DOMNode* parent,
                                  uint32_t options) {
  return parseMemory(bytes, length, parent, options, nullptr);
}

xercesc::DOMDocument* vobParseDoc(uint32_t options, const char* encoding) {
  std::vector<char> input;
  char chunk[4096];
  size_t got;
  // The input size is not known beforehand, so chunks are gathered first: 5000 bytes arrive as
  // 4096 and 904. The vector outlives the parse, which reads straight from it.
  while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0)
    input.insert(input.end(), chunk, chunk + got);
  return parseMemory(input.data(), static_cast<uint32_t>(input.size()), nullptr, options, encoding);
}

xercesc::DOMDocument* vobParseDocFromFile(const char* fileName, uint32_t options,
                                          const char* encoding) {
  VOB_TRACE_ENTRY(<< "file(" << vobTraceStr(fileName) << ") options(" << options << ") ");
  zemDomInit();
  try {
    const std::u16string name = vobToUnicode(fileName, VOB_NUL_TERMINATED, false);
    xercesc::LocalFileInputSource source(name.c_str());
    // Xerces-C reports a primary document it cannot open as a parse error.
    if (!vobCanOpenLocalFile(source.getSystemId())) raiseCannotOpen(fileName);
    return guardedParse("vobParseDocFromFile", options, [&] {
      // Opening can still fail after the check above, for instance when the file is removed in
      // between. Such a code becomes the same cannot-open error, also under VOB_PARSE_RAW_ERRORS;
      // other codes go on to guardedParse, which honours that option.
      try {
        const EntityPolicy policy =
            (options & VOB_PARSE_NO_EXTERNAL) ? EntityPolicy::NoExternal : EntityPolicy::LocalFiles;
        return vobParseXml(source, options, encoding, nullptr, policy, {}, fileName);
      } catch (const xercesc::XMLException& e) {
        if (!vobIsCannotOpenCode(e.getCode())) throw;
        raiseCannotOpen(fileName);
      }
    });
  } catch (const xercesc::XMLException& e) {
    // Building the source failed (a name Xerces-C cannot take as a path).
    if (options & VOB_PARSE_RAW_ERRORS) throw;
    // With raw errors off, guardedParse has already converted the XMLExceptions of the parse, so
    // what arrives here comes from the lines before it. With raw errors on, those it rethrows pass
    // through this handler too and leave unchanged.
    raiseInvalidDocument("vobParseDocFromFile", 0, vobGetErrorMsg(e));
  }
}
