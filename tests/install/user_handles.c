/* A user's own C program over the installed messaging API, built C11 and
 * pedantic with the flags pkg-config gives: NULL arguments and handles that
 * were ended, closed or never handed out are refused with their codes, and
 * the program goes on (an ended connection's handle is an invalid context, as
 * one never handed out). Run with the directory of the object-API sessions
 * (element "OmClient"); prints "handles done" when every case holds. */
#include <stdio.h>
#include <string.h>

#include "pyl/pyl.h"

static int failures = 0;

static uint32_t lastCode(void) {
  PYLERROR error;
  memset(&error, 0, sizeof error);
  if (!pylGetLastError(&error)) return 0xFFFFFFFFu;
  return error.Main.ReturnCode;
}

/* One refusal: the call gave 0 and recorded the expected code. */
static void refused(const char* what, int32_t result, uint32_t expected) {
  const uint32_t code = lastCode();
  if (result != 0 || code != expected) {
    printf("%s: result %d, code %u (wanted 0 and %u)\n", what, (int)result, (unsigned)code,
           (unsigned)expected);
    ++failures;
  }
}

int main(void) {
  PYLAPPDEF app;
  HPYL live = 0;
  HPYL ended = 0;
  HPYL madeUp = (HPYL)0x13572468u;
  uint32_t modCount = 0;
  PYLBUFFER buffer;

  refused("pylTerminate(NULL)", pylTerminate(NULL), PYLRC_INVALID_PARAMETER);
  refused("pylClientInitialize(NULL, ...)", pylClientInitialize(NULL, &live), PYLRC_INVALID_APPDEF);
  /* The call gate refuses a connection handle that leads to no connection
   * of the thread as an invalid context. */
  refused("pylCommit(made-up)", pylCommit(madeUp, NULL), PYLRC_INVALID_CONTEXT);

  memset(&app, 0, sizeof app);
  app.Signature = PYLAPPDEF_SIGNATURE;
  app.Version = 3;
  strcpy(app.Name, "OmClient");
  if (!pylClientInitialize(&app, &live) || live == 0) {
    printf("pylClientInitialize: code %u\n", (unsigned)lastCode());
    return 1;
  }
  refused("pylClientInitialize(app, NULL)", pylClientInitialize(&app, NULL),
          PYLRC_INVALID_PARAMETER);
  refused("pylDirGetModCount(live, NULL)", pylDirGetModCount(live, NULL), PYLRC_INVALID_PARAMETER);

  ended = live;
  if (!pylTerminate(&live) || live != 0) {
    printf("pylTerminate: result code %u, handle %u\n", (unsigned)lastCode(), (unsigned)live);
    ++failures;
  }
  refused("pylTerminate(ended)", pylTerminate(&ended), PYLRC_INVALID_CONTEXT);
  refused("pylCommit(ended)", pylCommit(ended, NULL), PYLRC_INVALID_CONTEXT);
  refused("pylRollback(ended)", pylRollback(ended, NULL), PYLRC_INVALID_CONTEXT);
  refused("pylDirGetModCount(ended)", pylDirGetModCount(ended, &modCount), PYLRC_INVALID_CONTEXT);
  memset(&buffer, 0, sizeof buffer);
  refused("pylFreeBuffer(ended)", pylFreeBuffer(ended, &buffer), PYLRC_INVALID_CONTEXT);
  if (pylGetLastError(NULL) != 0) {
    printf("pylGetLastError(NULL) succeeded\n");
    ++failures;
  }

  if (failures) return 1;
  printf("handles done\n");
  return 0;
}
