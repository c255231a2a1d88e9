// Runs the key prompt program and reads the key it writes on its standard
// error: one read of at most 256 bytes.
#pragma once

#include <string>

// command: an absolute program path and blank-separated arguments; no
// shell, no PATH search. False when the program cannot be started; key
// then stays empty.
bool yixRunKeyPrompt(const char* command, std::string& key);
