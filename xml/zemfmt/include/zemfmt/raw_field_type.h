// ZemDcRawFieldType: what one kind of record field is to the XML core: the
// value class a primitive of that kind holds, the complex types of a single
// field and of an array of them, and how its container is made. One table
// of eighteen descriptors serves the whole process.
#pragma once
#include "vobmf/data_def.h"
#include "vobutil/fast_heap.h"
#include "vobutil/rc.h"
#include "zemdata/complex_type.h"
#include "zemdata/type_id.h"
#include "zemmdr_export.h"
#include "zempatt/definition_text.h"

class VobGroupItem;
class ZemDcRawField;
class ZemDcRawParent;

class ZEMMDR_EXPORT ZemDcRawFieldType {
 public:
  // A group descriptor for ZEMDC_RAWGROUP, else a primitive holding `id`.
  explicit ZemDcRawFieldType(ZemDcTypeId id);

  // The descriptor of a definition; null for a number presentation that
  // has none. Variants, XML documents and date-time patterns with neither
  // a year nor a minute fail the internal check "0".
  static const ZemDcRawFieldType* getType(const VobDataDef& def);

  const ZemDcComplexType& getComplexType() const { return *complexType_; }
  const ZemDcComplexType& getArrayComplexType() const { return *arrayComplexType_; }
  ZemDcTypeId getValueTypeId() const { return typeId_; }
  bool isGroup() const { return typeId_ == ZEMDC_RAWGROUP; }

  // A root container on the heap (a new heap of its own when empty).
  ZemDcRawField* create(const VobDataDef& def, bool noDefHold, const VobFastHeapRef& heap) const;
  // A child container for one item of the parent's definition.
  ZemDcRawField* create(ZemDcRawParent& parent, const VobDataDef& def, const VobGroupItem* item,
                        int32_t arrayIndex) const;

 private:
  ZemDcTypeId typeId_;
  const ZemDcComplexType* complexType_;
  const ZemDcComplexType* arrayComplexType_;
};
