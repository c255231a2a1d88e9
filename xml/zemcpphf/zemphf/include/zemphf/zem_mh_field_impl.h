// ZemMhFieldImpl: the field implementation over one data-core object (a
// field, a message root, or a field's default value). It casts the object
// to the interface each operation needs (failures come back as result
// codes), turns failed codes into errors that end in "\nField: <path>"
// through its guards, and maps the data core's types onto ZemField's
// enumerations. Reference counts are plain integers: one thread at a time.
#pragma once

#include <cstdint>

#include "vobutil/fast_heap.h"
#include "vobutil/rc.h"
#include "zemphf/zem_mh_field_iface.h"
#include "zemphf_export.h"

class ZemDcSettable;

class ZEMPHF_EXPORT ZemMhFieldImpl : public ZemMhFieldIface {
 public:
  // Data-core option bits added to every call: MH_API (0x01) once a message
  // implementation exists, 0x10 as well in the 3.1 compatibility mode.
  static uint32_t ms_dcFlags;

  // Takes a reference on the object; count 1. options are the message's
  // creation options (SCALAR_AS_ARRAY is read).
  ZemMhFieldImpl(const ZemDcObjectRef& object, bool defaultValue, unsigned options);

  const VobFastHeapRef& getFastHeap() const;

  // Guards: each returns normally or raises with this field's path.
  // checkRc: rc's code (or `code`) with `text` (or rc's message).
  void checkRc(const VobRc& rc, int code = 0, const char* text = nullptr) const;
  // checkRc after mapping 20019 to 20202, and 20202 on a non-XML array to
  // 20212.
  void checkConv(const VobRc& rc) const;
  // 20206 / 20207 for any failed cast, and always on a default value.
  void checkArray(const VobRc& rc) const;
  void checkGroup(const VobRc& rc) const;
  // 20305 for an object that cannot be written or a default value.
  void checkReadOnly(const VobRc& rc) const;

  void capture() override;
  void release() override;
  const ZemDcObjectRef& getObject() const override { return object_; }
  VobUniString getName() override;
  unsigned getFlags() const override;
  ZemField::Type getType() override;
  ZemField::NumericType getNumType() override;
  ZemField::DateType getDateType() override;
  bool isArray() const override;
  bool isRoot() const override;
  bool isGroup() const override;
  bool isInvalid() const override { return false; }
  bool isDefaultValue() const override { return defaultValue_; }
  unsigned getNumOfFields(unsigned options) const override;
  bool isEmpty() const override;
  void setEmpty() override;
  ZemMhFieldIface* getField(unsigned index, unsigned options) const override;
  ZemMhFieldIface* getField(const VobUniString& name, ZemField::SearchOpt opt,
                            bool find) const override;
  ZemMhFieldIface* at(unsigned index) const override;
  ZemMhFieldIface* getParent() const override;
  ZemMhFieldIface* getDefault() const override;
  ZemUtRange getArrayLenRange() override;
  ZemUtRange getValueLenRange() override;
  unsigned getArrayLen() const override;
  void setArrayLen(unsigned len) override;
  ZemMhFieldIface* applyFormat(const ZemFieldFormat& format) override;
  void declareNs(const VobUniString& name, const VobUniString& prefix,
                 const VobUniString& uri) override;
  VobUniString getNsPrefix() override;
  VobUniString getNsUri() override;
  VobUniString getLocalPart() override;
  VobUniString getCharData() override;
  void setCharData(const VobUniString& text) override;
  void setNil() override;
  bool isNil() const override;
  void set(const ZemMhFieldIface& source) override;
  void set(const ZemQName& value) override;
  void set(const ZemDuration& value) override;
  void set(const ZemDataBuffer& value) override;
  void set(const ZemDateEx& value) override;
  void set(double value) override;
  void set(ZEMUINT64 value) override;
  void set(ZEMINT64 value) override;
  void set(unsigned value) override;
  void set(int value) override;
  void set(const VobUniString& value) override;
  void get(ZemQName& value) const override;
  void get(ZemDuration& value) const override;
  void get(ZemDataBuffer& value) const override;
  void get(ZemDateEx& value, bool dateTimeOnly) const override;
  void get(double& value) const override;
  void get(ZEMUINT64& value) const override;
  void get(ZEMINT64& value) const override;
  void get(unsigned& value) const override;
  void get(int& value) const override;
  void get(VobUniString& value) const override;
  void setBool(bool value) override;
  bool getBool() const override;
  void setNumber(const VobUniString& digits) override;
  VobUniString getNumber() const override;
  ZemMhFieldIface* clone() const override;
  VobUniString getFormatName() override;
  VobUniString getXmlDocName() override;
  void write(ZemDataBuffer& out, const ZemMsgWriteOptions& options) override;
  const ZemEncoding& getLastEnc() const override;

 protected:
  ~ZemMhFieldImpl() override;

  uint32_t getDcOptions() const { return dcOptions_ | ms_dcFlags; }
  // "\nField: " and the path (".#defaultValue" appended on a default
  // value), or "#value" for an object that is no field.
  VobUniString getPath() const;
  unsigned getCreateOptions() const { return createOptions_; }
  // A new implementation over an object found from this one.
  ZemMhFieldImpl* make(const ZemDcObjectRef& object) const;
  // The message implementation moves its field part to the root element.
  void setObject(const ZemDcObjectRef& object) { object_ = object; }
  // The settable view of a setter, after the read-only guard.
  ZemDcRef<ZemDcSettable> settableView() const;
  // Hands value to the settable view and checks the conversion.
  void store(const ZemDcRef<ZemDcSettable>& settable, const ZemDcObjectRef& value);
  // Microseconds as nanoseconds; outside 0..999999 raises 20210 before
  // anything is multiplied.
  uint32_t toNanoseconds(int64_t microseconds) const;
  // The view of the field's value as type; raises through checkConv.
  ZemDcObjectRef view(ZemDcTypeId type) const;

 private:
  bool actingAsArray(const VobRc& rc) const;

  bool defaultValue_;
  ZemDcObjectRef object_;
  uint32_t count_ = 1;
  uint32_t createOptions_;
  uint32_t dcOptions_;
};

// Raises the internal error 21020 (empty message).
[[noreturn]] ZEMPHF_EXPORT void zemMhInternalError();
// The data-core option of a feature word (GET_SCHEMA_FIELDS gives 0x20);
// bits outside allowed raise 20402.
ZEMPHF_EXPORT uint32_t zemMhCheckFeatureOpt(unsigned options, unsigned allowed);
// Indexes above 0x7FFFFFFF raise 20203.
ZEMPHF_EXPORT void zemMhCheckIndex(unsigned index);
// Search options other than 0, 1, 2 raise 20402.
ZEMPHF_EXPORT void zemMhCheckSearchOpt(int opt);
