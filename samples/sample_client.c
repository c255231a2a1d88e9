/* The sample client: sends N requests of a given size to the service, gets
 * each response by its correlation (the request's theme) and prints a
 * summary: sent, answered, lost, round trip median and 99th percentile,
 * requests per second.
 *   pyl_sample_client [-n requests] [-b bytes] [-o] [-r file -f format] [-p] [-v]
 *                     [-x] [-e element] [-s service] [-w wait-ms]
 * -o: fixed-format order records (format DEMOORDER) instead of bytes; the
 * inline services convert each to XML for the server and its answer back,
 * so the summary also gives conversions per second (two a round trip).
 * -r and -f: the user's own fixed-length records of `bytes` each, one
 * after the other in `file` (as a COBOL program writes them), in the
 * format `format`; request N sends record N modulo their count.
 * -p: persistent messages; -v: a progress line; -x: describe the first
 * request and its response. Exit status 0 when every request was answered
 * with its own bytes in its own format. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "sample_common.h"

#define MAX_REQUESTS 10000000L
#define MAX_BYTES (4L * 1024 * 1024)
/* Room for the trailers behind the response: a get clears the buffer
 * behind the message, so room much larger than the trailers costs every
 * get; trailers that need more cost a second transport get. */
#define TRAILER_ROOM 8192L
/* The most an answer may need: the XML of a record the client's own inline
 * services convert back is many times the record's length. */
#define MAX_ANSWER (MAX_BYTES * 16)

/* Where the responses go, grown when one needs more. */
typedef struct Answer {
  char* bytes;
  long size;
} Answer;

/* What every request's put starts from, made once: the calls may write
 * into their records, so each request takes a copy. */
typedef struct Templates {
  PYLSERVICE service;
  PYLPUTOPT putOptions;
  char* pattern;
  char* records;
  long recordCount;
} Templates;

typedef struct Settings {
  long requests;
  long bytes;
  int orders;
  const char* recordFile;
  const char* format;
  int32_t persistence;
  int progress;
  int describe;
  const char* element;
  const char* service;
  int32_t waitMillis;
} Settings;

static double now_micros(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a;
  const double y = *(const double*)b;
  return (x > y) - (x < y);
}

/* The value below which `share` of the sorted samples lie. */
static double percentile(const double* sorted, long count, double share) {
  long index;
  if (count == 0) return 0;
  index = (long)(share * (double)(count - 1) + 0.5);
  return sorted[index];
}

static void print_id(const char* label, const uint8_t* id) {
  int i;
  printf("  %s ", label);
  for (i = 0; i < PYL_ID_SIZE; ++i) printf("%02x", id[i]);
  printf("\n");
}

static void describe(const char* what, const PYLMSG* message) {
  char priority[32];
  if (message->Priority == PYL_FROM_PROFILE)
    snprintf(priority, sizeof priority, "from the put profile");
  else
    snprintf(priority, sizeof priority, "%d", message->Priority);
  printf("%s: type %d, %d bytes, format %s, persistence %d, priority %s\n", what, message->MsgType,
         message->MsgLen, message->FormatName, message->Persistence, priority);
  print_id("message id", message->MsgId);
  print_id("correl id ", message->CorrelId);
  if (message->TagBuffer.pBuffer && message->TagLen > 0)
    printf("  tag %d bytes\n", message->TagLen);
}

/* The repeated pattern of a request's bytes, made once: byte i is
 * 'a' + i % 26, a division a byte, which cost the client a fifth of its
 * instructions a request when done for every request. */
static void fill_pattern(char* pattern, long bytes) {
  long i;
  for (i = 0; i < bytes; ++i) pattern[i] = (char)('a' + i % 26);
}

/* The request's bytes: "request N " (N not negative), then the pattern;
 * the head is bounded as snprintf bounds it (cut to the room, its last
 * byte a NUL). */
static void fill(char* data, const char* pattern, long bytes, long number) {
  char digits[20];
  char head[8 + sizeof digits + 1];
  int count = 0, i;
  long length;
  do digits[count++] = (char)('0' + number % 10);
  while ((number /= 10) > 0);
  memcpy(head, "request ", 8);
  for (i = 0; i < count; ++i) head[8 + i] = digits[count - 1 - i];
  head[8 + count] = ' ';
  length = 9 + count;
  memcpy(data, pattern, (size_t)bytes);
  if (length < bytes) {
    memcpy(data, head, (size_t)length);
  } else {
    memcpy(data, head, (size_t)(bytes - 1));
    data[bytes - 1] = '\0';
  }
}

/* `value` as `width` decimal digits, zero padded (the caller keeps it in
 * range). Written by hand: formatting with snprintf cost the client more
 * than a tenth of its own work per request. */
static void put_digits(char* at, long value, int width) {
  int i;
  for (i = width - 1; i >= 0; --i, value /= 10) at[i] = (char)('0' + value % 10);
}

/* Order number `number` in the record format DEMOORDER: id (8), customer
 * (16, blank padded), article (6), quantity (5 zoned digits), unit price (7
 * packed digits, 2 of them decimals, sign nibble C) and day (YYYY-MM-DD). */
static void fill_order(char* record, long number) {
  static const char* const customers[] = {"Harbour Tools", "Norrland Mills", "Quay & Co",
                                          "Pell Brothers"};
  const char* customer = customers[number % 4];
  const size_t named = strlen(customer);
  long cents = 100 + (number * 7919) % 9999900;
  unsigned char nibbles[8];
  int i;
  memcpy(record, "ORD", 3);
  put_digits(record + 3, number % 100000, 5);
  memset(record + 8, ' ', 16);
  memcpy(record + 8, customer, named < 16 ? named : 16);
  memcpy(record + 24, "HX-", 3);
  put_digits(record + 27, number % 1000, 3);
  put_digits(record + 30, 1 + number % 500, 5);
  for (i = 6; i >= 0; --i, cents /= 10) nibbles[i] = (unsigned char)(cents % 10);
  nibbles[7] = 0x0C;
  for (i = 0; i < 4; ++i) record[35 + i] = (char)(nibbles[2 * i] << 4 | nibbles[2 * i + 1]);
  memcpy(record + 39, "2026-12-", 8);
  put_digits(record + 47, 1 + number % 28, 2);
}

/* The whole file of records, refused unless it holds a whole number of
 * `bytes`-long records (at most MAX_BYTES * 16 bytes in all). */
static void release(double* rounds, char* data, Answer* answer, Templates* made) {
  free(rounds);
  free(data);
  free(answer->bytes);
  free(made->pattern);
  free(made->records);
}

static int read_records(const char* path, long bytes, Templates* made) {
  FILE* file = fopen(path, "rb");
  long size;
  if (!file) return fprintf(stderr, "cannot open the records file %s\n", path), 0;
  if (fseek(file, 0, SEEK_END) != 0 || (size = ftell(file)) < 0 || fseek(file, 0, SEEK_SET) != 0) {
    fclose(file);
    return fprintf(stderr, "cannot read the records file %s\n", path), 0;
  }
  if (size == 0 || size % bytes != 0 || size > MAX_BYTES * 16) {
    fclose(file);
    return fprintf(stderr, "%s holds %ld bytes, not a whole number of %ld-byte records\n", path,
                   size, bytes),
           0;
  }
  made->records = malloc((size_t)size);
  if (!made->records || fread(made->records, 1, (size_t)size, file) != (size_t)size) {
    fclose(file);
    return fprintf(stderr, "cannot read the records file %s\n", path), 0;
  }
  fclose(file);
  made->recordCount = size / bytes;
  return 1;
}

enum { ANSWERED = 1, LOST = 0, FAILED = -1, REFUSED = -2 };

/* The response of the theme's request into the answer's room. A response
 * longer than the room fails its get with the length it needs and stays on
 * its queue, so it is got once more into room of that length. */
static int get_response(HPYL client, const Settings* s, Answer* answer, PYLMSG* response,
                        HTHEME* theme) {
  int tries;
  for (tries = 0; tries < 2; ++tries) {
    PYLGETOPT options;
    char* larger;
    sample_message(response, PYL_FROM_PROFILE);
    sample_set_data(response, answer->bytes, (uint32_t)answer->size);
    response->MsgLen = 0;
    sample_get_options(&options, PYLGOPT_USETHEME | PYLGOPT_RETAINTHEME, s->waitMillis);
    if (pylGetResponse(client, response, &options, NULL, theme)) return 1;
    if (tries > 0 || sample_last_return_code() != PYLRC_BUFFER_TOO_SMALL ||
        response->MsgLen <= answer->size || response->MsgLen > MAX_ANSWER)
      return 0;
    larger = realloc(answer->bytes, (size_t)response->MsgLen);
    if (!larger)
      return fprintf(stderr, "out of memory for a response of %d bytes\n", response->MsgLen), 0;
    answer->bytes = larger;
    answer->size = response->MsgLen;
  }
  return 0;
}

/* One request and its response: answered, lost (no response came), refused
 * (the put or its commit failed) or failed (the get failed). */
static int exchange(HPYL client, const Settings* s, const Templates* made, char* data,
                    Answer* answer, long number) {
  PYLSERVICE service;
  PYLMSG request;
  PYLMSG response;
  PYLPUTOPT putOptions;
  HTHEME theme = 0;
  PYLHANDLE closing;
  int answered;

  service = made->service;
  if (s->orders)
    fill_order(data, number);
  else if (made->records)
    memcpy(data, made->records + (number % made->recordCount) * s->bytes, (size_t)s->bytes);
  else
    fill(data, made->pattern, s->bytes, number);
  sample_message(&request, s->persistence);
  if (s->orders) strcpy(request.FormatName, SAMPLE_ORDER_FORMAT);
  if (s->format) snprintf(request.FormatName, sizeof request.FormatName, "%s", s->format);
  sample_set_data(&request, data, (uint32_t)s->bytes);
  putOptions = made->putOptions;
  if (!pylPutRequest(client, &service, &request, &putOptions, NULL, &theme))
    return sample_report_failure("put request"), REFUSED;
  if (!sample_commit(client)) return sample_report_failure("client commit"), REFUSED;
  if (s->describe && number == 0) describe("request", &request);

  if (!get_response(client, s, answer, &response, &theme)) {
    answered = sample_last_return_code() == PYLRC_NO_MSG_AVAILABLE ? LOST : FAILED;
    if (answered < 0) sample_report_failure("get response");
  } else {
    answered = response.MsgLen == s->bytes &&
               memcmp(response.MsgBuffer.pBuffer, data, (size_t)s->bytes) == 0 &&
               strcmp(response.FormatName, request.FormatName) == 0;
    if (!answered)
      fprintf(stderr, "request %ld: the response holds other bytes or format (%s)\n", number,
              response.FormatName);
    if (s->describe && number == 0) {
      describe("response", &response);
      /* The put leaves the caller's persistence as it was; the server
       * answers with the persistence its request was stored with. */
      printf("  the request was stored with persistence %d\n", response.Persistence);
    }
    if (!sample_commit(client)) answered = FAILED, sample_report_failure("commit of the get");
  }
  closing = theme;
  if (!pylCloseHandle(client, &closing)) sample_report_failure("close theme");
  return answered;
}

static void print_usage(FILE* out) {
  fprintf(out,
          "usage: pyl_sample_client [-n requests] [-b bytes] [-o] [-r file -f format] [-p] [-v] "
          "[-x] [-e element] [-s service] [-w wait-ms]\n");
}

static int usage(void) {
  print_usage(stderr);
  return 2;
}

int main(int argc, char** argv) {
  Settings s = {1000, 1024, 0, NULL, NULL, 0, 0, 0, "DEMOCLIENT", "DEMOSERVICE", 10000};
  PYLAPPDEF appDef;
  HPYL client = 0;
  Templates made;
  double* rounds;
  char* data;
  Answer answer;
  long sent = 0, answered = 0, lost = 0, refused = 0, failed = 0, n;
  double started, elapsed;
  int option;
  if (sample_help_asked(argc, argv)) {
    print_usage(stdout);
    return 0;
  }
  if (sample_long_option_refused(argc, argv)) return usage();
  while ((option = getopt(argc, argv, "n:b:or:f:pvxe:s:w:")) != -1) {
    switch (option) {
      case 'n':
        if (!sample_number_option(argv[0], 'n', optarg, &s.requests)) return usage();
        break;
      case 'b':
        if (!sample_number_option(argv[0], 'b', optarg, &s.bytes)) return usage();
        break;
      case 'o':
        s.orders = 1;
        break;
      case 'r':
        s.recordFile = optarg;
        break;
      case 'f':
        s.format = optarg;
        break;
      case 'p':
        s.persistence = 1;
        break;
      case 'v':
        s.progress = 1;
        break;
      case 'x':
        s.describe = 1;
        break;
      case 'e':
        s.element = optarg;
        break;
      case 's':
        s.service = optarg;
        break;
      case 'w':
        if (!sample_number_option(argv[0], 'w', optarg, &n)) return usage();
        s.waitMillis = n < 1 || n > INT32_MAX ? 0 : (int32_t)n;
        break;
      default:
        return usage();
    }
  }
  if (s.orders) s.bytes = SAMPLE_ORDER_BYTES;
  /* Own records come with their format and not with -o; a record may be
   * as short as the user's copybook makes it. */
  if (s.requests < 1 || s.requests > MAX_REQUESTS || s.bytes < (s.recordFile ? 1 : 16) ||
      s.bytes > MAX_BYTES || s.waitMillis < 1 || !s.recordFile != !s.format ||
      (s.recordFile && s.orders) ||
      (s.format && (strlen(s.format) >= sizeof((PYLMSG*)0)->FormatName || !*s.format)))
    return usage();
  made.records = NULL;
  made.recordCount = 0;
  if (s.recordFile && !read_records(s.recordFile, s.bytes, &made)) return 1;

  rounds = calloc((size_t)s.requests, sizeof *rounds);
  data = malloc((size_t)s.bytes);
  /* Room for the trailers: most responses need no more. */
  answer.size = s.bytes + TRAILER_ROOM;
  answer.bytes = malloc((size_t)answer.size);
  made.pattern = malloc((size_t)s.bytes);
  if (!rounds || !data || !answer.bytes || !made.pattern) {
    fprintf(stderr, "out of memory\n");
    release(rounds, data, &answer, &made);
    return 1;
  }
  fill_pattern(made.pattern, s.bytes);
  memset(&made.service, 0, sizeof made.service);
  made.service.Signature = PYLSERVICE_SIGNATURE;
  made.service.Version = 1;
  snprintf(made.service.ServiceName, sizeof made.service.ServiceName, "%s", s.service);
  /* The put profile gives what the message leaves to it (its priority). */
  sample_put_options(&made.putOptions, SAMPLE_PUT_PROFILE);
  sample_appdef(&appDef, s.element);
  if (!pylClientInitialize(&appDef, &client)) {
    sample_report_failure("client initialise");
    release(rounds, data, &answer, &made);
    return 1;
  }

  started = now_micros();
  for (n = 0; n < s.requests && failed == 0 && refused == 0; ++n) {
    const double begin = now_micros();
    const int outcome = exchange(client, &s, &made, data, &answer, n);
    ++sent;
    if (outcome == ANSWERED)
      rounds[answered++] = now_micros() - begin;
    else if (outcome == LOST)
      ++lost;
    else if (outcome == REFUSED)
      ++refused;
    else
      ++failed;
    if (s.progress && (n + 1 == s.requests || (n + 1) % 50 == 0)) {
      fprintf(stderr, "\rsent %ld  answered %ld  lost %ld", sent, answered, lost);
      if (n + 1 == s.requests) fputc('\n', stderr);
    }
  }
  elapsed = now_micros() - started;
  if (!pylTerminate(&client)) sample_report_failure("client terminate");

  qsort(rounds, (size_t)answered, sizeof *rounds, by_value);
  printf(
      "sent %ld, answered %ld, lost %ld, refused %ld, failed %ld; round trip median %.0f us, "
      "99th percentile %.0f us; %.0f requests/s",
      sent, answered, lost, refused, failed, percentile(rounds, answered, 0.5),
      percentile(rounds, answered, 0.99), elapsed > 0 ? (double)answered * 1e6 / elapsed : 0);
  /* An answered order was converted twice: to XML and back. */
  if (s.orders)
    printf(", %.0f conversions/s", elapsed > 0 ? 2.0 * (double)answered * 1e6 / elapsed : 0);
  printf("\n");
  release(rounds, data, &answer, &made);
  return answered == s.requests ? 0 : 1;
}
