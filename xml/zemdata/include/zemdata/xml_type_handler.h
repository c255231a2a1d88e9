// ZemDcXmlTypeHandler: the value handler of an XML field. It moves values
// between the field's text and typed data-core values and keeps what it
// learnt about the field until reset. Handlers live on a fast heap, are
// counted (ZemRef) and belong to one field; they take no lock.
#pragma once

#include <cstdint>
#include <utility>

#include "vobutil/fast_heap.h"
#include "vobutil/rc.h"
#include "zem_export.h"
#include "zemdata/object.h"
#include "zemdata/type_id.h"
#include "zemdata/xml_type_handler_field.h"
#include "zemutil/ref_count.h"

class ZemDcComplexType;
class ZemDcXmlTypeInfo;
class ZemDcXmlComplexTypeInfo;

class ZEM_EXPORT ZemDcXmlTypeHandler : public ZemRefBase, public VobFastHeapBase {
 public:
  // The kinds of field whose complex type a type information gives.
  enum FieldType : uint8_t {
    FT_ATTR = 0,
    FT_SINGLE_ELEM = 1,
    FT_REPEATING_ELEM = 2,
    FT_UNKNOWN_ELEM = 3,
    FT_UNION_MEMBER = 4,
    FT_LIST_ITEM = 5,
    FT_LIST = 6,
    FT_ARRAY_ELEM = 7,
  };
  static constexpr uint32_t FIELD_TYPE_COUNT = 8;

  ZemDcXmlTypeHandler(const ZemDcXmlTypeHandler&) = delete;
  ZemDcXmlTypeHandler& operator=(const ZemDcXmlTypeHandler&) = delete;
  ~ZemDcXmlTypeHandler() override;

  // Writes the value (null: empties the field) into the field's text.
  virtual void setValue(VobRc& rc, ZemDcXmlTypeHandlerField* field, const ZemDcObjectRef& value,
                        uint32_t options) = 0;
  // The field's value as the type (0: the type's own value type).
  virtual ZemDcObjectRef getValue(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcTypeId type,
                                  uint32_t options) = 0;
  // The complex type of a field of the kind: from the given complex type
  // information when there is one, else from this handler's type.
  virtual const ZemDcComplexType& getComplexType(const ZemDcXmlTypeHandlerField* field,
                                                 FieldType kind,
                                                 const ZemDcXmlComplexTypeInfo* complexInfo);
  // Forgets what the handler cached about its field.
  virtual void reset() = 0;
  // The fields' name for reset.
  void setDirty() { reset(); }

  ZemDcXmlTypeInfo& getTypeInfo() const { return *typeInfo_; }
  const VobFastHeapRef& getHeap() const { return heap_; }

 protected:
  ZemDcXmlTypeHandler(ZemDcXmlTypeInfo& typeInfo, const VobFastHeapRef& heap);
  void referenced() override {}
  // Deletes the handler; its block goes back to its heap.
  void unreferenced() override;

 private:
  ZemDcXmlTypeInfo* typeInfo_;
  VobFastHeapRef heap_;
};

using ZemDcXmlTypeHandlerRef = ZemRef<ZemDcXmlTypeHandler>;

// Makes a handler on the heap (the global allocator when it is empty).
template <typename T, typename... Args>
ZemDcXmlTypeHandlerRef zemDcCreateTypeHandler(const VobFastHeapRef& heap, Args&&... args) {
  return ZemDcXmlTypeHandlerRef(new (heap) T(std::forward<Args>(args)..., heap));
}
