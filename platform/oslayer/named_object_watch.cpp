#include "oslayer/named_object_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <utility>

#include "object_folder.h"
#include "oslayer/named_object.h"

namespace osl {

namespace {

// The folder is watched only for names that appear; a change of an object
// is watched on the object itself. A watch of the folder for changes would
// wake the thread for every write of every process into any object.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_MOVED_TO;
constexpr uint32_t kObjectEvents = IN_MODIFY | IN_DONT_FOLLOW;

}  // namespace

struct NamedObjectWatch::Impl {
  std::string prefix;
  std::function<void(const std::string&)> changed;
  int events = -1;
  int stop = -1;
  int folder = -1;
  // The watched objects by their watch; only the watch's thread uses it
  // once that runs.
  std::unordered_map<int, std::string> objects;
  std::atomic<uint64_t> writeRecords{0};
  std::thread thread;

  void watchObject(const std::string& name);
  void rescan();
  void run();
  void hand(const char* bytes, ssize_t length);
};

void NamedObjectWatch::Impl::watchObject(const std::string& name) {
  const std::string path = std::string(kObjectFolder) + "/" + name;
  const int watch = inotify_add_watch(events, path.c_str(), kObjectEvents);
  if (watch >= 0) objects[watch] = name;
}

// The kernel dropped records when its queue was full: names that appeared
// and changes in that while are found only by looking at the folder again.
void NamedObjectWatch::Impl::rescan() {
  for (const std::string& name : namedObjectsStartingWith(prefix)) {
    watchObject(name);
    changed(name);
  }
}

void NamedObjectWatch::Impl::hand(const char* bytes, ssize_t length) {
  // The kernel's records, each checked against what the read gave.
  ssize_t at = 0;
  while (at + static_cast<ssize_t>(sizeof(inotify_event)) <= length) {
    inotify_event event;
    std::memcpy(&event, bytes + at, sizeof event);
    const ssize_t next = at + static_cast<ssize_t>(sizeof event) + event.len;
    if (next > length) return;
    // Creates of others' names are read too (the folder's watch cannot
    // tell names apart), but no write of theirs should be.
    if (event.mask & IN_MODIFY) writeRecords.fetch_add(1, std::memory_order_relaxed);
    if (event.mask & IN_Q_OVERFLOW) {
      rescan();
    } else if (event.wd == folder && event.len > 0) {
      const char* name = bytes + at + sizeof event;
      const std::string object(name, strnlen(name, event.len));
      // A new object is told too: it may have been sized before its own
      // watch was set.
      if (object.compare(0, prefix.size(), prefix) == 0) {
        watchObject(object);
        changed(object);
      }
    } else if (const auto watched = objects.find(event.wd); watched != objects.end()) {
      if (event.mask & IN_MODIFY) changed(watched->second);
      if (event.mask & IN_IGNORED) objects.erase(watched);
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
  if (impl_->events >= 0)
    impl_->folder = inotify_add_watch(impl_->events, kObjectFolder, kFolderEvents);
  if (impl_->events < 0 || impl_->stop < 0 || impl_->folder < 0) {
    if (impl_->events >= 0) close(impl_->events);
    if (impl_->stop >= 0) close(impl_->stop);
    impl_->events = impl_->stop = impl_->folder = -1;
    return;
  }
  // After the folder's watch: an object made in between is found twice,
  // which gives the same watch.
  for (const std::string& name : namedObjectsStartingWith(impl_->prefix)) impl_->watchObject(name);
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

uint64_t NamedObjectWatch::writeRecordsRead() const {
  return impl_->writeRecords.load(std::memory_order_relaxed);
}

}  // namespace osl
