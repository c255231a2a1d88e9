// Work a test does just before the calling thread looks at a record of
// plug-in data in the work queue, as another connection could do it at that
// moment; the unit test program is linked with --wrap on
// yixStorage::peek_first.
#pragma once

#include <functional>

namespace yix_test {

// Runs hook once, on this thread, before its next look at plug-in data.
void beforePlugInDataPeek(std::function<void()> hook);

}  // namespace yix_test
