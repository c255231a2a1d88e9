/* A user's own C program over the installed messaging API, built C11 and
 * pedantic with the flags pkg-config gives: NULL arguments and handles that
 * were ended, closed or never handed out are refused with their codes, and
 * the program goes on (an ended connection's handle is an invalid context, as
 * one never handed out, and so is a live one used from another thread; a
 * closed storage queue's handle, or one of an ended connection, is an invalid
 * route). The answer to a client that has ended is a suppressed message
 * (the exception message went on). Run with the directory of the
 * object-API sessions (elements "OmClient" and "OmServer") and a queue
 * manager of its own; prints "handles done" when every case holds. */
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

static HPYL connectAs(const char* name, int server) {
  PYLAPPDEF app;
  HPYL connection = 0;
  memset(&app, 0, sizeof app);
  app.Signature = PYLAPPDEF_SIGNATURE;
  app.Version = 3;
  strcpy(app.Name, name);
  if (!(server ? pylServerInitialize(&app, &connection) : pylClientInitialize(&app, &connection))) {
    printf("connect %s: code %u\n", name, (unsigned)lastCode());
    ++failures;
  }
  return connection;
}

/* The answer to a client that has ended finds its reply queue deleted; the
 * error profile's default sends the answer on as an exception message, and
 * the put reports that: 0, a warning MESSAGE_SUPPRESSED with reason 26 and
 * the failure (Q_DELETED) as the sub result. */
static void answerToEndedClient(void) {
  char data[] = "unanswered";
  PYLMSG message = request(data);
  PYLSERVICE service;
  PYLSYNC sync;
  PYLGETOPT options;
  PYLERROR error;
  HTHEME theme = 0;
  HPYL client = connectAs("OmClient", 0);
  HPYL server = 0;
  int32_t put = 0;
  memset(&service, 0, sizeof service);
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  strcpy(service.ServiceName, "OmService");
  memset(&sync, 0, sizeof sync);
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = PYLSYNC_LOCAL;
  if (!client || !pylPutRequest(client, &service, &message, NULL, &sync, &theme) ||
      !pylCommit(client, &sync) || !pylTerminate(&client)) {
    printf("the request of a client that ends: code %u\n", (unsigned)lastCode());
    ++failures;
    return;
  }
  server = connectAs("OmServer", 1);
  memset(&options, 0, sizeof options);
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions =
      PYLGOPT_ANYTHEME | PYLGOPT_AUTOALLOC | PYLGOPT_WAIT | PYLGOPT_RETAINTHEME;
  options.WaitLen = 30000;
  message = request(data);
  message.MsgBuffer.BufLen = 0;
  message.MsgBuffer.pBuffer = NULL;
  theme = 0;
  if (!server || !pylGetRequest(server, &message, &options, &sync, &theme)) {
    printf("the server's get: code %u\n", (unsigned)lastCode());
    ++failures;
    return;
  }
  pylFreeBuffer(server, &message.MsgBuffer);
  message = request(data);
  put = pylPutResponse(server, &message, NULL, &sync, &theme);
  memset(&error, 0, sizeof error);
  pylGetLastError(&error);
  if (put != 0 || error.Main.CompCode != 1 || error.Main.ReturnCode != PYLRC_MESSAGE_SUPPRESSED ||
      error.Main.Reason != 26 || error.Status != 0x03 || error.Sub.ReturnCode != PYLRC_Q_DELETED) {
    printf(
        "the answer to an ended client: %d, completion %d, code %u, reason %d, status %x, sub %u\n",
        (int)put, (int)error.Main.CompCode, (unsigned)error.Main.ReturnCode, (int)error.Main.Reason,
        (unsigned)error.Status, (unsigned)error.Sub.ReturnCode);
    ++failures;
  }
  pylCommit(server, &sync);
  pylTerminate(&server);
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
  answerToEndedClient();
  if (pylGetLastError(NULL) != 0) {
    printf("pylGetLastError(NULL) succeeded\n");
    ++failures;
  }

  if (failures) return 1;
  printf("handles done\n");
  return 0;
}
