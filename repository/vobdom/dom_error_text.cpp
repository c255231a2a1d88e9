/*
 * Turns the three kinds of Xerces exception into message text for the caller. DOM exceptions are
 * looked up by code in a table of fixed texts, while the other two carry their own message. Those
 * two are first checked for lack of memory, which goes to throwBadAlloc and not into a message.
 */
#include "vobdom/dom_error_text.h"

#include <iterator>

#include "vobutil/error.h"
#include "vobutil/insert.h"
#include "vobutil/text_conversion.h"
#include "xerces_error_codes.h"

namespace {

// Indexed by code - 1, so the order must follow the DOM exception codes: code 3, a hierarchy
// error, takes the third entry. Entries four and fourteen are each two literals joined without a
// comma.
constexpr const char* kDomExceptionTexts[] = {
    "Index or size is negative, or greater than the allowed value.",
    "The specified range of text does not fit into a DOMString.",
    "A node is inserted somewhere it doesn't belong.",
    "A node is used in a different document than the one that created it (that doesn't "
    "support it).",
    "An invalid or illegal character is specified, such as in a name.",
    "The data is specified for a node which does not support data.",
    "An attempt is made to modify an object where modifications are not allowed.",
    "An attempt is made to reference a node in a context where it does not exist.",
    "The implementation does not support the type of object requested.",
    "An attempt is made to add an attribute that is already in use elsewhere.",
    "An attempt is made to use an object that is not, or is no longer, usable.",
    "An invalid or illegal string is specified.",
    "An attempt is made to modify the type of the underlying object.",
    "An attempt is made to create or change an object in a way which is incorrect with regard "
    "to namespaces.",
    "A parameter or an operation is not supported by the underlying object.",
};

std::string messageText(const XMLCh* message) {
  return vobToMbcs(message, VOB_NUL_TERMINATED, true);
}

}  // namespace

std::string vobGetErrorMsg(const xercesc::DOMException& e) {
  const auto code = static_cast<unsigned>(e.code);
  // A negative code turns into a huge unsigned number, so the upper bound catches it as well.
  if (code < 1 || code > std::size(kDomExceptionTexts))
    vobCheck(__FILE__, __LINE__, "Internal error: 0", VOB_RC(VOBRC_INTERNAL_ERROR));
  return VobInsert::subst("DOMException(%s): %s", VobIntInsert(code),
                          VobTextInsert(kDomExceptionTexts[code - 1]));
}

std::string vobGetErrorMsg(const xercesc::XMLException& e) {
  if (vobIsOutOfMemoryCode(e.getCode())) VobErrorFull::throwBadAlloc();
  // The exception's line is one of the parser's own source, not of the
  // document: a reader would look there for the fault.
  return VobInsert::subst("%s", VobTextInsert(messageText(e.getMessage())));
}

std::string vobGetErrorMsg(const xercesc::SAXParseException& e) {
  static constexpr XMLCh kOutOfMemory[] = u"operator new fails";
  const XMLCh* message = e.getMessage();
  // Here lack of memory is recognised by the message text, not by a code. The null test comes
  // first because a string view cannot be made from a null pointer.
  if (message && std::u16string_view(message).find(kOutOfMemory) != std::u16string_view::npos)
    VobErrorFull::throwBadAlloc();
  // Line 0: the parser had not reached the document's text.
  if (e.getLineNumber() == 0) return VobInsert::subst("%s", VobTextInsert(messageText(message)));
  return VobInsert::subst("%s ( line %s, char %s )", VobTextInsert(messageText(message)),
                          VobIntInsert(static_cast<int64_t>(e.getLineNumber())),
                          VobIntInsert(static_cast<int64_t>(e.getColumnNumber())));
}
