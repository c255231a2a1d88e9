// The name of a file layer over SQLite's default one that writes a log
// frame (header and page) that continues the write before it in one call
// instead of two; null when it cannot be set up, and connections then use
// the default layer.
#pragma once

#include <sqlite3.h>

namespace mqs {

const char* frameJoiningVfs();

}  // namespace mqs
