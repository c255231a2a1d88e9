// The value handler of XML list fields.
#include "xmltypes/check.h"
#include "zemdata/string_value.h"
#include "zemdata/type_table.h"
#include "zemdata/xml_list.h"

// Gives a list field its value through one array view, created on first use and kept for later
// calls. Values set as arrays or strings are stored item by item through that view, and reads
// return the view itself or a joined string. reset marks the view stale, so its next read parses
// the field text again. On destruction an unreferenced view is deleted, while a referenced one is
// detached and deletes itself at its last release.
ZemDcXmlListTypeHandler::~ZemDcXmlListTypeHandler() {
  if (!array_) return;
  if (array_->getRefCount() == 0)
    delete array_;
  else
    array_->detach();
}

const ZemDcXmlListTypeInfo& ZemDcXmlListTypeHandler::listInfo() const {
  return static_cast<const ZemDcXmlListTypeInfo&>(getTypeInfo());
}

// The field matters on the first call only: the array stays bound to it, and later calls return
// that array whatever field they pass.
ZemDcXmlListArray& ZemDcXmlListTypeHandler::getArray(ZemDcXmlTypeHandlerField* field) {
  if (!array_) {
    ZEMDC_XML_CHECK(field);
    array_ = new ZemDcXmlListArray(listInfo(), *field);
  }
  return *array_;
}

void ZemDcXmlListTypeHandler::setValue(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                       const ZemDcObjectRef& value, uint32_t options) {
  rc.setOk();
  ZemDcXmlListArray& array = getArray(field);
  if (!value) {
    field->emptyField(rc);
    // Comes after the field is emptied, so that the next read of the array does not return the old
    // items.
    array.markStale();
    return;
  }
  const ZemDcTypeId type = value->getClassId();
  if (ZemDcType::canCast(type, ZEMDC_ARRAY)) {
    auto* source = static_cast<ZemDcArray*>(value->cast(ZEMDC_ARRAY));
    // The array that getValue returned may be set back into its own field; source and target are
    // then the same and nothing is copied.
    if (source != &array) array.assign(rc, *source, options);
    return;
  }
  if (ZemDcType::canCast(type, ZEMDC_STRING)) {
    listInfo().parseInto(rc, static_cast<ZemDcString*>(value->cast(ZEMDC_STRING))->getString(),
                         array);
    return;
  }
  zemThrowCheck("Wrong value for XmlList", __LINE__, kZemDcXmlTypesUnit);
}

ZemDcObjectRef ZemDcXmlListTypeHandler::getValue(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                                 ZemDcTypeId type, uint32_t) {
  rc.setOk();
  ZemDcXmlListArray& array = getArray(field);
  // Callers that do not ask for a string get the live view, so changes they make to it reach the
  // field.
  if (type == ZEMDC_NONE || !ZemDcType::canCast(type, ZEMDC_STRING)) return ZemDcObjectRef(&array);
  VobUniString joined;
  const uint32_t length = array.getLen();
  for (uint32_t i = 0; i < length; ++i) {
    ZemDcXmlListItem* item = array.itemAt(rc, i);
    if (!item) return ZemDcObjectRef();
    // The text is built from the items' string values and not copied from the field. One item that
    // cannot be read or converted makes the whole result null.
    ZemDcObjectRef value = item->getHandler()->getValue(rc, item, ZEMDC_STRING, 0);
    if (!value) return ZemDcObjectRef();
    ZemDcObjectRef text = value->getObjectOfType(rc, ZEMDC_STRING, 0, VobFastHeapRef());
    if (!text) return ZemDcObjectRef();
    if (i > 0) joined.append(u' ');
    joined.append(static_cast<ZemDcString*>(text->cast(ZEMDC_STRING))->getString());
  }
  return zemDcCreate<ZemDcString>(VobFastHeapRef(), joined);
}

void ZemDcXmlListTypeHandler::reset() {
  if (array_) array_->markStale();
}
