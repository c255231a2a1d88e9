// ZemDomFiller: what the sample generation writes into its target document
// (elements, copies, text, attributes, temporary fragments).
#pragma once
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <cstdint>

#include "vobdom/xml_schema.h"
#include "vobmf/xml_doc_def.h"
#include "vobutil/uni_string.h"

class ZemDomFiller {
 public:
  // Neither is owned.
  ZemDomFiller(const VobXmlDocDef* def, xercesc::DOMDocument* doc);
  ZemDomFiller(const ZemDomFiller&) = delete;
  ZemDomFiller& operator=(const ZemDomFiller&) = delete;
  virtual ~ZemDomFiller() = default;

  const VobXmlDocDef* getDef() const { return m_def; }
  const VobUniString& getNsUri() const { return m_nsUri; }
  xercesc::DOMDocument* getDocument() const { return m_doc; }

  virtual xercesc::DOMElement* getRootElement() const;
  // A deep copy of the node appended to the parent.
  virtual xercesc::DOMNode* addElement(xercesc::DOMNode* parent, const xercesc::DOMNode* node);
  // A new element named by the declaration's qualified name.
  virtual xercesc::DOMElement* addElement(xercesc::DOMNode* parent, const VobSchElementDecl& decl);
  // Count times a deep copy of each child the source has now.
  virtual void addContent(xercesc::DOMNode* parent, const xercesc::DOMNode* source, uint32_t count);
  virtual xercesc::DOMNode* createTempNode();
  virtual void removeNode(xercesc::DOMNode* node);
  // Removes the children; attributes stay.
  virtual void cleanNode(xercesc::DOMNode* node);
  virtual void setText(xercesc::DOMNode* node, const XMLCh* text);
  virtual void setAttribute(xercesc::DOMElement* element, const XMLCh* name, const XMLCh* value);
  virtual void setAttributeNS(xercesc::DOMElement* element, const XMLCh* uri, const XMLCh* qName,
                              const XMLCh* value);

 private:
  const VobXmlDocDef* m_def;
  xercesc::DOMDocument* m_doc;
  VobUniString m_nsUri;
};
