// The XML Schemas of an XML document definition: the main one, then the
// additional ones in list order, checked to be all different.
#pragma once
#include <string>
#include <vector>

#include "vobmf/xml_doc_def.h"
#include "vobmf/xml_schema_def.h"
#include "vobutil/error.h"

// Two schemas of one identifier or one target namespace (the main schema's
// is the definition's namespace URI) raise 21002.
std::vector<const VobXmlSchemaDef*> zemMdrDocSchemas(const VobXmlDocDef& def);

// 21002 "Invalid object: '<definition>'\n<reason>" in ZEMOP_CONVERSION.
[[noreturn]] void zemMdrRaiseInvalid(const VobXmlDocDef& def, const std::string& reason,
                                     const char* function, uint32_t position,
                                     const char* file = "zemdom/zemxpmdr");

// Where each kind of grammar failure is reported: the definition has both
// a DTD and an XML Schema, only a DTD, or only an XML Schema.
struct ZemMdrGrammarPositions {
  uint32_t both;
  uint32_t dtd;
  uint32_t schema;
};

// 21002 for a DTD or XML Schema of the definition that failed with the
// error: the reason names what the definition has, the error's text
// follows.
[[noreturn]] void zemMdrRaiseBadGrammar(const VobXmlDocDef& def, const VobErrorFull& error,
                                        const char* function, ZemMdrGrammarPositions positions,
                                        const char* file);

// The printed identifier of the definition's main XML Schema: the resolved
// schema's when it is pinned, else the reference's as written.
std::string zemMdrMainSchemaText(const VobXmlDocDef& def);
