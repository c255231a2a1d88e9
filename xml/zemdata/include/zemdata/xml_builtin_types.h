// The built-in value entries of the atomic XML Schema types: for each value
// type of the data core that XML fields use, the value complex type that
// fields of the type report, the function that reads a lexical text into a
// value and a sample text. One process-wide table, built once.
#pragma once

#include <cstdint>
#include <memory>

#include "vobutil/fast_heap.h"
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zem_export.h"
#include "zemdata/complex_type.h"
#include "zemdata/object.h"

using ZemDcXmlParseFunction = ZemDcObjectRef (*)(VobRc& rc, const VobFastHeapRef& heap,
                                                 const VobUniString& text, uint32_t options);

class ZEM_EXPORT ZemDcXmlBuiltinType {
 public:
  // The sample is `sampleLength` bytes (a text when negative: up to NUL).
  ZemDcXmlBuiltinType(ZemDcTypeId type, ZemDcXmlParseFunction parse, const char* sample,
                      int32_t sampleLength = -1);
  virtual ~ZemDcXmlBuiltinType() = default;
  ZemDcXmlBuiltinType(const ZemDcXmlBuiltinType&) = delete;
  ZemDcXmlBuiltinType& operator=(const ZemDcXmlBuiltinType&) = delete;

  const ZemDcComplexType& getComplexType() const { return complexType_; }
  ZemDcTypeId getTypeId() const { return complexType_.getType(); }
  // The value of the text on the heap; an entry without parse function
  // fails the internal check.
  ZemDcObjectRef parse(VobRc& rc, const VobFastHeapRef& heap, const VobUniString& text,
                       uint32_t options) const;
  const char* getSample() const { return sample_; }
  uint32_t getSampleLength() const { return sampleLength_; }
  VobUniString getSampleText() const;
  // Values of the type are also set as they are and asked for by their
  // own type, so that the entry's fields carry them exactly; only while
  // the table is built.
  void carryExactly(ZemDcTypeId type);
  // Its values give their text through the type's handler.
  void supportText();

 private:
  ZemDcComplexTypeImpl complexType_;
  ZemDcXmlParseFunction parse_;
  const char* sample_;
  uint32_t sampleLength_;
};

// The entry of a date or time type: also the earliest value of the type,
// which probes the pattern facets of derived types.
class ZEM_EXPORT ZemDcXmlBuiltinDateType : public ZemDcXmlBuiltinType {
 public:
  ZemDcXmlBuiltinDateType(ZemDcTypeId type, ZemDcXmlParseFunction parse, const char* sample,
                          const char16_t* probe);
  const VobUniString& getProbeText() const { return probe_; }
  bool hasTime() const { return hasTime_; }

 private:
  VobUniString probe_;
  bool hasTime_;
};

class ZEM_EXPORT ZemDcXmlBuiltinTypes {
 public:
  enum Position : uint32_t {
    PLAIN_STRING = 0,
    DURATION = 1,
    DATETIME = 2,
    DATE = 3,
    TIME = 4,
    GYEAR = 5,
    GYEARMONTH = 6,
    GMONTH = 7,
    GMONTHDAY = 8,
    GDAY = 9,
    BOOL = 10,
    BINARY = 11,
    FLOAT = 12,
    DOUBLE = 13,
    DECIMAL = 14,
    URI = 15,
    QNAME = 16,
    INT64 = 17,
    INT32 = 18,
    INT16 = 19,
    INT8 = 20,
    UINT64 = 21,
    UINT32 = 22,
    UINT16 = 23,
    UINT8 = 24,
    BIGINTEGER = 25,
    COUNT = 26
  };

  // The table, built on first use; a failed build is raised again.
  static const ZemDcXmlBuiltinTypes& get();

  // The value complex type of string-derived XML types.
  const ZemDcComplexType& getPlainString() const { return plainString_; }
  // An entry by position (PLAIN_STRING is no entry).
  const ZemDcXmlBuiltinType& getEntry(Position position) const;
  const ZemDcXmlBuiltinDateType& getDateEntry(Position position) const;

  ZemDcXmlBuiltinTypes();
  ZemDcXmlBuiltinTypes(const ZemDcXmlBuiltinTypes&) = delete;
  ZemDcXmlBuiltinTypes& operator=(const ZemDcXmlBuiltinTypes&) = delete;

 private:
  ZemDcComplexTypeImpl plainString_;
  std::unique_ptr<ZemDcXmlBuiltinType> entries_[COUNT];
};
