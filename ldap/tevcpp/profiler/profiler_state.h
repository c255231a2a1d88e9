// The profiler's process-wide state.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

struct tev_activity_stats {
  pthread_t thread{};
  int32_t count = 0;
  std::clock_t cpuStart = 0;
  int32_t cpuTotal = 0, cpuMax = 0, cpuMin = 0;  // milliseconds
  double cpuRelative = 0;
  std::time_t elapsedStart = 0;
  int32_t elapsedTotal = 0;  // seconds
  double elapsedRelative = 0;
  bool running() const { return cpuStart != 0 || elapsedStart != 0; }
};

struct tev_activity {
  std::string name;
  std::string description;
  bool profiled = false;
  // One per known thread; a deque, so records stay in place while threads
  // are added.
  std::deque<tev_activity_stats> stats;
  tev_activity* parent = nullptr;
  tev_activity* previousSibling = nullptr;
  tev_activity* nextSibling = nullptr;
  tev_activity* firstChild = nullptr;
};

struct ReportItems {
  bool absolute = false, relative = false, unit = false;
  bool any() const { return absolute || relative || unit; }
};

class Profiler {
 public:
  static Profiler& instance();

  static constexpr int kNameSlots = 1013;
  static constexpr int kMaxProfiledNames = 1000;

  bool enabled = false;
  bool initialised = false;
  bool declarationsOpen = true;
  bool profileAll = false;
  std::vector<std::string> profiledNames;
  ReportItems cpuItems, elapsedItems;
  bool showCount = false, showDescription = false;
  std::FILE* output = nullptr;
  std::clock_t processStart = 0, processStop = 0;
  std::vector<tev_activity*> activities;  // declaration order
  std::vector<int> nameSlots = std::vector<int>(kNameSlots, -1);
  std::vector<pthread_t> threads;
  std::string nesting = "/";
  int openComposites = 0;
  std::mutex mutex;

  void initialise();
  void declare(const char* name, const char* description, bool composite);
  int lookup(const char* name) const;
  tev_activity* find(const char* name) const;
  // The calling thread's record, made (for every activity) when the thread
  // is new.
  tev_activity_stats* statsFor(tev_activity* activity, pthread_t thread);
  void buildTree();
  void closeOutput();
  void openOutputFromEnvironment(const char* mode);

 private:
  Profiler() = default;
};

double seconds(int32_t milliseconds);
