// The readable form of a record message: a ParsedMessage document built by
// a visitor over the message's definition (groups, arrays, items holding a
// value, primitives with their text). Kinds without a form of their own
// (variants, XML documents inside a record) raise the internal error.
#pragma once

#include <xercesc/dom/DOM.hpp>

#include <ostream>

#include "msg_source.h"
#include "vobmf/data_def.h"
#include "zemfmt/raw_field.h"

class ZemTestPrinter : public VobVisitor {
 public:
  ZemTestPrinter(const ZemDcRef<ZemDcRawField>& field, xercesc::DOMElement* node);
  void visitDef(const VobDataDef* def) override;
  void visitGroup(const VobGroupDef* def) override;
  void visitNumber(const VobNumberDef* def) override;
  void visitDateTime(const VobDateTimeDef* def) override;
  void visitBinary(const VobBinaryDef* def) override;
  void visitString(const VobStringDef* def) override;

  // An array as its Element children, any other field by its definition.
  void printField();

 private:
  void printPrimitive(const char16_t* name);

  ZemDcRef<ZemDcRawField> field_;
  xercesc::DOMElement* node_;
};

// Prints the message: parsed by its format and written as its readable
// tree (a record) or as its document (XML); with a debug stream, the dump,
// the parser's debug output and the result go there.
void zemTestPrintMessage(const PYLMSG_3& message, std::ostream* debug);
