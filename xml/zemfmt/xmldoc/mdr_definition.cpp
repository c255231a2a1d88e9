// The definition bridge: record definitions and group items typed by the
// record field types, formats as a whole, and the declarations of an XML
// document definition's schema bound to their cached format.
#include "zemfmt/mdr_definition.h"

#include "vobmf/xml_doc_def.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_name.h"
#include "zemdata/xml_type_info.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_type.h"
#include "zemdom/xml_schema.h"
#include "zemfmt/cached_xml.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/def_property.h"
#include "zemfmt/raw_field.h"
#include "zemfmt/raw_field_type.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemdata/zemdcdfm";
// Option bits for the lookup by declaration use. They choose whether a field is seen as an array
// or as a single element, and can be combined with other options in the same word.
constexpr uint32_t kAsArray = 0x10000;
constexpr uint32_t kUnknownAsSingle = 0x8000;
constexpr uint32_t kRepeatingAsSingle = 0x80000;
// The index findItemIndex gives when a group has no item of that name.
constexpr uint32_t kNoItem = static_cast<uint32_t>(-1);

// The field type of a record definition offers two complex types, one for a single value and one
// for an array of them. A definition without a field type is a failed check, so the result is
// always a valid reference.
const ZemDcComplexType& rawType(const VobDataDef& def, bool asArray) {
  const ZemDcRawFieldType* type = ZemDcRawField::getType(def);
  if (!type) zemThrowCheck("type", __LINE__, kFile);
  return asArray ? type->getArrayComplexType() : type->getComplexType();
}

bool isXmlDocDef(const VobDataDef* def) { return def && def->typeId() == VOB_DEF_XML_DOC; }

// A missing name reads as empty, so two types that both lack a namespace compare as equal.
std::u16string textOr(const XMLCh* text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace

// Binds a definition from the XML layer to a cached format: the declaration side is copied from
// xml, the data definition is taken from the format. An empty format is a failed check.
ZemDcMdrDefinition::ZemDcMdrDefinition(const ZemDcDefinition& xml, const ZemCachedFmtPtr& format)
    : ZemDcDefinition(xml), format_(format) {
  if (!format_) zemThrowCheck("fmt.get()", __LINE__, kFile);
  dataDef_ = const_cast<VobDataDef*>(&format_->getDef());
  setComplexType(xml.getComplexType(), false);
}

ZemDcMdrDefinition::ZemDcMdrDefinition(const ZemDcMdrDefinition& other)
    : ZemDcDefinition(other),
      format_(other.format_),
      dataDef_(other.dataDef_),
      groupItem_(other.groupItem_) {
  setComplexType(other.getComplexType(), false);
}

ZemDcMdrDefinition::~ZemDcMdrDefinition() = default;

// Describes the format as a whole, so an XML format gives the document and not its root element.
// get below starts from this and goes one step further.
ZemRef<ZemDcDefinition> ZemDcMdrDefinition::getXmlDocDef(const ZemCachedFmtPtr& format) {
  if (!format) ZemPtrUtils::raiseError(&format, '>');
  ZemRef<ZemDcMdrDefinition> def(new ZemDcMdrDefinition());
  def->format_ = format;
  def->dataDef_ = const_cast<VobDataDef*>(&format->getDef());
  def->setComplexType(&ZemDcMdr::getType(format->getDef()), false);
  return ZemRef<ZemDcDefinition>(def.get());
}

ZemRef<ZemDcDefinition> ZemDcMdrDefinition::get(const ZemCachedFmtPtr& format) {
  ZemRef<ZemDcDefinition> def = getXmlDocDef(format);
  // An XML document format is entered at its root element, while a record format such as a String
  // is returned as it is. The result is empty if the schema has no usable root declaration.
  return def->getType() == ZEMDC_XMLDOC ? def->getRootXmlElement() : def;
}

// Works from a bare definition with no cached format attached, so createField on a record result
// fails its check for the format.
ZemRef<ZemDcDefinition> ZemDcMdrDefinition::get(const VobDataDef& def, bool asArray) {
  ZemRef<ZemDcMdrDefinition> made(new ZemDcMdrDefinition());
  made->dataDef_ = const_cast<VobDataDef*>(&def);
  if (isXmlDocDef(&def)) {
    made->setComplexType(&ZemDcXmlDoc::getDocComplexType(), false);
    return made->getRootXmlElement();
  }
  made->setComplexType(&rawType(def, asArray), false);
  return ZemRef<ZemDcDefinition>(made.get());
}

ZemRef<ZemDcDefinition> ZemDcMdrDefinition::get(const VobGroupItem& item, bool element) {
  ZemRef<ZemDcMdrDefinition> made(new ZemDcMdrDefinition());
  const VobDataDef& def = zemGroupItemDef(item);
  made->dataDef_ = const_cast<VobDataDef*>(&def);
  made->groupItem_ = &item;
  // An upper bound above 1 makes the item an array: occurs 0 to 3 does, an optional 0 to 1 does
  // not. With element set, one occurrence is described whatever the bounds are.
  const bool asArray = !element && item.cardinality().value().ubound() > 1;
  made->setComplexType(&rawType(def, asArray), false);
  return ZemRef<ZemDcDefinition>(made.get());
}

// The XML layer makes the definition first, and this method then replaces its complex type
// according to cardinality and options. Attributes, and uses without a declaration or schema type,
// keep the type they came with.
ZemRef<ZemDcDefinition> ZemDcMdrDefinition::get(VobRc& rc, const ZemCachedFmtPtr& format,
                                                const ZemSchDeclUse& use, uint32_t options) {
  if (!format) ZemPtrUtils::raiseError(&format, '>');
  const ZemRef<ZemDcDefinition> xml = ZemDcDefinition::get(use, false);
  ZemRef<ZemDcMdrDefinition> made(new ZemDcMdrDefinition(*xml, format));
  const ZemSchDecl* decl = use.getDecl();
  const ZemSchTypeDef* type = xml->getSchTypeDef();
  if (!decl || !type || decl->getDeclType() == VobSchDecl::ATTRIBUTE_DECL)
    return ZemRef<ZemDcDefinition>(made.get());
  using Kind = ZemDcXmlTypeInfo::FieldType;
  // Unknown cardinality is asked for first; the maximum only decides between repeating and single
  // when the cardinality is known.
  Kind kind = use.hasUnknownCardinality()         ? ZemDcXmlTypeHandler::FT_UNKNOWN_ELEM
              : use.getCardinality().getMax() > 1 ? ZemDcXmlTypeHandler::FT_REPEATING_ELEM
                                                  : ZemDcXmlTypeHandler::FT_SINGLE_ELEM;
  // kAsArray takes precedence over the two single options. It turns an unknown kind into a
  // repeating one but leaves a single element single, so that the support check below can refuse
  // it. Without it, kRepeatingAsSingle yields a single element for whichever kind was found.
  if (options & kAsArray) {
    if (kind != ZemDcXmlTypeHandler::FT_SINGLE_ELEM) kind = ZemDcXmlTypeHandler::FT_REPEATING_ELEM;
  } else if ((options & kUnknownAsSingle) && kind == ZemDcXmlTypeHandler::FT_UNKNOWN_ELEM) {
    kind = ZemDcXmlTypeHandler::FT_SINGLE_ELEM;
  } else if (options & kRepeatingAsSingle) {
    kind = ZemDcXmlTypeHandler::FT_SINGLE_ELEM;
  }
  const ZemDcComplexType& complex =
      ZemDcXmlTypeInfo::getTypeInfo(const_cast<ZemSchTypeDef&>(*type)).getComplexType(kind);
  // The refusal is reported through rc, while the returned reference is not empty: it holds a
  // definition whose complex type was cleared. Callers that pass kAsArray must therefore test rc
  // and not the reference.
  if ((options & kAsArray) && !complex.isSupportedType(ZEMDC_ARRAY)) {
    rc.setRc(static_cast<int32_t>(ZEMRC_NOT_ARRAY), std::string("Field is not array."));
    made->setComplexType(nullptr, false);
    return ZemRef<ZemDcDefinition>(made.get());
  }
  made->setComplexType(&complex, false);
  return ZemRef<ZemDcDefinition>(made.get());
}

ZemRef<ZemDcDefinition> ZemDcMdrDefinition::get(const ZemCachedFmtPtr& format,
                                                const ZemSchDeclUse& use) {
  // With options 0 the array refusal cannot occur, so this method has no error of its own to lose
  // in the dropped rc.
  VobRc dropped;
  return get(dropped, format, use, 0);
}

ZemRef<ZemDcDefinition> ZemDcMdrDefinition::get(const ZemCachedFmtPtr& format,
                                                const ZemSchDecl& decl, bool repeating) {
  if (!format) zemThrowCheck("fmt.get()", __LINE__, kFile);
  const ZemRef<ZemDcDefinition> xml = ZemDcDefinition::get(decl, false, repeating);
  return ZemRef<ZemDcDefinition>(new ZemDcMdrDefinition(*xml, format));
}

ZemRef<ZemDcDefinition> ZemDcMdrDefinition::clone() const {
  return ZemRef<ZemDcDefinition>(new ZemDcMdrDefinition(*this));
}

ZemRef<ZemDcDefinition> ZemDcMdrDefinition::getXmlDocMdr() const { return getXmlDocDef(format_); }

const VobDataDef* ZemDcMdrDefinition::getDataDef() const {
  return static_cast<const VobDataDef*>(dataDef_.get());
}

bool ZemDcMdrDefinition::isXmlNsEnabled() const {
  const VobDataDef* def = getDataDef();
  // Only an XML document definition carries the namespace setting; for the others the base class
  // answers.
  if (!isXmlDocDef(def)) return ZemDcDefinition::isXmlNsEnabled();
  return zemFlagOn(static_cast<const VobXmlDocDef*>(def)->handleNamespaces());
}

const ZemXmlSchema* ZemDcMdrDefinition::getXmlSchema() const {
  if (!format_) return nullptr;
  // The cached data is a ZemCachedXml only for XML formats, so for a record format the cast gives
  // null and there is no schema.
  const auto* xml = dynamic_cast<const ZemCachedXml*>(format_->getData());
  return xml ? xml->getSchema() : nullptr;
}

ZemRef<ZemDcDefinition> ZemDcMdrDefinition::getRootXmlElement() const {
  if (!format_) return ZemRef<ZemDcDefinition>();
  const ZemXmlSchema* schema = getXmlSchema();
  // Without a schema any element may be the root. A schema that names no root leaves null here,
  // and the result is then an empty reference.
  const VobSchElementDecl* root =
      schema ? schema->getRootElementDecl() : ZemSchElementDecl::getAnyElement();
  const auto* decl = dynamic_cast<const ZemSchDecl*>(root);
  if (!decl) return ZemRef<ZemDcDefinition>();
  return get(format_, *decl, false);
}

VobUniString ZemDcMdrDefinition::getFieldName() const {
  // A record field is named by the group item that holds it. A record definition reached without
  // an item has an empty name.
  if (isRawField()) return groupItem_ ? VobUniString(groupItem_->itemName()) : VobUniString();
  return ZemDcDefinition::getFieldName();
}

ZemDcRef<ZemDcField> ZemDcMdrDefinition::createField(VobRc& rc, const VobFastHeapRef& heap,
                                                     uint32_t options) const {
  if (!format_) zemThrowCheck("m_fmt.get()", __LINE__, kFile);
  // A field made for anything but the whole document is requested as a root element, in addition
  // to the caller's options.
  const uint32_t rootElement = isXmlDoc() ? 0 : ZemDataCoreOptions::ROOT_ELEMENT;
  ZemDcObjectRef made = ZemDcMdr::get().createObject(rc, heap, format_, options | rootElement);
  return ZemDcRef<ZemDcField>(rc, made);
}

// Names are resolved in a fixed order: record groups, then other record fields, which have no
// children, then unions, and last the XML children. Failures found here set rc and return
// getNone(), and index is written in the group branch only once the item is found.
ZemRef<ZemDcDefinition> ZemDcMdrDefinition::getFieldDef(VobRc& rc, const VobUniString& name,
                                                        uint32_t& index,
                                                        zemauto_ptr<ZemDcXmlId>& id,
                                                        uint32_t options) const {
  if (name.empty()) {
    rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_FIELD_NAME), std::string("Empty field name."));
    return getNone();
  }
  if (getType() == ZEMDC_RAWGROUP) {
    const auto& group = static_cast<const VobGroupDef&>(*getDataDef());
    const uint32_t found = group.findItemIndex(name.toUString());
    if (found == kNoItem) {
      rc.setRc(static_cast<int32_t>(ZEMRC_UNKNOWN_FIELD),
               "Group does not contain the specified item: '" + name.toString() + "'.");
      return getNone();
    }
    index = found;
    // Passing false keeps the item's repetition, so an item that occurs up to 3 times comes back
    // as an array.
    return get(group.itemAt(found), false);
  }
  if (isRawField()) {
    rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_FIELD_NAME),
             std::string("Field is not a group or union."));
    return getNone();
  }
  // Under a union-typed element or a union the names are member types.
  if (isUnion() || (name[0] != u'@' && unionType())) return getUnionMember(rc, name, id);
  // XML children: the field layer's lookup in the schema type, bound to
  // this definition's format.
  ZemRef<ZemDcDefinition> child = ZemDcDefinition::getFieldDef(rc, name, index, id, options);
  // A child that was not found, or has no declaration to bind, is returned as the base lookup made
  // it; so is every child when no format is held.
  if (!child || !format_ || (!child->getSchDecl() && !child->getSchDeclUse())) return child;
  // A declaration use takes the lookup's field kind (array, single).
  if (child->getSchDeclUse() != nullptr) return get(rc, format_, *child->getSchDeclUse(), options);
  return ZemRef<ZemDcDefinition>(new ZemDcMdrDefinition(*child, format_));
}

// Two definitions are the same field if they share a data definition and this one has no schema
// declaration. Otherwise equal declarations are needed, and their types must match as well.
bool ZemDcMdrDefinition::sameField(const ZemDcDefinition& other) const {
  if (other.getType() != getType()) return false;
  if (getDataDef() && other.getDataDef() == getDataDef() && !getSchDecl()) return true;
  const ZemSchDecl* mine = getSchDecl();
  const ZemSchDecl* theirs = other.getSchDecl();
  // If a declaration is missing or the two differ, the answer can be true only when neither side
  // has one and the data definitions are identical, which includes both being null.
  if (!mine || !theirs || !mine->equal(*theirs))
    return other.getDataDef() == getDataDef() && !mine && !theirs;
  const ZemSchTypeDef* a = getSchTypeDef();
  const ZemSchTypeDef* b = other.getSchTypeDef();
  if (!a || !b) return false;
  if (a == b) return true;
  auto* ma = const_cast<ZemSchTypeDef*>(a);
  auto* mb = const_cast<ZemSchTypeDef*>(b);
  // Types held as separate objects still match when name and namespace agree.
  return textOr(ma->getName()) == textOr(mb->getName()) &&
         textOr(ma->getNamespaceUri()) == textOr(mb->getNamespaceUri());
}
