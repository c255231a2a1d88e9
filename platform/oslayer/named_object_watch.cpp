#include "oslayer/named_object_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "object_folder.h"

namespace osl {

struct NamedObjectWatch::Impl {
  std::string prefix;
  std::function<void(const std::string&)> changed;
  int events = -1;
  int stop = -1;
  std::thread thread;

  void run();
  void hand(const char* bytes, ssize_t length);
};

void NamedObjectWatch::Impl::hand(const char* bytes, ssize_t length) {
  // The kernel's records, each checked against what the read gave.
  ssize_t at = 0;
  while (at + static_cast<ssize_t>(sizeof(inotify_event)) <= length) {
    inotify_event event;
    std::memcpy(&event, bytes + at, sizeof event);
    const ssize_t next = at + static_cast<ssize_t>(sizeof event) + event.len;
    if (next > length) return;
    if (event.len > 0) {
      const char* name = bytes + at + sizeof event;
      const std::string object(name, strnlen(name, event.len));
      if (object.compare(0, prefix.size(), prefix) == 0) changed(object);
    }
    at = next;
  }
}

void NamedObjectWatch::Impl::run() {
  alignas(inotify_event) char buffer[16 * 1024];
  pollfd waits[2] = {{events, POLLIN, 0}, {stop, POLLIN, 0}};
  for (;;) {
    // No bound: the watch waits for the kernel or for its own stop.
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (waits[1].revents != 0) return;
    if (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
    const ssize_t length = read(events, buffer, sizeof buffer);
    if (length < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (length <= 0) return;
    hand(buffer, length);
  }
}

NamedObjectWatch::NamedObjectWatch(std::string prefix,
                                   std::function<void(const std::string&)> changed)
    : impl_(std::make_unique<Impl>()) {
  impl_->prefix = std::move(prefix);
  impl_->changed = std::move(changed);
  impl_->events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  impl_->stop = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (impl_->events < 0 || impl_->stop < 0 ||
      inotify_add_watch(impl_->events, kObjectFolder, IN_MODIFY) < 0) {
    if (impl_->events >= 0) close(impl_->events);
    if (impl_->stop >= 0) close(impl_->stop);
    impl_->events = impl_->stop = -1;
    return;
  }
  impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
}

NamedObjectWatch::~NamedObjectWatch() {
  if (!impl_->thread.joinable()) return;
  const uint64_t one = 1;
  while (write(impl_->stop, &one, sizeof one) < 0 && errno == EINTR) {
  }
  impl_->thread.join();
  close(impl_->events);
  close(impl_->stop);
}

bool NamedObjectWatch::watching() const { return impl_->thread.joinable(); }

}  // namespace osl
