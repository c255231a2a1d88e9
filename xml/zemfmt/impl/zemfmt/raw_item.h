// The base of every raw item: a group, primitive, literal or syntax object
// as one visit of one actor reads, writes or checks it.
#pragma once
#include <cstdint>

#include "vobutil/fast_heap.h"
#include "zemdata/object.h"
#include "zemmdr_export.h"

class ZemActor;

class ZEMMDR_EXPORT ZemRawItem : public VobFastHeapBase {
 public:
  ZemRawItem() = default;
  ZemRawItem(const ZemRawItem&) = delete;
  ZemRawItem& operator=(const ZemRawItem&) = delete;
  virtual ~ZemRawItem();

  // Reads the item from the actor's raw context into its current field.
  virtual void parse(ZemActor& actor) = 0;
  // Writes the item from the actor's current field; false when there was
  // nothing to write.
  virtual bool format(ZemActor& actor) = 0;
  // Checks the item's definition.
  virtual void validate(ZemActor& actor) = 0;
  // The bytes the item took in the last parse; -1 before.
  virtual int32_t getLength() const { return length_; }
  // The bytes the item will write for the value (the container's when the
  // value is null); -1 when that is not known in advance.
  virtual int32_t getOutLength(ZemActor& actor, const ZemDcObjectRef& value);

 protected:
  void setLength(int32_t length) { length_ = length; }

 private:
  int32_t length_ = -1;
};
