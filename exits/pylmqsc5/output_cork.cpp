#include "output_cork.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace mqsc {

void OutputCork::attach(int fd) {
  fd_ = fd;
  held_ = false;
}

void OutputCork::hold() {
  if (!held_) set(true);
}

void OutputCork::flush() {
  if (held_) set(false);
}

void OutputCork::set(bool on) {
  // Without the option the frames just go out one by one.
  int value = on ? 1 : 0;
  if (fd_ >= 0) setsockopt(fd_, IPPROTO_TCP, TCP_CORK, &value, sizeof value);
  held_ = on;
}

}  // namespace mqsc
