/* A C99 program over the public handle API only: a record message and an
 * XML message parsed, walked, read, written and written out (into caller
 * storage and into library storage), freed, closed, and the thread
 * terminated. The record format "ID" (four characters) and its table TRIO
 * (exactly three) come from the directory file PYLDIR names. Exit status 0
 * when every check holds. */
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "testing/c_last_error.h"
#include "vela_test/c_check.h"
#include "zemhf/zemhf.h"

static ZEMERROR lastError(void) { return zemTestLastError(); }

/* The call succeeded; otherwise its error is shown. */
#define CALL(call)                                                         \
  do {                                                                     \
    if ((call) != 1) {                                                     \
      fprintf(stderr, "%s:%d: %s failed: %s\n", __FILE__, __LINE__, #call, \
              lastError().Error.ErrorMessage);                             \
      ++failures;                                                          \
    }                                                                      \
  } while (0)

static int lastMessageHas(const char* text) {
  const ZEMERROR error = lastError();
  return strstr(error.Error.ErrorMessage, text) != NULL;
}

static ZEMBUFFER buffer(char* storage, uint32_t size, uint32_t owner) {
  ZEMBUFFER record;
  memset(&record, 0, sizeof record);
  record.Signature = ZEMBUFFER_SIGNATURE;
  record.Version = 2;
  record.Buffer = storage;
  record.BufferLength = size;
  record.Owner = owner;
  record.Encoding.Signature = ZEMENC_SIGNATURE;
  record.Encoding.Version = 2;
  return record;
}

/* The documented sizes and offsets, as a C compiler lays the records out. */
static void layout(void) {
  CHECK(sizeof(ZEMERROR) == 1128 && sizeof(ZEMERROR_V1) == 872);
  CHECK(offsetof(ZEMERROR, Secondary) == 568 && offsetof(ZEMERROR_V1, Secondary) == 440);
  CHECK(offsetof(ZEMERRORINFO, ErrorMessage) == 28 && offsetof(ZEMERRORINFO, Location) == 429);
  CHECK(sizeof(ZEMENC) == 76 && offsetof(ZEMENC, ByteOrder) == 72);
  CHECK(sizeof(ZEMBUFFER) == ZEMBUFFER_SIZE_V2 &&
        offsetof(ZEMBUFFER, Encoding) == ZEMBUFFER_SIZE_V1);
  CHECK(offsetof(ZEMBUFFER, Buffer) == 8 && offsetof(ZEMBUFFER, Owner) == 24);
  CHECK(sizeof(ZEMMSGOPT) == ZEMMSGOPT_SIZE_V3 && offsetof(ZEMMSGOPT, NsUri) == ZEMMSGOPT_SIZE_V2);
  CHECK(offsetof(ZEMMSGOPT, Encoding) == ZEMMSGOPT_SIZE_V1 && offsetof(ZEMMSGOPT, Reserved) == 88);
  CHECK(sizeof(ZEMEXTOPT) == ZEMEXTOPT_SIZE_V2 && sizeof(ZEMINITOPT) == ZEMINITOPT_SIZE_V1);
  CHECK(sizeof(ZEMFLDOPT) == ZEMFLDOPT_SIZE_V3 &&
        offsetof(ZEMFLDOPT, Property) == ZEMFLDOPT_SIZE_V2);
  CHECK(sizeof(ZEMFIELDINFO) == ZEMFIELDINFO_SIZE_V3 && offsetof(ZEMFIELDINFO, LocalPart) == 560);
  CHECK(offsetof(ZEMFIELDINFO, Flags) == ZEMFIELDINFO_SIZE_V1 &&
        offsetof(ZEMFIELDINFO, LocalPartLen) == ZEMFIELDINFO_SIZE_V2);
  CHECK(offsetof(ZEMFIELDINFO, NumOfFields) == 552 && offsetof(ZEMFIELDINFO, NsUri) == 592);
  CHECK(sizeof(ZEMMSGINFO) == ZEMMSGINFO_SIZE_V1 && offsetof(ZEMMSGINFO, XmlDocName) == 272);
  CHECK(sizeof(ZEMDATE) == 60 && offsetof(ZEMDATE, TimeZoneType) == 48);
  CHECK(sizeof(ZEMQNAME) == ZEMQNAME_SIZE_V1 && offsetof(ZEMQNAME, Name) == 56);
  CHECK(sizeof(ZEMDURATION) == 40 && offsetof(ZEMDURATION, Milliseconds) == 36);
  CHECK(sizeof(ZEMARRAYVALUE) == ZEMARRAYVALUE_SIZE_V1 && offsetof(ZEMARRAYVALUE, Value) == 24);
  CHECK(offsetof(ZEMARRAYVALUE, IsEmpty) == 40);
  /* The signature's first character is its most significant byte. */
  CHECK(ZEMERROR_SIGNATURE == 0x454D4552u);
}

static void recordMessage(void) {
  ZEMHANDLE message = NULL;
  const char* value = NULL;
  uint32_t length = 0;
  char storage[16];
  char small[2];
  ZEMBUFFER out;

  CALL(zemParseMessage("ID", "AB7D", -1, NULL, NULL, &message));
  CALL(zemGetString(message, NULL, &value, &length, NULL, NULL));
  CHECK(value != NULL && length == 4 && memcmp(value, "AB7D", 4) == 0);
  CALL(zemSetString(message, NULL, "WXYZ", -1, NULL, NULL));

  /* Into caller storage, without AUTO_ALLOC. */
  out = buffer(storage, sizeof storage, ZEMBUFFER_OWNER_USER);
  CALL(zemExtractMessageData(message, NULL, &out, NULL));
  CHECK(out.Buffer == storage && out.Owner == ZEMBUFFER_OWNER_USER);
  CHECK(out.DataLength == 4 && memcmp(storage, "WXYZ", 4) == 0);
  /* A record without a code page is written in the native record page. */
  CHECK(strcmp(out.Encoding.CodePage, "windows-1252") == 0);

  /* Too small and no AUTO_ALLOC: refused, the storage comes back. */
  out = buffer(small, sizeof small, ZEMBUFFER_OWNER_USER);
  CHECK(zemExtractMessageData(message, NULL, &out, NULL) == 0);
  CHECK(out.Buffer == small && out.Owner == ZEMBUFFER_OWNER_USER && out.BufferLength == 2);
  CHECK(lastError().Error.ReturnCode == 20000);

  CALL(zemCloseHandle(&message, NULL, NULL));
  CHECK(message == NULL);
}

/* A table of a fixed count refuses a longer length at the call, with the
 * index error, and keeps its count; so does a run of elements that reaches
 * past it, and the message stays writable. */
static void fixedTable(void) {
  ZEMHANDLE message = NULL;
  uint32_t length = 0;
  const char* run[] = {"XXXX", "YYYY", "ZZZZ"};
  ZEMARRAYVALUE elements;
  char storage[16];
  ZEMBUFFER out;

  CALL(zemParseMessage("TRIO", "AAAABBBBCCCC", -1, NULL, NULL, &message));
  CHECK(zemSetArrayLength(message, "id", 4, NULL, NULL) == 0);
  CHECK(lastError().Error.ReturnCode == 20203 && lastMessageHas("Array length is out of range: 4"));
  CHECK(zemSetArrayLength(message, "id", 0xFFFFFFFFu, NULL, NULL) == 0);
  CHECK(lastError().Error.ReturnCode == 20203);
  CALL(zemGetArrayLength(message, "id", &length, NULL, NULL));
  CHECK(length == 3);
  CALL(zemSetArrayLength(message, "id", 3, NULL, NULL));

  memset(&elements, 0, sizeof elements);
  elements.Signature = ZEMARRAYVALUE_SIGNATURE;
  elements.Version = 1;
  elements.ValueType = ZEMARRAYVALUE_TYPE_STRING;
  elements.Index = 1;
  elements.Counter = 3;
  elements.Value.StringValue = run;
  CHECK(zemSetArrayValue(message, "id", NULL, &elements, NULL) == 0);
  CHECK(lastError().Error.ReturnCode == 20203 &&
        lastMessageHas("Invalid array index: 3. The array holds at most 3 elements."));
  CALL(zemGetArrayLength(message, "id", &length, NULL, NULL));
  CHECK(length == 3);
  out = buffer(storage, sizeof storage, ZEMBUFFER_OWNER_USER);
  CALL(zemExtractMessageData(message, NULL, &out, NULL));
  CHECK(out.DataLength == 12 && memcmp(storage, "AAAAXXXXYYYY", 12) == 0);
  CALL(zemCloseHandle(&message, NULL, NULL));
}

static void xmlMessage(void) {
  static const char xml[] = "<order><id>7</id><line>a</line><line>b</line></order>";
  ZEMMSGOPT opt;
  ZEMEXTOPT ext;
  ZEMHANDLE message = NULL;
  ZEMHANDLE line = NULL;
  ZEMMSGINFO info;
  ZEMFIELDINFO field;
  const char* value = NULL;
  int32_t id = 0;
  uint32_t i;
  uint32_t lines = 0;
  ZEMBUFFER out;
  char* caller;

  memset(&opt, 0, sizeof opt);
  opt.Signature = ZEMMSGOPT_SIGNATURE;
  opt.Version = 1;
  opt.Options = ZEMMSGOPT_STANDALONE;
  CALL(zemParseMessage(NULL, xml, (int32_t)strlen(xml), &opt, NULL, &message));

  /* Walk: the message, then each child field by position. */
  memset(&info, 0, sizeof info);
  info.Signature = ZEMMSGINFO_SIGNATURE;
  info.Version = 1;
  CALL(zemGetMessageInfo(message, NULL, &info));
  /* id, and line (an array of two). */
  CHECK(strcmp(info.XmlDocName, "order") == 0 && info.NumOfFields == 2);
  for (i = 0; i < info.NumOfFields; ++i) {
    memset(&field, 0, sizeof field);
    field.Signature = ZEMFIELDINFO_SIGNATURE;
    field.Version = 3;
    CALL(zemGetFieldInfo(message, NULL, (int32_t)i, NULL, &field));
    CHECK(strcmp(field.Name, i == 0 ? "id" : "line") == 0);
  }
  CALL(zemGetArrayLength(message, "line", &lines, NULL, NULL));
  CHECK(lines == 2);

  /* Read and write through a field handle and by name. */
  CALL(zemGetField(message, "line", 1, NULL, NULL, &line));
  CALL(zemGetString(line, NULL, &value, NULL, NULL, NULL));
  CHECK(value != NULL && strcmp(value, "b") == 0);
  CALL(zemSetString(line, NULL, "c", -1, NULL, NULL));
  CALL(zemGetInt32(message, "id", &id, NULL, NULL));
  CHECK(id == 7);
  CALL(zemSetInt32(message, "id", 8, NULL, NULL));

  /* Into library storage. */
  memset(&ext, 0, sizeof ext);
  ext.Signature = ZEMEXTOPT_SIGNATURE;
  ext.Version = 1;
  ext.Options = ZEMEXTOPT_AUTO_ALLOC | ZEMEXTOPT_NO_MARGINS;
  out = buffer(NULL, 0, ZEMBUFFER_OWNER_LIBRARY);
  CALL(zemExtractMessageData(message, &ext, &out, NULL));
  CHECK(out.Owner == ZEMBUFFER_OWNER_LIBRARY && out.Buffer != NULL);
  if (out.Buffer) {
    char* text = (char*)malloc(out.DataLength + 1);
    memcpy(text, out.Buffer, out.DataLength);
    text[out.DataLength] = '\0';
    CHECK(strstr(text, "<id>8</id><line>a</line><line>c</line>") != NULL);
    free(text);
  }
  CALL(zemFreeBuffer(&out, NULL, NULL));
  CHECK(out.Buffer == NULL);

  /* Storage the caller allocated is no library storage. */
  caller = (char*)malloc(8);
  out = buffer(caller, 8, ZEMBUFFER_OWNER_LIBRARY);
  CHECK(zemFreeBuffer(&out, NULL, NULL) == 0);
  CHECK(lastMessageHas("Invalid pointer value."));
  free(caller);

  CALL(zemCloseHandle(&message, NULL, NULL));
  CHECK(zemCloseHandle(&message, NULL, NULL) == 0);
  CHECK(lastMessageHas("Field handle is NULL."));
}

int main(void) {
  layout();
  CALL(zemInitialize(NULL, NULL));
  recordMessage();
  fixedTable();
  xmlMessage();
  CALL(zemTerminate(NULL, NULL));
  CHECK(zemTerminate(NULL, NULL) == 0);
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  return failures == 0 ? 0 : 1;
}
