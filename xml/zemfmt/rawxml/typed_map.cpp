// Building the typed mapping under the schema's lock, and the walks over it.
#include "rawxml/typed_map.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "rawxml/assignment_support.h"
#include "vobdom/raw_names.h"
#include "zemdata/field_path.h"
#include "zemdata/interfaces.h"
#include "zemdata/xml_elem.h"
#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_type.h"
#include "zemdom/schema_util.h"
#include "zemdom/xml_schema.h"
#include "zemfmt/mdr_definition.h"
#include "zemfmt/raw_group.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemdata/zemdcasi";
constexpr uint32_t kTemporalToRaw = 0x100000;
// These bits go only into the getXmlField calls of the two walks; the item assignments get the
// caller's options unchanged.
constexpr uint32_t kTemporalToXml = 0x300000;

// The mappings of one complex type, by group definition. Each entry
// counts its definition, so that no other definition can come to live at
// the address of its key while the entry exists.
class ZemDcTypedMapCache : public ZemUtUserData {
 public:
  // Members are destroyed in reverse order, so the map goes before the count on its group
  // definition is given up.
  struct Entry {
    VobCountRef<VobObject> group;
    std::unique_ptr<ZemDcTypedMap> map;
  };
  // The key is the address, not the content, so a clone of a definition gets an entry of its own.
  std::map<const VobGroupDef*, Entry> maps;
};

constexpr size_t kValueShown = 200;

// A failed item names both fields (the element's path among them) and the
// text of the value that did not fit, so a bad record can be found.
void addItemInfo(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                 uint32_t options) {
  // The path information goes in first, so that the value's text ends up behind it in the message.
  ZemDcAssignment::addPathErrInfo(rc, target, source, ZemDcAssignment::setOptions(options));
  if (!source || !source->canCast(ZEMDC_CHARDATA)) return;
  // The text is read with a separate return code, so that a failure to read it cannot replace the
  // error being reported.
  VobRc read;
  const VobUniString text =
      static_cast<ZemDcCharData*>(source->cast(ZEMDC_CHARDATA))->getCharData(read);
  if (read.isError()) return;
  std::string shown = text.toString();
  // A text of 250 bytes is shown as its first 200 followed by dots.
  if (shown.size() > kValueShown) shown = shown.substr(0, kValueShown) + "...";
  // The code stays the same and only the message grows.
  rc.setRc(rc.getRc(), std::string(rc.getMsg() ? rc.getMsg() : "") + " Value: '" + shown + "'");
}

bool isAttribute(const ZemSchDecl& decl) {
  return decl.getDeclType() == VobSchDecl::ATTRIBUTE_DECL;
}

VobUniString textOr(const XMLCh* text) { return VobUniString(text ? text : u""); }

}  // namespace

bool zemTemporalFieldOn() {
  // The environment is read once, at the first call; later changes have no effect in this process.
  // Only the exact value "off" turns the feature off, so an unset variable or "OFF" leaves it on.
  static const bool on = [] {
    const char* value = std::getenv("ZEM_TEMPORAL_FIELD");
    return !(value && std::strcmp(value, "off") == 0);
  }();
  return on;
}

// Finds or makes the map in the cache kept on the type, then has build add the direction if it is
// missing. The cache keeps ownership of the result. A failed build still returns the map, so
// callers must test rc as well as the pointer.
ZemDcTypedMap* ZemDcTypedMap::get(VobRc& rc, const ZemSchTypeDef* type,
                                  const ZemCachedFmtPtr& format, const VobGroupDef& group,
                                  Direction direction, uint32_t options) {
  if (!type) zemThrowCheck("typeDef", __LINE__, kFile);
  auto& mutableType = const_cast<ZemSchTypeDef&>(*type);
  ZemSchComplexTypeDef* complex = mutableType.toComplexTypeDef();
  if (!complex) {
    zemMdrSetRc(rc, ZEMRC_CONVERSION_IMPOSSIBLE, [&] {
      return direction == XML_TO_RAW ? "Conversion impossible for simple XML element to raw group."
                                     : "Conversion impossible for raw group to simple XML element.";
    });
    return nullptr;
  }
  // The schema's lock, or the process-wide one for a type without schema.
  ZemSchUpdateLock lock;
  if (!(options & LOCKED)) lock.lock(*complex);
  ZemUtUserDataContainer& slot = complex->getAssignInfo();
  auto* cache = dynamic_cast<ZemDcTypedMapCache*>(slot.getUserData());
  if (!cache) {
    cache = new ZemDcTypedMapCache;
    slot.setUserData(cache);
  }
  // The index operator makes an empty entry for a new group; the missing map then marks it as new.
  ZemDcTypedMapCache::Entry& entry = cache->maps[&group];
  if (!entry.map) {
    entry.group = VobCountRef<VobObject>(const_cast<VobGroupDef*>(&group));
    entry.map = std::make_unique<ZemDcTypedMap>();
  }
  std::unique_ptr<ZemDcTypedMap>& map = entry.map;
  // LOCKED is added because the lock is held by now, and build hands these options on to the
  // creation of the item assignments.
  map->build(rc, *complex, format, group, direction, options | LOCKED);
  return map.get();
}

ZemRef<ZemDcAssignment> ZemDcTypedMap::itemAssignment(VobRc& rc, const ZemCachedFmtPtr& format,
                                                      const ZemSchDeclUse& use,
                                                      const VobGroupItem& item, Direction direction,
                                                      uint32_t options) {
  const ZemRef<ZemDcDefinition> xml = ZemDcMdrDefinition::get(format, use);
  const ZemRef<ZemDcDefinition> raw = ZemDcMdrDefinition::get(item, false);
  // create takes the target before the source, so the direction decides which definition comes
  // first.
  return direction == XML_TO_RAW ? ZemDcAssignment::create(rc, raw, xml, options)
                                 : ZemDcAssignment::create(rc, xml, raw, options);
}

void ZemDcTypedMap::build(VobRc& rc, ZemSchTypeDef& type, const ZemCachedFmtPtr& format,
                          const VobGroupDef& group, Direction direction, uint32_t options) {
  // A direction is built once. A first build works out the items and one side's assignments, and
  // the second direction only fills the other side. The status changes only after success, so a
  // failed direction is tried again at the next request.
  if (status_ & direction) return;
  ZemXmlSchema* schema = type.getSchema();
  if (!schema) zemThrowCheck("xmlDef.getSchema()", __LINE__, kFile);
  const bool dtd = schema->getSchemaType() == VobXmlSchema::DTD;
  if (status_ != 0) {
    // The items and their order stay as they are, and item.index leads back to the record field.
    // If one item fails, the direction's bit stays unset and the next try overwrites what was
    // filled so far.
    for (Item& item : items_) {
      ZemRef<ZemDcAssignment> made =
          itemAssignment(rc, format, *item.use, group.itemAt(item.index), direction, options);
      if (rc.isError()) return;
      (direction == XML_TO_RAW ? item.toRaw : item.toXml) = made;
    }
    status_ |= direction;
    return;
  }
  // Stays null under a DTD, which sends each name straight to the two plain lookups in the loop.
  const ZemSchComplexTypeDef::LocalNameMap* localNames = nullptr;
  if (!dtd) {
    localNames = type.toComplexTypeDef()->getLocalNameMap(false);
    if (!localNames) zemThrowCheck("localNames", __LINE__, kFile);
  }
  items_.clear();
  // Counts the elements placed so far, which is also the position of the first attribute. A record
  // with attribute a, element b, attribute c and element d grows as @a; b @a; b @a @c; b d @a @c.
  size_t attributesFrom = 0;
  for (uint32_t i = 0; i < group.numItems(); ++i) {
    const VobUniString xmlName = vobRawToXmlName(VobUniString(group.itemAt(i).itemName()));
    ZemSchDeclUse* use = nullptr;
    if (localNames) {
      // The map finds a declaration by local name alone. Its kind and namespace then select the
      // matching use in the type.
      ZemSchDecl* decl = localNames->findDecl(rc, xmlName);
      if (rc.isError()) {
        items_.clear();
        return;
      }
      if (decl)
        use = type.findDeclUse(isAttribute(*decl), xmlName, textOr(decl->getNamespaceUri()),
                               VobUniString(), false);
    }
    // Without a use so far, the name is tried without a namespace, first as an element and then as
    // an attribute. This order is what makes the element win under a DTD.
    if (!use) use = type.findDeclUse(false, xmlName, VobUniString(), VobUniString(), false);
    if (!use) use = type.findDeclUse(true, xmlName, VobUniString(), VobUniString(), false);
    // A record item the type does not declare is no error; it just gets no entry. The map can
    // therefore be shorter than the group.
    if (!use || !use->getDecl()) continue;
    ZemRef<ZemDcAssignment> assignment =
        itemAssignment(rc, format, *use, group.itemAt(i), direction, options);
    // An item whose two sides share no fields is left out like an undeclared one, and rc is reset
    // so that the rest can go on.
    if (rc.getRc() == static_cast<int32_t>(ZEMRC_NO_MATCHED_FIELDS)) {
      rc.setOk();
      continue;
    }
    if (rc.isError()) {
      // With the items dropped and the status still 0, the next request starts from the beginning.
      items_.clear();
      return;
    }
    const ZemSchDecl& decl = *use->getDecl();
    Item item;
    if (!dtd) {
      const VobUniString qName = textOr(decl.getQName());
      // A declaration without a qualified name falls back to the converted record name, and then
      // with an empty URI.
      ZemDcXmlName name(qName.empty() ? xmlName : qName, true);
      name.setUri(ZemDcUri(qName.empty() ? VobUniString() : textOr(decl.getNamespaceUri())));
      item.id = std::make_unique<ZemDcXmlId>(
          isAttribute(decl) ? ZemDcXmlId::ID_ATTR : ZemDcXmlId::ID_ELEM, name, -1);
    } else {
      const VobUniString declName = textOr(decl.getName());
      item.id = std::make_unique<ZemDcXmlId>(
          isAttribute(decl) ? ZemDcXmlId::ID_ATTR : ZemDcXmlId::ID_ELEM,
          ZemDcXmlName(declName.empty() ? xmlName : declName, false), -1);
    }
    item.id->setCopyOnShare();
    // A plain pointer, not an owner: the use belongs to the type on which the map is kept.
    item.use = use;
    item.index = i;
    (direction == XML_TO_RAW ? item.toRaw : item.toXml) = assignment;
    if (isAttribute(decl)) {
      items_.push_back(std::move(item));
    } else {
      items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(attributesFrom), std::move(item));
      ++attributesFrom;
    }
  }
  status_ = direction;
}

void ZemDcTypedMap::xmlToRaw(VobRc& rc, const ZemDcRef<ZemDcRawGroup>& target,
                             const ZemDcRef<ZemDcXmlElem>& source, uint32_t options) const {
  if (!(status_ & XML_TO_RAW)) zemThrowCheck("m_status & XML_TO_RAW", __LINE__, kFile);
  const uint32_t fieldOptions = zemTemporalFieldOn() ? options | kTemporalToRaw : options;
  for (const Item& item : items_) {
    // getXmlField is given an owning pointer, so it gets a copy; the map is shared by later walks
    // and must keep its own id.
    zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(*item.id));
    ZemDcObjectRef xml = source->getXmlField(rc, id, item.use, fieldOptions);
    if (rc.isError()) return;
    // An absent element or one without a value leaves the record field as it was.
    if (xml && xml->hasValue()) {
      // The field is found by its record index, not by the position in the map, which differs once
      // an attribute comes before an element in the record.
      const ZemDcObjectRef field(target->getRawFieldAt(item.index));
      item.toRaw->assign(rc, field, xml, options);
      // The walk ends at the first failure, and the fields assigned before it keep their new
      // values.
      if (rc.isError()) return addItemInfo(rc, field, xml, options);
    }
  }
}

void ZemDcTypedMap::rawToXml(VobRc& rc, const ZemDcRef<ZemDcXmlElem>& target,
                             const ZemDcRef<ZemDcRawGroup>& source, uint32_t options) const {
  if (!(status_ & RAW_TO_XML)) zemThrowCheck("m_status & RAW_TO_XML", __LINE__, kFile);
  const uint32_t fieldOptions = zemTemporalFieldOn() ? options | kTemporalToXml : options;
  for (const Item& item : items_) {
    ZemDcRef<ZemDcRawField> field = source->getRawFieldAt(item.index);
    // Tested before the XML field is requested, so a record field without a value makes no call on
    // the target element.
    if (!field->hasValue()) continue;
    zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(*item.id));
    ZemDcObjectRef xml = target->getXmlField(rc, id, item.use, fieldOptions);
    if (rc.isError()) return;
    item.toXml->assign(rc, xml, ZemDcObjectRef(field), options);
    if (rc.isError()) return addItemInfo(rc, xml, ZemDcObjectRef(field), options);
  }
}
