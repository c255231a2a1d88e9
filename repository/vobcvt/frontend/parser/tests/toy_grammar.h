/*
 * Gives the tests the toy grammar's tables and its log of reductions.
 */
#pragma once

#include <string>
#include <vector>

#include "parser/lalr_parser.h"

namespace vobcbl {

extern const LalrTables toy_tables;

namespace toy {
extern std::vector<std::string> reduced;
}

}  // namespace vobcbl
