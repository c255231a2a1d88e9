// Number definitions: numeric fields presented as text (integer, implicit
// or explicit decimal, scientific, zoned decimal) or as binary data
// (integers of 1 to 8 bytes, floating point, packed decimal). The width of
// packed and zoned decimals follows their digit count and sign position.
#pragma once

#include "vobcore/count_ref.h"
#include "vobmf/primitive_def.h"

struct VOBMF_EXPORT VobNumberDefScope {
  enum TextPresentation : int32_t {
    INTEGER = 0,
    DECIMAL_IMPLICIT = 1,
    DECIMAL_EXPLICIT = 2,
    SCIENTIFIC = 3,
    ZONED_DECIMAL = 4
  };
  enum BinaryPresentation : int32_t {
    UINT8 = 0,
    INT8,
    UINT16,
    INT16,
    UINT32,
    INT32,
    UINT64,
    INT64,
    FLOAT,
    DOUBLE,
    PACKED_DECIMAL
  };
  // 0 no sign, 1 leading, 2 trailing, 3 leading separate, 4 trailing separate.
  enum SignPosition : int32_t {};
};

class VOBMF_EXPORT VobNumberDefImpl : public VobPrimitiveDefImpl {
  VOB_RTTI_DECLARE(VobNumberDefImpl);

 public:
  using Text = VobNumberDefScope::TextPresentation;
  using Binary = VobNumberDefScope::BinaryPresentation;
  using Sign = VobNumberDefScope::SignPosition;

  VobNumberDefImpl();
  VobNumberDefImpl(const VobNumberDefImpl& other) = default;
  int32_t typeId() const override { return VOB_DEF_NUMBER; }
  Scope::Type type() const override { return Scope::TYPE_NUMBER; }
  void setDefaultJustify() override;
  bool allowsWidth() const override;
  bool allowsByteOrder() const override;
  bool allowsTextPattern() const;
  bool allowsPointLocation() const;
  bool allowsNumberOfDigits() const;

  const Holder<Binary>& binaryPresentation() const { return m_binaryPresentation; }
  const Holder<Text>& textPresentation() const { return m_textPresentation; }
  Holder<Text>& textPresentation() { return m_textPresentation; }
  const Holder<std::u16string>& textPattern() const { return m_textPattern; }
  Holder<std::u16string>& textPattern() { return m_textPattern; }
  const Holder<int32_t>& pointLocation() const { return m_pointLocation; }
  Holder<int32_t>& pointLocation() { return m_pointLocation; }
  const Holder<char16_t>& groupSeparator() const { return m_groupSeparator; }
  const Holder<char16_t>& decimalPoint() const { return m_decimalPoint; }
  const Holder<int32_t>& numberOfDigits() const { return m_numberOfDigits; }
  const Holder<int32_t>& signPosition() const { return m_signPosition; }
  const Holder<bool>& blankWhenZero() const { return m_blankWhenZero; }
  // Modifiable holders, for loaders: changes through them have no side
  // effects.
  Holder<Binary>& binaryPresentation() { return m_binaryPresentation; }
  Holder<char16_t>& groupSeparator() { return m_groupSeparator; }
  Holder<char16_t>& decimalPoint() { return m_decimalPoint; }
  Holder<int32_t>& numberOfDigits() { return m_numberOfDigits; }
  Holder<int32_t>& signPosition() { return m_signPosition; }
  Holder<bool>& blankWhenZero() { return m_blankWhenZero; }

  // Each presentation setter also sets the format; the width follows.
  void setTextPresentation(Text presentation);
  // The presentation must be one of the eleven values.
  void setBinaryPresentation(const Holder<Binary>& presentation);
  void setNumberOfDigits(int32_t digits);
  void setSignPosition(int32_t position);
  void setTextPattern(const std::u16string& pattern) { m_textPattern = pattern; }
  void setPointLocation(int32_t location) { m_pointLocation = location; }
  void setGroupSeparator(char16_t separator) { m_groupSeparator = separator; }
  void setDecimalPoint(char16_t point) { m_decimalPoint = point; }
  void setBlankWhenZero(bool blank) { m_blankWhenZero = blank; }
  bool isTextPresentation(Text presentation) const {
    return m_textPresentation.hasValue() && m_textPresentation.value() == presentation;
  }
  bool isBinaryPresentation(Binary presentation) const {
    return m_binaryPresentation.hasValue() && m_binaryPresentation.value() == presentation;
  }
  // Packed and zoned decimals: the width (not set) from the digits and sign.
  void updatePackedZonedWidth();
  // The decimal places a digit count and point location span: a location
  // below zero (positions after the digits) adds to the digits. A stored
  // definition spanning more than kMaxDecimalPlaces is refused.
  static constexpr int64_t kMaxDecimalPlaces = 31;
  static int64_t decimalPlaces(int32_t digits, int32_t location);

 private:
  VobObjectImpl* makeClone() const override { return new VobNumberDefImpl(*this); }
  VobObject* makePeer() override;
  void setFixedWidth(int32_t width);

  Holder<Binary> m_binaryPresentation;
  Holder<Text> m_textPresentation{VobNumberDefScope::DECIMAL_IMPLICIT, VOBHOLDER_DEFAULT};
  Holder<std::u16string> m_textPattern;
  Holder<int32_t> m_pointLocation;
  Holder<char16_t> m_groupSeparator;
  Holder<char16_t> m_decimalPoint;
  Holder<int32_t> m_numberOfDigits;
  Holder<int32_t> m_signPosition;
  Holder<bool> m_blankWhenZero;
};

class VOBMF_EXPORT VobNumberDef : public VobPrimitiveDef {
  VOB_RTTI_DECLARE(VobNumberDef);

 public:
  void accept(VobVisitor& visitor) const override { visitor.visitNumber(this); }
  const VobNumberDefImpl& numberImpl() const {
    return vobRefCast<VobNumberDefImpl>(const_cast<VobObjectImpl&>(impl()));
  }
  VobNumberDefImpl& numberImpl() { return vobRefCast<VobNumberDefImpl>(impl()); }
  const Holder<VobNumberDefScope::TextPresentation>& textPresentation() const {
    return numberImpl().textPresentation();
  }
  const Holder<VobNumberDefScope::BinaryPresentation>& binaryPresentation() const {
    return numberImpl().binaryPresentation();
  }
  const Holder<std::u16string>& textPattern() const { return numberImpl().textPattern(); }
  const Holder<int32_t>& pointLocation() const { return numberImpl().pointLocation(); }
  const Holder<char16_t>& groupSeparator() const { return numberImpl().groupSeparator(); }
  const Holder<char16_t>& decimalPoint() const { return numberImpl().decimalPoint(); }
  const Holder<int32_t>& numberOfDigits() const { return numberImpl().numberOfDigits(); }
  const Holder<int32_t>& signPosition() const { return numberImpl().signPosition(); }
  const Holder<bool>& blankWhenZero() const { return numberImpl().blankWhenZero(); }

  // A new number definition attached to no repository.
  static VobCountRef<VobNumberDef> createNew();

 private:
  friend class VobNumberDefImpl;
  explicit VobNumberDef(VobNumberDefImpl& impl) : VobPrimitiveDef(impl) {}
};
