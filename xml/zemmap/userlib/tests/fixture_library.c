/* User function libraries of the tests, written in C against the public
 * headers only, as a customer would. One source, one library per variant
 * (see the test CMake): the text a function returns tells which library
 * answered. */
#include <stdatomic.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "zemconv/zemfunlib.h"
#include "zemhf/zemhf.h"

#define EXPORT __attribute__((visibility("default")))
/* Helpers that some variants do not use. */
#define SHARED __attribute__((unused))

/* Every library built from this source carries its own pair of counters, so a test reads the
   numbers of the one library it looks up. They are atomic because evaluations may run on several
   threads at once. */
static atomic_int g_inits;
static atomic_int g_evals;

/* Counters the tests read through dlsym. */
EXPORT int uflInitCount(void) { return atomic_load(&g_inits); }
EXPORT int uflEvalCount(void) { return atomic_load(&g_evals); }

/* Stores into the handle the engine supplied and passes on the API's status, so a store that fails
   makes the calling function report failure too. */
SHARED static int32_t answer(ZEMFUNRESULT* result, const char* text) {
  return zemSetString(result->Handle, NULL, text, -1, NULL, NULL);
}

/* An Eval or entry function can return no more than a success flag, so the text for the user
   travels through the API's last error instead. Both the main and the secondary block get a
   signature and version; whatever is not set here stays zero from the memset. */
SHARED static void setLastError(const char* text) {
  ZEMERROR error;
  memset(&error, 0, sizeof error);
  error.Signature = ZEMERROR_SIGNATURE;
  error.Version = 2;
  error.Error.Signature = error.Secondary.Signature = ZEMERRORINFO_SIGNATURE;
  error.Error.Version = error.Secondary.Version = 2;
  error.Error.ReturnCode = 1;
  strncpy(error.Error.ErrorMessage, text, ZEMERROR_MESSAGE_LENGTH);
  zemSetLastError(&error);
}

/* UFL_ANSWER comes from the build, which is how libraries that declare the same function name can
   be told apart by their reply. */
SHARED static int32_t named(ZEMFUNCALL* call, ZEMFUNRESULT* result) {
  (void)call;
  atomic_fetch_add(&g_evals, 1);
  return answer(result, UFL_ANSWER);
}

/* The macro takes the argument array before its count, while the record wants the count first.
   FUN("uflShout", shout, 1, 3, kText, 1, ...) therefore declares one to three arguments, of which
   one has a declared type. */
#define FUN(name, eval, min, max, args, count, result) \
  { ZEMFUN_SIGNATURE, 1, name, NULL, eval, min, max, count, args, result }

#if defined(UFL_MAIN)
static int32_t shout(ZEMFUNCALL* call, ZEMFUNRESULT* result) {
  const char* text = NULL;
  char out[256];
  atomic_fetch_add(&g_evals, 1);
  if (!zemGetString(call->Args[0], NULL, &text, NULL, NULL, NULL)) return 0;
  /* Two bytes are held back, one for the "!" and one for the terminator. At most 254 characters
     land in out[0] to out[253], the "!" then goes to out[254] at the latest and the terminator to
     out[255]; longer text is cut. */
  strncpy(out, text, sizeof out - 2);
  out[sizeof out - 2] = '\0';
  strcat(out, "!");
  return answer(result, out);
}

/* Fails in two ways: without an argument it leaves no last error, so the engine has to supply a
   text, and with one the argument itself becomes the error text. */
static int32_t failWith(ZEMFUNCALL* call, ZEMFUNRESULT* result) {
  const char* text = NULL;
  (void)result;
  atomic_fetch_add(&g_evals, 1);
  if (call->NumOfArgs == 0) return 0; /* no text at all */
  /* The status is not looked at because text stays NULL when nothing could be read, and the next
     line turns that into an empty message. */
  zemGetString(call->Args[0], NULL, &text, NULL, NULL, NULL);
  setLastError(text != NULL ? text : "");
  return 0;
}

/* "null" when the first argument came as a NULL handle. */
static int32_t handleKind(ZEMFUNCALL* call, ZEMFUNRESULT* result) {
  atomic_fetch_add(&g_evals, 1);
  return answer(result, call->Args[0] == NULL ? "null" : "value");
}

/* Reports success with the supplied handle still in place. Under a declaration of ZEMVALTYPE_NONE
   the engine takes that as a returned value and raises an error. */
static int32_t leaveHandle(ZEMFUNCALL* call, ZEMFUNRESULT* result) {
  (void)call;
  (void)result;
  atomic_fetch_add(&g_evals, 1);
  return 1;
}

static int32_t clearHandle(ZEMFUNCALL* call, ZEMFUNRESULT* result) {
  (void)call;
  atomic_fetch_add(&g_evals, 1);
  /* Success with a NULL handle is how a function gives no value; the expression then yields
     NOTHING. */
  result->Handle = NULL;
  return 1;
}

/* Serves two declarations: under uflDate the text clashes with the declared date, under uflAny it
   is accepted as it is. */
static int32_t notADate(ZEMFUNCALL* call, ZEMFUNRESULT* result) {
  (void)call;
  atomic_fetch_add(&g_evals, 1);
  return answer(result, "no date");
}

/* "<length>:<sku of the first element>" of an array of groups. */
static int32_t describeArray(ZEMFUNCALL* call, ZEMFUNRESULT* result) {
  uint32_t length = 0;
  ZEMHANDLE first = NULL;
  const char* sku = NULL;
  char out[64];
  atomic_fetch_add(&g_evals, 1);
  if (!zemGetArrayLength(call->Args[0], NULL, &length, NULL, NULL)) return 0;
  /* A NULL path with index 0 selects the first element of the array itself; the sku is then read
     relative to that element. Three lines starting with AAA001 give "3:AAA001". */
  if (!zemGetField(call->Args[0], NULL, 0, NULL, NULL, &first)) return 0;
  if (!zemGetString(first, "sku", &sku, NULL, NULL, NULL)) return 0;
  snprintf(out, sizeof out, "%u:%s", (unsigned)length, sku);
  return answer(result, out);
}

/* The first argument as text, whatever form it came in. */
static int32_t echo(ZEMFUNCALL* call, ZEMFUNRESULT* result) {
  const char* text = NULL;
  atomic_fetch_add(&g_evals, 1);
  if (!zemGetString(call->Args[0], NULL, &text, NULL, NULL, NULL)) return 0;
  return answer(result, text);
}

/* A message of its own, parsed from XML, handed back in place of the
 * engine's; the library closes it when asked (the engine never does). */
static ZEMHANDLE g_document;

EXPORT void uflCloseDocument(void) {
  if (g_document != NULL) zemCloseHandle(&g_document, NULL, NULL);
}

static int32_t document(ZEMFUNCALL* call, ZEMFUNRESULT* result) {
  static const char kXml[] = "<r>hello</r>";
  ZEMMSGOPT opt;
  (void)call;
  atomic_fetch_add(&g_evals, 1);
  memset(&opt, 0, sizeof opt);
  opt.Signature = ZEMMSGOPT_SIGNATURE;
  opt.Version = 1;
  opt.Options = ZEMMSGOPT_STANDALONE;
  /* One variable holds one message, so the message of the previous call must be closed before the
     parse stores a new handle. A value still held from that earlier call must not be used
     afterwards. */
  uflCloseDocument();
  if (!zemParseMessage(NULL, kXml, -1, &opt, NULL, &g_document)) return 0;
  result->Handle = g_document;
  return 1;
}

static int32_t init(ZEMFUNLIB* library) {
  (void)library;
  atomic_fetch_add(&g_inits, 1);
  return 1;
}

/* A declaration may list fewer typed arguments than the function accepts: uflShout takes up to
   three but types just this one. */
static const ZEMFUNARG kText[] = {{ZEMFUNARG_SIGNATURE, 1, "text", NULL, ZEMVALTYPE_STRING}};
static const ZEMFUNARG kNumber[] = {{ZEMFUNARG_SIGNATURE, 1, "n", NULL, ZEMVALTYPE_INT64}};
/* Same Eval as with kNumber; the added NOTHING bit alone decides whether the engine calls it for a
   missing value. */
static const ZEMFUNARG kNumberOrNothing[] = {
    {ZEMFUNARG_SIGNATURE, 1, "n", NULL, ZEMVALTYPE_INT64 | ZEMVALTYPE_NOTHING}};

/* ARRAY without SINGLE takes arrays and refuses a lone value; kTextOrTexts below sets both bits to
   take either. */
static const ZEMFUNARG kGroups[] = {
    {ZEMFUNARG_SIGNATURE, 1, "lines", NULL, ZEMVALTYPE_ARRAY | ZEMVALTYPE_GROUP}};
static const ZEMFUNARG kTexts[] = {
    {ZEMFUNARG_SIGNATURE, 1, "texts", NULL, ZEMVALTYPE_ARRAY | ZEMVALTYPE_STRING}};
static const ZEMFUNARG kTextOrTexts[] = {
    {ZEMFUNARG_SIGNATURE, 1, "text", NULL,
     ZEMVALTYPE_SINGLE | ZEMVALTYPE_ARRAY | ZEMVALTYPE_STRING}};

/* Tests address entries by position (0 is uflShout, 1 and 2 are altered in a cloned definition)
   and expect 15 in total, so a new function belongs at the end and changes those counts. */
static ZEMFUN kFunctions[] = {
    FUN("uflShout", shout, 1, 3, kText, 1, ZEMVALTYPE_STRING),
    FUN("uflFail", failWith, 0, 1, kText, 1, ZEMVALTYPE_STRING),
    FUN("uflKind", handleKind, 1, 1, kNumber, 1, ZEMVALTYPE_STRING),
    FUN("uflKindOrNothing", handleKind, 1, 1, kNumberOrNothing, 1, ZEMVALTYPE_STRING),
    FUN("uflNoValue", leaveHandle, 0, 0, NULL, 0, ZEMVALTYPE_NONE),
    FUN("uflNothing", clearHandle, 0, 0, NULL, 0, ZEMVALTYPE_NONE),
    FUN("uflDate", notADate, 0, 0, NULL, 0, ZEMVALTYPE_DATE),
    FUN("uflAny", notADate, 0, 0, NULL, 0, ZEMVALTYPE_ANY),
    FUN("uflWho", named, 0, 0, NULL, 0, ZEMVALTYPE_STRING),
    FUN("uflNearest", named, 0, 0, NULL, 0, ZEMVALTYPE_STRING),
    FUN("uflDefaultFirst", named, 0, 0, NULL, 0, ZEMVALTYPE_STRING),
    FUN("uflLines", describeArray, 1, 1, kGroups, 1, ZEMVALTYPE_STRING),
    FUN("uflTexts", echo, 1, 1, kTexts, 1, ZEMVALTYPE_STRING),
    FUN("uflTextOrTexts", echo, 1, 1, kTextOrTexts, 1, ZEMVALTYPE_STRING),
    FUN("uflDocument", document, 0, 0, NULL, 0, ZEMVALTYPE_XMLELEM),
};
/* The closing NULL marks the end of the list, since the library record carries no count. A
   function missing here is not published even if kFunctions has it. */
static ZEMFUN* kTable[] = {&kFunctions[0],  &kFunctions[1],  &kFunctions[2],  &kFunctions[3],
                           &kFunctions[4],  &kFunctions[5],  &kFunctions[6],  &kFunctions[7],
                           &kFunctions[8],  &kFunctions[9],  &kFunctions[10], &kFunctions[11],
                           &kFunctions[12], &kFunctions[13], &kFunctions[14], NULL};
#define UFL_VERSION 1
#define UFL_INIT init
#elif defined(UFL_BAD_EVAL)
static ZEMFUN kFunctions[] = {FUN("uflBroken", NULL, 0, 0, NULL, 0, ZEMVALTYPE_STRING)};
static ZEMFUN* kTable[] = {&kFunctions[0], NULL};
/* This version is reported as invalid alongside the NULL Eval above, so one library yields two
   collected problems. */
#define UFL_VERSION 2
#define UFL_INIT NULL
#else
/* A library that only says who it is. */
static ZEMFUN kFunctions[] = {FUN(UFL_FUNCTION, named, 0, 0, NULL, 0, ZEMVALTYPE_STRING),
                              FUN(UFL_SECOND, named, 0, 0, NULL, 0, ZEMVALTYPE_STRING)};
/* Both names come from the build and share one Eval, so either function gives the same answer. */
static ZEMFUN* kTable[] = {&kFunctions[0], &kFunctions[1], NULL};
#define UFL_VERSION 1
#define UFL_INIT NULL
#endif

/* Static storage keeps the record valid after the entry function has returned its address. The
   variants that refuse or export data never refer to it. */
SHARED static ZEMFUNLIB kLibrary = {
    ZEMFUNLIB_SIGNATURE, UFL_VERSION, 2, "test library", kTable, UFL_INIT, NULL};

#if defined(UFL_DATA_ENTRY)
/* The entry's name on a variable: calling it would jump into data. */
EXPORT int32_t zemFunLibEntry = 1;
#else
EXPORT int32_t zemFunLibEntry(ZEMFUNLIB** library) {
#if defined(UFL_REFUSE)
  (void)library;
  /* The text has to be set before the zero return, as the loader adds it to its own message as the
     user message. */
  setLastError("no licence");
  return 0;
#else
  *library = &kLibrary;
  return 1;
#endif
}
#endif
