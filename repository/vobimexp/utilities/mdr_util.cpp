#include <xercesc/dom/DOM.hpp>

#include "vobdom/dom_helpers.h"
#include "vobtool/utility_helper.h"
#include "vobtool_check.h"
#include "vobutil/text_conversion.h"

const XMLCh* VobMdrUtil::getLiteral(const xercesc::DOMNode* node, const char16_t* name,
                                    xercesc::XMLBuffer& buffer) {
  VOBTOOL_CHECK(node && node->getNodeType() == xercesc::DOMNode::ELEMENT_NODE,
                "Internal error: resNode->getNodeType() == DOMNode::ELEMENT_NODE");
  const auto* element = static_cast<const xercesc::DOMElement*>(node);
  if (const xercesc::DOMAttr* attribute = element->getAttributeNode(name))
    return attribute->getValue();
  const xercesc::DOMNodeList* found = element->getElementsByTagName(name);
  const XMLSize_t count = found ? found->getLength() : 0;
  if (count == 0) return nullptr;
  if (count > 1)
    VobErrorFull(VOB_RC(VOBRC_INTERNAL_ERROR), VOBOP_REPOSITORY, "VOB", 0, nullptr, 1,
                 VobError::ERROR, __LINE__, "VobMdrUtil::getLiteral", "1.0", __FILE__,
                 vobBuildDate(), "multiple property value not expected", nullptr)
        .logRaise();
  return zemGetText(found->item(0), buffer);
}

const XMLCh* VobMdrUtil::getLiteral(const xercesc::DOMNode* node, const char* name,
                                    xercesc::XMLBuffer& buffer) {
  const std::u16string wide = vobToUnicode(name, VOB_NUL_TERMINATED, false);
  return getLiteral(node, wide.c_str(), buffer);
}
