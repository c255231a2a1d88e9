/* A user's far client of a connector, in C over the installed messaging
 * API: as the client ECHOCLIENT it puts each argument as a request to
 * EchoService, waits for the answers and prints them one a line as they
 * come. Exits 1 with the error's text when a call fails or an answer
 * does not come within a minute.
 *   user_echo_client TEXT... */
#include <stdio.h>
#include <string.h>

#include "pyl/pyl.h"
#include "user_pyl_message.h"

static int failed(const char* what) {
  PYLERROR error;
  memset(&error, 0, sizeof error);
  pylGetLastError(&error);
  printf("%s: return code %u\n", what, (unsigned)error.Main.ReturnCode);
  return 1;
}

int main(int argc, char** argv) {
  PYLAPPDEF app;
  PYLSYNC sync;
  PYLSERVICE service;
  HPYL hpyl = 0;
  int i;
  memset(&app, 0, sizeof app);
  app.Signature = PYLAPPDEF_SIGNATURE;
  app.Version = 3;
  strcpy(app.Name, "ECHOCLIENT");
  if (!pylClientInitialize(&app, &hpyl)) return failed("pylClientInitialize");
  memset(&sync, 0, sizeof sync);
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = PYLSYNC_LOCAL;
  memset(&service, 0, sizeof service);
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  strcpy(service.ServiceName, "EchoService");
  for (i = 1; i < argc; ++i) {
    PYLMSG request = userMessage(PYLFMT_STRING);
    HTHEME theme = 0;
    request.MsgLen = (int32_t)strlen(argv[i]);
    request.MsgBuffer.BufLen = (uint32_t)request.MsgLen;
    request.MsgBuffer.pBuffer = argv[i];
    if (!pylPutRequest(hpyl, &service, &request, NULL, &sync, &theme))
      return failed("pylPutRequest");
    if (!pylCommit(hpyl, &sync)) return failed("pylCommit");
    if (theme) pylCloseHandle(hpyl, &theme);
  }
  for (i = 1; i < argc; ++i) {
    PYLMSG answer = userMessage(PYLFMT_STRING);
    PYLGETOPT options;
    HTHEME theme = 0;
    memset(&options, 0, sizeof options);
    options.Signature = PYLGETOPT_SIGNATURE;
    options.Version = 3;
    options.ReceiveOptions = PYLGOPT_ANYTHEME | PYLGOPT_AUTOALLOC | PYLGOPT_WAIT;
    options.WaitLen = 60000;
    if (!pylGetResponse(hpyl, &answer, &options, &sync, &theme)) return failed("pylGetResponse");
    if (theme) pylCloseHandle(hpyl, &theme);
    printf("%.*s\n", (int)answer.MsgLen, (const char*)answer.MsgBuffer.pBuffer);
    pylFreeBuffer(hpyl, &answer.MsgBuffer);
    if (answer.TagBuffer.pBuffer) pylFreeBuffer(hpyl, &answer.TagBuffer);
    if (!pylCommit(hpyl, &sync)) return failed("pylCommit");
  }
  if (!pylTerminate(&hpyl)) return failed("pylTerminate");
  return 0;
}
