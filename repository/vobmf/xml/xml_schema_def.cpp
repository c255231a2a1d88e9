/*
 * Implements the XML schema definition, whose main work is to read the target namespace out of the
 * schema text. validate() parses the document through getTargetNamespace() and keeps the result,
 * which targetNamespace() then hands out. Parse failures and unsuitable documents are raised as
 * schema errors, which validate() turns into an invalid-object error.
 */
#include "vobmf/xml_schema_def.h"

#include <xercesc/dom/DOM.hpp>

#include <memory>

#include "mf_raise.h"
#include "vobdom/xml_checks.h"
#include "vobdom/xml_parser.h"
#include "vobmf/def_domains.h"
#include "vobmf/mf_error_msg.h"

VOB_RTTI_DEFINE(VobXmlSchemaDef, VobObject)
VOB_RTTI_DEFINE(VobXmlSchemaDefImpl, VobObjectImpl)

namespace {

// Trimmed, namespace-aware, missing entities read as empty text.
constexpr uint32_t kSchemaParseOptions =
    VOB_PARSE_TRIM_WHITESPACE | VOB_PARSE_EMPTY_MISSING_ENTITY | VOB_PARSE_NAMESPACES;

// Xerces documents are given back with release(), not delete, so the unique_ptr needs this
// deleter.
struct DocRelease {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};

[[noreturn]] void documentInvalid(const std::string& text) {
  const std::u16string wide(text.begin(), text.end());
  VOBMF_RAISE(VOBRC_XMLSCHEMA_ERROR, VobMfErrorMsg::documentInvalid(wide));
}

}  // namespace

std::u16string VobXmlSchemaDef::getTargetNamespace(const std::u16string& document) {
  std::unique_ptr<xercesc::DOMDocument, DocRelease> doc;
  try {
    // The length is in bytes, two for each UTF-16 unit: 10 units are passed as 20. The text is
    // handed over as it lies in memory, so the encoding name fits a little-endian host.
    doc.reset(vobParseDoc(document.data(), static_cast<uint32_t>(document.size() * 2),
                          kSchemaParseOptions, "UTF-16LE"));
  } catch (const VobErrorFull& error) {
    documentInvalid(error.what());
  }
  const xercesc::DOMElement* root = doc ? doc->getDocumentElement() : nullptr;
  // Only the local name is compared, so "xs:schema" passes as well as "schema". A missing document
  // or root ends in the same error.
  const XMLCh* localName = root ? root->getLocalName() : nullptr;
  if (!localName || std::u16string(localName) != u"schema")
    documentInvalid("The root element name of an XML Schema should be 'schema'.");
  // Copied into a string because the attribute text belongs to the document, which is released on
  // return. A schema without the attribute yields an empty namespace.
  std::u16string target(root->getAttribute(u"targetNamespace"));
  // The parser keys a schema's types by "namespace,name" and takes the
  // first comma for the end of the namespace: such a schema crashes it.
  if (target.find(u',') != std::u16string::npos)
    documentInvalid("The target namespace of an XML Schema may not hold a comma.");
  return target;
}

const VobDomain& VobXmlSchemaDefImpl::domain() const { return VobXmlSchemaDomain::getInstance(); }

VobObject* VobXmlSchemaDefImpl::makePeer() { return new VobXmlSchemaDef(*this); }

void VobXmlSchemaDefImpl::setNamespacePrefix(const std::u16string& prefix) {
  m_namespacePrefix = prefix;
  char reason[128] = {};
  // An empty prefix means none and skips the name check.
  if (!prefix.empty() && !vobCheckXmlNcName(prefix.c_str(), reason))
    VOBMF_RAISE(VOBRC_INVALID_VALUE, reason);
}

const std::u16string& VobXmlSchemaDefImpl::targetNamespace() const {
  // validate() fills this value; while it is unset the check fails.
  VOBMF_CHECK(m_targetNamespace.hasValue(), "Internal error: m_targetNamespace.hasValue()");
  return m_targetNamespace.value();
}

void VobXmlSchemaDefImpl::validate() const {
  try {
    // Stored from a const method, and only when parsing succeeds. A definition without a document
    // is parsed as empty text.
    m_targetNamespace = VobXmlSchemaDef::getTargetNamespace(
        m_document.hasValue() ? m_document.value() : std::u16string());
  } catch (const VobErrorFull& error) {
    // Only schema errors are translated; an error with another return code travels on unchanged.
    if (error.getReturnCode() != VOBRC_XMLSCHEMA_ERROR) throw;
    VOBMF_RAISE(VOBRC_INVALID_OBJECT, error.what());
  }
}

const VobXmlSchemaDef* VobXmlSchemaRef::schema() const {
  // An inline reference carries its own object, another is resolved through its pointer; both are
  // cast to the schema type.
  return vobPtrCast<VobXmlSchemaDef>(isInline() ? inlineObj() : getPtr());
}

std::ostream& operator<<(std::ostream& os, const VobXmlSchemaRef& ref) { return os << ref.print(); }
