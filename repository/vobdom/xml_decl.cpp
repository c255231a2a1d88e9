/*
 * Builds the XML declaration from fixed pieces, naming the converter's code page as the encoding
 * unless that is UTF-8.
 */
#include "xml_decl.h"

#include "vobdom/uni_texts.h"
#include "vobutil/code_page.h"
#include "vobutil/text_conversion.h"

const std::u16string& vobXmlDeclUtf8() {
  static const std::u16string decl =
      std::u16string(VobUni::s_xmlDeclVersion) + VobUni::s_xmlDeclEnd;
  return decl;
}

std::u16string vobXmlDecl(const VobNls& converter) {
  if (converter.getCodePageId() == VOB_CP_UTF8) return vobXmlDeclUtf8();
  std::u16string decl(VobUni::s_xmlDeclVersion);
  decl += VobUni::s_xmlDeclEncoding;
  std::u16string name = converter.getCodePage();
  const std::u16string upper = vobToUpper(name);
  // Six characters leave just "UTF-16", without the byte order and in the converter's own letter
  // case, as only the copy was upper-cased.
  if (upper == u"UTF-16LE" || upper == u"UTF-16BE") name.resize(6);
  decl += name;
  decl += u'"';
  decl += VobUni::s_xmlDeclEnd;
  return decl;
}
