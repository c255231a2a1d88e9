// The source reader: the stack of open inputs (main source, copy members,
// the synthetic pseudo-file), one normalised physical line at a time, and
// the text buffer with its line and column bookkeeping that the scanner
// reads characters from.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "support/position.h"

namespace vobcbl {

constexpr int kFixedLineLimit = 72;
constexpr int kFreeLineLimit = 256;
constexpr int kReplacingLineRaise = 4096;
constexpr std::size_t kMaxOpenInputs = 64;

// Reader settings, set when the scanner starts.
void start_reader(bool free_format);
bool free_format();
int line_limit();
void set_line_limit(int limit);
int area_a_default();

// Reads one physical line from file, normalises it and appends it to line;
// returns the number of characters appended (line end included), 0 at end
// of file.
std::size_t ReadSourceLine(std::FILE* file, std::string& line);

// Pushes the current input and opens name (an empty name reads standard
// input). A file that cannot be opened is a fatal scanner error.
void PushInputFile(std::string_view name);
// Closes the current input and returns to the one below it (performing the
// end of its copy level); an empty stack is a fatal scanner error.
void CloseFile();
// Number of open inputs.
std::size_t input_depth();

// Synthetic-line request (0 none, 1 ".", 2 "01.", 3 "77."), answered by the
// pseudo-file "dot" when a copy member cannot be found.
void set_synthetic_request(int request);
int synthetic_request();
// Pushes the synthetic pseudo-file as the current input.
void PushSyntheticInput();

// Character access for the scanner. at(k) is the k-th character from the
// scan position of the current input, reading further lines when needed;
// -1 at the end of the current input.
int at(std::size_t k);
void advance(std::size_t n);
// Whether the character before the scan position is a line end (the first
// line of every input counts as one).
bool at_line_start();
// Position of the scan position, and of the character k back from it.
tPosition scan_position();
tPosition position_back(std::size_t k);
// Line bookkeeping for the line end just consumed, and tab bookkeeping for
// the tab just consumed.
void new_line();
void tab_stop();
uint32_t current_line();
// The area-A end column of the current line.
int area_a_end();
void reset_area_a();
// Forgets text before the scan position (keeping the character before it).
void compact_buffer();
// Frees every input and buffer.
void reset_reader();

// The file identifier of token positions in the current input.
tIdent current_file();
void set_current_file(tIdent file);

// Hook performed by CloseFile after a file is closed: the end of its copy
// level (set by the include levels).
using CloseHook = void (*)();
void set_close_hook(CloseHook hook);

}  // namespace vobcbl
