/* A C99 program over the public service functions only: a condition and
 * an expression list checked, the format list read and each listed name
 * used again for its fields and a sample message, everything freed. The
 * directory PYLDIR names holds the test formats. Exit status 0 when every
 * check holds. */
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "vela_test/c_check.h"
#include "zemspi/zemspi.h"

static void conditions(void) {
  char* errmsg = NULL;
  CHECK(zemSPIValidateCondition("REC", "id == \"ABCD\"", &errmsg) == 1);
  CHECK(errmsg == NULL);
  CHECK(zemSPIValidateCondition("REC", "id ==", &errmsg) == 0);
  CHECK(errmsg != NULL && strstr(errmsg, "ZEMRC_INVALID_EXPR") != NULL);
  zemSPIFreeError(errmsg);
  /* A field alone is a text, no condition; a field the record lacks fails. */
  errmsg = NULL;
  CHECK(zemSPIValidateCondition("REC", "id", &errmsg) == 0);
  CHECK(errmsg != NULL && strstr(errmsg, "Expression type is not boolean.") != NULL);
  zemSPIFreeError(errmsg);
  errmsg = NULL;
  CHECK(zemSPIValidateCondition("REC", "nope == \"ABCD\"", &errmsg) == 0);
  CHECK(errmsg != NULL && strstr(errmsg, "'nope'") != NULL);
  zemSPIFreeError(errmsg);
}

static void expressions(void) {
  ZEMSPIEXPR entries[2];
  ZEMSPIEXPRLIST list;
  char* errmsg = NULL;
  entries[0].formatName = "F4";
  entries[0].expression = "1";
  entries[1].formatName = "REC";
  entries[1].expression = "true";
  list.version = ZEMSPIEXPRLIST_VERSION_1;
  list.exprs = entries;
  list.numExprs = 2;
  CHECK(zemSPIValidateExpr("spi", &list, &errmsg) == 0);
  CHECK(errmsg != NULL && strncmp(errmsg, "Expressions 1 and 0 are not comparable.\n", 40) == 0);
  zemSPIFreeError(errmsg);
  list.numExprs = 1;
  CHECK(zemSPIValidateExpr("spi", &list, &errmsg) == 1);
  CHECK(errmsg == NULL);
}

static void formatsAgain(void) {
  char* errmsg = NULL;
  char** formats = zemSPIGetMsgFmts(&errmsg);
  size_t count = 0;
  CHECK(formats != NULL);
  if (!formats) {
    fprintf(stderr, "%s\n", errmsg ? errmsg : "(no text)");
    zemSPIFreeError(errmsg);
    return;
  }
  for (; formats[count]; ++count) {
    ZEMSPIFIELD** fields = zemSPIGetMsgFields(formats[count], &errmsg);
    char* message = NULL;
    uint32_t size = 0;
    CHECK(fields != NULL);
    zemSPIFreeFldArray(fields);
    if (strcmp(formats[count], ":spi:REC") == 0) {
      CHECK(zemSPIGenerateMessage(formats[count], &message, &size, &errmsg) == 1);
      CHECK(message != NULL && size == 31 && message[size] == '\0');
      zemSPIFree(message);
    }
  }
  CHECK(count == 10);
  zemSPIFreeFmtArray(formats);
}

static void fieldRecords(void) {
  ZEMSPIFIELD** fields = zemSPIGetMsgFields("REC", NULL);
  CHECK(fields != NULL);
  if (!fields) return;
  CHECK(fields[0] != NULL && fields[0]->signature == ZEMSPIFIELD_SIGNATURE &&
        fields[0]->version == ZEMSPIFIELD_VERSION_1 && strcmp(fields[0]->name, "id") == 0 &&
        fields[0]->kind == ZEMSPI_FIELD_STRING && fields[0]->minOccurs == 1 &&
        fields[0]->maxOccurs == 1);
  /* The bounds are the item's own; the repeating group gives none. */
  CHECK(fields[3] != NULL && strcmp(fields[3]->name, "lines.sku") == 0 &&
        fields[3]->kind == ZEMSPI_FIELD_STRING && fields[3]->minOccurs == 1 &&
        fields[3]->maxOccurs == 1);
  CHECK(fields[4] != NULL && strcmp(fields[4]->name, "lines.n") == 0 &&
        fields[4]->kind == ZEMSPI_FIELD_NUMBER && fields[5] == NULL);
  zemSPIFreeFldArray(fields);
}

int main(void) {
  conditions();
  expressions();
  formatsAgain();
  fieldRecords();
  zemSPIFree(NULL);
  zemSPIFreeError(NULL);
  zemSPIFreeFmtArray(NULL);
  zemSPIFreeFldArray(NULL);
  if (failures) fprintf(stderr, "%d check(s) failed\n", failures);
  return failures ? 1 : 0;
}
