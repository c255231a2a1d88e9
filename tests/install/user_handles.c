/* A user's own C program over the installed messaging API, built C11 and
 * pedantic with the flags pkg-config gives: NULL arguments and handles that
 * were ended, closed or never handed out are refused with their codes, and
 * the program goes on (an ended connection's handle is an invalid context, as
 * one never handed out, and so is a live one used from another thread; a
 * closed storage queue's handle, or one of an ended connection, is an invalid
 * route). Run with the directory of the object-API sessions (element
 * "OmClient"); prints "handles done" when every case holds. */
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include "pyl/pyl.h"
#include "user_pyl_message.h"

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

static PYLMSG request(char* data) {
  PYLMSG message = userMessage(PYLFMT_BY_NAME);
  strcpy(message.FormatName, "OMREQ");
  message.MsgLen = (int32_t)strlen(data);
  message.MsgBuffer.BufLen = (uint32_t)message.MsgLen;
  message.MsgBuffer.pBuffer = data;
  return message;
}

/* A connection belongs to the thread that made it. */
static void* foreignThread(void* connection) {
  refused("pylCommit(another thread's connection)", pylCommit(*(HPYL*)connection, NULL),
          PYLRC_INVALID_CONTEXT);
  return NULL;
}

/* Storage queue handles of live, closed and ended connections; returns
 * the handle of a queue left open on the connection, which ends. */
static void storageQueues(HPYL connection, HSTOREQ* leftOpen) {
  PYLSTORQUEUEDEF definition;
  HSTOREQ queue = 0;
  HSTOREQ closed = 0;
  HTHEME theme = 0;
  char data[] = "stored";
  PYLMSG message = request(data);
  pthread_t thread;
  memset(&definition, 0, sizeof definition);
  definition.Signature = PYLSTORQUEUEDEF_SIGNATURE;
  definition.Version = 2;
  strcpy(definition.QueueName, "USER.HANDLES");
  definition.Options = PYLSQOPT_DELETE_ON_CLOSE;
  if (!pylOpenStorageQueue(connection, &definition, &queue) ||
      !pylPutToStorageQueue(connection, queue, &message, NULL, NULL, &theme)) {
    printf("a storage queue: code %u\n", (unsigned)lastCode());
    ++failures;
    return;
  }
  if (pthread_create(&thread, NULL, foreignThread, &connection) == 0) pthread_join(thread, NULL);
  closed = queue;
  if (!pylCloseStorageQueue(connection, &queue) || queue != 0) {
    printf("pylCloseStorageQueue: code %u\n", (unsigned)lastCode());
    ++failures;
  }
  refused("pylPutToStorageQueue(closed queue)",
          pylPutToStorageQueue(connection, closed, &message, NULL, NULL, &theme),
          PYLRC_INVALID_ROUTE);
  refused("pylCloseStorageQueue(closed queue)", pylCloseStorageQueue(connection, &closed),
          PYLRC_INVALID_ROUTE);
  refused("pylCloseStorageQueue(NULL)", pylCloseStorageQueue(connection, NULL),
          PYLRC_INVALID_PARAMETER);
  refused("pylOpenStorageQueue(NULL, ...)", pylOpenStorageQueue(connection, NULL, &queue),
          PYLRC_INVALID_PARAMETER);
  definition.Options = 0;
  if (!pylOpenStorageQueue(connection, &definition, leftOpen)) {
    printf("pylOpenStorageQueue again: code %u\n", (unsigned)lastCode());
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
  HSTOREQ leftOpen = 0;
  char data[] = "late";
  PYLMSG message = request(data);
  HTHEME theme = 0;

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

  storageQueues(live, &leftOpen);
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
  /* A queue handle of the ended connection, on a new one. */
  if (!pylClientInitialize(&app, &live)) {
    printf("pylClientInitialize again: code %u\n", (unsigned)lastCode());
    return 1;
  }
  refused("pylPutToStorageQueue(ended connection's queue)",
          pylPutToStorageQueue(live, leftOpen, &message, NULL, NULL, &theme), PYLRC_INVALID_ROUTE);
  refused("pylCloseStorageQueue(ended connection's queue)", pylCloseStorageQueue(live, &leftOpen),
          PYLRC_INVALID_ROUTE);
  pylTerminate(&live);
  if (pylGetLastError(NULL) != 0) {
    printf("pylGetLastError(NULL) succeeded\n");
    ++failures;
  }

  if (failures) return 1;
  printf("handles done\n");
  return 0;
}
