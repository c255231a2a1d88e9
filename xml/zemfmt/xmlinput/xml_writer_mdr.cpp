// Writing a node by a definition: the definition's encoding, its document
// type declaration, and the validating re-parse of output validation.
#include <xercesc/dom/DOMDocumentType.hpp>

#include "vobdom/dom_writer.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "zemdom/node_writer.h"
#include "zemfmt/def_property.h"
#include "zemfmt/xml_mdr_io.h"
#include "zemutil/buffer_streams.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {
// Leaves the doctype flag to zemWriteNodeImpl, which adds it when the definition asks for a DTD; a
// bit outside this set is refused before anything is written.
constexpr uint32_t kCallerOptions =
    VOB_WRITE_XML_DECL | VOB_WRITE_MARGINS | VOB_WRITE_SPECIFIED_ONLY;
}  // namespace

void zemWriteNodeImpl(const VobXmlDocDef& def, const xercesc::DOMNode* node, ZemDataBuffer& out,
                      uint32_t options, const ZemEncoding* encoding) {
  VOB_TRACE_ENTRY(<< "options(" << options << ") ");
  if (options & ~kCallerOptions)
    zemThrow(ZEMRC_INVALID_OPTIONS, zemGetRcName(ZEMRC_INVALID_OPTIONS), ZEMOP_CORE, "ZEMOP_CORE",
             ZEM_INVALID_OPTIONS_TEXT, 0, __LINE__, "zemWriteNodeImpl MDR", "$Revision: 1.1 $",
             "zemdom/zemxwrit", zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
  std::string target;
  // The caller's encoding wins over the definition's, and an empty code page name counts as none.
  // With neither, target stays empty and the writer is handed null.
  if (const char* given = zemGetCodePage(encoding); given && *given) {
    target = given;
  } else if (zemHasProperty(def.encoding())) {
    target = vobToMbcs(def.encoding().value().c_str(), VOB_NUL_TERMINATED, false);
  }
  const auto validation = zemHasProperty(def.validateType()) ? def.validateType().value()
                                                             : VobXmlDocDefScope::VALIDATE_NONE;
  // VALIDATE_INPUT alone does not lead to the re-parse below.
  const bool validate = validation == VobXmlDocDefScope::VALIDATE_OUTPUT ||
                        validation == VobXmlDocDefScope::VALIDATE_INPUT_OUTPUT;
  xercesc::DOMDocumentType* docType = nullptr;
  if (zemHasProperty(def.dtdType()) && def.dtdType().value() == VobXmlDocDefScope::DTD) {
    docType = zemMakeDocTypeDecl(def);
    options |= VOB_WRITE_DOCTYPE;
  }
  std::u16string written;
  {
    // The inner scope destroys the stream before out is read by the re-parse.
    ZemDataBufferOutputStream stream(out);
    try {
      written =
          vobWriteNode(node, stream, options, target.empty() ? nullptr : target.c_str(), docType);
    } catch (...) {
      // The declaration belongs to this function until released, so a failed write frees it here
      // before the exception goes on.
      if (docType) docType->release();
      throw;
    }
  }
  if (docType) docType->release();
  // Runs on the finished bytes in out, with the same encoding as the write. The parsed document is
  // dropped at once, as only the outcome of the parse matters. If the parse throws, out already
  // holds the output but its encoding has not been set.
  if (validate) {
    xercesc::DOMDocument* check = zemParseDocImpl(&def, out.getBuffer(), out.getDataLen(), 0x81,
                                                  target.empty() ? nullptr : target.c_str(),
                                                  nullptr, nullptr, nullptr, nullptr);
    check->release();
  }
  zemSetEncoding(out.getEncoding(), written);
}
