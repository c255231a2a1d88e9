// A compiled expression: one text of the map language compiled once over a
// message format ("#source") and evaluated any number of times. The public
// condition and expression classes (ZemBoolExpr, ZemSpiExpr) are owners of
// one of these; the boolean check of the validation entries builds one too.
#pragma once
#include <cstdint>
#include <string>

#include "machine/code.h"
#include "vobutil/uni_string.h"
#include "zemdata/definition.h"
#include "zemdata/object.h"
#include "zemfmt/cached_fmt.h"

class VobDataDef;
class ZemMapCacheIntf;

class ZemExExprImpl {
 public:
  // Compiles the text over the named format (the definition, when given,
  // is the very object the expression binds to; a null cache is the
  // process-wide one). Raises 20009 with the compiler's message, and the
  // format lookup's own errors.
  ZemExExprImpl(const VobUniString& formatName, const VobUniString& text, const VobDataDef* def,
                ZemMapCacheIntf* cache);
  ZemExExprImpl(const ZemExExprImpl&) = delete;
  ZemExExprImpl& operator=(const ZemExExprImpl&) = delete;
  virtual ~ZemExExprImpl();

  // Parses the bytes by the format (its errors raised as they are) and
  // evaluates over the message.
  ZemDcObjectRef evaluate(const void* data, uint32_t length) const;
  // The value of the last statement, possibly null; a run error is 20011.
  ZemDcObjectRef evaluate(const ZemDcObjectRef& source) const;
  // The value as a boolean by the type table's conversions; NOTHING is
  // 20010, a value that gives no boolean 20008.
  static bool castBool(const ZemDcObjectRef& value);

  // The static result type; ZEMDC_NONE when only the run tells (also
  // for the compiler's "any").
  ZemDcTypeId getResultType() const;
  const VobUniString& getExprText() const { return text_; }
  ZemRef<ZemDcDefinition> getResultDef() const { return resultDef_; }
  const ZemMpCode& getProgram() const { return program_; }
  const ZemCachedFmtPtr& getFormat() const { return format_; }
  // 52 bytes plus 64 for each compiled operation.
  uint32_t getRoughSize() const;

 private:
  // Members in this order: released result definition first, program last.
  ZemMapCacheIntf& cache_;  // the one compiled over, which the runs use too
  ZemMpCode program_;
  ZemCachedFmtPtr format_;
  VobUniString text_;
  ZemRef<ZemDcDefinition> resultDef_;
};

class ZemExBoolExprImpl : public ZemExExprImpl {
 public:
  // As the base; a static type other than boolean or unknown is 20008.
  ZemExBoolExprImpl(const VobUniString& formatName, const VobUniString& text, const VobDataDef* def,
                    ZemMapCacheIntf* cache);
  // Only a result of class boolean is accepted, without conversion.
  bool evaluateBool(const void* data, uint32_t length) const;
};

// Raises the code with the message as an error of the conversion layer, as
// every failure of an expression is raised.
[[noreturn]] void zemExRaise(uint32_t code, const std::string& message);

// Raises 20008 "Expression type is not boolean." unless the type is
// boolean or unknown.
void zemExCheckBoolType(ZemDcTypeId type);

// Compiles the text as a condition over the definition and discards it;
// raises what the construction raises.
void zemCheckBoolExpr(ZemMapCacheIntf& cache, const VobDataDef& def, const VobUniString& text);
