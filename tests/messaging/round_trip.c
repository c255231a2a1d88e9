/* A C application of the messaging function API: a client and a server on
 * two threads exchange a request and its response over the loopback
 * transport. Exit status 0 when every step behaved. */
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "pyl/pyl.h"

#define POLLS 20000

/* The C form of the shared error records keeps the library's layout. */
typedef char error_status_is_452_bytes[sizeof(PYLERROR) == 452 ? 1 : -1];
typedef char result_is_224_bytes[sizeof(PYLSUBERROR) == 224 ? 1 : -1];

static const char kRequest[] = "how many widgets?";
static const char kResponse[] = "seven widgets";

static int failures;

static void fail(const char* step) {
  PYLERROR error;
  char text[512];
  uint32_t size = sizeof text;
  memset(&error, 0, sizeof error);
  pylGetLastError(&error);
  pylFormatError(&error.Main, VELA_ERROR_ERROR_FULL, text, &size);
  fprintf(stderr, "%s failed: %s\n", step, text);
  ++failures;
}

#define CHECK(step, call) \
  do {                    \
    if (!(call)) {        \
      fail(step);         \
      return 0;           \
    }                     \
  } while (0)

static void pause_briefly(void) {
  struct timespec pause = {0, 1000000};
  nanosleep(&pause, NULL);
}

static int no_message_yet(void) {
  PYLERROR error;
  pylGetLastError(&error);
  return error.Main.ReturnCode == PYLRC_NO_MSG_AVAILABLE;
}

static void init_appdef(PYLAPPDEF* appDef, const char* name) {
  memset(appDef, 0, sizeof *appDef);
  appDef->Signature = PYLAPPDEF_SIGNATURE;
  appDef->Version = 3;
  strcpy(appDef->Name, name);
}

static void init_message(PYLMSG* message) {
  memset(message, 0, sizeof *message);
  message->Signature = PYLMSG_SIGNATURE;
  message->Version = PYLMSG_VERSION_3;
  message->Priority = PYL_FROM_PROFILE;
  message->Persistence = PYL_FROM_PROFILE;
  message->Format = PYLFMT_BY_NAME;
  message->Feedback = PYL_FROM_PROFILE;
  message->Expiry = PYL_FROM_PROFILE;
  message->CodePage = PYL_FROM_PROFILE;
  message->Encoding = PYL_FROM_PROFILE;
  strcpy(message->FormatName, "ECHOFMT");
}

static void set_data(PYLMSG* message, const char* data) {
  message->MsgLen = (int32_t)strlen(data);
  message->MsgBuffer.Status = 0;
  message->MsgBuffer.BufLen = (uint32_t)strlen(data);
  message->MsgBuffer.pBuffer = (void*)data;
}

static void init_get_options(PYLGETOPT* options, uint32_t receiveOptions) {
  memset(options, 0, sizeof *options);
  options->Signature = PYLGETOPT_SIGNATURE;
  options->Version = 3;
  options->ReceiveOptions = receiveOptions;
  options->WaitLen = 0;
}

/* Gets with a library-allocated buffer, polling while nothing is there. */
typedef int32_t (*GetCall)(HPYL, PYLMSG*, PYLGETOPT*, PYLSYNC*, HTHEME*);
static int32_t get_polling(GetCall get, HPYL handle, PYLMSG* message, PYLGETOPT* options,
                           HTHEME* theme) {
  int poll;
  for (poll = 0; poll < POLLS; ++poll) {
    if (get(handle, message, options, NULL, theme)) return 1;
    if (!no_message_yet()) return 0;
    pause_briefly();
  }
  return 0;
}

static int same_data(const PYLMSG* message, const char* expected) {
  return message->MsgLen == (int32_t)strlen(expected) &&
         memcmp(message->MsgBuffer.pBuffer, expected, strlen(expected)) == 0;
}

/* Ends the unit of work: what was put becomes visible, what was got goes. */
static int32_t commit(HPYL handle) {
  PYLSYNC sync;
  memset(&sync, 0, sizeof sync);
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = PYLSYNC_LOCAL;
  return pylCommit(handle, &sync);
}

static pthread_mutex_t ready_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t ready_signal = PTHREAD_COND_INITIALIZER;
static int server_ready;

static void announce_ready(int ready) {
  pthread_mutex_lock(&ready_lock);
  server_ready = ready;
  pthread_cond_signal(&ready_signal);
  pthread_mutex_unlock(&ready_lock);
}

static int serve_one(HPYL server) {
  PYLMSG request;
  PYLGETOPT getOptions;
  PYLMSGINFO info;
  PYLMSG response;
  HTHEME theme = 0;

  init_message(&request);
  init_get_options(&getOptions, PYLGOPT_AUTOALLOC);
  CHECK("get request", get_polling(pylGetRequest, server, &request, &getOptions, &theme));
  CHECK("request data", same_data(&request, kRequest));
  CHECK("request in a library buffer", request.MsgBuffer.Status & PYLBUFFER_LIBRARY);
  CHECK("request theme", theme != 0);

  /* What the get handed over is the user data alone: a native message. */
  memset(&info, 0, sizeof info);
  info.Signature = PYLMSGINFO_SIGNATURE;
  info.Version = 2;
  info.Message.Signature = PYLMSG_SIGNATURE;
  info.Message.Version = PYLMSG_VERSION_3;
  CHECK("interpret", pylInterpretMessage(server, 0, &request, &info));
  CHECK("interpreted as native", info.Status == 0 && info.Message.MsgType == PYLMSGTYPE_DATAGRAM);
  CHECK("interpretation lends the buffer",
        info.Message.MsgBuffer.pBuffer == request.MsgBuffer.pBuffer &&
            !(info.Message.MsgBuffer.Status & PYLBUFFER_LIBRARY));

  init_message(&response);
  set_data(&response, kResponse);
  CHECK("put response", pylPutResponse(server, &response, NULL, NULL, &theme));
  CHECK("response closes the theme", theme == 0);
  CHECK("server commit", commit(server));
  CHECK("free request buffer", pylFreeBuffer(server, &request.MsgBuffer));
  CHECK("request buffer cleared", request.MsgBuffer.pBuffer == NULL);
  CHECK("free request tag", pylFreeBuffer(server, &request.TagBuffer));
  return 1;
}

static void* server_thread(void* unused) {
  PYLAPPDEF appDef;
  HPYL server = 0;
  (void)unused;
  init_appdef(&appDef, "CPROGSERVER");
  if (!pylServerInitialize(&appDef, &server)) {
    fail("server initialise");
    announce_ready(-1);
    return NULL;
  }
  announce_ready(1);
  serve_one(server);
  if (!pylTerminate(&server) || server != 0) fail("server terminate");
  return NULL;
}

static int run_client(void) {
  PYLAPPDEF appDef;
  HPYL client = 0;
  PYLSERVICE service;
  PYLMSG request;
  PYLMSG response;
  PYLGETOPT getOptions;
  HTHEME theme = 0;
  PYLHANDLE closing;

  init_appdef(&appDef, "CPROGCLIENT");
  CHECK("client initialise", pylClientInitialize(&appDef, &client));

  memset(&service, 0, sizeof service);
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  strcpy(service.ServiceName, "ECHO  ");
  init_message(&request);
  set_data(&request, kRequest);
  CHECK("put request", pylPutRequest(client, &service, &request, NULL, NULL, &theme));
  CHECK("request theme retained", theme != 0);
  CHECK("service name trimmed", strcmp(service.ServiceName, "ECHO") == 0);
  CHECK("client commit", commit(client));

  /* The response is selected by the request's theme, which it answers. */
  init_message(&response);
  init_get_options(&getOptions, PYLGOPT_USETHEME | PYLGOPT_RETAINTHEME | PYLGOPT_AUTOALLOC);
  CHECK("get response", get_polling(pylGetResponse, client, &response, &getOptions, &theme));
  CHECK("response data", same_data(&response, kResponse));
  CHECK("response type", response.MsgType == PYLMSGTYPE_RESPONSE);
  CHECK("client commit of the get", commit(client));
  CHECK("free response buffer", pylFreeBuffer(client, &response.MsgBuffer));
  CHECK("free response tag", pylFreeBuffer(client, &response.TagBuffer));

  closing = theme;
  CHECK("close theme", pylCloseHandle(client, &closing));
  CHECK("theme variable cleared", closing == 0);
  CHECK("client terminate", pylTerminate(&client));
  CHECK("client handle cleared", client == 0);
  return 1;
}

/* The library hands pylStoreError on to the error-text library's. */
static int stores_errors(void) {
  PYLERROR status;
  memset(&status, 0, sizeof status);
  pylStoreError(&status, NULL, PYLRC_INVALID_PARAMETER, 0, PYLRC_INVALID_PARAMETER, 3, PYLETYPE_API,
                42, NULL, NULL, "round_trip.c", "stored by the program");
  CHECK("stored main result", status.Status == PYLERRSTAT_MAIN);
  CHECK("stored return code", status.Main.ReturnCode == PYLRC_INVALID_PARAMETER);
  CHECK("stored position", status.Main.Position == 3);
  CHECK("stored text", strstr(status.Main.Data, "stored by the program") != NULL);
  return 1;
}

int main(void) {
  pthread_t server;
  int ready;
  stores_errors();
  if (pthread_create(&server, NULL, server_thread, NULL) != 0) return 2;
  pthread_mutex_lock(&ready_lock);
  while (!server_ready) pthread_cond_wait(&ready_signal, &ready_lock);
  ready = server_ready;
  pthread_mutex_unlock(&ready_lock);
  if (ready > 0) run_client();
  pthread_join(server, NULL);
  if (failures) return 1;
  puts("round trip complete");
  return 0;
}
