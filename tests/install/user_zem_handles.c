/* A user's own C program over the installed helper-function handle API,
 * built C11 and pedantic with the flags of zemhf alone: a message's handle
 * and the field handles reached through it are refused once the message is
 * closed, as are null and made-up handles and a null buffer record, each
 * with its code (named by the installed return-code header) and text, and
 * the program goes on; a format the directory (PYLDIR) lacks is the
 * repository family's code, named by the same header. Prints "zem handles
 * done" when every case holds. */
#include <stdio.h>
#include <string.h>

#include "user_zem_error.h"
#include "zemhf/zemhf.h"
#include "zemhf_return_codes.h"

static int failures = 0;

static ZEMERROR lastError(void) {
  ZEMERROR error;
  readZemError(&error);
  return error;
}

/* One refusal: the call gave 0 with the code expected and a message that
 * ends with the text expected. */
static void refused(const char* what, int result, uint32_t code, const char* text) {
  const ZEMERROR error = lastError();
  const size_t length = strlen(error.Error.ErrorMessage);
  const size_t tail = strlen(text);
  if (result != 0 || error.Error.ReturnCode != code || length < tail ||
      strcmp(error.Error.ErrorMessage + length - tail, text) != 0) {
    printf("%s: result %d, code %u, \"%s\" (wanted 0, %u, \"%s\")\n", what, result,
           (unsigned)error.Error.ReturnCode, error.Error.ErrorMessage, (unsigned)code, text);
    ++failures;
  }
}

static void expect(int condition, const char* what) {
  if (!condition) {
    printf("%s: %s\n", what, lastError().Error.ErrorMessage);
    ++failures;
  }
}

int main(void) {
  static const char xml[] = "<a><b>x</b><c>y</c></a>";
  ZEMMSGOPT options;
  ZEMHANDLE message = NULL;
  ZEMHANDLE closed = NULL;
  ZEMHANDLE field = NULL;
  ZEMHANDLE nested = NULL;
  ZEMHANDLE madeUp = (ZEMHANDLE)(void*)&options;
  ZEMBUFFER out;
  const char* text = NULL;

  memset(&options, 0, sizeof options);
  options.Signature = ZEMMSGOPT_SIGNATURE;
  options.Version = 1;
  options.Options = ZEMMSGOPT_STANDALONE;
  if (!zemParseMessage(NULL, xml, -1, &options, NULL, &message)) {
    printf("zemParseMessage: %s\n", lastError().Error.ErrorMessage);
    return 1;
  }
  expect(zemGetField(message, "b", -1, NULL, NULL, &field), "zemGetField b");
  expect(zemGetField(field, NULL, -3, NULL, NULL, &nested), "zemGetField of b's parent");
  expect(zemGetString(field, NULL, &text, NULL, NULL, NULL) && strcmp(text, "x") == 0,
         "zemGetString b");
  /* Closing a field handle leaves it to its message. */
  expect(zemCloseHandle(&field, NULL, NULL) && field != NULL, "zemCloseHandle of a field");
  expect(zemGetString(nested, "c", &text, NULL, NULL, NULL) && strcmp(text, "y") == 0,
         "zemGetString c through a nested field handle");

  closed = message;
  expect(zemCloseHandle(&message, NULL, NULL) && message == NULL, "zemCloseHandle of the message");
  refused("zemGetString(closed message)", zemGetString(closed, "b", &text, NULL, NULL, NULL),
          ZEMRC_INVALID_HANDLE, "Invalid field handle.");
  refused("zemGetString(field of a closed message)",
          zemGetString(field, NULL, &text, NULL, NULL, NULL), ZEMRC_INVALID_HANDLE,
          "Invalid field handle.");
  refused("zemGetField(nested field of a closed message)",
          zemGetField(nested, "c", -1, NULL, NULL, &field), ZEMRC_INVALID_HANDLE,
          "Invalid field handle.");
  memset(&out, 0, sizeof out);
  out.Signature = ZEMBUFFER_SIGNATURE;
  out.Version = 2;
  out.Owner = ZEMBUFFER_OWNER_LIBRARY;
  out.Encoding.Signature = ZEMENC_SIGNATURE;
  out.Encoding.Version = 2;
  refused("zemExtractMessageData(closed)", zemExtractMessageData(closed, NULL, &out, NULL),
          ZEMRC_INVALID_HANDLE, "Invalid message handle.");
  /* zemCloseHandle takes field handles too. */
  refused("zemCloseHandle(closed again)", zemCloseHandle(&closed, NULL, NULL), ZEMRC_INVALID_HANDLE,
          "Invalid field handle.");

  refused("zemGetString(NULL)", zemGetString(NULL, "b", &text, NULL, NULL, NULL),
          ZEMRC_INVALID_HANDLE, "Field handle is NULL.");
  refused("zemExtractMessageData(NULL)", zemExtractMessageData(NULL, NULL, &out, NULL),
          ZEMRC_INVALID_HANDLE, "Message handle is NULL.");
  refused("zemGetString(made-up)", zemGetString(madeUp, "b", &text, NULL, NULL, NULL),
          ZEMRC_INVALID_HANDLE, "Invalid field handle.");
  refused("zemFreeBuffer(NULL)", zemFreeBuffer(NULL, NULL, NULL), ZEMRC_INVALID_BUFFER,
          "Pointer is NULL.");
  memset(&options, 0, sizeof options);
  options.Signature = ZEMMSGOPT_SIGNATURE;
  options.Version = 1;
  refused("zemParseMessage(unknown format)",
          zemParseMessage("NoSuchFormat", xml, -1, &options, NULL, &message), VOBRC_UNKNOWN_OBJECT,
          "Unknown object: ':ns1:NoSuchFormat'");

  if (failures) return 1;
  printf("zem handles done\n");
  return 0;
}
