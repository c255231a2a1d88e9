// ZemField: the handle to one field of a message (element, attribute,
// group, array, array element or the root). Copies share one implementation
// object: a value set through one copy is seen through all. A default
// handle is invalid: only isInvalid, getName ("#invalid"), isDefaultValue,
// getFlags (0), copying and destruction work on it; everything else raises
// 20300 "Field is invalid.".
//
// Every operation raises VobErrorFull on failure; a DOM exception of the
// XML parser becomes 21301 and std::bad_alloc 21011, all other errors pass
// unchanged. Operations that change the field's value are const: they
// change the field, not the handle.
// Not safe for concurrent use: a message and every handle into it belong to
// one thread at a time.
#pragma once

#include <cstdint>

#include "zemphf/zem_date.h"
#include "zemphf/zem_duration.h"
#include "zemphf/zem_field_format.h"
#include "zemphf/zem_qname.h"
#include "zemphf/zem_range.h"
#include "zemphf/zem_str.h"
#include "zemphf/zem_types.h"
#include "zemphf_export.h"

class ZemMhFieldIface;
class ZemDcObjectRef;
class ZemDataBuffer;

class ZEMPHF_EXPORT ZemField {
 public:
  // The kind of value a field holds (getType).
  enum Type : int {
    TYPE_NONE = 0,
    TYPE_STRING = 1,
    TYPE_NUMBER = 2,
    TYPE_BINARY = 3,
    TYPE_XMLELEM = 4,
    TYPE_XMLATTR = 5,
    TYPE_DATE = 6,
    TYPE_GROUP = 7,
    TYPE_BOOL = 8,
    TYPE_QNAME = 9,
    TYPE_DURATION = 10
  };
  enum NumericType : int {
    NTYPE_NONE = 0,
    NTYPE_UINT8 = 100,
    NTYPE_INT8 = 101,
    NTYPE_UINT16 = 102,
    NTYPE_INT16 = 103,
    NTYPE_UINT32 = 104,
    NTYPE_INT32 = 105,
    NTYPE_DECIMAL = 106,
    NTYPE_INTEGER = 107,
    NTYPE_DOUBLE = 108,
    NTYPE_UINT64 = 109,
    NTYPE_INT64 = 110,
    NTYPE_FLOAT = 111
  };
  enum DateType : int {
    DTYPE_NONE = 0,
    DTYPE_DATE = 1,
    DTYPE_TIME = 2,
    DTYPE_DATETIME = 3,
    DTYPE_GYEAR = 4,
    DTYPE_GYEARMONTH = 5,
    DTYPE_GMONTHDAY = 6,
    DTYPE_GDAY = 7,
    DTYPE_GMONTH = 8
  };
  // How getField and findField read a name: a path from this field, a path
  // anywhere below it (first match), or anywhere below it but unique.
  enum SearchOpt : int { EXACT = 0, SEARCH = 1, UNIQUE = 2 };
  // Bits of getFlags.
  enum : unsigned int {
    FLAG_ROOT = 0x01,
    FLAG_ARRAY = 0x02,
    FLAG_GROUP = 0x04,
    FLAG_DEFAULT_VALUE = 0x08,
    FLAG_UNION = 0x10,
    FLAG_XMLELEM = 0x20,
    FLAG_XMLATTR = 0x40,
    FLAG_XMLDOC = 0x80
  };
  // Feature option of getNumOfFields and getField by index: the fields as
  // the schema declares them.
  enum : unsigned int { GET_SCHEMA_FIELDS = 0x01 };

  // An invalid handle.
  ZemField();
  ZemField(const ZemField& f);
  ZemField& operator=(const ZemField& f);
  ~ZemField();

  // Queries.
  ZemStr getName() const;
  Type getType() const;
  NumericType getNumericType() const;
  DateType getDateType() const;
  ZemRange getValueLenRange() const;
  ZemRange getArrayLenRange() const;
  bool isInvalid() const;
  bool isGroup() const;
  bool isArray() const;
  bool isRoot() const;
  bool isEmpty() const;
  bool isDefaultValue() const;
  bool isNil() const;
  unsigned int getFlags() const;
  unsigned int getArrayLen() const;
  unsigned int getNumOfFields(unsigned int opt) const;
  unsigned int getNumOfFields() const { return getNumOfFields(0); }
  ZemStr getNsPrefix() const;
  ZemStr getNsUri() const;
  ZemStr getLocalPart() const;
  ZemStr getCharacterData() const;

  // Navigation: each returns a new handle.
  ZemField getField(const ZemStr& name, SearchOpt opt = EXACT) const;
  // As getField, but a name that matches nothing gives an invalid handle.
  ZemField findField(const ZemStr& name, SearchOpt opt = EXACT) const;
  ZemField getField(unsigned int index, unsigned int opt) const;
  ZemField getField(unsigned int index) const { return getField(index, 0); }
  ZemField at(unsigned int i) const;
  ZemField operator[](unsigned int i) const { return at(i); }
  ZemField getParent() const;
  // The field's default value, read-only; invalid when there is none.
  ZemField getDefault() const;
  // This field, or a view that reads and writes the text as binary data.
  ZemField applyFormat(const ZemFieldFormat& fmt) const;

  // Structure.
  void setArrayLen(unsigned int len) const;
  void setEmpty() const;
  void setNil() const;
  void declareNs(const ZemStr& name, const ZemStr& prefix, const ZemStr& uri);
  void setCharacterData(const ZemStr& text);

  // Setters: the data core converts the value to the field's type.
  void set(const ZemStr& str) const;
  void set(int val) const;
  // 64-bit: the long forms are never truncated.
  void set(long val) const;
  void set(unsigned int val) const;
  void set(unsigned long val) const;
  void set(ZEMINT64 val) const;
  void set(ZEMUINT64 val) const;
  void set(double val) const;
  void set(const ZemDataBuffer& buf) const;
  // Exactly len bytes of data.
  void set(const void* data, unsigned int len) const;
  void set(const ZemQName& val) const;
  void set(const ZemDuration& val) const;
  void set(const ZemDateEx& val) const;
  void set(const ZemDate& d) const;
  // Copies the other field's value; the field itself or a copy of its
  // handle raises 20312.
  void set(const ZemField& f) const;
  void setBool(bool b) const;

  // Getters: the variable is reset first (except the text, long, unsigned
  // long and ZemDate forms, which are written only on success).
  void get(ZemStr& str) const;
  void get(int& val) const;
  void get(long& val) const;
  void get(unsigned int& val) const;
  void get(unsigned long& val) const;
  void get(ZEMINT64& val) const;
  void get(ZEMUINT64& val) const;
  void get(double& val) const;
  void get(ZemDataBuffer& buf) const;
  void get(ZemQName& val) const;
  void get(ZemDuration& val) const;
  void get(ZemDateEx& val) const;
  void get(ZemDate& d) const;
  bool getBool() const;

 protected:
  // A plain field implementation over a data-core object.
  explicit ZemField(const ZemDcObjectRef& ref);
  // Adopts the reference the caller holds on impl.
  explicit ZemField(ZemMhFieldIface* impl);

  ZemMhFieldIface* m_impl;

 private:
  friend class ZemFieldAccess;
  // The text as a number; for the handle API's text setters.
  void setNumber(const ZemStr& str) const;
  ZemStr getNumber() const;
};
