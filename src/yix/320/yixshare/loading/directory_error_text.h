// The core service table of the loaders' control block. The directory
// layer records its errors through slot 4; the hook turns them into a text
// in a buffer of the calling thread. Every other slot records that it was
// called and answers failure, so no slot is ever null.
#pragma once

#include "pyl/pyl_exit.h"

const PYLCORESERVICE* yixLoaderCoreServices();

// The calling thread's last directory error text ("" before the first).
const char* yixLastDirectoryErrorText();

// What the directory named with that error (a file, a file's line, the
// reason it gave), or "".
const char* yixLastDirectoryErrorWhere();

// How many errors the directory has recorded on the calling thread, so
// that a caller can tell whether one operation failed with one.
unsigned yixDirectoryErrorCount();

// Whether the last error says only that the entry asked for is not there
// (no such entry in the file store, no such object on the server).
bool yixLastDirectoryErrorIsAbsence();

// Forgets the calling thread's last error, so that one operation's report
// holds nothing of an earlier one's.
void yixForgetDirectoryError();
