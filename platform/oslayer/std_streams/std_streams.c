/* Linked into every program: a run whose standard output or error could not
 * be written never ends with status 0, and a closed standard stream never
 * lends its number to a file the program opens (so neither its messages land
 * in that file nor its output is taken for written). */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* A closed stream is held by /dev/null opened the other way round, so what
 * is written to it (or read from it) fails as it would have on the closed
 * descriptor. */
static void hold_closed_stream(int fd) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return;
  const int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
  if (held >= 0 && held != fd) {
    dup2(held, fd);
    close(held);
  }
}

/* 0 when everything written to the stream reached it; else the error
 * number of the last flush, or -1 when only an earlier write failed. */
static int stream_error(FILE* stream) {
  errno = 0;
  if (fflush(stream) != 0) return errno ? errno : -1;
  return ferror(stream) ? -1 : 0;
}

static void check_streams(int status, void* unused) {
  (void)unused;
  const int out_error = stream_error(stdout);
  const int err_error = stream_error(stderr);
  if (!out_error && !err_error) return;
  if (out_error)
    fprintf(stderr, "%s: write error on standard output%s%s\n", program_invocation_short_name,
            out_error > 0 ? ": " : "", out_error > 0 ? strerror(out_error) : "");
  /* A run that failed keeps its own status; a lost output fails the rest. */
  if (status == 0) {
    /* _exit skips the C library's last flush of the program's other files. */
    fflush(NULL);
    _exit(EXIT_FAILURE);
  }
}

__attribute__((constructor(101))) static void std_streams_init(void) {
  hold_closed_stream(STDIN_FILENO);
  hold_closed_stream(STDOUT_FILENO);
  hold_closed_stream(STDERR_FILENO);
  on_exit(check_streams, NULL);
}
