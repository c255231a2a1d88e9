// The interfaces of containers and fields: character data, settable,
// queriable, group and field. Their implementations are fields of the field
// layer and array elements.
#pragma once
#include "vobutil/uni_string.h"
#include "zemdata/object.h"

class ZemDcField;
class ZemDcPath;
class ZemDcPathItem;
class ZemUtRange;
class ZemDataBuffer;
class ZemEncoding;

class ZEM_EXPORT ZemDcCharData : public virtual ZemDcObject {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_CHARDATA;
  virtual VobUniString getCharData(VobRc& rc) const = 0;
  virtual void setCharData(VobRc& rc, const VobUniString& text) = 0;
  void* cast(ZemDcTypeId id) override;
};

class ZEM_EXPORT ZemDcSettable : public virtual ZemDcObject {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_SETTABLE;
  virtual void setNothing() = 0;
  // Writes the value, converted to one of the can-set types of this object.
  void set(VobRc& rc, const ZemDcObjectRef& value, uint32_t options);
  // Sets into a target that must be settable (20305 otherwise).
  static void set(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& value,
                  uint32_t options);
  static void setNothing(VobRc& rc, const ZemDcObjectRef& target);
  void* cast(ZemDcTypeId id) override;

 protected:
  virtual void setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) = 0;
};

class ZEM_EXPORT ZemDcQueriable : public virtual ZemDcObject {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_QUERIABLE;
  // The field that a path names from here; null with the reason, ending in
  // " Path: <steps up to the failing one> .", in rc.
  ZemDcRef<ZemDcField> getField(VobRc& rc, const ZemDcPath& path, uint32_t options);
  ZemDcRef<ZemDcField> getField(VobRc& rc, const ZemDcPathItem* first, const ZemDcPathItem* last,
                                uint32_t options);
  // The child that one step names, or null; each field kind decides.
  virtual ZemDcRef<ZemDcField> getField(VobRc& rc, const ZemDcPathItem& step, uint32_t options) = 0;
  // Keeps the first field found; a second sets 20209 "Specified path is
  // ambiguous." and leaves the result as it was.
  static void checkAmbiguousAndSet(VobRc& rc, ZemDcRef<ZemDcField>& result,
                                   const ZemDcRef<ZemDcField>& found);
  // Clears the codes of a path that does not fit (unknown field, invalid
  // index, not a group); other codes stay.
  static void clearWrongFieldErrors(VobRc& rc);
  void* cast(ZemDcTypeId id) override;

 private:
  // The walk over the steps from this object; errorStep is the step at
  // which it stopped (null before the first). Named apart from the public
  // getField so that fields can bring those into scope with `using`.
  virtual void walkPath(VobRc& rc, ZemDcRef<ZemDcField>& result, const ZemDcPathItem* first,
                        const ZemDcPathItem* last, uint32_t options,
                        const ZemDcPathItem*& errorStep);
  static void getSubField(VobRc& rc, ZemDcRef<ZemDcField>& result,
                          const ZemDcRef<ZemDcField>& field, const ZemDcPathItem* first,
                          const ZemDcPathItem* last, uint32_t options,
                          const ZemDcPathItem*& errorStep, bool throughWildcard);
  // One step lookup whose find goes into result as checkAmbiguousAndSet
  // would store it.
  void getFieldInto(VobRc& rc, ZemDcRef<ZemDcField>& result, const ZemDcPathItem& step,
                    uint32_t options);
  void walkWildcard(VobRc& rc, ZemDcRef<ZemDcField>& result, const ZemDcPathItem* first,
                    const ZemDcPathItem* last, uint32_t options, const ZemDcPathItem*& errorStep);
};

class ZEM_EXPORT ZemDcGroup : public virtual ZemDcQueriable {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_GROUP;
  virtual uint32_t getNumOfFields(uint32_t options) const = 0;
  virtual ZemDcRef<ZemDcField> getFieldAt(VobRc& rc, uint32_t index, uint32_t options) = 0;
  void* cast(ZemDcTypeId id) override;
};

class ZEM_EXPORT ZemDcUnion : public ZemDcGroup {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_UNION;
  void* cast(ZemDcTypeId id) override;
};

class ZEM_EXPORT ZemDcField : public ZemDcSettable {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_FIELD;
  void* cast(ZemDcTypeId id) override;
  VobFastHeapRef createDefaultHeap() const override;

  // The enclosing field, null at the top.
  virtual ZemDcRef<ZemDcField> getParent() const = 0;
  // The step that names this field inside its parent.
  virtual void getPathItem(ZemDcPathItem& item) const = 0;
  virtual int32_t getArrayIndex() const = 0;
  // Any length: 0 to 4294967295.
  virtual ZemUtRange getValueLenRange() const;
  // Exactly one occurrence.
  virtual ZemUtRange getArrayLenRange() const;
  // None by default; rc stays as it was.
  virtual ZemDcObjectRef getDefaultValue(VobRc& rc) const;
  // The steps of the ancestors and this field joined with ".", top first;
  // "#root" when they are all empty.
  virtual VobUniString getPath() const;
  // Writes the field as its kind's text.
  virtual void write(VobRc& rc, ZemDataBuffer& out, const ZemEncoding& encoding,
                     uint32_t options) = 0;
  // The step's name as stored, without quotes, index or filter.
  VobUniString getName() const;
  // "#null", a field's name ("#root" when empty), "#value", or "#" and the
  // type's name.
  static VobUniString getDiagnosticName(const ZemDcObjectRef& object);
};

// Code-only messages of the data core and the field layer: the format with
// its "%s" replaced by the number in unsigned decimal.
ZEM_EXPORT std::string zemFormatText1(const char* format, uint32_t number);
