// ZemDcXmlTypedField: the base of element and attribute fields. It holds
// the schema declaration that the parent's content model admits the field
// by and the type information of the field's current schema type, which an
// xsi:type attribute may switch.
#pragma once
#include <cstdint>

#include "zemdata/xml_field.h"
#include "zemutil/ref_count.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMNode;
XERCES_CPP_NAMESPACE_END

class ZemSchDeclUse;
class ZemSchDecl;
class ZemSchTypeDef;
class ZemDcXmlTypeInfo;
class ZemDcDefinition;
class ZemUtRange;

class ZEM_EXPORT ZemDcXmlTypedField : public ZemDcXmlField {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_XMLTYPEDFIELD;
  // The code of an xsi:type that names an unknown type.
  static constexpr int32_t RC_UNKNOWN_XSI_TYPE = 20023;

  ZemDcTypeId getClassId() const override { return ZEMDC_XMLTYPEDFIELD; }
  void* cast(ZemDcTypeId id) override;
  // The diagnostic name of the field's definition with its complex type.
  VobUniString getComplexTypeName() const override;
  // The field's definition, as its document gives it.
  ZemRef<ZemDcDefinition> getDef() const override;

  const ZemSchDecl* getSchDecl() const { return decl_; }
  const ZemSchDeclUse* getSchDeclUse() const { return declUse_; }
  // The type information after a quiet look at xsi:type.
  ZemDcXmlTypeInfo& getTypeInfo() const;
  const ZemSchTypeDef* getSchTypeDef() const;

  ZemUtRange getValueLenRange() const override;
  // The declared default value, or none.
  ZemDcObjectRef getDefaultValue(VobRc& rc) const override;

  // Name parts; 20215 and an empty text without namespace handling.
  VobUniString getLocalPart(VobRc& rc) const;
  VobUniString getUri(VobRc& rc) const;

  // The prefix that the document uses for this field's name.
  virtual VobUniString getTranslPrefix(VobRc& rc) = 0;
  // Reads xsi:type; nothing here (elements read it).
  virtual void checkXsiType(VobRc& rc);

  // The text and CDATA children of the node joined, in document order.
  static VobUniString getText(const XERCES_CPP_NAMESPACE::DOMNode* node);

 protected:
  // Takes the declaration from the declaration use when none is given.
  ZemDcXmlTypedField(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                     const ZemSchDeclUse* declUse, const ZemSchDecl* decl,
                     const VobFastHeapRef& heap);
  // A detached root over the other field's document, with a copy of its
  // identifier on the heap.
  ZemDcXmlTypedField(const ZemDcXmlTypedField& other, const VobFastHeapRef& heap);

  // Switches to the named schema type; 20023 and no change when unknown.
  void setType(VobRc& rc, const VobUniString& localName, const VobUniString& uri);
  // The type information as it is, without the xsi:type look.
  ZemDcXmlTypeInfo& getTypeInfoNoCheck() const { return *typeInfo_; }

 private:
  const ZemSchDeclUse* declUse_;
  ZemDcXmlTypeInfo* typeInfo_ = nullptr;
  const ZemSchDecl* decl_;
};
