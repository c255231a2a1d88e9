// The names, paths and default ranges of every field.
#include "zemdata/field_path.h"
#include "zemdata/interfaces.h"
#include "zemdata/type_table.h"
#include "zemdom/schema_util.h"

ZemUtRange ZemDcField::getValueLenRange() const { return ZemUtRange(0, ZemUtRange::kUnbounded); }

ZemUtRange ZemDcField::getArrayLenRange() const { return ZemUtRange(1, 1); }

// A null reference means there is no default. The return code is left untouched, so an earlier
// error in it survives.
ZemDcObjectRef ZemDcField::getDefaultValue(VobRc&) const { return ZemDcObjectRef(); }

VobUniString ZemDcField::getName() const {
  ZemDcPathItem item;
  getPathItem(item);
  return item.toString(ZemDcPathItem::TEXT_NAME_AS_STORED | ZemDcPathItem::TEXT_NO_BRACKETS);
}

// Climbs from this field to the top and puts each ancestor's step in front. For p.q under a under
// an unnamed root, the path grows from 'p.q' to a.'p.q', and the root's empty text adds no dot.
VobUniString ZemDcField::getPath() const {
  VobUniString path;
  ZemDcRef<ZemDcField> holder;  // keeps each ancestor alive while it is read
  for (const ZemDcField* field = this; field != nullptr;) {
    ZemDcPathItem item;
    field->getPathItem(item);
    VobUniString text = item.toString(0);
    if (path.empty()) {
      path = text;
    } else if (!text.empty()) {
      text.append(VobUniString("."));
      text.append(path);
      path = text;
    }
    // getParent() runs before the old reference in holder is dropped, so the current field is
    // still alive during the call.
    holder = field->getParent();
    field = holder.get();
  }
  return path.empty() ? VobUniString("#root") : path;
}

// The field test comes before the value test, so an object that passes both is shown by its name.
VobUniString ZemDcField::getDiagnosticName(const ZemDcObjectRef& object) {
  if (!object) return VobUniString("#null");
  ZemDcRef<ZemDcField> field(object);
  if (field) {
    VobUniString name = field->getName();
    return name.empty() ? VobUniString("#root") : name;
  }
  if (object->canCast(ZEMDC_VALUE)) return VobUniString("#value");
  std::string text = "#";
  text += ZemDcType::getType(object->getClassId()).getName();
  return VobUniString(text.c_str());
}
