/* The broker peer of the sample server: answers every request on the
 * broker's request queue with its own bytes, to the queue the request names,
 * with the request's correlation id and persistence, on as many threads as
 * asked, each with a connection of its own, the queue emptied first of what
 * an earlier run left. With -p it waits for the
 * broker's confirmation of the response before it acknowledges the request
 * (the broker's form of a committed unit of work). With -x each answer
 * and its request's acknowledgement are committed in a channel transaction
 * instead. With -c it waits for the confirmation of every response,
 * persistent or not (the broker exit's form). With -m the answers carry the broker
 * exit's properties, as the exit's do. -r, -s and -M each add one more way of the
 * exit's (broker_link.h).
 *   broker_server -P port [-t threads] [-n total] [-p] [-x] [-c] [-m] [-r N] [-s] [-M]
 * Prints "ready" once every thread consumes and "served N" at the end. */
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "broker_link.h"

#define MAX_THREADS 64
#define POLL_MICROS 500000
/* Polls in a row without a request before a thread gives up: a request its
 * client lost would keep the job, and whatever waits for it, going forever. */
#define IDLE_POLLS 60

static int port;
static enum broker_safety safety = BROKER_NONE;
static int exit_properties;
static struct broker_exit_ways ways;
static long total;
static long served;
static int failures;
static int opened;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t opened_signal = PTHREAD_COND_INITIALIZER;

static int claim(void) {
  int claimed;
  pthread_mutex_lock(&lock);
  claimed = total == 0 || served < total;
  if (claimed) ++served;
  pthread_mutex_unlock(&lock);
  return claimed;
}

static void unclaim(int failed) {
  pthread_mutex_lock(&lock);
  --served;
  failures += failed;
  pthread_mutex_unlock(&lock);
}

static void fail(void) {
  pthread_mutex_lock(&lock);
  ++failures;
  pthread_mutex_unlock(&lock);
}

static void announce(int failed) {
  pthread_mutex_lock(&lock);
  ++opened;
  failures += failed;
  pthread_cond_signal(&opened_signal);
  pthread_mutex_unlock(&lock);
}

/* One request answered: 1; nothing within the poll: 0; a failure: -1. */
static int answer_one(amqp_connection_state_t connection) {
  amqp_envelope_t request;
  struct timeval poll = {0, POLL_MICROS};
  amqp_basic_properties_t properties;
  amqp_rpc_reply_t got;
  int ok;
  amqp_maybe_release_buffers(connection);
  got = amqp_consume_message(connection, &request, &poll, 0);
  if (got.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION && got.library_error == AMQP_STATUS_TIMEOUT)
    return 0;
  if (got.reply_type != AMQP_RESPONSE_NORMAL) return -1;
  memset(&properties, 0, sizeof properties);
  properties._flags = AMQP_BASIC_CORRELATION_ID_FLAG | AMQP_BASIC_DELIVERY_MODE_FLAG;
  properties.correlation_id = request.message.properties.correlation_id;
  properties.delivery_mode = request.message.properties.delivery_mode;
  if (exit_properties) broker_exit_properties(&properties, "2");
  ok = amqp_basic_publish(connection, (amqp_channel_t)broker_publish_channel(&ways),
                          amqp_empty_bytes, request.message.properties.reply_to, ways.mandatory, 0,
                          &properties, request.message.body) == AMQP_STATUS_OK &&
       (safety != BROKER_CONFIRMS || broker_wait_confirm(connection)) &&
       amqp_basic_ack(connection, 1, request.delivery_tag, 0) == AMQP_STATUS_OK &&
       (safety != BROKER_TX || broker_commit(connection, 1));
  amqp_destroy_envelope(&request);
  return ok ? 1 : -1;
}

/* Empties the request queue before any thread reads it: a request an
 * earlier run left there (its client or server failed) would be served in
 * place of one of this run's, whose client then waits in vain, and so on in
 * every later run. 1 done, 0 a failure (with a message on stderr). */
static int purge_requests(void) {
  amqp_connection_state_t connection = broker_connect(port, BROKER_NONE, &ways);
  int ok;
  if (!connection) return 0;
  ok = broker_declare_requests(connection, &ways);
  if (ok) {
    amqp_queue_purge(connection, 1, amqp_cstring_bytes(broker_request_queue(&ways)));
    ok = broker_ok(connection, "request queue purge");
  }
  broker_close(connection);
  return ok;
}

static void* serve(void* unused) {
  amqp_connection_state_t connection = broker_connect(port, safety, &ways);
  int failed = 0, idle = 0;
  (void)unused;
  if (connection && broker_declare_requests(connection, &ways)) {
    amqp_basic_qos(connection, 1, 0, 1, 0);
    amqp_basic_consume(connection, 1, amqp_cstring_bytes(broker_request_queue(&ways)),
                       amqp_empty_bytes, 0, 0, 0, amqp_empty_table);
    failed = !broker_ok(connection, "consume");
  } else {
    failed = 1;
  }
  announce(failed);
  while (!failed && claim()) {
    const int outcome = answer_one(connection);
    if (outcome <= 0) unclaim(outcome < 0);
    if (outcome < 0) failed = 1;
    idle = outcome == 0 ? idle + 1 : 0;
    if (total != 0 && idle == IDLE_POLLS) {
      fprintf(stderr, "no request for %d s before all were served\n",
              IDLE_POLLS * POLL_MICROS / 1000000);
      fail();
      failed = 1;
    }
  }
  if (connection) broker_close(connection);
  return NULL;
}

int main(int argc, char** argv) {
  pthread_t threads[MAX_THREADS];
  long count = 1;
  int started = 0, option, t;
  while ((option = getopt(argc, argv, "P:t:n:pxcm" BROKER_EXIT_WAY_OPTIONS)) != -1) {
    if (broker_exit_way(&ways, option, optarg))
      continue;
    else if (option == 'P')
      port = atoi(optarg);
    else if (option == 't')
      count = strtol(optarg, NULL, 10);
    else if (option == 'n')
      total = strtol(optarg, NULL, 10);
    else if (option == 'p' || option == 'c')
      safety = safety == BROKER_TX ? BROKER_TX : BROKER_CONFIRMS;
    else if (option == 'x')
      safety = BROKER_TX;
    else if (option == 'm')
      exit_properties = 1;
    else
      return 2;
  }
  if (port <= 0 || count < 1 || count > MAX_THREADS || total < 0 ||
      (safety == BROKER_TX && ways.split_channels)) {
    fprintf(stderr,
            "usage: broker_server -P port [-t threads] [-n total] [-p] [-x] [-c] [-m] [-r N] "
            "[-s] [-M]\n");
    return 2;
  }
  if (!purge_requests()) return 1;
  for (t = 0; t < count; ++t)
    if (pthread_create(&threads[t], NULL, serve, NULL) == 0) ++started;
  pthread_mutex_lock(&lock);
  while (opened < started) pthread_cond_wait(&opened_signal, &lock);
  pthread_mutex_unlock(&lock);
  printf("broker server ready on %d threads\n", started);
  fflush(stdout);
  for (t = 0; t < started; ++t) pthread_join(threads[t], NULL);
  printf("served %ld\n", served);
  return failures || started != count ? 1 : 0;
}
