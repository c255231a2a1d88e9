// Construction, type questions, arrays and child lookup of field
// definitions.
#include "zemdata/definition.h"

#include "fields/xml_complex_types.h"
#include "vobutil/insert.h"
#include "zemdata/type_table.h"
#include "zemdata/xml_name.h"
#include "zemdata/xml_type_info.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_simple_type.h"
#include "zemdom/schema_type.h"
#include "zemdom/xml_schema.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {
constexpr const char* kFile = "zemdata/zemdcdef";

const ZemSchTypeDef* typeOf(const ZemSchDecl& decl) { return decl.getZemType(); }

bool isAttribute(const ZemSchDecl& decl) {
  return decl.getDeclType() == VobSchDecl::ATTRIBUTE_DECL;
}
}  // namespace

// ---- construction ----

ZemDcDefinition::ZemDcDefinition(const ZemDcDefinition& other)
    : ZemDcComplexType(other),
      ZemRefBase(other),
      schDeclUse_(other.schDeclUse_),
      schDecl_(other.schDecl_),
      schTypeDef_(other.schTypeDef_),
      xmlNsEnabled_(other.xmlNsEnabled_) {}

// Arrays, processing instructions and simple values use shared type objects that must not be
// deleted, hence the false. Any other type gets an object of its own, which the destructor frees.
// The special types are tested before the general cast to ZEMDC_VALUE.
ZemDcDefinition::ZemDcDefinition(ZemDcTypeId type) {
  if (type == ZEMDC_ARRAY) {
    setComplexType(&ZemDcComplexTypeHelper::getArray(), false);
  } else if (type == ZEMDC_OBJECTARRAY) {
    setComplexType(&ZemDcComplexTypeHelper::getObjectArray(), false);
  } else if (type == ZEMDC_XMLPISINGLE) {
    setComplexType(&ZemDcXmlComplexTypes::pi(), false);
  } else if (ZemDcType::canCast(type, ZEMDC_VALUE)) {
    setComplexType(&ZemDcComplexTypeHelper::getValue(type), false);
  } else {
    setComplexType(new ZemDcComplexTypeImpl(type, ZEMDC_NONE, nullptr), true);
  }
}

ZemDcDefinition::ZemDcDefinition(const ZemSchDeclUse& use, const ZemSchTypeDef* type,
                                 bool nsEnabled)
    : schDeclUse_(&use), schDecl_(use.getDecl()), xmlNsEnabled_(nsEnabled) {
  // The order of the tests matters. An attribute is one whatever its cardinality, and the maximum
  // is asked for only when the cardinality is known. A maximum of 1 leaves a single element, 5
  // gives a repeating one.
  int32_t fieldType = ZemDcXmlTypeHandler::FT_SINGLE_ELEM;
  if (schDecl_ && isAttribute(*schDecl_)) {
    fieldType = ZemDcXmlTypeHandler::FT_ATTR;
  } else if (use.hasUnknownCardinality()) {
    fieldType = ZemDcXmlTypeHandler::FT_UNKNOWN_ELEM;
  } else if (use.getCardinality().getMax() > 1) {
    fieldType = ZemDcXmlTypeHandler::FT_REPEATING_ELEM;
  }
  setXmlComplexType(type, fieldType);
}

ZemDcDefinition::ZemDcDefinition(const ZemSchDecl& decl, bool nsEnabled, bool repeating)
    : schDecl_(&decl), xmlNsEnabled_(nsEnabled) {
  int32_t fieldType =
      repeating ? ZemDcXmlTypeHandler::FT_REPEATING_ELEM : ZemDcXmlTypeHandler::FT_SINGLE_ELEM;
  // The attribute test comes last so that it overrides the caller's repeating flag.
  if (isAttribute(decl)) fieldType = ZemDcXmlTypeHandler::FT_ATTR;
  setXmlComplexType(typeOf(decl), fieldType);
}

void ZemDcDefinition::setXmlComplexType(const ZemSchTypeDef* type, int32_t fieldType) {
  schTypeDef_ = type;
  if (!type) {
    // A declaration without a type stands for nothing the field layer knows.
    setComplexType(&ZemDcComplexTypeHelper::getNone(), false);
    return;
  }
  // The schema model is not changed here; its accessors are not const.
  ZemDcXmlTypeInfo& info = ZemDcXmlTypeInfo::getTypeInfo(const_cast<ZemSchTypeDef&>(*type));
  // The cast needs the FT_ constants of the handler and the values of FieldType to agree in
  // number. The type belongs to the type info, so it is not owned here.
  setComplexType(&info.getComplexType(static_cast<ZemDcXmlTypeInfo::FieldType>(fieldType)), false);
}

ZemDcDefinition::~ZemDcDefinition() {
  if (ownsComplexType_) delete complexType_;
}

// The one place that replaces the type and its ownership together. The comparison keeps an owned
// type alive when the same pointer is set again; without it the definition would go on with a
// deleted object. A null type is never marked as owned.
void ZemDcDefinition::setComplexType(const ZemDcComplexType* type, bool owned) {
  if (ownsComplexType_ && type != complexType_) delete complexType_;
  complexType_ = type;
  ownsComplexType_ = type != nullptr && owned;
}

// ---- factories ----

ZemRef<ZemDcDefinition> ZemDcDefinition::getNone() {
  // Starts from an empty definition, so the type must be set before anyone asks about it.
  ZemRef<ZemDcDefinition> def(new ZemDcDefinition());
  def->setComplexType(new ZemDcComplexTypeImpl(ZEMDC_NONE, ZEMDC_NONE, nullptr), true);
  return def;
}

ZemRef<ZemDcDefinition> ZemDcDefinition::getAny() { return get(ZEMDC_ANY); }

ZemRef<ZemDcDefinition> ZemDcDefinition::get(ZemDcTypeId type) {
  return ZemRef<ZemDcDefinition>(new ZemDcDefinition(type));
}

ZemRef<ZemDcDefinition> ZemDcDefinition::get(const ZemSchDeclUse& use, bool nsEnabled) {
  // A use without a declaration has no type either; the definition then gets the "none" type in
  // setXmlComplexType.
  const ZemSchTypeDef* type = use.getDecl() ? typeOf(*use.getDecl()) : nullptr;
  return ZemRef<ZemDcDefinition>(new ZemDcDefinition(use, type, nsEnabled));
}

ZemRef<ZemDcDefinition> ZemDcDefinition::get(const ZemSchDeclUse& use, const ZemSchTypeDef& type,
                                             bool nsEnabled) {
  // The caller's type takes the place of the declared one; the declaration and cardinality still
  // come from the use.
  return ZemRef<ZemDcDefinition>(new ZemDcDefinition(use, &type, nsEnabled));
}

ZemRef<ZemDcDefinition> ZemDcDefinition::get(const ZemSchDecl& decl, bool nsEnabled,
                                             bool repeating) {
  return ZemRef<ZemDcDefinition>(new ZemDcDefinition(decl, nsEnabled, repeating));
}

ZemRef<ZemDcDefinition> ZemDcDefinition::get(const ZemDcObjectRef& object) {
  // A null object gives the "none" definition here, whereas ZemDcObjectRef::getDef answers with
  // ZEMDC_NOTHING for a null reference.
  return object ? object->getDef() : getNone();
}

ZemRef<ZemDcDefinition> ZemDcDefinition::getXmlDocDef(bool nsEnabled) {
  ZemRef<ZemDcDefinition> def = get(ZEMDC_XMLDOC);
  def->xmlNsEnabled_ = nsEnabled;
  return def;
}

ZemRef<ZemDcDefinition> ZemDcDefinition::getXmlDoc() const {
  return getXmlDocDef(isXmlNsEnabled());
}

ZemRef<ZemDcDefinition> ZemDcDefinition::clone() const {
  return ZemRef<ZemDcDefinition>(new ZemDcDefinition(*this));
}

// ---- type questions ----

const ZemDcComplexType& ZemDcDefinition::checkedType() const {
  // The type questions below pass through this check, so a definition whose type was not set is
  // noticed here before the pointer is used.
  if (!complexType_) zemCheckAutoPtr(&complexType_, '>');
  return *complexType_;
}

ZemDcTypeId ZemDcDefinition::getType() const { return checkedType().getType(); }
ZemDcTypeId ZemDcDefinition::getValueType() const { return checkedType().getValueType(); }
const ZemDcComplexType* ZemDcDefinition::getArrayElementType() const {
  return checkedType().getArrayElementType();
}
const ZemDcTypeIdList& ZemDcDefinition::getSupportedTypes() const {
  return checkedType().getSupportedTypes();
}
const ZemDcTypeIdList& ZemDcDefinition::getConvertToTypes() const {
  return checkedType().getConvertToTypes();
}
const ZemDcTypeIdList& ZemDcDefinition::getCanSetTypes() const {
  return checkedType().getCanSetTypes();
}

bool ZemDcDefinition::isXmlList() const {
  // A definition without a schema type, or with one that is not simple, is no list.
  if (!schTypeDef_) return false;
  const ZemSchSimpleTypeDef* simple = const_cast<ZemSchTypeDef*>(schTypeDef_)->getSimpleTypeDef();
  return simple && simple->getVariety() == 8;
}

// ---- defaults of the overridable operations ----

ZemDcRef<ZemDcField> ZemDcDefinition::createField(VobRc&, const VobFastHeapRef&, uint32_t) const {
  // A definition that can create fields must override this; the base version only raises a check.
  zemThrowCheck("0", __LINE__, kFile);
}

// The base version matches nothing, not even the same object.
bool ZemDcDefinition::sameField(const ZemDcDefinition&) const { return false; }
const VobGroupItem* ZemDcDefinition::getGroupItem() const { return nullptr; }
const VobDataDef* ZemDcDefinition::getDataDef() const { return nullptr; }
const ZemXmlSchema* ZemDcDefinition::getXmlSchema() const { return nullptr; }
const ZemCachedFmt* ZemDcDefinition::getCachedFmt() const { return nullptr; }

ZemRef<ZemDcDefinition> ZemDcDefinition::getRootXmlElement() const {
  // getXmlSchema answers null in this class, so a root is found only where a derived class
  // supplies a schema. With no schema or no root declaration the result is a null reference, not
  // the "none" definition, and callers have to test for it.
  const ZemXmlSchema* schema = getXmlSchema();
  if (!schema) return ZemRef<ZemDcDefinition>();
  const auto* root = dynamic_cast<const ZemSchDecl*>(schema->getRootElementDecl());
  if (!root) return ZemRef<ZemDcDefinition>();
  return get(*root, isXmlNsEnabled(), false);
}

VobUniString ZemDcDefinition::getFieldName() const {
  if (!isXmlField() || !schDecl_) return VobUniString();
  return VobUniString(schDecl_->getName());
}

// ---- arrays ----

ZemRef<ZemDcDefinition> ZemDcDefinition::getArrayElementDef() const {
  // The "any" test comes before the array test because "any" may hold an array without being one;
  // its elements are "any" too.
  if (isAny()) return getAny();
  if (!isArray()) return getNone();
  // An array made by createArrayDef hands back the very definition it was made from, with nothing
  // lost.
  if (elementDef_) return elementDef_;
  // An array that does not say what it holds (a variable) holds anything.
  if (!getArrayElementType()) return getAny();
  // The clone carries over the declaration, the schema type and the namespace setting; only the
  // complex type changes from array to element. The element type still belongs to the array's
  // type, so it is not owned.
  ZemRef<ZemDcDefinition> element = clone();
  element->setComplexType(getArrayElementType(), false);
  return element;
}

ZemRef<ZemDcDefinition> ZemDcDefinition::createArrayDef() const {
  ZemRef<ZemDcDefinition> array = clone();
  // The reference keeps this definition alive as long as the array, which matters because the new
  // array type is given the address of this definition's complex type. For the same reason this
  // object must already be held by a ZemRef and not live on the stack.
  array->elementDef_ = ZemRef<ZemDcDefinition>(const_cast<ZemDcDefinition*>(this));
  array->setComplexType(new ZemDcObjectArrayType(&checkedType()), true);
  return array;
}

const ZemDcTypeIdList& ZemDcDefinition::getArrayElementCanSetTypes() const {
  if (!isArray()) return ZemDcTypeIdList::getEmptyList();
  const ZemDcComplexType* element = getArrayElementType();
  // An array that does not say what it holds raises a check here, while getArrayElementDef answers
  // "any" for it.
  if (!element) zemThrowCheck("arrayElemType", __LINE__, kFile);
  // A settable element answers with what can be set into it, another one with the types it
  // supports.
  return element->isSupportedType(ZEMDC_SETTABLE) ? element->getCanSetTypes()
                                                  : element->getSupportedTypes();
}

// ---- child lookup ----

ZemRef<ZemDcDefinition> ZemDcDefinition::getFieldDef(VobRc& rc, const VobUniString& name, uint32_t&,
                                                     zemauto_ptr<ZemDcXmlId>& id,
                                                     uint32_t options) const {
  // Failures come back in two forms, each with the rc set: the "none" definition for an empty name
  // or a parent that is not an XML element, and a null reference for an unknown child. Testing the
  // reference alone misses the first form. The empty test also has to precede the read of name[0].
  if (name.empty()) {
    rc.setRc(ZEMRC_INVALID_FIELD_NAME, std::string("Empty field name."));
    return getNone();
  }
  if (!ZemDcType::canCast(getType(), ZEMDC_XMLELEM)) {
    rc.setRc(ZEMRC_INVALID_FIELD_NAME, std::string("Field is not a group or union."));
    return getNone();
  }
  // A leading @ asks for an attribute: "@id" looks up the attribute id, "id" the element. The sign
  // is cut off before the lookup.
  const bool attribute = name[0] == u'@';
  const ZemDcXmlName childName(attribute ? name.substr(1) : name, false);
  ZemSchTypeDef* type = const_cast<ZemSchTypeDef*>(schTypeDef_);
  // Only a complex type has children; a simple or missing type falls through to the unknown field
  // error.
  if (type && type->toComplexTypeDef()) {
    // Wildcards take part in the lookup unless the caller sets this bit.
    const bool admitWildcards = (options & 0x20000) == 0;
    const ZemSchDeclUse* use = type->findDeclUse(attribute, childName.getName(), VobUniString(),
                                                 VobUniString(), admitWildcards);
    if (use) {
      // The id is written only when a child is found; after a failure the caller's pointer is
      // unchanged.
      id = zemauto_ptr<ZemDcXmlId>(
          new ZemDcXmlId(attribute ? ZemDcXmlId::ID_ATTR : ZemDcXmlId::ID_ELEM, childName, -1));
      return get(*use, options != 0);
    }
  }
  rc.setRc(ZEMRC_UNKNOWN_FIELD,
           VobInsert::subst("Unknown field %s.", VobTextInsert(name.toString())));
  return ZemRef<ZemDcDefinition>();
}

// ---- the root object's definition ----

ZemRef<ZemDcDefinition> ZemDcObject::getDef() const { return ZemDcDefinition::get(getClassId()); }

ZemRef<ZemDcDefinition> ZemDcObjectRef::getDef() const {
  return ptr_ ? ptr_->getDef() : ZemDcDefinition::get(ZEMDC_NOTHING);
}
