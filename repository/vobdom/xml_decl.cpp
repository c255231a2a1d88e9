#include "xml_decl.h"

#include "vobdom/uni_texts.h"
#include "vobutil/text_conversion.h"

void vobWriteXmlDecl(VobCnvWriter& writer) {
  writer.write(VobUni::s_xmlDeclVersion, 0);
  const VobNls& converter = writer.getConverter();
  if (converter.getCodePageId() != VOB_CP_UTF8) {
    writer.write(VobUni::s_xmlDeclEncoding, 0);
    std::u16string name = converter.getCodePage();
    const std::u16string upper = vobToUpper(name);
    if (upper == u"UTF-16LE" || upper == u"UTF-16BE") name.resize(6);
    writer.write(name);
    writer.write(u'"');
  }
  writer.write(VobUni::s_xmlDeclEnd, 0);
}
