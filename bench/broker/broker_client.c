/* The broker peer of the sample client: sends N requests of a given size to
 * the broker's request queue, each with its own correlation id and this
 * client's reply queue, waits for each response and acknowledges it, and
 * prints the sample client's summary line. With -p the messages are
 * persistent, the reply queue durable and every publish waits for the
 * broker's confirmation (the broker's form of a committed put). With -x
 * every publish is committed in a channel transaction instead (a measure of
 * what the transaction costs). With -c every publish, persistent or not,
 * waits for the broker's confirmation (the broker exit's form of a unit of
 * one publish). With -m the
 * requests carry the broker exit's properties and a correlation id of 48
 * digits, as the exit's do (a measure of what the broker spends on them).
 * -r, -s, -M, -e and -d each add one more way of the exit's (broker_link.h).
 *   broker_client -P port [-n requests] [-b bytes] [-p] [-x] [-c] [-m] [-r N] [-s] [-M] [-e]
 *                 [-d] */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "broker_link.h"

#define WAIT_SECONDS 10

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a;
  const double y = *(const double*)b;
  return (x > y) - (x < y);
}

static double percentile(const double* sorted, long count, double share) {
  return count ? sorted[(long)(share * (double)(count - 1) + 0.5)] : 0;
}

/* The delivery tag of a response whose ack waits for the next request
 * (-d), 0 none. */
static uint64_t unacknowledged;

/* Waits for the response with correlation id `id` and, when `confirms`, for
 * the confirmation of the request. 1 answered with `data`, 0 lost, -1 a
 * failure. */
static int await_response(amqp_connection_state_t connection, int confirms, const char* id,
                          const char* data, long bytes, int defer_ack) {
  int confirmed = !confirms, answered = 0;
  while (!confirmed || !answered) {
    struct timeval wait = {WAIT_SECONDS, 0};
    amqp_envelope_t response;
    amqp_rpc_reply_t got;
    amqp_maybe_release_buffers(connection);
    got = amqp_consume_message(connection, &response, &wait, 0);
    if (got.reply_type == AMQP_RESPONSE_NORMAL) {
      const amqp_bytes_t body = response.message.body;
      const amqp_bytes_t correl = response.message.properties.correlation_id;
      const int mine = correl.len == strlen(id) && memcmp(correl.bytes, id, correl.len) == 0;
      answered = mine && body.len == (size_t)bytes && memcmp(body.bytes, data, body.len) == 0;
      if (defer_ack)
        unacknowledged = response.delivery_tag;
      else if (amqp_basic_ack(connection, 1, response.delivery_tag, 0) != AMQP_STATUS_OK)
        answered = -1;
      amqp_destroy_envelope(&response);
      if (!answered) return fprintf(stderr, "a response with other bytes\n"), -1;
      if (answered < 0) return -1;
    } else if (got.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION &&
               got.library_error == AMQP_STATUS_UNEXPECTED_STATE) {
      amqp_frame_t frame; /* the confirmation arrives between deliveries */
      if (amqp_simple_wait_frame(connection, &frame) != AMQP_STATUS_OK) return -1;
      if (frame.frame_type == AMQP_FRAME_METHOD && frame.payload.method.id == AMQP_BASIC_ACK_METHOD)
        confirmed = 1;
    } else if (got.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION &&
               got.library_error == AMQP_STATUS_TIMEOUT) {
      return 0;
    } else {
      return -1;
    }
  }
  return 1;
}

int main(int argc, char** argv) {
  long requests = 1000, bytes = 1024, n, i, answered = 0, lost = 0, failed = 0;
  int port = 0, persistent = 0, tx = 0, confirms = 0, exit_properties = 0, option, channel;
  struct broker_exit_ways ways = {0};
  enum broker_safety safety;
  char reply_queue[64];
  amqp_connection_state_t connection;
  amqp_basic_properties_t properties;
  double *rounds, started, elapsed;
  char* data;
  char* pattern;
  while ((option = getopt(argc, argv, "P:n:b:pxcm" BROKER_EXIT_WAY_OPTIONS)) != -1) {
    if (broker_exit_way(&ways, option, optarg))
      continue;
    else if (option == 'P')
      port = atoi(optarg);
    else if (option == 'n')
      requests = strtol(optarg, NULL, 10);
    else if (option == 'b')
      bytes = strtol(optarg, NULL, 10);
    else if (option == 'p')
      persistent = 1;
    else if (option == 'x')
      tx = 1;
    else if (option == 'c')
      confirms = 1;
    else if (option == 'm')
      exit_properties = 1;
    else
      return 2;
  }
  if (port <= 0 || requests < 1 || bytes < 16 || bytes > 4L * 1024 * 1024 ||
      (tx && ways.split_channels)) {
    fprintf(stderr,
            "usage: broker_client -P port [-n requests] [-b bytes] [-p] [-x] [-c] [-m] [-r N] "
            "[-s] [-M] [-e] [-d]\n");
    return 2;
  }
  rounds = calloc((size_t)requests, sizeof *rounds);
  data = malloc((size_t)bytes);
  pattern = malloc((size_t)bytes);
  if (!rounds || !data || !pattern) return 1;
  for (i = 0; i < bytes; ++i) pattern[i] = (char)('a' + i % 26);
  confirms = !tx && (confirms || persistent);
  safety = tx ? BROKER_TX : confirms ? BROKER_CONFIRMS : BROKER_NONE;
  connection = broker_connect(port, safety, &ways);
  if (!connection || !broker_declare_requests(connection, &ways)) return 1;
  channel = broker_publish_channel(&ways);
  snprintf(reply_queue, sizeof reply_queue, "bench.reply.%ld", (long)getpid());
  amqp_queue_declare(connection, 1, amqp_cstring_bytes(reply_queue), 0,
                     persistent && !ways.exclusive_reply, ways.exclusive_reply, 0,
                     amqp_empty_table);
  if (ways.exclusive_reply) amqp_basic_qos(connection, 1, 0, 1000, 0);
  amqp_basic_consume(connection, 1, amqp_cstring_bytes(reply_queue), amqp_empty_bytes, 0, 0, 0,
                     amqp_empty_table);
  if (!broker_ok(connection, "reply queue")) return 1;

  memset(&properties, 0, sizeof properties);
  properties._flags =
      AMQP_BASIC_CORRELATION_ID_FLAG | AMQP_BASIC_REPLY_TO_FLAG | AMQP_BASIC_DELIVERY_MODE_FLAG;
  properties.reply_to = amqp_cstring_bytes(reply_queue);
  properties.delivery_mode = persistent ? 2 : 1;
  if (exit_properties) broker_exit_properties(&properties, "1");
  started = broker_now_micros();
  /* A lost response ends the run, which has failed: each later request
   * would wait WAIT_SECONDS in vain too (50 minutes for 300 whose server
   * never sees them). */
  for (n = 0; n < requests && failed == 0 && lost == 0; ++n) {
    const double begin = broker_now_micros();
    char id[64];
    int outcome;
    int head;
    /* The pattern is copied, not made again: the sample client does the
     * same, so neither side pays a division a byte. */
    memcpy(data, pattern, (size_t)bytes);
    head = snprintf(data, (size_t)bytes, "request %ld ", n);
    if (head >= 0 && head < bytes) data[head] = pattern[head];
    snprintf(id, sizeof id, exit_properties ? "%048ld" : "%ld", n);
    properties.correlation_id = amqp_cstring_bytes(id);
    amqp_bytes_t body = {(size_t)bytes, data};
    if (unacknowledged && amqp_basic_ack(connection, 1, unacknowledged, 0) != AMQP_STATUS_OK) break;
    unacknowledged = 0;
    outcome = amqp_basic_publish(connection, (amqp_channel_t)channel, amqp_empty_bytes,
                                 amqp_cstring_bytes(broker_request_queue(&ways)), ways.mandatory, 0,
                                 &properties, body) == AMQP_STATUS_OK &&
                      (!tx || broker_commit(connection, channel))
                  ? await_response(connection, confirms, id, data, bytes, ways.deferred_ack)
                  : -1;
    if (outcome > 0)
      rounds[answered++] = broker_now_micros() - begin;
    else if (outcome == 0)
      ++lost;
    else
      ++failed;
  }
  elapsed = broker_now_micros() - started;
  if (unacknowledged) amqp_basic_ack(connection, 1, unacknowledged, 0);
  amqp_queue_delete(connection, 1, amqp_cstring_bytes(reply_queue), 0, 0);
  broker_close(connection);
  qsort(rounds, (size_t)answered, sizeof *rounds, by_value);
  printf(
      "sent %ld, answered %ld, lost %ld, refused 0, failed %ld; round trip median %.0f us, "
      "99th percentile %.0f us; %.0f requests/s\n",
      n, answered, lost, failed, percentile(rounds, answered, 0.5),
      percentile(rounds, answered, 0.99), elapsed > 0 ? (double)answered * 1e6 / elapsed : 0);
  free(rounds);
  free(pattern);
  free(data);
  return answered == requests ? 0 : 1;
}
