// Typed XML fields: the declaration, the type information that follows
// xsi:type, and the answers that depend on the type.
#include "zemdata/xml_typed_field.h"

#include <xercesc/dom/DOMNode.hpp>

#include "core/rc_set.h"
#include "zemdata/definition.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_type_info.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_type.h"
#include "zemdom/xml_schema.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {
constexpr const char* UNIT = "zemdata/zemdcxml";

// The field must already belong to a document, because the cast result is dereferenced at once.
ZemDcXmlDoc& docOf(const ZemDcXmlField& field) {
  return *static_cast<ZemDcXmlDoc*>(field.getDoc()->cast(ZEMDC_XMLDOC));
}

ZemDcXmlTypeInfo& typeInfoOf(const ZemSchDecl& decl) {
  ZemSchTypeDef* type = decl.getZemType();
  ZEM_CHECK(type, UNIT);
  return ZemDcXmlTypeInfo::getTypeInfo(*type);
}

// The declaration, or that of the declaration use.
const ZemSchDecl* declOf(const ZemSchDeclUse* m_declUse, const ZemSchDecl* decl) {
  // An explicit declaration wins over the one in the declaration use, so a caller must pass at
  // least one of the two.
  if (decl) return decl;
  ZEM_CHECK(m_declUse, UNIT);
  return m_declUse->getDecl();
}
}  // namespace

ZemDcXmlTypedField::ZemDcXmlTypedField(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                                       const ZemSchDeclUse* declUse, const ZemSchDecl* decl,
                                       const VobFastHeapRef& heap)
    : ZemDcXmlField(id, parent, doc, heap), declUse_(declUse), decl_(declOf(declUse, decl)) {
  // The initializer list has already set decl_, so the field starts with its declared type. A
  // later setType can replace typeInfo_ while decl_ stays the same.
  typeInfo_ = &typeInfoOf(*decl_);
}

// The copy gets its own id on the given heap and keeps the document, but has no parent until it is
// attached somewhere. The type is read through getTypeInfo(), not from the member, so that
// checkXsiType runs on the source field first.
ZemDcXmlTypedField::ZemDcXmlTypedField(const ZemDcXmlTypedField& other, const VobFastHeapRef& heap)
    : ZemDcXmlField(new ZemDcXmlId(heap, other.getId()), nullptr, other.getDoc(), heap),
      declUse_(other.declUse_),
      typeInfo_(&other.getTypeInfo()),
      decl_(other.decl_) {}

void* ZemDcXmlTypedField::cast(ZemDcTypeId id) {
  if (id == ZEMDC_XMLTYPEDFIELD) return this;
  return ZemDcXmlField::cast(id);
}

ZemRef<ZemDcDefinition> ZemDcXmlTypedField::getDef() const { return docOf(*this).getDef(*this); }

VobUniString ZemDcXmlTypedField::getComplexTypeName() const {
  ZemRef<ZemDcDefinition> def = getDef();
  def->setComplexType(&getComplexType(), false);
  return VobUniString(def->getDiagnosticName().c_str());
}

// The check runs before typeInfo_ is read because it may replace it, which is also why const is
// cast away. Its errors go to a null return code, so after a failed check the caller gets the type
// info that was in place before.
ZemDcXmlTypeInfo& ZemDcXmlTypedField::getTypeInfo() const {
  VobNullRc ignored;
  const_cast<ZemDcXmlTypedField*>(this)->checkXsiType(ignored);
  return *typeInfo_;
}

const ZemSchTypeDef* ZemDcXmlTypedField::getSchTypeDef() const {
  return &getTypeInfo().getTypeDef();
}

ZemUtRange ZemDcXmlTypedField::getValueLenRange() const { return getTypeInfo().getValueLenRange(); }

// The type info supplies the value, but the declaration is passed along with it. After setType,
// the new type therefore works with the original declaration.
ZemDcObjectRef ZemDcXmlTypedField::getDefaultValue(VobRc& rc) const {
  const uint32_t options = (docOf(*this).getOptions() & ZemDcXmlDoc::OLD_TEXT_FORMAT) ? 0x10 : 0;
  return getTypeInfo().getDefaultValue(rc, *decl_, options);
}

VobUniString ZemDcXmlTypedField::getLocalPart(VobRc& rc) const {
  checkNsHandling(rc);
  if (rc.isError()) return VobUniString();
  return getId().getName().getLocalPart();
}

VobUniString ZemDcXmlTypedField::getUri(VobRc& rc) const {
  checkNsHandling(rc);
  if (rc.isError()) return VobUniString();
  return getId().getName().getUri().get();
}

// Does nothing at this level, so getTypeInfo() then returns what the constructor or setType
// stored.
void ZemDcXmlTypedField::checkXsiType(VobRc&) {}

void ZemDcXmlTypedField::setType(VobRc& rc, const VobUniString& localName,
                                 const VobUniString& uri) {
  ZemXmlSchema& schema = docOf(*this).getSchema();
  ZemSchTypeDef* type = schema.findSchTypeDef(localName.c_str(), uri.c_str());
  if (!type) {
    zemDcSetRcBuilt(rc, RC_UNKNOWN_XSI_TYPE, [&] {
      return "Unknown type specified by the xsi:type: local name '" + localName.toString() +
             "', URI " + uri.toString() + ".";
    });
    // An unknown type leaves typeInfo_ as it was, so the field stays usable with its former type.
    return;
  }
  typeInfo_ = &ZemDcXmlTypeInfo::getTypeInfo(*type);
}

// Joins the text and CDATA nodes directly under the node and passes over child elements with their
// content: <a>x<b>y</b><![CDATA[z]]></a> gives "xz". A null node gives an empty string.
VobUniString ZemDcXmlTypedField::getText(const XERCES_CPP_NAMESPACE::DOMNode* node) {
  std::u16string text;
  for (auto* child = node ? node->getFirstChild() : nullptr; child;
       child = child->getNextSibling()) {
    const auto type = child->getNodeType();
    if (type == XERCES_CPP_NAMESPACE::DOMNode::TEXT_NODE ||
        type == XERCES_CPP_NAMESPACE::DOMNode::CDATA_SECTION_NODE)
      text += child->getNodeValue();
  }
  return VobUniString(text);
}
