/* A user's C program over the handle API alone: each record of the files
 * it is given (records of LENGTH bytes of FORMAT, as a COBOL program wrote
 * them) is parsed and written out again, and copied field by field through
 * the typed getters and setters into a message made empty; both must give
 * the record's bytes. LENGTH 0: records of varying length, each after
 * GnuCOBOL's header of four bytes. Exit status 0 when every record came
 * back.
 *   road_c FORMAT LENGTH FILE... */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "testing/c_last_error.h"
#include "zemhf/zemhf.h"

static int failures = 0;

static int called(int result, const char* what, const char* field) {
  if (result == 1) return 1;
  fprintf(stderr, "FAIL: %s %s: %s\n", what, field, zemTestLastError().Error.ErrorMessage);
  ++failures;
  return 0;
}

/* The message's bytes in out (size bytes); their count, or -1. */
static long written(ZEMHANDLE message, char* out, uint32_t size) {
  ZEMBUFFER buffer;
  memset(&buffer, 0, sizeof buffer);
  buffer.Signature = ZEMBUFFER_SIGNATURE;
  buffer.Version = 1;
  buffer.Buffer = out;
  buffer.BufferLength = size;
  if (!called(zemExtractMessageData(message, NULL, &buffer, NULL), "write out", "")) return -1;
  return (long)buffer.DataLength;
}

static int isUnsigned(uint32_t numericType) {
  return numericType == 100 || numericType == 102 || numericType == 104 || numericType == 109;
}

static int isSigned(uint32_t numericType) {
  return numericType == 101 || numericType == 103 || numericType == 105 || numericType == 110;
}

static int isFloating(uint32_t numericType) { return numericType == 108 || numericType == 111; }

/* The object API's flag of an array field (ZEMFIELDINFO Flags). */
enum { kArrayFlag = 0x02 };

/* One field's value from one message into the other, read and written as
 * the field's own kind: bytes, UTF-16 text, 64-bit integers, doubles, and
 * decimals as their text; a table or a group as a whole. */
static void copyField(ZEMHANDLE from, ZEMHANDLE to, const ZEMFIELDINFO* info) {
  const char* name = info->Name;
  uint32_t length = 0;
  if ((info->Flags & kArrayFlag) || info->Type == ZEMFIELD_TYPE_GROUP) {
    ZEMHANDLE whole = NULL;
    if (called(zemGetField(from, name, -1, NULL, NULL, &whole), "get the field", name))
      called(zemSetField(to, name, whole, NULL, NULL), "set the field", name);
  } else if (info->Type == ZEMFIELD_TYPE_BINARY) {
    const void* bytes = NULL;
    if (called(zemGetBinary(from, name, &bytes, &length, NULL, NULL), "get bytes", name))
      called(zemSetBinary(to, name, bytes, length, NULL, NULL), "set bytes", name);
  } else if (info->Type == ZEMFIELD_TYPE_STRING) {
    const ZEMUCHAR* text = NULL;
    if (called(zemGetUString(from, name, &text, &length, NULL, NULL), "get text", name))
      called(zemSetUString(to, name, text, (int32_t)length, NULL, NULL), "set text", name);
  } else if (info->Type == ZEMFIELD_TYPE_NUMBER && isUnsigned(info->NumericType)) {
    ZEMUINT64 value = 0;
    if (called(zemGetUInt64(from, name, &value, NULL, NULL), "get unsigned", name))
      called(zemSetUInt64(to, name, value, NULL, NULL), "set unsigned", name);
  } else if (info->Type == ZEMFIELD_TYPE_NUMBER && isSigned(info->NumericType)) {
    ZEMINT64 value = 0;
    if (called(zemGetInt64(from, name, &value, NULL, NULL), "get signed", name))
      called(zemSetInt64(to, name, value, NULL, NULL), "set signed", name);
  } else if (info->Type == ZEMFIELD_TYPE_NUMBER && isFloating(info->NumericType)) {
    double value = 0;
    if (called(zemGetDouble(from, name, &value, NULL, NULL), "get double", name))
      called(zemSetDouble(to, name, value, NULL, NULL), "set double", name);
  } else if (info->Type == ZEMFIELD_TYPE_NUMBER) {
    const char* text = NULL;
    ZEMFLDOPT asNumber;
    memset(&asNumber, 0, sizeof asNumber);
    asNumber.Signature = ZEMFLDOPT_SIGNATURE;
    asNumber.Version = 1;
    asNumber.Options = ZEMFLDOPT_AS_NUMBER;
    if (called(zemGetString(from, name, &text, &length, NULL, NULL), "get decimal", name))
      called(zemSetString(to, name, text, (int32_t)length, &asNumber, NULL), "set decimal", name);
  } else {
    fprintf(stderr, "FAIL: %s is of a kind this program does not copy (%u)\n", name,
            (unsigned)info->Type);
    ++failures;
  }
}

static void expectSame(const char* what, const char* record, uint32_t length, const char* out,
                       long count, long index) {
  long at = 0;
  if (count < 0) return;
  while (at < count && at < (long)length && out[at] == record[at]) ++at;
  if (count == (long)length && at == count) return;
  fprintf(stderr, "FAIL: record %ld %s: %ld bytes, the first different at byte %ld\n", index, what,
          count, at);
  ++failures;
}

static void oneRecord(const char* format, const char* record, uint32_t length, long index) {
  ZEMHANDLE parsed = NULL;
  ZEMHANDLE copy = NULL;
  ZEMMSGINFO info;
  uint32_t i;
  char out[65536];
  if (!called(zemParseMessage(format, record, (int32_t)length, NULL, NULL, &parsed), "parse",
              format))
    return;
  expectSame("parsed and written out", record, length, out, written(parsed, out, sizeof out),
             index);
  memset(&info, 0, sizeof info);
  info.Signature = ZEMMSGINFO_SIGNATURE;
  info.Version = 1;
  if (called(zemCreateMessage(format, NULL, NULL, &copy), "create", format) &&
      called(zemGetMessageInfo(parsed, NULL, &info), "describe", format)) {
    for (i = 0; i < info.NumOfFields; ++i) {
      ZEMFIELDINFO field;
      memset(&field, 0, sizeof field);
      field.Signature = ZEMFIELDINFO_SIGNATURE;
      field.Version = 2;
      if (called(zemGetFieldInfo(parsed, NULL, (int32_t)i, NULL, &field), "describe field", ""))
        copyField(parsed, copy, &field);
    }
    expectSame("copied field by field", record, length, out, written(copy, out, sizeof out), index);
  }
  zemCloseHandle(&copy, NULL, NULL);
  zemCloseHandle(&parsed, NULL, NULL);
}

/* The records of a file: records of length bytes one after the other, or
 * with length 0 records of varying length as GnuCOBOL writes them, each
 * after a header of its length in two big-endian bytes and two zero
 * bytes. The count of records, or -1 when the file holds no whole ones. */
static long eachRecord(const char* format, const unsigned char* data, size_t size, long length,
                       long index) {
  size_t at = 0;
  long count = 0;
  while (at < size) {
    size_t bytes = (size_t)length;
    if (length == 0) {
      if (size - at < 4 || data[at + 2] != 0 || data[at + 3] != 0) return -1;
      bytes = (size_t)data[at] * 256u + data[at + 1];
      at += 4;
    }
    if (size - at < bytes) return -1;
    oneRecord(format, (const char*)data + at, (uint32_t)bytes, index + count);
    at += bytes;
    ++count;
  }
  return count;
}

int main(int argc, char** argv) {
  long length;
  long records = 0;
  int file;
  if (argc < 4 || (length = atol(argv[2])) < 0 || length > 65536) {
    fprintf(stderr, "usage: road_c FORMAT LENGTH FILE...\n");
    return 2;
  }
  for (file = 3; file < argc; ++file) {
    static unsigned char data[1 << 20];
    size_t size;
    long count;
    FILE* in = fopen(argv[file], "rb");
    if (!in) {
      fprintf(stderr, "FAIL: cannot read %s\n", argv[file]);
      return 1;
    }
    size = fread(data, 1, sizeof data, in);
    if (size == sizeof data && fgetc(in) != EOF) {
      fprintf(stderr, "FAIL: %s holds more than %lu bytes\n", argv[file],
              (unsigned long)sizeof data);
      fclose(in);
      return 1;
    }
    fclose(in);
    count = eachRecord(argv[1], data, size, length, records);
    if (count < 0) {
      fprintf(stderr, "FAIL: %s holds no whole records\n", argv[file]);
      return 1;
    }
    records += count;
  }
  zemTerminate(NULL, NULL);
  if (failures == 0) printf("road_c: %ld records came back\n", records);
  return failures == 0 ? 0 : 1;
}
