// Test hooks of oslayer: exported for tests, not part of its public headers.
#pragma once

#include "oslayer_export.h"

namespace osl {

// While off, the loader leaves the project's library folder out of its
// search: a test can then make sure that only the folders it names are
// searched, whatever the build has put next to liboslayer.so. On by default.
OSLAYER_EXPORT void searchProjectLibraryFolderForTesting(bool search);

}  // namespace osl
