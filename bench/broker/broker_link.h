/* What the broker peers of the road share: a connection to the throw-away
 * broker on loopback and the names of the job's queues. */
#ifndef BROKER_LINK_H
#define BROKER_LINK_H

#include <amqp.h>

#define BROKER_REQUEST_QUEUE "bench.requests"

/* What the broker exit does that the plain peers do not, each switched on by
 * an option of its own, so that one change at a time can be measured. */
struct broker_exit_ways {
  int request_priority; /* -r N: the request queue with x-max-priority N */
  int split_channels;   /* -s: publishes on channel 2, reads and acks on 1 */
  int mandatory;        /* -M: mandatory publishes */
  int exclusive_reply;  /* -e: an exclusive reply queue read with prefetch 1000 */
  int deferred_ack;     /* -d: a response's ack sent just before the next request */
};

/* Takes the option into `ways` when it is one of them: 1, else 0. */
int broker_exit_way(struct broker_exit_ways* ways, int option, const char* argument);

/* The options broker_exit_way takes, for getopt. */
#define BROKER_EXIT_WAY_OPTIONS "r:sMed"

/* The channel of publishes (and of their confirms or transaction). */
int broker_publish_channel(const struct broker_exit_ways* ways);

/* The request queue's name (its priority in it: a queue's arguments cannot
 * change once declared). */
const char* broker_request_queue(const struct broker_exit_ways* ways);

/* How a peer makes its publishes safe: not at all, by publisher confirms,
 * or by a channel transaction committed per request (as the broker exit's
 * units of work do). */
enum broker_safety { BROKER_NONE, BROKER_CONFIRMS, BROKER_TX };

/* Logs in on 127.0.0.1:port as PYLMQSC_USER with PYLMQSC_PASSWORD (the
 * throw-away broker's env file) and opens channel 1, and channel 2 when the
 * channels are split; the publish channel in the given mode. NULL (with a
 * message on stderr) on failure. */
amqp_connection_state_t broker_connect(int port, enum broker_safety safety,
                                       const struct broker_exit_ways* ways);

/* Commits the transaction of the channel; 0 on failure. */
int broker_commit(amqp_connection_state_t connection, int channel);

/* 1 when the broker's last answer to an RPC is a success, else a message on
 * stderr naming `what` and 0. */
int broker_ok(amqp_connection_state_t connection, const char* what);

/* Declares the durable request queue on channel 1. */
int broker_declare_requests(amqp_connection_state_t connection,
                            const struct broker_exit_ways* ways);

/* Reads frames until the broker confirms the last publish; 0 on failure. */
int broker_wait_confirm(amqp_connection_state_t connection);

/* Adds the properties the broker exit's messages carry beside the peers'
 * own (its headers table, a message id of 48 digits, a time
 * stamp and the message type), so that the broker reads and keeps a
 * content header of the exit's size. */
void broker_exit_properties(amqp_basic_properties_t* properties, const char* type);

void broker_close(amqp_connection_state_t connection);

/* Microseconds on the monotonic clock. */
double broker_now_micros(void);

#endif
