// What follows the document element. Xerces-C's scanner reads a NUL
// character after the root as the end of its input, so the content after
// it would pass unseen; parsers ask at their end-of-document event.
#pragma once

#include <xercesc/sax/Locator.hpp>

#include "vobdom_export.h"

// The refusal's text: the scanner's own for other content in that place.
VOBDOM_EXPORT extern const XMLCh kVobContentAfterRoot[];

// Whether the scanner behind `scannerLocator` (the locator it hands its
// handlers, or XMLScanner::getLocator) still holds decoded characters it
// never read. Asked at the end-of-document event: false for anything but a
// Xerces-C scanner's locator.
VOBDOM_EXPORT bool vobUnreadAfterRoot(const xercesc::Locator* scannerLocator);
