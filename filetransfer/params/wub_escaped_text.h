// A text from outside (a file name, an error's detail) made fit for a
// results document: each byte that cannot stand as a character is written
// as "\xHH", two upper-case hex digits.
#pragma once

#include <string>
#include <string_view>

// keepUtf8: well-formed UTF-8 sequences stay as they are; otherwise only
// ASCII does. ASCII control bytes other than tab, newline and carriage
// return are always escaped; oneLine escapes newline and carriage return
// too, for a record that must stay one line.
std::string WUB_EscapedText(std::string_view text, bool keepUtf8, bool oneLine = false);
