// The copybook's texts (VALUE literals, descriptions, names) as UTF-16.
#pragma once

#include <string>

// TEXT read from the copybook, converted from the process code page
// (UTF-8). A text that does not convert whole (a windows-1252 byte such as
// 0xE9 alone) is an error at the current item that ends the conversion
// (VobCvtError), never an empty value or description.
std::u16string vobCblUnicode(const std::string& text);
