// A stand-in for the messaging core's service table, so that the library's
// wrappers and cache run without a connection: memory from malloc, errors
// recorded in a list, and directory searches answered from entries the
// test adds, counted so that a test can tell how often the directory was
// read. Items are built in the core's own item layout (pylDirSetItemEx).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "pyl/pyl_directory.h"
#include "pyl/pyl_exit.h"

namespace ils_test {

struct RecordedError {
  uint32_t returnCode;
  uint32_t layer;
  uint32_t errorType;
  int32_t line;
  std::string function;
  std::string file;
  std::string text;
};

struct DirEntry {
  std::string startDn;  // "dc=Client" or "dc=BusinessComponent"
  std::string cn;
  std::vector<std::pair<std::string, std::string>> attributes;
};

class CoreDouble {
 public:
  CoreDouble();
  ~CoreDouble();
  CoreDouble(const CoreDouble&) = delete;
  CoreDouble& operator=(const CoreDouble&) = delete;

  // A control block bound to this core (one per calling thread).
  PYLXCTL control();

  void addEntry(DirEntry entry);
  // Drops the entries of that name below that starting point.
  void removeEntries(const std::string& startDn, const std::string& cn);
  int lookUps() const { return lookUps_.load(); }
  std::vector<RecordedError> errors() const;
  void clearErrors();
  // The last search request handed to the directory.
  PYLDIRSEARCHREQ_1 lastRequest() const;
  std::string lastSearchName() const;
  bool refuseAllocations = false;

  static CoreDouble& current();

 private:
  static int32_t alloc(HPYL, uint32_t, uint32_t size, void** data);
  static void release(HPYL, void* data);
  static void recordError(uint32_t returnCode, uint32_t layer, uint32_t reason, int32_t position,
                          uint32_t errorType, int32_t line, const char* function,
                          const char* revision, const char* file, const char* message);
  static int32_t lookUp(HPYL, PYLDIRSEARCHREQ_1* request, PYLDIRSEARCHRES_1* result);
  static int32_t getItem(HPYL, const PYLDIRITEMREQ_1* request, PYLBUFFER* item);

  std::vector<PYLCORESERVICE> table_;
  mutable std::mutex mutex_;
  std::vector<DirEntry> entries_;
  std::vector<RecordedError> errors_;
  std::atomic<int> lookUps_{0};
  PYLDIRSEARCHREQ_1 lastRequest_{};
  std::string lastSearchName_;
  static thread_local std::vector<const DirEntry*> found_;
};

}  // namespace ils_test
