// ZemBoolExpr: a boolean condition of the map language compiled for one
// message format and evaluated over raw message data. Constructing one is
// the check that the condition is valid for the format.
#pragma once
#include <cstdint>
#include <memory>

#include "zemconv_export.h"

class ZemStr;
class ZemExBoolExprImpl;

class ZEMCONV_EXPORT ZemBoolExpr {
 public:
  // Compiles the condition (the message is "#source") for the format named
  // by its identifier text; a relative identifier is resolved by the
  // format cache. Raises 20009 for a text that does not compile, 20008 for
  // a condition whose type is known and not boolean.
  ZemBoolExpr(const ZemStr& formatName, const ZemStr& condition);
  ~ZemBoolExpr();
  ZemBoolExpr(const ZemBoolExpr&) = delete;
  ZemBoolExpr& operator=(const ZemBoolExpr&) = delete;

  // Parses length bytes by the format and gives the condition's value.
  // Raises the parse error, 20011 for a run error, 20010 for NOTHING and
  // 20008 for a value that is not of class boolean.
  bool evaluate(const void* data, uint32_t length) const;
  // Compiles, evaluates once and discards.
  static bool evaluate(const ZemStr& formatName, const ZemStr& condition, const void* data,
                       uint32_t length);
  // Estimate of the memory the compiled condition holds, in bytes.
  uint32_t getRoughSize() const;

 private:
  std::unique_ptr<ZemExBoolExprImpl> impl_;
};
