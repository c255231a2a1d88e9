// Constant UTF-16 texts shared by the writer, the parser and the RDF layer.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include "vobdom_export.h"

// Holds UTF-16 constants as static members of a class that cannot be instantiated, so they are
// read by qualified name, such as VobUni::s_utf8. Each array is declared without a bound, so code
// that sees only the declaration cannot apply sizeof to it.
class VOBDOM_EXPORT VobUni {
 public:
  VobUni() = delete;

  static const XMLCh s_utf8[];
  static const XMLCh s_utf16[];
  // Characters the replacement tables replace, in table order.
  static const XMLCh s_textSymbols[];
  // A position in this array only means something together with its replacement table, so a symbol
  // added or moved needs the same change there.
  static const XMLCh s_lineTextSymbols[];
  static const XMLCh s_canonicalTextSymbols[];
  static const XMLCh s_attrSymbols[];
  static const XMLCh s_lineAttrSymbols[];
  static const XMLCh s_canonicalAttrSymbols[];
  static const XMLCh s_refQuot[];
  static const XMLCh s_refAmp[];
  static const XMLCh s_refLt[];
  static const XMLCh s_refGt[];
  static const XMLCh s_ref13[];
  static const XMLCh s_ref10[];
  static const XMLCh s_ref9[];
  static const XMLCh s_native[];
  static const XMLCh s_xmlDeclVersion[];
  static const XMLCh s_xmlDeclEncoding[];
  static const XMLCh s_xmlDeclStandalone[];
  static const XMLCh s_xmlDeclEnd[];
  static const XMLCh s_startEntity[];
  static const XMLCh s_startCData[];
  static const XMLCh s_endCData[];
  static const XMLCh s_closeComment[];
  static const XMLCh s_xmlSpace[];
  static const XMLCh s_preserve[];
  static const XMLCh s_rdfParseType[];
  static const XMLCh s_rdfInline[];
};
