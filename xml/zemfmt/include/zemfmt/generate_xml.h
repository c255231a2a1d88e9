// zemGenerateXml: a sample instance of an XML document definition, for
// tools and for sample messages: the root element with every declared
// attribute, children in the order and number the content models allow
// (three of an open repetition, each alternative of a repeated choice in
// turn), a sample text for every simple content, namespace declarations
// and, when the definition asks for them, schema locations on the root.
// Recursive content models are unfolded about two levels deep.
#pragma once
#include <xercesc/dom/DOMDocument.hpp>

#include "vobmf/xml_doc_def.h"
#include "zemmdr_export.h"

// Replaces the document's element with the sample. Errors of the
// definition's schema model pass unchanged; a recursion that no optional,
// nillable or alternative part can end raises VOBRC_INVALID_OBJECT
// ("Element 'a' contains a cyclic reference to element 'b'").
ZEMMDR_EXPORT void zemGenerateXml(const VobXmlDocDef& def, xercesc::DOMDocument* doc);
