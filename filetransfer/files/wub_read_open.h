// The stream of a file opened for reading: a plain file, or a pipe once
// its writer has given its first bytes or its end. The wait for a pipe's
// writer is bounded and ends with a stop of the process's waits, so a pipe
// no one writes cannot hold the sender, or the connector's stop, for ever.
#pragma once

#include <fcntl.h>

#include <chrono>
#include <cstdio>

// How long a pipe may stand without a writer.
inline constexpr std::chrono::milliseconds WUB_PIPE_WRITER_WAIT{60000};

// The flags of an open for reading that does not wait for a pipe's writer.
inline constexpr int WUB_READ_OPEN_FLAGS = O_RDONLY | O_NONBLOCK | O_CLOEXEC;

// The stream over fd, which was opened non-blocking for reading; closes fd
// and gives null with *error on failure: ELOOP for what is neither a plain
// file nor a pipe, ETIMEDOUT for a pipe without a writer within the wait,
// ECANCELED for a stop of the process's waits.
std::FILE* WUB_ReadingStream(int fd, std::chrono::milliseconds writerWait, int* error);
