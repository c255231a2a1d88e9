// ZemMhFieldIface: the implementation behind every ZemField and ZemMessage
// handle, one virtual operation for each thing a handle can do. Objects are
// counted: capture adds a holder, release drops one and destroys the object
// at the last. Every operation that returns a ZemMhFieldIface* hands the
// caller one reference, which the caller gives back with release.
// Implementations: ZemMhFieldImpl (a field), ZemMhMsgImpl (a message), the
// formatted view and the null implementation of invalid handles.
#pragma once

#include "vobutil/uni_string.h"
#include "zemdata/object.h"
#include "zemdom/schema_util.h"
#include "zemphf/zem_field.h"
#include "zemphf/zem_types.h"
#include "zemphf_export.h"

class ZemDataBuffer;
class ZemEncoding;
class ZemMsgWriteOptions;

class ZEMPHF_EXPORT ZemMhFieldIface {
 public:
  ZemMhFieldIface() = default;
  ZemMhFieldIface(const ZemMhFieldIface&) = default;
  ZemMhFieldIface& operator=(const ZemMhFieldIface&) = default;

  virtual void capture() = 0;
  virtual void release() = 0;
  virtual const ZemDcObjectRef& getObject() const = 0;
  virtual VobUniString getName() = 0;
  virtual unsigned getFlags() const = 0;
  virtual ZemField::Type getType() = 0;
  virtual ZemField::NumericType getNumType() = 0;
  virtual ZemField::DateType getDateType() = 0;
  virtual bool isArray() const = 0;
  virtual bool isRoot() const = 0;
  virtual bool isGroup() const = 0;
  virtual bool isInvalid() const = 0;
  virtual bool isDefaultValue() const = 0;
  virtual unsigned getNumOfFields(unsigned options) const = 0;
  virtual bool isEmpty() const = 0;
  virtual void setEmpty() = 0;
  virtual ZemMhFieldIface* getField(unsigned index, unsigned options) const = 0;
  virtual ZemMhFieldIface* getField(const VobUniString& name, ZemField::SearchOpt opt,
                                    bool find) const = 0;
  virtual ZemMhFieldIface* at(unsigned index) const = 0;
  virtual ZemMhFieldIface* getParent() const = 0;
  virtual ZemMhFieldIface* getDefault() const = 0;
  virtual ZemUtRange getArrayLenRange() = 0;
  virtual ZemUtRange getValueLenRange() = 0;
  virtual unsigned getArrayLen() const = 0;
  virtual void setArrayLen(unsigned len) = 0;
  virtual ZemMhFieldIface* applyFormat(const ZemFieldFormat& format) = 0;
  virtual void declareNs(const VobUniString& name, const VobUniString& prefix,
                         const VobUniString& uri) = 0;
  virtual VobUniString getNsPrefix() = 0;
  virtual VobUniString getNsUri() = 0;
  virtual VobUniString getLocalPart() = 0;
  virtual VobUniString getCharData() = 0;
  virtual void setCharData(const VobUniString& text) = 0;
  virtual void setNil() = 0;
  virtual bool isNil() const = 0;
  virtual void set(const ZemMhFieldIface& source) = 0;
  virtual void set(const ZemQName& value) = 0;
  virtual void set(const ZemDuration& value) = 0;
  virtual void set(const ZemDataBuffer& value) = 0;
  virtual void set(const ZemDateEx& value) = 0;
  virtual void set(double value) = 0;
  virtual void set(ZEMUINT64 value) = 0;
  virtual void set(ZEMINT64 value) = 0;
  virtual void set(unsigned value) = 0;
  virtual void set(int value) = 0;
  virtual void set(const VobUniString& value) = 0;
  virtual void get(ZemQName& value) const = 0;
  virtual void get(ZemDuration& value) const = 0;
  virtual void get(ZemDataBuffer& value) const = 0;
  // dateTimeOnly: the caller holds only dates, times and both.
  virtual void get(ZemDateEx& value, bool dateTimeOnly) const = 0;
  virtual void get(double& value) const = 0;
  virtual void get(ZEMUINT64& value) const = 0;
  virtual void get(ZEMINT64& value) const = 0;
  virtual void get(unsigned& value) const = 0;
  virtual void get(int& value) const = 0;
  virtual void get(VobUniString& value) const = 0;
  virtual void setBool(bool value) = 0;
  virtual bool getBool() const = 0;
  virtual void setNumber(const VobUniString& digits) = 0;
  virtual VobUniString getNumber() const = 0;
  // Message operations; a plain field raises the internal error.
  virtual ZemMhFieldIface* clone() const = 0;
  virtual VobUniString getFormatName() = 0;
  virtual VobUniString getXmlDocName() = 0;
  virtual void write(ZemDataBuffer& out, const ZemMsgWriteOptions& options) = 0;
  virtual const ZemEncoding& getLastEnc() const = 0;
  // The message's top object; empty for anything but a message.
  virtual ZemDcObjectRef getRootObject() { return ZemDcObjectRef(); }

 protected:
  // Destroyed only through release.
  virtual ~ZemMhFieldIface() = default;
};
