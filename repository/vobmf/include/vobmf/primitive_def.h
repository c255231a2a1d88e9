// Primitive definitions: one scalar field of a record (string, binary,
// date-time; numbers in number_def.h): its format, length, pad, justify,
// width, permitted values, default and prefixes, besides the raw syntax.
#pragma once

#include <string>
#include <vector>

#include "vobmf/range.h"
#include "vobmf/raw_def.h"
#include "vobmf_export.h"

// Models single-field definitions in two layers: implementation classes that store the settings,
// and public peer classes that read them. VobPrimitiveDefImpl stores what the kinds share, with
// holders that tell a set value from a default, and its subclasses fix the kind and add settings
// of their own. Loaders write through setters or modifiable holders; some subclass setters adjust
// a second setting too, so the route chosen matters. The peers here add no data: their accessors
// cast the implementation to its class and return references into it, and accept picks the visitor
// method for the kind.
struct VOBMF_EXPORT VobPrimitiveDefScope {
  enum Type : int32_t { TYPE_NUMBER = 0, TYPE_DATETIME = 1, TYPE_STRING = 2, TYPE_BINARY = 3 };
  enum Format : int32_t { TEXT = 0, BINARY = 1 };
  // The values combine as bits: INCPFX (3) is INCSELF (1) | INCTAG (2), so a test with & INCTAG
  // holds for both 2 and 3. The setting is therefore stored as a plain int32_t instead of this
  // enum.
  enum LengthOptions : int32_t {
    LENGTHOPT_NONE = 0,
    LENGTHOPT_INCSELF = 1,
    LENGTHOPT_INCTAG = 2,
    LENGTHOPT_INCPFX = 3
  };
  enum Justify : int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };
  // Plain ordinals, not bits, because the order of the two parts has to be told apart. A test such
  // as & LENGTH would match LENGTH_TAG (3) but miss TAG_LENGTH (4), so compare against each value.
  enum PrefixType : int32_t { NONE = 0, LENGTH = 1, TAG = 2, LENGTH_TAG = 3, TAG_LENGTH = 4 };
};

struct VOBMF_EXPORT VobBinaryDefScope {
  enum TextPresentation : int32_t { HEX = 0, BASE64 = 1 };
};

struct VOBMF_EXPORT VobDateTimeScope {
  enum BinaryPresentation : int32_t { UNIX_DATE = 0, MS_DATE = 1 };
};

class VOBMF_EXPORT VobPrimitiveDefImpl : public VobRawDefImpl {
  VOB_RTTI_DECLARE(VobPrimitiveDefImpl);

 public:
  using Scope = VobPrimitiveDefScope;
  template <typename T>
  using Holder = VobTypeHolder<T>;

  bool isPrimitiveDef() const override { return true; }
  virtual Scope::Type type() const = 0;
  // Justify goes back to not set, LEFT (numbers: RIGHT).
  virtual void setDefaultJustify();
  // True unless a subclass overrides it; the string, binary and date-time classes below keep this
  // answer.
  virtual bool allowsWidth() const { return true; }
  // Format set and TEXT.
  bool allowsCodepage() const override { return isTextFormat(); }

  const Holder<Scope::Format>& format() const { return m_format; }
  const Holder<Scope::PrefixType>& prefixType() const { return m_prefixType; }
  const SyntaxHolder& length() const { return m_length; }
  const Holder<int32_t>& lengthOptions() const { return m_lengthOptions; }
  const SyntaxHolder& pad() const { return m_pad; }
  const Holder<VobRange>& width() const { return m_width; }
  const Holder<Scope::Justify>& justify() const { return m_justify; }
  const VobRestriction& restriction() const { return m_restriction; }
  const Holder<std::u16string>& defaultValue() const { return m_defaultValue; }
  // Modifiable holders, for loaders: changes through them have no side
  // effects.
  Holder<Scope::Format>& format() { return m_format; }
  Holder<Scope::PrefixType>& prefixType() { return m_prefixType; }
  // Returned as a slot, not as a plain holder, so that assigning a syntax object still runs the
  // slot's own operator=, which names an inline primitive after its place.
  VobSyntaxObjectSlot& length() { return m_length; }
  Holder<int32_t>& lengthOptions() { return m_lengthOptions; }
  VobSyntaxObjectSlot& pad() { return m_pad; }
  Holder<VobRange>& width() { return m_width; }
  Holder<Scope::Justify>& justify() { return m_justify; }
  VobRestriction& restriction() { return m_restriction; }
  Holder<std::u16string>& defaultValue() { return m_defaultValue; }

  // Changes the format alone. On a binary definition the default line length depends on the
  // format, so call setDefaultMaxLineLength afterwards if that default is to follow.
  void setFormat(Scope::Format format) { m_format = format; }
  void setPrefixType(Scope::PrefixType type) { m_prefixType = type; }
  // Wrapping the object in a holder selects the slot assignment that gives an inline primitive its
  // "$__len$" name; the slot's kind stays LENGTH.
  void setLength(const VobSyntaxObject& object) { m_length = SyntaxHolder(object); }
  void setLengthOptions(int32_t options) { m_lengthOptions = options; }
  void setPad(const VobSyntaxObject& object) { m_pad = SyntaxHolder(object); }
  // The bounds are not checked or swapped. VobRange(5, 2) is stored as it is and includes no
  // number, while VobRange(3, kUnbounded) includes every n from 3 up.
  void setWidth(const VobRange& width) { m_width = width; }
  void setJustify(Scope::Justify justify) { m_justify = justify; }
  // Replaces the whole list. To append, use restriction().addValue or addPredicate, which keep the
  // order and do not drop duplicates.
  void setRestriction(const VobRestriction& restriction) { m_restriction = restriction; }
  // Takes a holder, unlike the setters above, so the caller's set or default state is passed on
  // together with the text.
  void setDefaultValue(const Holder<std::u16string>& value) { m_defaultValue = value; }

  // Not the negation of isBinaryFormat: while no format is set both return false, so code that
  // branches on one of them must still allow for the third case.
  bool isTextFormat() const { return m_format.hasValue() && m_format.value() == Scope::TEXT; }
  bool isBinaryFormat() const { return m_format.hasValue() && m_format.value() == Scope::BINARY; }
  // The pad as one character; faults go to rc (21034) and give 0. An unset
  // pad raises VOBRC_INTERNAL_ERROR.
  char16_t padToUChar(VobRc& rc) const;
  // Removes pad characters from the justified end(s) when a pad is set.
  void stripPads(VobRc& rc, VobUniString& text) const;

 protected:
  // During this call the object is not yet a subclass, so a virtual function such as
  // setDefaultJustify would run in this class's version. A subclass with other defaults has to
  // apply them in its own constructor.
  VobPrimitiveDefImpl() { init(); }
  VobPrimitiveDefImpl(const VobPrimitiveDefImpl& other) = default;
  ~VobPrimitiveDefImpl() override = default;
  // Raw references, then the length's, then the pad's.
  std::vector<VobRefImpl*> getRefs() override;
  void init();
  // The holder goes back to not set, keeping the value given.
  void resetJustify(Scope::Justify justify) {
    // The state is passed explicitly so that the value counts as a default; setJustify is the way
    // to record a chosen value.
    m_justify = Holder<Scope::Justify>(justify, VOBHOLDER_DEFAULT);
  }
  void resetWidth(const VobRange& width) { m_width = Holder<VobRange>(width, VOBHOLDER_DEFAULT); }

 private:
  Holder<Scope::Format> m_format;
  Holder<Scope::PrefixType> m_prefixType;
  // The kind is fixed here by the owning definition and decides the name given to an inline
  // primitive, so it must match the field's role.
  VobSyntaxObjectSlot m_length{VOBMF_SOTYPE_LENGTH};
  Holder<int32_t> m_lengthOptions;
  VobSyntaxObjectSlot m_pad{VOBMF_SOTYPE_PAD};
  Holder<VobRange> m_width;
  Holder<Scope::Justify> m_justify;
  // Not a holder, so there is no set or unset state; an empty list is the only sign that nothing
  // was added.
  VobRestriction m_restriction;
  Holder<std::u16string> m_defaultValue;
};

class VOBMF_EXPORT VobStringDefImpl : public VobPrimitiveDefImpl {
  VOB_RTTI_DECLARE(VobStringDefImpl);

 public:
  // Format set, TEXT.
  VobStringDefImpl();
  VobStringDefImpl(const VobStringDefImpl& other) = default;
  int32_t typeId() const override { return VOB_DEF_STRING; }
  Scope::Type type() const override { return Scope::TYPE_STRING; }

 private:
  // Copies as the concrete class, so the clone keeps its kind and its own fields. A new subclass
  // needs its own override, or its clones would be cut down to the parent class.
  VobObjectImpl* makeClone() const override { return new VobStringDefImpl(*this); }
  VobObject* makePeer() override;
};

class VOBMF_EXPORT VobBinaryDefImpl : public VobPrimitiveDefImpl {
  VOB_RTTI_DECLARE(VobBinaryDefImpl);

 public:
  using Presentation = VobBinaryDefScope::TextPresentation;

  // Format set, BINARY.
  VobBinaryDefImpl();
  VobBinaryDefImpl(const VobBinaryDefImpl& other) = default;
  int32_t typeId() const override { return VOB_DEF_BINARY; }
  Scope::Type type() const override { return Scope::TYPE_BINARY; }

  const Holder<Presentation>& textPresentation() const { return m_textPresentation; }
  // Writing through this holder changes the presentation only; setTextPresentation is the call
  // that also fills in an unset line length.
  Holder<Presentation>& textPresentation() { return m_textPresentation; }
  const Holder<int32_t>& maxLineLength() const { return m_maxLineLength; }
  Holder<int32_t>& maxLineLength() { return m_maxLineLength; }
  // Sets the presentation; an unset line length takes its default.
  void setTextPresentation(Presentation presentation);
  void setMaxLineLength(int32_t length) { m_maxLineLength = length; }
  // Not set: 1000 for HEX text, 76 for BASE64 text, 0 for binary data.
  void setDefaultMaxLineLength();

 private:
  VobObjectImpl* makeClone() const override { return new VobBinaryDefImpl(*this); }
  VobObject* makePeer() override;

  Holder<Presentation> m_textPresentation;
  // The default depends on format and presentation together. With format TEXT,
  // setTextPresentation(BASE64) turns an unset length into 76, whereas a length of 200 set
  // beforehand stays 200.
  Holder<int32_t> m_maxLineLength;
};

class VOBMF_EXPORT VobDateTimeDefImpl : public VobPrimitiveDefImpl {
  VOB_RTTI_DECLARE(VobDateTimeDefImpl);

 public:
  using Presentation = VobDateTimeScope::BinaryPresentation;

  // Chooses no format of its own, unlike the string and binary constructors; the presentation
  // setters below do that.
  VobDateTimeDefImpl() = default;
  VobDateTimeDefImpl(const VobDateTimeDefImpl& other) = default;
  int32_t typeId() const override { return VOB_DEF_DATE_TIME; }
  Scope::Type type() const override { return Scope::TYPE_DATETIME; }

  const Holder<Presentation>& binaryPresentation() const { return m_binaryPresentation; }
  // Writing here leaves the format as it was, so a loader using this route must set the format
  // itself.
  Holder<Presentation>& binaryPresentation() { return m_binaryPresentation; }
  const Holder<std::u16string>& textPresentation() const { return m_textPresentation; }
  Holder<std::u16string>& textPresentation() { return m_textPresentation; }
  const Holder<int32_t>& cutOffYear() const { return m_cutOffYear; }
  Holder<int32_t>& cutOffYear() { return m_cutOffYear; }
  // Each also sets the format: BINARY, TEXT.
  void setBinaryPresentation(Presentation presentation);
  // Both presentation setters write the same format field, so the later call decides: binary first
  // and then text ends with TEXT.
  void setTextPresentation(std::u16string pattern);
  void setCutOffYear(int32_t year) { m_cutOffYear = year; }

 private:
  VobObjectImpl* makeClone() const override { return new VobDateTimeDefImpl(*this); }
  VobObject* makePeer() override;

  Holder<Presentation> m_binaryPresentation;
  Holder<std::u16string> m_textPresentation;
  // Starts at 30 in the default state, so a reader can get a usable value and still see that no
  // year was given.
  Holder<int32_t> m_cutOffYear{30, VOBHOLDER_DEFAULT};
};

class VOBMF_EXPORT VobPrimitiveDef : public VobDataDef {
  VOB_RTTI_DECLARE(VobPrimitiveDef);

 public:
  using Scope = VobPrimitiveDefScope;
  template <typename T>
  using Holder = VobTypeHolder<T>;

  void accept(VobVisitor& visitor) const override { visitor.visitPrimitive(this); }
  // The implementation; VOBRC cast error when it is no primitive.
  const VobPrimitiveDefImpl& primitiveImpl() const;
  // Non-const overload for callers that modify the definition. The accessors below are const and
  // so pick the const one, which keeps the holders they return read-only.
  VobPrimitiveDefImpl& primitiveImpl();

  Scope::Type type() const { return primitiveImpl().type(); }
  const Holder<Scope::Format>& format() const { return primitiveImpl().format(); }
  const Holder<Scope::PrefixType>& prefixType() const { return primitiveImpl().prefixType(); }
  const VobRawDefImpl::SyntaxHolder& length() const { return primitiveImpl().length(); }
  const Holder<int32_t>& lengthOptions() const { return primitiveImpl().lengthOptions(); }
  const VobRawDefImpl::SyntaxHolder& pad() const { return primitiveImpl().pad(); }
  const Holder<VobRange>& width() const { return primitiveImpl().width(); }
  const Holder<Scope::Justify>& justify() const { return primitiveImpl().justify(); }
  const VobRestriction& restriction() const { return primitiveImpl().restriction(); }
  const Holder<std::u16string>& defaultValue() const { return primitiveImpl().defaultValue(); }
  const VobRawDefImpl::SyntaxHolder& tag() const { return primitiveImpl().tag(); }
  const VobRawDefImpl::SyntaxHolder& suffix() const { return primitiveImpl().suffix(); }
  const VobRawDefImpl::SyntaxHolder& escape() const { return primitiveImpl().escape(); }
  // Has a value even when nothing was set: byte order and code page both start as the native
  // setting in the default state.
  const Holder<VobByteOrder>& byteOrder() const { return primitiveImpl().byteOrder(); }
  const Holder<VobCodepage>& codepage() const { return primitiveImpl().codepage(); }

 protected:
  explicit VobPrimitiveDef(VobDataDefImpl& impl) : VobDataDef(impl) {}
  ~VobPrimitiveDef() override = default;
};

class VOBMF_EXPORT VobStringDef : public VobPrimitiveDef {
  VOB_RTTI_DECLARE(VobStringDef);

 public:
  void accept(VobVisitor& visitor) const override { visitor.visitString(this); }
  const VobStringDefImpl& stringImpl() const {
    // The const is dropped only for the cast helper and restored by the return type, so callers
    // cannot modify the implementation through this.
    return vobRefCast<VobStringDefImpl>(const_cast<VobObjectImpl&>(impl()));
  }

 private:
  // The constructor is private, so the friend implementation class is what can create this peer,
  // which it does for makePeer.
  friend class VobStringDefImpl;
  explicit VobStringDef(VobStringDefImpl& impl) : VobPrimitiveDef(impl) {}
};

class VOBMF_EXPORT VobBinaryDef : public VobPrimitiveDef {
  VOB_RTTI_DECLARE(VobBinaryDef);

 public:
  void accept(VobVisitor& visitor) const override { visitor.visitBinary(this); }
  const VobBinaryDefImpl& binaryImpl() const {
    return vobRefCast<VobBinaryDefImpl>(const_cast<VobObjectImpl&>(impl()));
  }
  const Holder<VobBinaryDefScope::TextPresentation>& textPresentation() const {
    return binaryImpl().textPresentation();
  }
  const Holder<int32_t>& maxLineLength() const { return binaryImpl().maxLineLength(); }

 private:
  friend class VobBinaryDefImpl;
  explicit VobBinaryDef(VobBinaryDefImpl& impl) : VobPrimitiveDef(impl) {}
};

class VOBMF_EXPORT VobDateTimeDef : public VobPrimitiveDef {
  VOB_RTTI_DECLARE(VobDateTimeDef);

 public:
  void accept(VobVisitor& visitor) const override { visitor.visitDateTime(this); }
  const VobDateTimeDefImpl& dateTimeImpl() const {
    return vobRefCast<VobDateTimeDefImpl>(const_cast<VobObjectImpl&>(impl()));
  }
  const Holder<VobDateTimeScope::BinaryPresentation>& binaryPresentation() const {
    return dateTimeImpl().binaryPresentation();
  }
  const Holder<std::u16string>& textPresentation() const {
    return dateTimeImpl().textPresentation();
  }
  const Holder<int32_t>& cutOffYear() const { return dateTimeImpl().cutOffYear(); }

 private:
  friend class VobDateTimeDefImpl;
  explicit VobDateTimeDef(VobDateTimeDefImpl& impl) : VobPrimitiveDef(impl) {}
};
