// The XML Schemas of an XML document definition: the main one, then the
// additional ones in list order, checked to be all different.
#pragma once
#include <string>
#include <vector>

#include "vobmf/xml_doc_def.h"
#include "vobmf/xml_schema_def.h"

// Two schemas of one identifier or one target namespace (the main schema's
// is the definition's namespace URI) raise 21002.
std::vector<const VobXmlSchemaDef*> zemMdrDocSchemas(const VobXmlDocDef& def);

// 21002 "Invalid object: '<definition>'\n<reason>" in ZEMOP_CONVERSION.
[[noreturn]] void zemMdrRaiseInvalid(const VobXmlDocDef& def, const std::string& reason,
                                     const char* function, uint32_t position,
                                     const char* file = "zemdom/zemxpmdr");

// The printed identifier of the definition's main XML Schema: the resolved
// schema's when it is pinned, else the reference's as written.
std::string zemMdrMainSchemaText(const VobXmlDocDef& def);
