// Declaring, starting and stopping the profiler's activities.

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "oslayer/ascii_text.h"
#include "profiler/profiler_state.h"
#include "tevcpp/profiler.h"

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

// The words of a list variable: separated by blanks, tabs or commas.
std::vector<std::string> wordsOf(const char* text) {
  std::vector<std::string> words;
  if (text == nullptr) return words;
  const char* c = text;
  while (*c != '\0') {
    while (*c != '\0' && isSeparator(*c)) ++c;
    const char* start = c;
    while (*c != '\0' && !isSeparator(*c)) ++c;
    if (c != start) words.emplace_back(start, c);
  }
  return words;
}

ReportItems itemsOf(const char* variable) {
  ReportItems items;
  for (const std::string& word : wordsOf(std::getenv(variable))) {
    if (osl::asciiCaseCompare(word.c_str(), "all") == 0) return {true, true, true};
    if (osl::asciiCaseCompare(word.c_str(), "absolute") == 0)
      items.absolute = true;
    else if (osl::asciiCaseCompare(word.c_str(), "relative") == 0)
      items.relative = true;
    else if (osl::asciiCaseCompare(word.c_str(), "unit") == 0)
      items.unit = true;
  }
  return items;
}

unsigned hashOf(const char* name) {
  unsigned hash = 2166136261u;
  for (const char* c = name; *c != '\0'; ++c)
    hash = (hash ^ static_cast<unsigned char>(osl::asciiLower(*c))) * 16777619u;
  return hash % Profiler::kNameSlots;
}

// Milliseconds of processor time between two clock values.
int32_t millisecondsBetween(std::clock_t from, std::clock_t to) {
  return static_cast<int32_t>((to - from) * 1000 / CLOCKS_PER_SEC);
}

}  // namespace

double seconds(int32_t milliseconds) { return milliseconds / 1000.0; }

Profiler& Profiler::instance() {
  static Profiler* profiler = new Profiler;  // freed by the exit handler
  return *profiler;
}

void Profiler::openOutputFromEnvironment(const char* mode) {
  const char* file = std::getenv("TEV_PROFILE_FILE");
  output = file ? std::fopen(file, mode) : nullptr;
  if (output == nullptr) output = stdout;
}

void Profiler::closeOutput() {
  if (output != nullptr && output != stdout)
    std::fclose(output);
  else if (output == stdout)
    std::fflush(stdout);
  output = nullptr;
}

void Profiler::initialise() {
  initialised = true;
  threads.push_back(pthread_self());
  std::atexit([] {
    Profiler& self = instance();
    self.closeOutput();
    for (tev_activity* activity : self.activities) delete activity;
    self.activities.clear();
  });
  activities.reserve(100);
  const char* flag = std::getenv("TEV_PROFILE");
  enabled = flag != nullptr && osl::asciiCaseCompare(flag, "on") == 0;
  for (const std::string& word : wordsOf(std::getenv("TEV_PROFILE_ACTIVITIES"))) {
    if (osl::asciiCaseCompare(word.c_str(), "all") == 0) profileAll = true;
    if (profiledNames.size() >= kMaxProfiledNames) {
      std::fprintf(stderr, "*** too many activities to profile, max is %d\n", kMaxProfiledNames);
      break;
    }
    profiledNames.push_back(word);
  }
  cpuItems = itemsOf("TEV_PROFILE_REPORT_CPU");
  elapsedItems = itemsOf("TEV_PROFILE_REPORT_ELAPSED");
  showCount = std::getenv("TEV_PROFILE_REPORT_COUNT") != nullptr;
  showDescription = std::getenv("TEV_PROFILE_REPORT_DESCRIPTION") != nullptr;
  if (output == nullptr) openOutputFromEnvironment("w");
}

int Profiler::lookup(const char* name) const {
  if (name == nullptr) return -1;
  const unsigned first = hashOf(name);
  for (int step = 0; step < kNameSlots; ++step) {
    const int index = nameSlots[(first + step) % kNameSlots];
    if (index < 0) return -1;
    if (osl::asciiCaseCompare(activities[index]->name.c_str(), name) == 0) return index;
  }
  return -1;
}

tev_activity* Profiler::find(const char* name) const {
  const int index = lookup(name);
  return index < 0 ? nullptr : activities[index];
}

void Profiler::declare(const char* name, const char* description, bool composite) {
  const bool first = !initialised;
  if (!enabled && !first) return;
  if (!declarationsOpen) {
    std::fprintf(stderr,
                 "*** activity declaration ignore because the global activity\n\t  is closed, "
                 "check the activity "
                 "nesting\n");
    return;
  }
  if (first) initialise();
  if (name == nullptr || lookup(name) >= 0) return;
  auto* activity = new tev_activity;
  activity->name = name;
  activity->description = description ? description : "";
  for (const std::string& profiled : profiledNames)
    if (osl::asciiCaseCompare(profiled.c_str(), name) == 0) activity->profiled = true;
  activity->profiled = activity->profiled || profileAll;
  activity->stats.resize(threads.size());
  for (std::size_t i = 0; i < threads.size(); ++i) activity->stats[i].thread = threads[i];
  activities.push_back(activity);
  nesting += composite ? "1/" : "1";
  if (composite) ++openComposites;
  const unsigned hash = hashOf(name);
  for (int step = 0; step < kNameSlots; ++step) {
    int& slot = nameSlots[(hash + step) % kNameSlots];
    if (slot < 0) {
      slot = static_cast<int>(activities.size() - 1);
      return;
    }
  }
  std::fprintf(stderr, "*** too many activities (max is %d), current activity: %s\n", kNameSlots,
               name);
}

tev_activity_stats* Profiler::statsFor(tev_activity* activity, pthread_t thread) {
  std::lock_guard<std::mutex> guard(mutex);
  for (tev_activity_stats& stats : activity->stats)
    if (pthread_equal(stats.thread, thread)) return &stats;
  threads.push_back(thread);
  for (tev_activity* each : activities) {
    each->stats.emplace_back();
    each->stats.back().thread = thread;
  }
  return &activity->stats.back();
}

void Profiler::buildTree() {
  std::size_t next = 0;  // the next activity of the table
  std::size_t at = 3;    // after "/" and the root's own "1/"
  if (activities.empty()) return;
  // Reads the children of composite from the record; false on a broken one.
  auto readChildren = [&](auto& self, tev_activity* composite) -> bool {
    tev_activity* previous = nullptr;
    while (at < nesting.size() && nesting[at] != '\\') {
      if (nesting[at] != '1' || next >= activities.size()) {
        std::fprintf(stderr,
                     "*** incorrect sequence in the activity list\n*** internal use only (%s)\n*** "
                     "list_index = %i\n",
                     nesting.c_str(), static_cast<int>(at));
        return false;
      }
      tev_activity* child = activities[next++];
      child->parent = composite;
      child->previousSibling = previous;
      if (previous)
        previous->nextSibling = child;
      else
        composite->firstChild = child;
      previous = child;
      ++at;
      if (at < nesting.size() && nesting[at] == '/') {
        ++at;
        if (!self(self, child)) return false;
      }
    }
    if (at < nesting.size()) ++at;  // the backslash that ends the composite
    return true;
  };
  next = 1;
  readChildren(readChildren, activities[0]);
}

namespace {

void startFor(Profiler& profiler, tev_activity* activity, bool stopSiblings, bool counted,
              std::clock_t cpu, std::time_t now, pthread_t thread);
void stopFor(Profiler& profiler, tev_activity* activity, pthread_t thread);

void startFor(Profiler& profiler, tev_activity* activity, bool stopSiblings, bool counted,
              std::clock_t cpu, std::time_t now, pthread_t thread) {
  tev_activity_stats* stats = profiler.statsFor(activity, thread);
  if (stats == nullptr) {
    std::fprintf(stderr, "*** Can not create activity for thread\n");
    return;
  }
  if (stats->running()) return;
  if (counted) ++stats->count;
  stats->cpuStart = cpu;
  stats->elapsedStart = now;
  if (activity->parent != nullptr && activity->parent->profiled)
    startFor(profiler, activity->parent, stopSiblings, false, cpu, now, thread);
  if (!stopSiblings) return;
  for (tev_activity* sibling = activity->previousSibling; sibling;
       sibling = sibling->previousSibling)
    stopFor(profiler, sibling, thread);
  for (tev_activity* sibling = activity->nextSibling; sibling; sibling = sibling->nextSibling)
    stopFor(profiler, sibling, thread);
}

void stopFor(Profiler& profiler, tev_activity* activity, pthread_t thread) {
  tev_activity_stats* stats = profiler.statsFor(activity, thread);
  if (stats == nullptr || !stats->running()) return;
  for (tev_activity* child = activity->firstChild; child; child = child->nextSibling)
    stopFor(profiler, child, thread);
  const int32_t cpu = millisecondsBetween(stats->cpuStart, std::clock());
  stats->cpuTotal += cpu;
  if (stats->count == 1) {
    stats->cpuMin = stats->cpuMax = cpu;
  } else {
    if (cpu < stats->cpuMin) stats->cpuMin = cpu;
    if (cpu > stats->cpuMax) stats->cpuMax = cpu;
  }
  stats->cpuStart = 0;
  stats->elapsedTotal += static_cast<int32_t>(std::time(nullptr) - stats->elapsedStart);
  stats->elapsedStart = 0;
}

void startNamed(const char* name, bool stopSiblings) {
  Profiler& profiler = Profiler::instance();
  if (!profiler.enabled) return;
  tev_activity* activity = profiler.find(name);
  if (activity == nullptr || !activity->profiled) return;
  startFor(profiler, activity, stopSiblings, true, std::clock(), std::time(nullptr),
           pthread_self());
}

}  // namespace

extern "C" {

void tev_create_composite_activity(const char* name, const char* description) {
  Profiler::instance().declare(name, description, true);
}

void tev_create_atomic_activity(const char* name, const char* description) {
  Profiler::instance().declare(name, description, false);
}

void tev_end_composite_activity(void) {
  Profiler& profiler = Profiler::instance();
  if (!profiler.enabled || profiler.openComposites <= 0) return;
  profiler.nesting += "\\";
  if (--profiler.openComposites == 0) {
    profiler.buildTree();
    profiler.declarationsOpen = false;
  }
}

void tev_start_activity(const char* name) { startNamed(name, true); }

void tev_begin_activity(const char* name) { startNamed(name, false); }

void tev_stop_activity(const char* name) {
  Profiler& profiler = Profiler::instance();
  if (!profiler.enabled) return;
  tev_activity* activity = profiler.find(name);
  if (activity == nullptr || !activity->profiled) return;
  stopFor(profiler, activity, pthread_self());
}

int32_t tev_lookup_activity_name(const char* name) { return Profiler::instance().lookup(name); }

void tev_set_profile_file(const char* fileName) {
  Profiler& profiler = Profiler::instance();
  if (profiler.output != nullptr) return;
  profiler.output = fileName ? std::fopen(fileName, "w") : nullptr;
  if (profiler.output == nullptr) profiler.output = stdout;
}

void tev_set_profile_flag(int32_t on) { Profiler::instance().enabled = on != 0; }

void tev_start_process_clock(void) { Profiler::instance().processStart = std::clock(); }

void tev_stop_process_clock(void) { Profiler::instance().processStop = std::clock(); }

void tev_flush_statistics(void) {
  Profiler& profiler = Profiler::instance();
  profiler.closeOutput();
  profiler.openOutputFromEnvironment("a");
}

void tev_profile_memfree(char* text) { std::free(text); }

int32_t tev_profile_initial_sub_activities(tev_activity* activity) {
  if (activity == nullptr) return 1;
  for (tev_activity* child = activity->firstChild; child; child = child->nextSibling)
    if (tev_profile_initial_sub_activities(child) != 0) return 1;
  Profiler& profiler = Profiler::instance();
  std::lock_guard<std::mutex> guard(profiler.mutex);
  if (activity->stats.size() < profiler.threads.size()) return 1;
  for (tev_activity_stats& stats : activity->stats) {
    const pthread_t thread = stats.thread;
    stats = tev_activity_stats{};
    stats.thread = thread;
  }
  activity->profiled = false;
  return 0;
}

int32_t tev_profile_initial_activities(void) {
  Profiler& profiler = Profiler::instance();
  return profiler.activities.empty()
             ? 1
             : tev_profile_initial_sub_activities(profiler.activities.front());
}

}  // extern "C"
