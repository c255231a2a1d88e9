/*
 * Walks message definitions from a format downwards and collects what a DTD needs. m_elements
 * keeps the element names in the order they were first met, and m_records holds the different
 * definitions found under each name. addDefinition() records a definition and then descends into
 * its parts, handing variants to addVariant(). The writer later reads both containers, so they are
 * filled and cleared together.
 */
#include "mfwriter/rdf_build.h"
#include "vobmf/group_def.h"
#include "vobtool/dtd_generator.h"
#include "vobtool_check.h"

void VobDtdGenerator::addFormat(const VobDataDef& def) { addDefinition(def, u"", true); }

void VobDtdGenerator::addDefinition(const VobDataDef& def, const std::u16string& name,
                                    bool formatRoot) {
  // An item's own name wins over the name of its definition; a format passes an empty name and
  // goes by its definition.
  const std::u16string element = name.empty() ? def.name() : name;
  const VobId id = def.id();
  const bool primitive = def.isPrimitiveDef();
  const auto found = m_records.find(element);
  if (found != m_records.end()) {
    for (VobDtdElementDef& record : found->second) {
      // The same definition is stored once per element name, and all primitives under one name
      // share a record, since they have the same content. A repeat may still mark the record as a
      // format root.
      if (record.id == id || (primitive && record.primitive)) {
        if (formatRoot) record.formatRoot = true;
        return;
      }
    }
  } else {
    // Reached only for a name without records, so a name is listed once however many definitions
    // it has.
    m_elements.push_back(element);
  }
  VobDtdElementDef record{id, primitive, formatRoot, {}};
  if (def.typeId() == VOB_DEF_VARIANT)
    return addVariant(mfwriter::castTo<VobVariantDef>(def), element, std::move(record));
  const VobGroupDef* group =
      def.typeId() == VOB_DEF_GROUP ? &mfwriter::castTo<VobGroupDef>(def) : nullptr;
  if (group)
    for (uint32_t i = 0; i < group->numItems(); ++i)
      record.children.push_back(
          {group->itemAt(i).itemName(), group->itemAt(i).cardinality().value()});
  // Stored before the descent below: a group that contains itself finds its record on the second
  // visit and stops there.
  m_records[element].push_back(std::move(record));
  if (!group) return;
  for (uint32_t i = 0; i < group->numItems(); ++i) {
    const VobGroupItem& item = group->itemAt(i);
    // Keeps a stored definition alive while the call below works on it.
    VobCountRef<VobObject> held;
    addDefinition(vobDtdResolve(item.definition().value(), held), item.itemName(), false);
  }
}

void VobDtdGenerator::addVariant(const VobVariantDef& variant, const std::u16string& element,
                                 VobDtdElementDef record) {
  // One of the alternatives, each an element named after its definition.
  record.choice = true;
  // Sized in advance with one holder per alternative, so the pointers gathered below stay valid
  // through the second loop.
  std::vector<VobCountRef<VobObject>> held(variant.numTypes());
  std::vector<const VobDataDef*> alternatives;
  for (uint32_t i = 0; i < variant.numTypes(); ++i) {
    alternatives.push_back(&vobDtdResolve(variant.typeAt(i), held[i]));
    record.children.push_back({alternatives.back()->name(), VobRange(1)});
  }
  // As with groups, the record must be in place before the alternatives are followed.
  m_records[element].push_back(std::move(record));
  for (const VobDataDef* alternative : alternatives)
    addDefinition(*alternative, alternative->name(), false);
}

// The result may depend on held, so the caller has to keep held for as long as it uses the
// reference.
const VobDataDef& vobDtdResolve(const VobDataDefRef& ref, VobCountRef<VobObject>& held) {
  // An inline definition is the holder's own; a stored one is resolved.
  if (ref.isInline()) return mfwriter::castTo<VobDataDef>(*ref.inlineObj());
  held = ref.get();
  return mfwriter::castTo<VobDataDef>(*held);
}

void VobDtdGenerator::clear() {
  m_elements.clear();
  m_records.clear();
}

// The name must come from the collected elements; an unknown one is an internal error.
const std::vector<VobDtdElementDef>& VobDtdGenerator::records(const std::u16string& name) const {
  const auto found = m_records.find(name);
  VOBTOOL_CHECK(found != m_records.end(), "Internal error: element");
  return found->second;
}
