#include "vobdom/document_end.h"

#include <xercesc/internal/ReaderMgr.hpp>
#include <xercesc/internal/XMLReader.hpp>

const XMLCh kVobContentAfterRoot[] = u"comment or processing instruction expected";

bool vobUnreadAfterRoot(const xercesc::Locator* scannerLocator) {
  // The scanner's locator is its reader manager. At the true end the
  // primary reader's characters are all taken; at a NUL, that character and
  // what the reader decoded after it are still there.
  const auto* readers = dynamic_cast<const xercesc::ReaderMgr*>(scannerLocator);
  if (readers == nullptr) return false;
  const xercesc::XMLReader* reader = readers->getCurrentReader();
  return reader != nullptr && reader->charsLeftInBuffer() > 0;
}
