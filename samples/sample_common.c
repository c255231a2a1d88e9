/*
 * Fills the records handed to the pyl calls, ends units of work, turns the last error into text
 * and checks command-line arguments. Each filler zeroes its record first, so it must run before
 * the caller sets fields of its own; sample_set_data only adds the buffer and so follows
 * sample_message. The error helpers ask the library for its last error afresh, so they belong
 * right after the failed call. The argument checks print and return a result; ending the program
 * is left to the caller.
 */
#include "sample_common.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

void sample_last_error_text(char* text, uint32_t size) {
  PYLERROR error;
  memset(&error, 0, sizeof error);
  pylGetLastError(&error);
  /* Leaves an empty string to print should the formatting write nothing; size must be at least 1. */
  text[0] = '\0';
  pylFormatError(&error.Main, VELA_ERROR_ERROR_FULL, text, &size);
}

void sample_report_failure(const char* step) {
  char text[512];
  PYLERROR error;
  uint32_t size = sizeof text;
  const char* pyldir = getenv("PYLDIR");
  const char* exits = getenv("PYLDIREXITS");
  sample_last_error_text(text, sizeof text);
  fprintf(stderr, "%s failed: %s\n", step, text);
  /* The usual cause of a connection that does not open: no directory
   * named, neither a settings string nor a directory exit. */
  if ((!pyldir || !*pyldir) && (!exits || !*exits)) fputs("  PYLDIR is not set\n", stderr);
  /* The error beneath says what was wrong: a directory entry's fault, say. */
  memset(&error, 0, sizeof error);
  pylGetLastError(&error);
  /* A zero code beneath means there is no second cause to print. */
  if (error.Sub.ReturnCode == 0) return;
  text[0] = '\0';
  pylFormatError(&error.Sub, VELA_ERROR_ERROR_FULL, text, &size);
  fprintf(stderr, "  because: %s\n", text);
}

uint32_t sample_last_return_code(void) {
  PYLERROR error;
  memset(&error, 0, sizeof error);
  pylGetLastError(&error);
  return error.Main.ReturnCode;
}

void sample_appdef(PYLAPPDEF* appDef, const char* name) {
  memset(appDef, 0, sizeof *appDef);
  appDef->Signature = PYLAPPDEF_SIGNATURE;
  appDef->Version = 3;
  /* A name too long for the field is cut, and still ends in a zero byte. */
  snprintf(appDef->Name, sizeof appDef->Name, "%s", name);
}

void sample_message(PYLMSG* message, int32_t persistence) {
  memset(message, 0, sizeof *message);
  message->Signature = PYLMSG_SIGNATURE;
  message->Version = PYLMSG_VERSION_3;
  message->Priority = PYL_FROM_PROFILE;
  message->Persistence = persistence;
  message->Format = PYLFMT_BY_NAME;
  message->Feedback = PYL_FROM_PROFILE;
  message->Expiry = PYL_FROM_PROFILE;
  message->CodePage = PYL_FROM_PROFILE;
  message->Encoding = PYL_FROM_PROFILE;
  strcpy(message->FormatName, SAMPLE_FORMAT);
}

/* Stores the pointer without copying, so data must outlive the message's use. MsgLen and BufLen
   both become length; a caller offering an empty buffer to a get sets MsgLen back to 0 afterwards,
   as the server does. */
void sample_set_data(PYLMSG* message, void* data, uint32_t length) {
  message->MsgLen = (int32_t)length;
  message->MsgBuffer.Status = 0;
  message->MsgBuffer.BufLen = length;
  message->MsgBuffer.pBuffer = data;
}

void sample_put_options(PYLPUTOPT* options, const char* profile) {
  memset(options, 0, sizeof *options);
  options->Signature = PYLPUTOPT_SIGNATURE;
  options->Version = 3;
  snprintf(options->APIProfile, sizeof options->APIProfile, "%s", profile);
}

void sample_get_options(PYLGETOPT* options, uint32_t bits, int32_t waitMillis) {
  memset(options, 0, sizeof *options);
  options->Signature = PYLGETOPT_SIGNATURE;
  options->Version = 3;
  /* With 60000 the wait bit joins the caller's bits; with 0 or less it is not added. */
  options->ReceiveOptions = bits | (waitMillis > 0 ? PYLGOPT_WAIT : 0u);
  options->WaitLen = waitMillis;
}

static void sample_sync(PYLSYNC* sync) {
  memset(sync, 0, sizeof *sync);
  sync->Signature = PYLSYNC_SIGNATURE;
  sync->Version = 1;
  sync->Type = PYLSYNC_LOCAL;
}

int32_t sample_commit(HPYL handle) {
  PYLSYNC sync;
  sample_sync(&sync);
  return pylCommit(handle, &sync);
}

int32_t sample_rollback(HPYL handle) {
  PYLSYNC sync;
  sample_sync(&sync);
  return pylRollback(handle, &sync);
}

int sample_long_option_refused(int argc, char** argv) {
  int i;
  for (i = 1; i < argc && strcmp(argv[i], "--") != 0; ++i) {
    if (strncmp(argv[i], "--", 2) == 0) {
      fprintf(stderr, "%s: unknown option '%s'\n", argv[0], argv[i]);
      return 1;
    }
  }
  return 0;
}

int sample_number_option(const char* program, int option, const char* text, long* value) {
  char* end = NULL;
  long read;
  /* strtol sets errno on overflow but never clears it, so an old value would refuse a good number. */
  errno = 0;
  read = strtol(text, &end, 10);
  /* "12x" stops at the x and "" reads no digit: both are refused and *value keeps the caller's
     default. "-3" reads as -3, so the range is the caller's to check. */
  if (errno != 0 || end == text || *end != '\0') {
    fprintf(stderr, "%s: -%c takes a whole number, not '%s'\n", program, option, text);
    return 0;
  }
  *value = read;
  return 1;
}

int sample_help_asked(int argc, char** argv) {
  return argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "-?") == 0 ||
                       strcmp(argv[1], "--help") == 0);
}
