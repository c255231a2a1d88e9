// Parsing and writing XML messages by an XML document definition. A
// definition that describes its documents by a DTD puts its own document
// type declaration into every document it reads, in place of the one the
// sender wrote, and in front of every document it writes. Nothing a
// message names is ever opened: external subsets and entities come from
// the definition or read as empty text, and entity expansion is bounded.
#pragma once
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMDocumentType.hpp>

#include <cstdint>
#include <string>

#include "vobmf/xml_doc_def.h"
#include "zemdom/xml_parser.h"
#include "zemmdr_export.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

// Parse options this library reads (the others are the XML core's).
struct ZemMdrParseOptions {
  static constexpr uint32_t VALIDATE = 0x01;
  static constexpr uint32_t NAMESPACES = 0x10;
  static constexpr uint32_t NO_VALIDATE = 0x20;
  static constexpr uint32_t NO_DEF_VALIDATE = 0x40;
  static constexpr uint32_t REUSE_GRAMMAR = 0x100;
  static constexpr uint32_t DOCTYPE_WITH_SCHEMA = 0x200;
};

// The bytes parsed for the definition; without one, the XML core's parse.
// Root element mismatches raise 20003, parse failures 20005 (20006 with
// option 0x80). The caller owns the document.
ZEMMDR_EXPORT xercesc::DOMDocument* zemParseDocImpl(const VobXmlDocDef* def, const void* data,
                                                    uint32_t length, uint32_t options,
                                                    const char* encoding, ZemAttrMap* attrMap,
                                                    ZemElementList* elements, ZemXmlSchema** schema,
                                                    ZemEncoding* docEncoding);

// Writes the node for the definition: its encoding when none is given, its
// document type declaration (DTD definitions), and a validating re-parse
// when it validates output. Only options 0x01, 0x02 and 0x40 are accepted.
ZEMMDR_EXPORT void zemWriteNodeImpl(const VobXmlDocDef& def, const xercesc::DOMNode* node,
                                    ZemDataBuffer& out, uint32_t options,
                                    const ZemEncoding* encoding);

// The definition's document type node (owned by no document; the caller
// deletes it with release()).
ZEMMDR_EXPORT xercesc::DOMDocumentType* zemMakeDocTypeDecl(const VobXmlDocDef& def);
// The definition's document type declaration encoded in the encoding,
// without a byte-order mark.
ZEMMDR_EXPORT void zemGetDocTypeString(std::string& out, const VobXmlDocDef& def,
                                       const char* encoding);
