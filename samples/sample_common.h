/* What the sample client and server share: the records they fill the same
 * way, the unit-of-work ends and the report of the last failure. */
#ifndef SAMPLE_COMMON_H
#define SAMPLE_COMMON_H

#include "pyl/pyl.h"

/* The format both sides name; the directory describes it. */
#define SAMPLE_FORMAT "DEMOREQ"
/* The order record the client sends with -o, and its length. */
#define SAMPLE_ORDER_FORMAT "DEMOORDER"
#define SAMPLE_ORDER_BYTES 49
/* The put profile the client's requests name. */
#define SAMPLE_PUT_PROFILE "DEMOPUT"

/* The last error of the calling thread as text, cut to size. */
void sample_last_error_text(char* text, uint32_t size);
void sample_report_failure(const char* step);
uint32_t sample_last_return_code(void);
void sample_appdef(PYLAPPDEF* appDef, const char* name);
void sample_message(PYLMSG* message, int32_t persistence);
void sample_set_data(PYLMSG* message, void* data, uint32_t length);
void sample_put_options(PYLPUTOPT* options, const char* profile);
void sample_get_options(PYLGETOPT* options, uint32_t bits, int32_t waitMillis);
int32_t sample_commit(HPYL handle);
int32_t sample_rollback(HPYL handle);
/* Nonzero when the only argument asks for help: -h, -? or --help. */
int sample_help_asked(int argc, char** argv);
/* A long option (--word): getopt would take it letter by letter; named
 * whole on standard error. Nonzero when there is one. */
int sample_long_option_refused(int argc, char** argv);
/* A whole decimal number into *value, named on standard error when the
 * text is none (strtol would read "abc" as 0, which some options take as
 * "no limit"). Nonzero when it reads. */
int sample_number_option(const char* program, int option, const char* text, long* value);

#endif
