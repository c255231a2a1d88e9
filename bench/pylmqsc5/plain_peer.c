/* The peer of the broker exit's benchmark: the sample job written straight
 * against rabbitmq-c, with no messaging core in between.
 *   plain_peer server QUEUE TOTAL [-p]
 *   plain_peer client QUEUE REQUESTS BYTES [-p]
 * The server answers TOTAL requests from the durable queue QUEUE with their
 * own bytes (prefetch 1, acknowledged after the response is sent); the
 * client sends REQUESTS requests of BYTES bytes, each with an exclusive
 * reply queue as reply_to, and waits for each response. -p: persistent
 * messages, confirmed by the broker (the client takes its request's
 * confirmation and the response in whichever order they come). Settings
 * as the exit reads them: PYLMQSC_HOST, _PORT, _USER, _PASSWORD. The
 * client prints the sample client's summary line. */
#define _POSIX_C_SOURCE 200809L
#include <amqp.h>
#include <amqp_framing.h>
#include <amqp_tcp_socket.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int persistent;

enum { CONSUME_CHANNEL = 1, PUBLISH_CHANNEL = 2 };

static void die(const char* what) {
  fprintf(stderr, "plain_peer: %s failed\n", what);
  exit(1);
}

static const char* setting(const char* name, const char* fallback) {
  const char* value = getenv(name);
  return value && *value ? value : fallback;
}

static void check(amqp_connection_state_t conn, const char* what) {
  if (amqp_get_rpc_reply(conn).reply_type != AMQP_RESPONSE_NORMAL) die(what);
}

static amqp_connection_state_t connect_broker(void) {
  amqp_connection_state_t conn = amqp_new_connection();
  amqp_socket_t* socket = amqp_tcp_socket_new(conn);
  if (!socket || amqp_socket_open(socket, setting("PYLMQSC_HOST", "127.0.0.1"),
                                  atoi(setting("PYLMQSC_PORT", "5672"))) != AMQP_STATUS_OK)
    die("connect");
  if (amqp_login(conn, setting("PYLMQSC_VHOST", "/"), 0, 131072, 0, AMQP_SASL_METHOD_PLAIN,
                 setting("PYLMQSC_USER", ""), setting("PYLMQSC_PASSWORD", ""))
          .reply_type != AMQP_RESPONSE_NORMAL)
    die("login");
  amqp_channel_open(conn, CONSUME_CHANNEL);
  check(conn, "channel");
  amqp_channel_open(conn, PUBLISH_CHANNEL);
  check(conn, "channel");
  if (persistent) {
    amqp_confirm_select(conn, PUBLISH_CHANNEL);
    check(conn, "confirm select");
  }
  return conn;
}

/* Waits for the broker's confirmation of the last publish and, when asked
 * for, a delivery (its body length), in whichever order they come. */
static size_t await_frames(amqp_connection_state_t conn, int confirm, int delivery) {
  size_t length = 0;
  while (confirm || delivery) {
    amqp_frame_t frame;
    if (amqp_simple_wait_frame(conn, &frame) != AMQP_STATUS_OK) die("wait");
    if (frame.frame_type != AMQP_FRAME_METHOD) continue;
    if (frame.payload.method.id == AMQP_BASIC_ACK_METHOD) {
      confirm = 0;
    } else if (frame.payload.method.id == AMQP_BASIC_DELIVER_METHOD && delivery) {
      amqp_message_t message;
      if (amqp_read_message(conn, frame.channel, &message, 0).reply_type != AMQP_RESPONSE_NORMAL)
        die("read message");
      length = message.body.len;
      amqp_destroy_message(&message);
      delivery = 0;
    } else {
      die("unexpected method");
    }
  }
  return length;
}

static void publish(amqp_connection_state_t conn, amqp_bytes_t queue, amqp_bytes_t body,
                    amqp_bytes_t reply_to, amqp_bytes_t correlation) {
  amqp_basic_properties_t p;
  memset(&p, 0, sizeof p);
  p._flags = AMQP_BASIC_DELIVERY_MODE_FLAG | AMQP_BASIC_CORRELATION_ID_FLAG;
  p.delivery_mode = persistent ? 2 : 1;
  p.correlation_id = correlation;
  if (reply_to.len) {
    p._flags |= AMQP_BASIC_REPLY_TO_FLAG;
    p.reply_to = reply_to;
  }
  if (amqp_basic_publish(conn, PUBLISH_CHANNEL, amqp_empty_bytes, queue, 0, 0, &p, body) !=
      AMQP_STATUS_OK)
    die("publish");
}

static double now_micros(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

static void declare(amqp_connection_state_t conn, const char* queue) {
  amqp_queue_declare(conn, CONSUME_CHANNEL, amqp_cstring_bytes(queue), 0, 1, 0, 0,
                     amqp_empty_table);
  check(conn, "declare");
}

static int serve(const char* queue, long total) {
  amqp_connection_state_t conn = connect_broker();
  declare(conn, queue);
  amqp_basic_qos(conn, CONSUME_CHANNEL, 0, 1, 0);
  check(conn, "qos");
  amqp_basic_consume(conn, CONSUME_CHANNEL, amqp_cstring_bytes(queue), amqp_empty_bytes, 0, 0, 0,
                     amqp_empty_table);
  check(conn, "consume");
  printf("ready\n");
  fflush(stdout);
  for (long served = 0; served < total; ++served) {
    amqp_envelope_t envelope;
    amqp_maybe_release_buffers(conn);
    if (amqp_consume_message(conn, &envelope, NULL, 0).reply_type != AMQP_RESPONSE_NORMAL)
      die("consume message");
    publish(conn, envelope.message.properties.reply_to, envelope.message.body, amqp_empty_bytes,
            envelope.message.properties.correlation_id);
    if (persistent) await_frames(conn, 1, 0);
    if (amqp_basic_ack(conn, CONSUME_CHANNEL, envelope.delivery_tag, 0) != AMQP_STATUS_OK)
      die("ack");
    amqp_destroy_envelope(&envelope);
  }
  printf("served %ld\n", total);
  amqp_connection_close(conn, AMQP_REPLY_SUCCESS);
  amqp_destroy_connection(conn);
  return 0;
}

static int send_requests(const char* queue, long requests, long bytes) {
  amqp_connection_state_t conn = connect_broker();
  declare(conn, queue);
  amqp_queue_declare_ok_t* reply =
      amqp_queue_declare(conn, CONSUME_CHANNEL, amqp_empty_bytes, 0, 0, 1, 1, amqp_empty_table);
  check(conn, "reply queue");
  amqp_bytes_t reply_queue = amqp_bytes_malloc_dup(reply->queue);
  amqp_basic_consume(conn, CONSUME_CHANNEL, reply_queue, amqp_empty_bytes, 0, 1, 1,
                     amqp_empty_table);
  check(conn, "consume replies");
  char* data = malloc((size_t)bytes);
  double* trips = malloc(sizeof(double) * (size_t)requests);
  if (!data || !trips) die("memory");
  memset(data, 'r', (size_t)bytes);
  const amqp_bytes_t body = {(size_t)bytes, data};
  long answered = 0;
  const double start = now_micros();
  for (long i = 0; i < requests; ++i) {
    char id[32];
    snprintf(id, sizeof id, "%ld", i);
    const double sent = now_micros();
    publish(conn, amqp_cstring_bytes(queue), body, reply_queue, amqp_cstring_bytes(id));
    amqp_maybe_release_buffers(conn);
    if (await_frames(conn, persistent, 1) == (size_t)bytes) trips[answered++] = now_micros() - sent;
  }
  const double seconds = (now_micros() - start) / 1e6;
  qsort(trips, (size_t)answered, sizeof *trips, by_value);
  printf(
      "sent %ld, answered %ld, lost %ld; round trip median %.0f us, 99th percentile %.0f us; "
      "%.1f requests/s\n",
      requests, answered, requests - answered, answered ? trips[answered / 2] : 0.0,
      answered ? trips[(answered * 99) / 100] : 0.0, answered / seconds);
  amqp_connection_close(conn, AMQP_REPLY_SUCCESS);
  amqp_destroy_connection(conn);
  return answered == requests ? 0 : 1;
}

int main(int argc, char** argv) {
  for (int a = 1; a < argc; ++a)
    if (strcmp(argv[a], "-p") == 0) persistent = 1;
  if (argc >= 4 && strcmp(argv[1], "server") == 0) return serve(argv[2], atol(argv[3]));
  if (argc >= 5 && strcmp(argv[1], "client") == 0)
    return send_requests(argv[2], atol(argv[3]), atol(argv[4]));
  fprintf(stderr, "usage: plain_peer server QUEUE TOTAL [-p] | client QUEUE REQUESTS BYTES [-p]\n");
  return 2;
}
