// The two classes through which the framework and a plug-in library meet:
// yixPlugInLib (the library, returned by its "PlugInInit") and yixPlugIn
// (one plug-in instance, run on its synchronizer's thread). The library and
// the framework are built separately and call each other through these
// tables, so the order of the virtual operations must not change. The
// defaults are inline: every plug-in library compiles them itself.
#pragma once

#include <cstdint>
#include <cstring>
#include <mutex>

#include "yixfw320/yix_work_queue_recovery.h"
#include "yixshr/kstring.h"

class yixExtSysConfig;
class yixShell;
class yixTransaction;
class yixVelaMessage;

// What the framework answers a failed transaction with.
enum yixErrorAction : int32_t { yixErrorRetry = 0, yixErrorJettison = 1, yixErrorRollback = 2 };

// One registration made by connect (the entries are the 32-byte
// XactDescTag of the work-queue recovery); the list is newest first.
struct DispDescTag {
  char* name = nullptr;
  int32_t count = 0;
  XactDescTag* descriptors = nullptr;
  DispDescTag* next = nullptr;
};

class yixPlugIn;

class yixPlugInLib {
 public:
  yixPlugInLib() : version_("0320") {}
  virtual ~yixPlugInLib() {
    while (head_) {
      DispDescTag* gone = head_;
      head_ = gone->next;
      delete[] gone->name;
      delete[] gone->descriptors;
      delete gone;
    }
  }
  yixPlugInLib(const yixPlugInLib&) = delete;
  yixPlugInLib& operator=(const yixPlugInLib&) = delete;

  virtual KString& getVersion() { return version_; }
  // Keeps a copy of the dispatcher's unfinished transactions under its
  // name; 0, or -1 for a negative count or missing descriptors.
  virtual int connect(KString& name, int count, XactDescTag* descriptors) {
    if (count < 0 || (count > 0 && !descriptors)) return -1;
    auto* node = new DispDescTag;
    const char* text = static_cast<const char*>(name);
    const size_t length = std::strlen(text);
    node->name = new char[length + 1];
    std::memcpy(node->name, text, length + 1);
    node->count = count;
    node->descriptors = new XactDescTag[count > 0 ? count : 1];
    if (count > 0) std::memcpy(node->descriptors, descriptors, sizeof(XactDescTag) * count);
    std::lock_guard<std::mutex> lock(mutex_);
    node->next = head_;
    head_ = node;
    return 0;
  }
  virtual yixPlugIn* createPlugIn(yixExtSysConfig*, yixShell*) { return nullptr; }
  virtual yixPlugIn* createPlugIn(KString&, yixExtSysConfig* config, yixShell* shell) {
    return createPlugIn(config, shell);
  }
  virtual void destroyPlugIn(yixPlugIn* plugIn);

  // The newest registration of the name, or null; valid as long as the
  // library object (registrations are never removed).
  const DispDescTag* findRegistration(const char* name) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (DispDescTag* node = head_; node; node = node->next)
      if (name && std::strcmp(node->name, name) == 0) return node;
    return nullptr;
  }

 protected:
  KString version_;

 private:
  // connect runs on every dispatcher's thread.
  std::mutex mutex_;
  DispDescTag* head_ = nullptr;
};

class yixPlugIn {
 public:
  yixPlugIn(yixExtSysConfig* config, yixShell* shell) : shell_(shell), config_(config) {}
  virtual ~yixPlugIn() = default;
  yixPlugIn(const yixPlugIn&) = delete;
  yixPlugIn& operator=(const yixPlugIn&) = delete;

  // Runs the plug-in until it ends.
  virtual void start() = 0;
  virtual void createTID(unsigned char[24]) {}
  virtual int receiveRequest(yixTransaction* transaction, yixVelaMessage* message) = 0;
  virtual void receiveResponse(yixTransaction* transaction, yixVelaMessage* message) = 0;
  virtual yixErrorAction respondToVelaException(yixTransaction*, bool* complete) {
    *complete = false;
    return yixErrorJettison;
  }

  // The wait of the next dispatch: the returned address goes straight to
  // yixShell::dispatch (0 no wait, positive milliseconds).
  long* setTimeOut(int value) {
    timeOut_ = value;
    return &timeOut_;
  }

 protected:
  yixShell* shell_;
  yixExtSysConfig* config_;
  long timeOut_ = 0;
};

inline void yixPlugInLib::destroyPlugIn(yixPlugIn* plugIn) { delete plugIn; }
