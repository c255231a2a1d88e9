// The smallest XML texts of a document definition or of a root name with a
// DTD, which the schema and DTD models parse to obtain a grammar.
#include <xercesc/util/XMLUni.hpp>

#include <string>

#include "vobutil/text_conversion.h"
#include "zemfmt/def_property.h"
#include "zemfmt/msg_recognizer.h"

namespace {

constexpr char16_t kXmlDecl[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

std::string toUtf8(const std::u16string& text) {
  std::string out;
  vobUtf16ToUtf8(text.data(), static_cast<uint32_t>(text.size()), out);
  return out;
}

// An attribute value in double quotes that reads back as the text.
std::u16string quotedAttribute(const std::u16string& value) {
  std::u16string text(1, u'"');
  for (char16_t unit : value) {
    if (unit == u'&')
      text += u"&amp;";
    else if (unit == u'<')
      text += u"&lt;";
    else if (unit == u'"')
      text += u"&quot;";
    else
      text += unit;
  }
  return text + u'"';
}

}  // namespace

std::string zemCrtGenericXml(const VobXmlDocDef* def) {
  std::u16string text = kXmlDecl;
  text += u"<";
  if (def && !def->getDocName().empty()) {
    text += def->getQDocName();
    const bool namespaces = zemFlagOn(def->handleNamespaces());
    const std::u16string uri = zemTextOf(def->namespaceUri());
    if (namespaces && !uri.empty()) {
      text += u" xmlns";
      const std::u16string prefix = zemTextOf(def->namespacePrefix());
      if (!prefix.empty()) text += u":" + prefix;
      text += u"=" + quotedAttribute(uri);
    }
  } else {
    text += u"noname";
  }
  text += u"/>";
  return toUtf8(text);
}

std::string zemCrtGenericXml(const char* rootName, const char* dtd) {
  std::u16string text = kXmlDecl;
  std::u16string root;
  if (rootName)
    vobUtf8ToUtf16(rootName, static_cast<uint32_t>(std::char_traits<char>::length(rootName)), root);
  if (root.empty()) return toUtf8(text + u"<noname/>");
  if (dtd) {
    text += xercesc::XMLUni::fgDocTypeString;
    text += u" " + root + u" [" +
            vobToUnicode(dtd, static_cast<uint32_t>(std::char_traits<char>::length(dtd)), true) +
            u"]>";
  }
  return toUtf8(text + u"<" + root + u"/>");
}
