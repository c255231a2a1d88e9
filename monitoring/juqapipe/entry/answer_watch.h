// Wakes the forwarder when a file appears in the folder its answer comes
// to, so that it sleeps in the kernel while the agent works on the command
// instead of looking every few milliseconds.
#pragma once

#include <chrono>
#include <string>

namespace juq {

class FolderWriteWatch {
 public:
  // Watches the folder of `path` for files written and closed or moved in.
  // watching() is false when the kernel cannot watch it (no such folder, no
  // watch left): the caller then has to look by itself.
  explicit FolderWriteWatch(const std::string& path);
  ~FolderWriteWatch();
  FolderWriteWatch(const FolderWriteWatch&) = delete;
  FolderWriteWatch& operator=(const FolderWriteWatch&) = delete;

  bool watching() const { return fd_ >= 0; }
  // Sleeps until a file of the folder was written or moved in since the
  // last call (or the watch's start), or until `until`. True when one was.
  bool waitUntil(std::chrono::steady_clock::time_point until);

 private:
  void drain();
  int fd_ = -1;
};

}  // namespace juq
