// The names of namespace declaration attributes.
#include "zemdata/xml_assignment.h"

const char16_t ZemDcXmlToXmlAssignment::ms_xmlns[] = u"xmlns";
const char16_t ZemDcXmlToXmlAssignment::ms_xmlnsColon[] = u"xmlns:";

bool ZemDcXmlToXmlAssignment::isDefaultXmlNs(const VobUniString& name) {
  return name.toUString() == ms_xmlns;
}

bool ZemDcXmlToXmlAssignment::isXmlNs(const VobUniString& name) {
  if (isDefaultXmlNs(name)) return true;
  const std::u16string text = name.toUString();
  const std::u16string colon = ms_xmlnsColon;
  // The strict comparison asks for at least one character after the colon: xmlns:p counts, while a
  // bare xmlns: and a name such as xmlnsfoo do not.
  return text.size() > colon.size() && text.compare(0, colon.size(), colon) == 0;
}

// The prefix p gives xmlns:p; a null or empty prefix gives xmlns, the default declaration.
VobUniString zemNsDeclAttrName(const char16_t* prefix) {
  std::u16string name = ZemDcXmlToXmlAssignment::ms_xmlns;
  if (prefix && *prefix) {
    name = ZemDcXmlToXmlAssignment::ms_xmlnsColon;
    name += prefix;
  }
  return VobUniString(name.data(), static_cast<uint32_t>(name.size()));
}
