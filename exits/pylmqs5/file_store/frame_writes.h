// The name of a file layer over SQLite's default one that writes each log
// frame (header and page) in one call instead of two; null when it cannot
// be set up, and connections then use the default layer.
#pragma once

#include <sqlite3.h>

namespace mqs {

const char* frameJoiningVfs();

}  // namespace mqs
