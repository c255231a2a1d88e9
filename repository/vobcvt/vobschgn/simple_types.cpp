// The primitive side of the XML Schema generator: a simple type restricting
// a built-in type, with length, digit and enumeration facets. Date-time
// patterns and decoded binary lengths come from the record-format library,
// loaded by name once per process.
#include <exception>
#include <mutex>

#include "vobmf/number_def.h"
#include "vobmf/primitive_def.h"
#include "vobutil/error.h"
#include "vobutil/shared_lib.h"
#include "vobutil/text_conversion.h"
#include "xml_schema_generator.h"

namespace {

// Writes an XML Schema simple type for one primitive definition. addSimpleType picks the built-in
// base type through baseTypeName, then adds length, digit and enumeration facets to the same
// xs:restriction element; each facet method decides by itself whether the definition calls for its
// facets and otherwise adds none. Date-time base types and length calculations go through the
// zemmdr library, so the first use can throw, and after a failed load each later use throws the
// same error.
constexpr uint64_t kSchemaTypeDate = 0x2000000000ULL;
constexpr uint64_t kSchemaTypeTime = 0x1000000000ULL;
constexpr VobRaisePlace kPlace{"VobXmlSchemaGenerator", 0, "vobcvt/vobschgn/vobschbs", "1.0"};

// Built on first use; a failed load is kept and raised again at every use.
const VobSharedLib& vobSchGenZemmdr() {
  // The lock covers the library and the saved failure together, so threads arriving at once load
  // it a single time. The returned reference is used after the lock is released, which works
  // because a loaded library is not replaced.
  static std::mutex mutex;
  static std::unique_ptr<VobSharedLib> library;
  static std::exception_ptr failure;
  const std::lock_guard<std::mutex> lock(mutex);
  if (failure) std::rethrow_exception(failure);
  if (!library) {
    try {
      library = std::make_unique<VobSharedLib>("zemmdr", true, false);
    } catch (...) {
      failure = std::current_exception();
      throw;
    }
  }
  return *library;
}

template <typename Function>
Function* entry(const char* name) {
  // The cast cannot be checked: the Function type given by the caller has to match the library's
  // real signature.
  return reinterpret_cast<Function*>(vobSchGenZemmdr().getFuncAddress(name));
}

template <typename T>
const T* as(const VobPrimitiveDef& def) {
  // Gives null when def is of another class; callers dereference the result at once, so they test
  // typeId first.
  return static_cast<const T*>(T::rttiClassInfo().constPtrCast(&def));
}

std::u16string numberBase(const VobNumberDef& number) {
  using Scope = VobNumberDefScope;
  // A text presentation wins over a binary one; with neither, the base is string.
  if (number.textPresentation().hasValue()) {
    switch (number.textPresentation().value()) {
      case Scope::INTEGER:
        return u"integer";
      case Scope::DECIMAL_IMPLICIT:
      case Scope::DECIMAL_EXPLICIT:
      case Scope::ZONED_DECIMAL:
        return u"decimal";
      case Scope::SCIENTIFIC:
        return u"double";
      default:
        return u"string";
    }
  }
  if (!number.binaryPresentation().hasValue()) return u"string";
  // Each binary integer maps to the type of twice its width.
  switch (number.binaryPresentation().value()) {
    case Scope::UINT8:
      return u"unsignedShort";
    case Scope::INT8:
      return u"short";
    case Scope::UINT16:
      return u"unsignedInt";
    case Scope::INT16:
      return u"int";
    case Scope::UINT32:
      return u"unsignedLong";
    case Scope::INT32:
      return u"long";
    // The doubling ends at 32 bits: 64-bit integers share double with DOUBLE.
    case Scope::UINT64:
    case Scope::INT64:
    case Scope::DOUBLE:
      return u"double";
    case Scope::FLOAT:
      return u"float";
    case Scope::PACKED_DECIMAL:
      return u"decimal";
    default:
      return u"string";
  }
}

std::u16string dateTimeBase(const VobDateTimeDef& dateTime) {
  const uint64_t type = entry<uint64_t(const VobDateTimeDef*)>("zemGetSchemaType")(&dateTime);
  // Tested for equality, not by bit: a value with both bits set, 0x3000000000, matches neither
  // constant and becomes dateTime.
  if (type == kSchemaTypeDate) return u"date";
  if (type == kSchemaTypeTime) return u"time";
  return u"dateTime";
}

}  // namespace

std::u16string VobXmlSchemaGenerator::baseTypeName(const VobPrimitiveDef& def) {
  switch (def.typeId()) {
    case VOB_DEF_NUMBER:
      return numberBase(*as<VobNumberDef>(def));
    case VOB_DEF_STRING:
      return u"string";
    case VOB_DEF_BINARY: {
      const VobBinaryDef& binary = *as<VobBinaryDef>(def);
      return binary.textPresentation().hasValue() &&
                     binary.textPresentation().value() == VobBinaryDefScope::BASE64
                 ? u"base64Binary"
                 : u"hexBinary";
    }
    case VOB_DEF_DATE_TIME:
      return dateTimeBase(*as<VobDateTimeDef>(def));
    default:
      return u"string";
  }
}

int32_t VobXmlSchemaGenerator::decodedLength(int32_t n, bool hex, bool base64) {
  // Loads the library even when n is returned as it is, so a failed load is raised for plain
  // strings too.
  vobSchGenZemmdr();
  // XML Schema counts the length of hexBinary and base64Binary in bytes, not in encoded
  // characters, so the width is converted.
  if (hex) return entry<int(int)>("zemHexMaxLenDecoded")(n);
  if (base64) return entry<int(int)>("zemBase64MaxLenDecoded")(n);
  return n;
}

void VobXmlSchemaGenerator::addSimpleType(xercesc::DOMElement* parent, const VobDataDef& def,
                                          bool global) {
  // The cast is unchecked, so callers must pass a primitive definition.
  const auto& primitive = static_cast<const VobPrimitiveDef&>(def);
  xercesc::DOMElement* simpleType = append(parent, u"xs:simpleType");
  if (global) simpleType->setAttribute(u"name", m_typeNames.typeName(def).c_str());
  // A valid schema has the annotation as the first child of simpleType, so it goes in before the
  // restriction.
  addAnnotation(simpleType, def, global, false);
  xercesc::DOMElement* restriction = append(simpleType, u"xs:restriction");
  restriction->setAttribute(u"base", (u"xs:" + baseTypeName(primitive)).c_str());
  if (m_options.noFacets) return;
  addLengthFacets(restriction, primitive);
  addDigitFacets(restriction, primitive);
  addEnumerationFacets(restriction, primitive);
}

void VobXmlSchemaGenerator::appendFacet(xercesc::DOMElement* restriction, const char16_t* name,
                                        int32_t value) {
  append(restriction, name)->setAttribute(u"value", vobToUString(value).c_str());
}

void VobXmlSchemaGenerator::addLengthFacets(xercesc::DOMElement* restriction,
                                            const VobPrimitiveDef& def) {
  // Numbers get digit facets instead, and XML Schema defines no length facets for numeric or date
  // types.
  if (def.typeId() == VOB_DEF_NUMBER || def.typeId() == VOB_DEF_DATE_TIME) return;
  if (!def.width().hasValue()) return;
  bool hex = false;
  bool base64 = false;
  if (def.typeId() == VOB_DEF_BINARY) {
    const VobBinaryDef& binary = *as<VobBinaryDef>(def);
    if (binary.textPresentation().hasValue()) {
      base64 = binary.textPresentation().value() == VobBinaryDefScope::BASE64;
      hex = binary.textPresentation().value() == VobBinaryDefScope::HEX;
    }
  }
  const VobRange& width = def.width().value();
  const int32_t lower = decodedLength(width.lbound(), hex, base64);
  // For a string with no pad, width 10..10 gives length 10, 1..20 gives minLength 1 and maxLength
  // 20, and 0..20 gives maxLength alone. A padded item may be shorter once its pads are stripped,
  // so it gets no lower bound: 10..10 gives just maxLength 10.
  if (!def.pad().hasValue()) {
    if (width.lbound() == width.ubound()) return appendFacet(restriction, u"xs:length", lower);
    if (width.lbound() > 0) appendFacet(restriction, u"xs:minLength", lower);
  }
  if (!width.isUnbounded())
    appendFacet(restriction, u"xs:maxLength", decodedLength(width.ubound(), hex, base64));
}

void VobXmlSchemaGenerator::addDigitFacets(xercesc::DOMElement* restriction,
                                           const VobPrimitiveDef& def) {
  if (def.typeId() != VOB_DEF_NUMBER) return;
  const VobNumberDef& number = *as<VobNumberDef>(def);
  const auto digits = [&] {
    return number.numberOfDigits().hasValue() ? number.numberOfDigits().value() : 0;
  };
  // -1 stands for no facet; a value still negative at the end is not written.
  int32_t total = -1;
  int32_t fraction = -1;
  if (number.binaryPresentation().hasValue()) {
    if (number.binaryPresentation().value() != VobNumberDefScope::PACKED_DECIMAL) return;
    total = digits();
    fraction = number.pointLocation().hasValue() ? number.pointLocation().value() : 0;
    // A negative point location adds places to the left of the point: 3 digits at -2 (999PP) give
    // total 5 and fraction 0.
    if (fraction < 0) {
      total -= fraction;
      fraction = 0;
    }
  } else {
    if (def.width().hasValue() && def.width().value().isBounded())
      total = def.width().value().ubound();
    if (number.pointLocation().hasValue()) fraction = number.pointLocation().value();
    if (number.textPresentation().hasValue() &&
        number.textPresentation().value() == VobNumberDefScope::ZONED_DECIMAL) {
      if (!number.pointLocation().hasValue()) fraction = 0;
      // Replaces the total taken from the width: a zoned number is measured by its digit count.
      total = digits();
      if (fraction < 0) {
        total -= fraction;
        fraction = 0;
      }
    }
  }
  // Digits that all lie after the point (V99, VPP99) still count among the
  // total: a schema whose fractionDigits exceed its totalDigits is invalid.
  if (total >= 0 && fraction > total) total = fraction;
  // 2 digits with point location 4 arrive here as total 4 and fraction 4, and both facets are
  // written.
  if (total >= 0) appendFacet(restriction, u"xs:totalDigits", total);
  if (fraction >= 0) appendFacet(restriction, u"xs:fractionDigits", fraction);
}

void VobXmlSchemaGenerator::addEnumerationFacets(xercesc::DOMElement* restriction,
                                                 const VobPrimitiveDef& def) {
  for (const VobRestrictionItem& item : def.restriction().list()) {
    if (item.type() != VobRestrictionItem::VALUE) continue;
    xercesc::DOMElement* enumeration = append(restriction, u"xs:enumeration");
    VobRc rc;
    VobUniString text;
    VobDataDef::scanString(rc, item.data(), text);
    // Skipped when the scan failed, so rc keeps the scan's error and the single test below covers
    // both steps.
    if (rc.isOk()) def.primitiveImpl().stripPads(rc, text);
    if (rc.isError())
      vobRaise(VOB_RC(VOBRC_INVALID_VALUE), 0, VobError::ERROR, kPlace,
               rc.getMsg() ? rc.getMsg() : "");
    enumeration->setAttribute(u"value", text.toUString().c_str());
  }
}
