// ZemMhTypedImpl: a formatted view of a text field (ZemField::applyFormat)
// through which the field reads and writes as binary data: bytes are
// encoded into the field's text as hexadecimal or Base64 and decoded from
// it. A second view of the same field, not a copy.
#pragma once

#include "zemphf/zem_field_format.h"
#include "zemphf/zem_mh_field_impl.h"

class ZemMhTypedImpl : public ZemMhFieldImpl {
 public:
  ZemMhTypedImpl(const ZemDcObjectRef& object, bool defaultValue, unsigned options,
                 ZemFieldFormat::Format format);

  using ZemMhFieldImpl::get;
  using ZemMhFieldImpl::set;

  ZemField::Type getType() override { return ZemField::TYPE_BINARY; }
  ZemMhFieldIface* at(unsigned index) const override;
  ZemMhFieldIface* getDefault() const override;
  ZemUtRange getValueLenRange() override;
  void set(const ZemQName&) override;
  void set(const ZemDuration&) override;
  void set(const ZemDataBuffer& value) override;
  void set(const ZemDateEx&) override;
  void set(double) override;
  void set(ZEMUINT64) override;
  void set(ZEMINT64) override;
  void set(unsigned) override;
  void set(int) override;
  void set(const VobUniString& value) override;
  void get(ZemQName&) const override;
  void get(ZemDuration&) const override;
  void get(ZemDataBuffer& value) const override;
  void get(ZemDateEx&, bool) const override;
  void get(double&) const override;
  void get(ZEMUINT64&) const override;
  void get(ZEMINT64&) const override;
  void get(unsigned&) const override;
  void get(int&) const override;
  void get(VobUniString& value) const override;
  void setBool(bool) override;
  bool getBool() const override;

 protected:
  ~ZemMhTypedImpl() override = default;

 private:
  // The same format applied to a field this view navigated to.
  ZemMhFieldIface* formatted(ZemMhFieldIface* field) const;
  [[noreturn]] void impossible(ZemDcTypeId type) const;

  ZemFieldFormat::Format format_;
};

// Raises 20202 "Conversion between <type> and <format> is not possible.".
[[noreturn]] void zemMhImpossibleConv(ZemDcTypeId type, ZemFieldFormat::Format format);
