// ZemSpiExpr: an expression of the map language of any type, for the
// configuration tools' service functions and the Java natives: compiled
// for a format (by name, or the definition a message was built from),
// evaluated over a message or raw data, compared, and one primitive value
// written to and read from its stored form:
//   0  type id, 32-bit big-endian (2 for no value)
//   4  text length in bytes, 32-bit big-endian
//   8  the value's text as UTF-16 code units, little-endian, no terminator
#pragma once
#include <cstdint>
#include <memory>

#include "zemconv_export.h"

class ZemDataBuffer;
class ZemExExprImpl;
class ZemField;
class ZemMessage;
class ZemStr;

class ZEMCONV_EXPORT ZemSpiExpr {
 public:
  // Compiles for the named format (20009 when the text does not compile).
  ZemSpiExpr(const ZemStr& formatName, const ZemStr& expression);
  // Compiles for the very definition the message was built from; a
  // message without a repository definition raises 20315.
  ZemSpiExpr(const ZemMessage& message, const ZemStr& expression);
  ~ZemSpiExpr();
  ZemSpiExpr(const ZemSpiExpr&) = delete;
  ZemSpiExpr& operator=(const ZemSpiExpr&) = delete;

  // Whether the message was built from the definition object the
  // expression is bound to.
  bool hasSameDef(const ZemMessage& message) const;
  // The value for the message; a message of another definition compiles
  // the text anew for that one call.
  ZemField eval(const ZemMessage& message) const;
  // The value as a boolean, converted by the type table (20010 for
  // NOTHING, 20008 when no boolean results).
  bool evalBool(const ZemMessage& message) const;
  bool evalBool(const void* data, uint32_t length) const;
  // Raises 20008 unless the static type is boolean or unknown.
  void checkBoolResult() const;
  // Whether the two results can be compared with "=="; when not, reason
  // tells why (this expression's type named first).
  bool isComparable(const ZemSpiExpr& other, ZemStr& reason) const;
  // Field values equal; 20012 when they cannot be compared.
  static bool equals(const ZemField& a, const ZemField& b);
  // The stored form of a primitive value (20315 for a group or array).
  static void writeField(const ZemField& field, ZemDataBuffer& buffer);
  // The value of a stored form; 20014 for a record that is too short,
  // claims more text than it holds or names no value type.
  static ZemField readField(const void* record, uint32_t size);
  uint32_t getRoughSize() const;

 private:
  std::unique_ptr<ZemExExprImpl> impl_;
};
