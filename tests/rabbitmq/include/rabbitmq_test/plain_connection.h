// A rabbitmq-c connection logged in to a test broker, with channel 1 open,
// for tests that talk to the broker as a plain program does. The caller
// links rabbitmq-c.
#pragma once

#include <amqp.h>
#include <amqp_tcp_socket.h>

#include <stdexcept>
#include <string>

#include "rabbitmq_test/broker_server.h"

namespace rabbitmq_test {

// Throws std::runtime_error naming the step that failed.
inline amqp_connection_state_t openPlainConnection(const BrokerSettings& broker) {
  amqp_connection_state_t connection = amqp_new_connection();
  amqp_socket_t* socket = amqp_tcp_socket_new(connection);
  const auto fail = [&](const char* step) {
    amqp_destroy_connection(connection);
    throw std::runtime_error(std::string("plain connection to the test broker: ") + step);
  };
  if (socket == nullptr) fail("no socket");
  if (amqp_socket_open(socket, broker.host.c_str(), broker.port) != AMQP_STATUS_OK)
    fail("connect refused");
  if (amqp_login(connection, broker.vhost.c_str(), 0, 131072, 0, AMQP_SASL_METHOD_PLAIN,
                 broker.user.c_str(), broker.password.c_str())
          .reply_type != AMQP_RESPONSE_NORMAL)
    fail("login refused");
  amqp_channel_open(connection, 1);
  if (amqp_get_rpc_reply(connection).reply_type != AMQP_RESPONSE_NORMAL) fail("channel refused");
  return connection;
}

}  // namespace rabbitmq_test
