// The field list of one format: its fields gathered by the record or XML
// walk, then handed out as malloc records.
#include <cstdlib>
#include <cstring>
#include <string>

#include "field_list.h"
#include "spi_errors.h"
#include "spi_names.h"
#include "vobcore/accessor_error.h"
#include "vobmf/group_def.h"
#include "vobmf/xml_doc_def.h"
#include "vobutil/allocation.h"
#include "zemfmt/fmt_cache.h"
#include "zemspi/zemspi.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

namespace zemspi {

void tooManyFields(const char* function) {
  zemThrow(ZEMRC_NOT_SUPPORTED, zemGetRcName(ZEMRC_NOT_SUPPORTED), ZEMOP_HFAPI, "ZEMOP_HFAPI",
           ("The format has more than " + std::to_string(kMaxFields) +
            " fields or nests them deeper than " + std::to_string(kMaxFieldDepth) + " levels.")
               .c_str(),
           0, __LINE__, function, "1.0", __FILE__, zemBuildDate(), nullptr, VobError::ERROR, 0,
           nullptr);
}

void addField(FieldItems& items, FieldItem item) {
  // Tested before the append, so a list of exactly kMaxFields items is still accepted and the next
  // one raises.
  if (items.size() == kMaxFields) tooManyFields("zemSPIGetMsgFields");
  items.push_back(std::move(item));
}

}  // namespace zemspi

namespace {

// A NULL-terminated array of field records, freed whole unless released.
class FieldArray {
 public:
  // One slot more than the count, all zeroed, so the array is NULL-terminated at every stage of
  // filling and can be freed half full.
  explicit FieldArray(size_t count)
      : slots_(static_cast<ZEMSPIFIELD**>(vobMalloc((count + 1) * sizeof(ZEMSPIFIELD*)))) {
    std::memset(slots_, 0, (count + 1) * sizeof(ZEMSPIFIELD*));
  }
  // After release the pointer is null, which zemSPIFreeFldArray ignores.
  ~FieldArray() { zemSPIFreeFldArray(slots_); }
  // A copy would free the same records twice.
  FieldArray(const FieldArray&) = delete;
  FieldArray& operator=(const FieldArray&) = delete;

  void set(size_t at, const zemspi::FieldItem& item) {
    const std::string name = zemspi::toNative(item.path);
    auto* record = static_cast<ZEMSPIFIELD*>(vobMalloc(sizeof(ZEMSPIFIELD)));
    // The record is zeroed and put in its slot before its name is allocated. If that allocation
    // throws, the destructor finds the record and frees it with a null name, which std::free
    // accepts.
    std::memset(record, 0, sizeof *record);
    slots_[at] = record;
    record->signature = ZEMSPIFIELD_SIGNATURE;
    record->version = ZEMSPIFIELD_VERSION_1;
    record->name = static_cast<char*>(vobMalloc(name.size() + 1));
    std::memcpy(record->name, name.c_str(), name.size() + 1);
    record->kind = item.kind;
    record->minOccurs = item.minOccurs;
    record->maxOccurs = item.maxOccurs;
  }
  ZEMSPIFIELD** release() { return std::exchange(slots_, nullptr); }

 private:
  ZEMSPIFIELD** slots_;
};

ZEMSPIFIELD** fieldsOf(const char* formatName) {
  using namespace zemspi;
  // `def` and the casts made from it refer into this format, so it must stay held until the fields
  // are gathered.
  const ZemCachedFmtPtr format = zemGetFmtCache().getFormat(
      formatId(checkedText(formatName, "format name")), nullptr);
  if (!format) zemThrowCheck("format", __LINE__, __FILE__);
  const VobDataDef& def = format->getDef();
  FieldItems items;
  // A raw definition that is not a group adds no fields. The caller then gets an array holding
  // just the terminator, which differs from the NULL of a failure.
  if (def.isRawDef()) {
    if (def.typeId() == VOB_DEF_GROUP)
      addGroupFields(vobRefCast<VobGroupDef>(const_cast<VobDataDef&>(def)), items);
  } else {
    auto* xmlDoc = vobPtrCast<VobXmlDocDef>(const_cast<VobDataDef*>(&def));
    if (!xmlDoc) VobAccessorError::badCast(def, VobXmlDocDef::rttiClassInfo());
    addXmlDocFields(*xmlDoc, items);
  }
  // Allocated after the walk, when the number of fields is known.
  FieldArray array(items.size());
  // Slots must be filled without gaps, because freeing stops at the first NULL and would miss
  // records behind it.
  for (size_t i = 0; i < items.size(); ++i) array.set(i, items[i]);
  return array.release();
}

}  // namespace

extern "C" ZEMSPIFIELD** zemSPIGetMsgFields(const char* formatName, char** errmsg) {
  return zemspi::guarded(errmsg, static_cast<ZEMSPIFIELD**>(nullptr),
                         [&] { return fieldsOf(formatName); });
}

extern "C" void zemSPIFreeFldArray(ZEMSPIFIELD** array) {
  if (!array) return;
  for (ZEMSPIFIELD** record = array; *record; ++record) {
    // The name goes first, since its pointer is stored in the record freed next.
    std::free((*record)->name);
    std::free(*record);
  }
  std::free(array);
}
