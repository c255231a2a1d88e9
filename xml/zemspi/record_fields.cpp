#include "field_list.h"
#include "vobmf/data_def.h"
#include "vobmf/group_def.h"
#include "zemspi/zemspi.h"

namespace zemspi {
namespace {

const VobDataDef& itemDefinition(const VobGroupItem& item, VobCountRef<VobObject>& held) {
  const VobDataDefRef& ref = item.definition().value();
  if (ref.isInline()) return vobRefCast<VobDataDef>(*ref.inlineObj());
  held = ref.get();
  return vobRefCast<VobDataDef>(*held);
}

int32_t kindOf(int32_t typeId) {
  switch (typeId) {
    case VOB_DEF_STRING:
      return ZEMSPI_FIELD_STRING;
    case VOB_DEF_BINARY:
      return ZEMSPI_FIELD_BINARY;
    case VOB_DEF_NUMBER:
      return ZEMSPI_FIELD_NUMBER;
    case VOB_DEF_DATE_TIME:
      return ZEMSPI_FIELD_DATETIME;
    default:
      return 0;
  }
}

void walkGroup(const VobGroupDef& group, const std::u16string& parent, size_t depth,
               FieldItems& items) {
  if (depth > kMaxFieldDepth) tooManyFields("zemSpiAddGroupFields");
  for (uint32_t i = 0; i < group.numItems(); ++i) {
    const VobGroupItem& item = group.itemAt(i);
    VobCountRef<VobObject> held;
    const VobDataDef& def = itemDefinition(item, held);
    const std::u16string path = parent.empty() ? item.itemName() : parent + u"." + item.itemName();
    if (def.typeId() == VOB_DEF_GROUP) {
      walkGroup(vobRefCast<VobGroupDef>(const_cast<VobDataDef&>(def)), path, depth + 1, items);
      continue;
    }
    const int32_t kind = kindOf(def.typeId());
    if (kind == 0) continue;
    const VobRange range = item.cardinality().value();
    addField(items, {path, kind, range.lbound(), range.isBounded() ? range.ubound() : -1});
  }
}

}  // namespace

void addGroupFields(const VobGroupDef& group, FieldItems& items) {
  walkGroup(group, std::u16string(), 0, items);
}

}  // namespace zemspi
