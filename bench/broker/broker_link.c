/*
 * Gives the broker client and server one way to connect, declare the request queue, guard their
 * publishes and read the clock. broker_connect returns a connection whose publish channel is
 * already in its safety mode, so the queue is declared and messages published after it. Calls that
 * need the broker's answer are followed by broker_ok, which reads the outcome of the last RPC on
 * that connection. The same broker_exit_ways must reach each call, because it decides both the
 * queue's name and the channel numbers.
 */
#include "broker_link.h"

#include <amqp_tcp_socket.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

/* The login of the throw-away broker, as the broker exit reads it. */
static const char* login_setting(const char* name) {
  const char* value = getenv(name);
  /* An unset variable becomes an empty string, so the login is still given a string and not NULL. */
  return value ? value : "";
}

int broker_exit_way(struct broker_exit_ways* ways, int option, const char* argument) {
  if (option == 'r')
    ways->request_priority = atoi(argument);
  else if (option == 's')
    ways->split_channels = 1;
  else if (option == 'M')
    ways->mandatory = 1;
  else if (option == 'e')
    ways->exclusive_reply = 1;
  else if (option == 'd')
    ways->deferred_ack = 1;
  else
    return 0;
  /* The range is checked after each accepted option. With -r 300 the result is 0, so the option
     falls through the caller's chain to its usage exit. */
  return ways->request_priority >= 0 && ways->request_priority <= 255;
}

int broker_publish_channel(const struct broker_exit_ways* ways) {
  return ways->split_channels ? 2 : 1;
}

/* Priority 0 keeps the plain name, while 5 gives bench.requests.p5. The suffixed name lives in a
   static buffer that the next such call writes again, so callers must not free it. */
const char* broker_request_queue(const struct broker_exit_ways* ways) {
  static char name[40];
  if (ways->request_priority == 0) return BROKER_REQUEST_QUEUE;
  snprintf(name, sizeof name, "%s.p%d", BROKER_REQUEST_QUEUE, ways->request_priority);
  return name;
}

/* Opens the channel in the mode; 0 on failure. */
static int open_channel(amqp_connection_state_t connection, int channel,
                        enum broker_safety safety) {
  amqp_channel_open(connection, (amqp_channel_t)channel);
  if (!broker_ok(connection, "channel open")) return 0;
  if (safety == BROKER_CONFIRMS) {
    amqp_confirm_select(connection, (amqp_channel_t)channel);
    return broker_ok(connection, "confirm select");
  }
  if (safety == BROKER_TX) {
    amqp_tx_select(connection, (amqp_channel_t)channel);
    return broker_ok(connection, "tx select");
  }
  return 1;
}

amqp_connection_state_t broker_connect(int port, enum broker_safety safety,
                                       const struct broker_exit_ways* ways) {
  amqp_connection_state_t connection = amqp_new_connection();
  amqp_socket_t* socket = connection ? amqp_tcp_socket_new(connection) : NULL;
  if (!socket || amqp_socket_open(socket, "127.0.0.1", port) != AMQP_STATUS_OK) {
    fprintf(stderr, "cannot reach the broker on 127.0.0.1:%d\n", port);
    if (connection) amqp_destroy_connection(connection);
    return NULL;
  }
  /* The two zeros leave the channel count unlimited and turn heartbeats off. Frames are capped at
     131072 bytes. */
  amqp_rpc_reply_t login =
      amqp_login(connection, "/", 0, 131072, 0, AMQP_SASL_METHOD_PLAIN,
                 login_setting("PYLMQSC_USER"), login_setting("PYLMQSC_PASSWORD"));
  if (login.reply_type != AMQP_RESPONSE_NORMAL) {
    fprintf(stderr, "the broker refused the login\n");
    amqp_destroy_connection(connection);
    return NULL;
  }
  /* With split channels the safety mode goes to channel 2 alone, and channel 1 stays plain for
     reads and acks. */
  if (!open_channel(connection, 1, ways->split_channels ? BROKER_NONE : safety) ||
      (ways->split_channels && !open_channel(connection, 2, safety))) {
    amqp_destroy_connection(connection);
    return NULL;
  }
  return connection;
}

int broker_ok(amqp_connection_state_t connection, const char* what) {
  amqp_rpc_reply_t reply = amqp_get_rpc_reply(connection);
  if (reply.reply_type == AMQP_RESPONSE_NORMAL) return 1;
  fprintf(stderr, "%s failed (reply type %d)\n", what, (int)reply.reply_type);
  return 0;
}

int broker_declare_requests(amqp_connection_state_t connection,
                            const struct broker_exit_ways* ways) {
  amqp_table_entry_t priority = {{sizeof "x-max-priority" - 1, (void*)"x-max-priority"},
                                 {AMQP_FIELD_KIND_I32, {.i32 = ways->request_priority}}};
  /* With priority 0 the table has no entries, so x-max-priority is not sent at all. */
  amqp_table_t arguments = {ways->request_priority ? 1 : 0, &priority};
  amqp_queue_declare(connection, 1, amqp_cstring_bytes(broker_request_queue(ways)), 0, 1, 0, 0,
                     arguments);
  return broker_ok(connection, "request queue declare");
}

/* The delivery tag is not compared, so only one publish may be awaiting confirmation. Other frames
   read here are dropped. The server loses no request to this: its prefetch is 1 and it
   acknowledges the current request only afterwards. */
int broker_wait_confirm(amqp_connection_state_t connection) {
  for (;;) {
    amqp_frame_t frame;
    if (amqp_simple_wait_frame(connection, &frame) != AMQP_STATUS_OK) return 0;
    if (frame.frame_type != AMQP_FRAME_METHOD) continue;
    if (frame.payload.method.id == AMQP_BASIC_ACK_METHOD) return 1;
    if (frame.payload.method.id == AMQP_BASIC_NACK_METHOD) return 0;
  }
}

int broker_commit(amqp_connection_state_t connection, int channel) {
  amqp_tx_commit(connection, (amqp_channel_t)channel);
  return broker_ok(connection, "commit");
}

/* The length leaves out the terminating NUL. This holds for string literals only, as sizeof a
   pointer would give the pointer's size. */
#define TEXT(literal) \
  { sizeof literal - 1, (void*)literal }

/* The entries and values the exit writes for the sample's messages (no
 * expiry, no priority: those stay out). */
static amqp_table_entry_t exit_headers[] = {
    {TEXT("pyl-format"), {AMQP_FIELD_KIND_I64, {.i64 = -1}}},
    {TEXT("pyl-put-ms"), {AMQP_FIELD_KIND_I64, {.i64 = 1798100000123}}},
    {TEXT("pyl-format-name"), {AMQP_FIELD_KIND_BYTES, {.bytes = TEXT("DEMOREQ")}}},
};

void broker_exit_properties(amqp_basic_properties_t* properties, const char* type) {
  /* Flags are added to those the caller set, so the correlation id and delivery mode stay in
     force. */
  properties->_flags |= AMQP_BASIC_HEADERS_FLAG | AMQP_BASIC_MESSAGE_ID_FLAG |
                        AMQP_BASIC_TIMESTAMP_FLAG | AMQP_BASIC_TYPE_FLAG;
  properties->headers.num_entries = (int)(sizeof exit_headers / sizeof exit_headers[0]);
  properties->headers.entries = exit_headers;
  properties->message_id = amqp_cstring_bytes("414D5120424E4F4445202020202020206A1B2C3D00000001");
  properties->timestamp = 1798100000;
  /* Only the pointer is kept, so the text must outlive the publish. */
  properties->type = amqp_cstring_bytes(type);
}

void broker_close(amqp_connection_state_t connection) {
  amqp_connection_close(connection, AMQP_REPLY_SUCCESS);
  amqp_destroy_connection(connection);
}

double broker_now_micros(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  /* 2 s and 500000 ns give 2000500. The clock's start is arbitrary, so only differences between
     two readings mean anything. */
  return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}
