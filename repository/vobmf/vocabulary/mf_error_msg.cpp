#include "vobmf/mf_error_msg.h"

#include "vobutil/text_conversion.h"

namespace {

std::string mbcs(const std::u16string& text) {
  return vobToMbcs(text.data(), static_cast<uint32_t>(text.size()), false);
}

// The text between apostrophes, cut after 200 bytes.
std::string quoted200(const std::u16string& text) { return "'" + mbcs(text).substr(0, 200) + "'"; }

}  // namespace

std::string VobMfErrorMsg::rdfUnknownMapType(const RdfId& id) {
  return "Unknown message map type: '" + mbcs(id.name()) + "'";
}

std::string VobMfErrorMsg::rdfUnknownFormatType(const RdfId& id) {
  return "Unknown message format type: '" + mbcs(id.name()) + "'";
}

std::string VobMfErrorMsg::numberOfDigitsInvalid(int32_t digits) {
  return "\n\tNon positive number of digits value specified: " + std::to_string(digits);
}

std::string VobMfErrorMsg::pointLocNegative(int32_t location) {
  return "\n\tNegative point location specified for implicit decimal number: " +
         std::to_string(location);
}

std::string VobMfErrorMsg::pointLocInconsistent(int32_t location, int32_t digits) {
  return "\n\tSpecified point location (" + std::to_string(location) + ") and numberOfDigits (" +
         std::to_string(digits) + ") values\n\texceed decimal places limit (31)";
}

std::string VobMfErrorMsg::badArgs(const std::u16string& function, const std::u16string& args) {
  return "The following argument(s) of " + mbcs(function) + " function is(are) invalid:\n" +
         mbcs(args);
}

std::string VobMfErrorMsg::documentInvalid(const std::u16string& text) {
  return "property 'document' error: " + quoted200(text);
}

std::string VobMfErrorMsg::multipleXmlDocsFound(const VobId&, const std::u16string& first,
                                                const std::u16string& last) {
  return "More than one matching XmlDoc definition found. (" + mbcs(first) + "," + mbcs(last) +
         ",...)";
}

std::string VobMfErrorMsg::invalidEncoding(const std::u16string& text) {
  return "Invalid 'encoding' value: " + quoted200(text);
}

std::string VobMfErrorMsg::invalidNamespaceUri(const std::u16string& text) { return mbcs(text); }

std::string VobMfErrorMsg::invalidNamespacePrefix(const std::u16string& text) { return mbcs(text); }
