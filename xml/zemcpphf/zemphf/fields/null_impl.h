// ZemMhNullImpl: the one stateless implementation of every invalid handle.
// It answers isInvalid, getName ("#invalid"), isDefaultValue, clone and
// getRootObject; message operations raise 20301 "Message is invalid." and
// every other operation 20300 "Field is invalid.".
#pragma once

#include "zemphf/zem_mh_field_iface.h"

// Callers can hold a normal interface pointer even when there is no field behind it, so the
// failure shows up at the first real operation. The class has no data members, which is what lets
// unrelated handles share one object.
class ZemMhNullImpl : public ZemMhFieldIface {
 public:
  // The process's instance (built on first use, never destroyed early).
  static ZemMhNullImpl& get();

  // Counting does nothing here because the shared instance is not owned by its users. A release
  // that deleted it would leave other invalid handles pointing at freed memory.
  void capture() override {}
  void release() override {}
  // Needs no return statement, although it promises a reference, because badField is declared
  // noreturn. The same holds for the other value-returning overrides below.
  const ZemDcObjectRef& getObject() const override { badField(); }
  VobUniString getName() override { return VobUniString(u"#invalid"); }
  // Raises, so the 0 that the navigation test reads as flags from an invalid field cannot come
  // from this method.
  unsigned getFlags() const override { badField(); }
  ZemField::Type getType() override { badField(); }
  ZemField::NumericType getNumType() override { badField(); }
  ZemField::DateType getDateType() override { badField(); }
  bool isArray() const override { badField(); }
  bool isRoot() const override { badField(); }
  bool isGroup() const override { badField(); }
  bool isInvalid() const override { return true; }
  bool isDefaultValue() const override { return false; }
  unsigned getNumOfFields(unsigned) const override { badField(); }
  bool isEmpty() const override { badField(); }
  void setEmpty() override { badField(); }
  ZemMhFieldIface* getField(unsigned, unsigned) const override { badField(); }
  ZemMhFieldIface* getField(const VobUniString&, ZemField::SearchOpt, bool) const override {
    badField();
  }
  ZemMhFieldIface* at(unsigned) const override { badField(); }
  ZemMhFieldIface* getParent() const override { badField(); }
  ZemMhFieldIface* getDefault() const override { badField(); }
  ZemUtRange getArrayLenRange() override { badField(); }
  ZemUtRange getValueLenRange() override { badField(); }
  unsigned getArrayLen() const override { badField(); }
  void setArrayLen(unsigned) override { badField(); }
  ZemMhFieldIface* applyFormat(const ZemFieldFormat&) override { badField(); }
  void declareNs(const VobUniString&, const VobUniString&, const VobUniString&) override {
    badField();
  }
  VobUniString getNsPrefix() override { badField(); }
  VobUniString getNsUri() override { badField(); }
  VobUniString getLocalPart() override { badField(); }
  VobUniString getCharData() override { badField(); }
  void setCharData(const VobUniString&) override { badField(); }
  void setNil() override { badField(); }
  bool isNil() const override { badField(); }
  void set(const ZemMhFieldIface&) override { badField(); }
  void set(const ZemQName&) override { badField(); }
  void set(const ZemDuration&) override { badField(); }
  void set(const ZemDataBuffer&) override { badField(); }
  void set(const ZemDateEx&) override { badField(); }
  void set(double) override { badField(); }
  void set(ZEMUINT64) override { badField(); }
  void set(ZEMINT64) override { badField(); }
  void set(unsigned) override { badField(); }
  void set(int) override { badField(); }
  void set(const VobUniString&) override { badField(); }
  // These getters raise before they touch the reference, so the caller's variable keeps its value
  // here.
  void get(ZemQName&) const override { badField(); }
  void get(ZemDuration&) const override { badField(); }
  void get(ZemDataBuffer&) const override { badField(); }
  void get(ZemDateEx&, bool) const override { badField(); }
  void get(double&) const override { badField(); }
  void get(ZEMUINT64&) const override { badField(); }
  void get(ZEMINT64&) const override { badField(); }
  void get(unsigned&) const override { badField(); }
  void get(int&) const override { badField(); }
  void get(VobUniString&) const override { badField(); }
  void setBool(bool) override { badField(); }
  bool getBool() const override { badField(); }
  void setNumber(const VobUniString&) override { badField(); }
  VobUniString getNumber() const override { badField(); }
  // Gives back the shared object itself and allocates nothing. With no argument, get() picks the
  // static accessor, not one of the one- or two-argument readers.
  ZemMhFieldIface* clone() const override { return &get(); }
  VobUniString getFormatName() override { badMsg(); }
  VobUniString getXmlDocName() override { badMsg(); }
  void write(ZemDataBuffer&, const ZemMsgWriteOptions&) override { badMsg(); }
  const ZemEncoding& getLastEnc() const override { badMsg(); }
  // Answers with an empty reference instead of raising, so asking for the root object needs no
  // validity check first.
  ZemDcObjectRef getRootObject() override { return ZemDcObjectRef(); }

 private:
  // Both helpers must leave by exception. If one came back, the attribute would be broken and the
  // value-returning overrides would run off their end, which is undefined behaviour.
  [[noreturn]] static void badField();
  [[noreturn]] static void badMsg();
};
