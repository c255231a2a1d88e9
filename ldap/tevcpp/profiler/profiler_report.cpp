// The profiler's statistics lines, totals and reports.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "oslayer/c_locale.h"
#include "profiler/profiler_state.h"
#include "tevcpp/profiler.h"

namespace {

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* pattern, ...) {
  const osl::CLocaleScope pointNotComma;
  va_list args;
  va_start(args, pattern);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, pattern, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, args);
  va_end(args);
  return text;
}

char* handOut(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) std::_Exit(1);
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

tev_activity_stats* recordOf(tev_activity* activity, pthread_t thread) {
  for (tev_activity_stats& stats : activity->stats)
    if (pthread_equal(stats.thread, thread)) return &stats;
  return nullptr;
}

double percentOf(double part, double whole) { return whole == 0 ? 0 : part * 100.0 / whole; }

double perUnit(double total, int32_t count) { return count == 0 ? 0 : total / count; }

void computeRelative(tev_activity* activity, tev_activity_stats& stats) {
  const tev_activity_stats* parent =
      activity->parent ? recordOf(activity->parent, stats.thread) : nullptr;
  stats.cpuRelative = parent ? percentOf(stats.cpuTotal, parent->cpuTotal) : 0;
  stats.elapsedRelative = parent ? percentOf(stats.elapsedTotal, parent->elapsedTotal) : 0;
}

std::string statisticsLines(const Profiler& profiler, tev_activity* activity, pthread_t thread,
                            int indent, bool showAll) {
  const std::string pad(static_cast<std::size_t>(indent), ' ');
  tev_activity_stats* stats = recordOf(activity, thread);
  if (stats == nullptr) return format("%s%s: no activity\n", pad.c_str(), activity->name.c_str());
  computeRelative(activity, *stats);
  std::string line;
  if (activity->profiled || showAll) {
    line = pad + activity->name;
    const ReportItems& cpu = profiler.cpuItems;
    if (cpu.any()) line += " CPU:";
    if (cpu.absolute) line += format(" %.3fs", seconds(stats->cpuTotal));
    if (cpu.relative) line += format(" (%.2f%%)", stats->cpuRelative);
    if (cpu.unit)
      line += format(" %.3fs/unit min: %.3fs/op max: %.3fs/op",
                     perUnit(seconds(stats->cpuTotal), stats->count), seconds(stats->cpuMin),
                     seconds(stats->cpuMax));
    const ReportItems& elapsed = profiler.elapsedItems;
    if (elapsed.any()) line += " elapsed:";
    if (elapsed.absolute) line += format(" %ds", stats->elapsedTotal);
    if (elapsed.relative) line += format(" (%.2f%%)", stats->elapsedRelative);
    if (elapsed.unit) line += format(" %.3fs/unit", perUnit(stats->elapsedTotal, stats->count));
    if (profiler.showCount) line += format(" count: %d", stats->count);
    if (profiler.showDescription) line += format("\n\t\t\t%s", activity->description.c_str());
  }
  line += "\n";
  for (tev_activity* child = activity->firstChild; child; child = child->nextSibling)
    line += statisticsLines(profiler, child, thread, indent + 2, showAll);
  return line;
}

std::string totals(const Profiler& profiler) {
  std::string text = "Total threads:\n";
  int64_t allCounts = 0;
  for (tev_activity* activity : profiler.activities) {
    int32_t threads = 0, count = 0, cpu = 0, elapsed = 0, minimum = 0, maximum = 0;
    for (const tev_activity_stats& stats : activity->stats) {
      if (stats.count <= 0) continue;
      if (threads == 0 || stats.cpuMin < minimum) minimum = stats.cpuMin;
      if (threads == 0 || stats.cpuMax > maximum) maximum = stats.cpuMax;
      ++threads;
      count += stats.count;
      cpu += stats.cpuTotal;
      elapsed += stats.elapsedTotal;
    }
    allCounts += count;
    const double unit = perUnit(seconds(cpu), count);
    text += format(
        "  %s:\n\tcount: %i\n\tthreads: %i\n\tCPU: %.3fs\n\telapsed: %us\n\tmin time: %.3f "
        "s/op\n\tunit time: %.3f "
        "s/unit\n\tmax time: %.3f s/op\n\toperations: %.2f op/s\n",
        activity->name.c_str(), count, threads, seconds(cpu), static_cast<unsigned>(elapsed),
        seconds(minimum), unit, seconds(maximum), unit == 0 ? 0.0 : 1.0 / unit);
  }
  if (profiler.processStart != 0 || profiler.processStop != 0) {
    const double process =
        static_cast<double>(profiler.processStop - profiler.processStart) / CLOCKS_PER_SEC;
    text += format("\nTotal CPU process time: %7.3fs, average unit time: %7.3fs/unit\n\n", process,
                   allCounts == 0 ? 0.0 : process / static_cast<double>(allCounts));
  }
  return text;
}

tev_activity* declaredOrReported(const Profiler& profiler, const char* name) {
  tev_activity* activity = profiler.find(name);
  if (activity == nullptr)
    std::fprintf(stderr, "*** invalid activity name \"%s\" in activity_statistics macro\n",
                 name ? name : "");
  return activity;
}

std::string itemText(tev_activity* activity, pthread_t thread, uint32_t items, bool labels) {
  const tev_activity_stats* stats = recordOf(activity, thread);
  if (stats == nullptr) return std::string();
  const tev_activity_stats* parent =
      activity->parent ? recordOf(activity->parent, thread) : nullptr;
  auto label = [labels](const char* text) { return labels ? text : " "; };
  std::string text;
  if (items & TEV_ITEM_CPU_TOTAL)
    text += format("%s%7.3fs", label("\nCPU total time: "), seconds(stats->cpuTotal));
  if (items & TEV_ITEM_CPU_RELATIVE)
    text += format("%s%.2f%%", label("\nCPU relative time: "),
                   parent ? percentOf(stats->cpuTotal, parent->cpuTotal) : 0.0);
  if (items & TEV_ITEM_CPU_UNIT)
    text += format("%s%.3fs/unit min: %.3fs/op max: %.3fs/op", label("\nCPU time per unit: "),
                   perUnit(seconds(stats->cpuTotal), stats->count), seconds(stats->cpuMin),
                   seconds(stats->cpuMax));
  if (items & TEV_ITEM_ELAPSED_TOTAL)
    text += format("%s%ds", label("\nelapsed time: "), stats->elapsedTotal);
  if (items & TEV_ITEM_ELAPSED_RELATIVE)
    text += format("%s%.2f%%", label("\nelapsed relative time: "),
                   parent ? percentOf(stats->elapsedTotal, parent->elapsedTotal) : 0.0);
  if (items & TEV_ITEM_ELAPSED_UNIT)
    text += format("%s%7.3fs/unit", label("\nelapsed time per unit: "),
                   perUnit(stats->elapsedTotal, stats->count));
  if (items & TEV_ITEM_COUNT) text += format("%s%d", label("\ncount: "), stats->count);
  if (items & TEV_ITEM_DESCRIPTION)
    text += format("%s%s", label("\ndescription: "), activity->description.c_str());
  return text;
}

std::string threadReport(tev_activity* activity, pthread_t thread, uint32_t items,
                         uint32_t subItems, bool labels) {
  std::string text = items != 0 ? itemText(activity, thread, items, labels) : std::string();
  if (subItems == 0) return text;
  for (tev_activity* child = activity->firstChild; child; child = child->nextSibling)
    text += "\nactivity: " + child->name + threadReport(child, thread, subItems, subItems, true);
  return text;
}

}  // namespace

extern "C" {

void tev_display_activity_statistics(const char* name) {
  Profiler& profiler = Profiler::instance();
  if (!profiler.enabled) return;
  tev_activity* activity = declaredOrReported(profiler, name);
  if (activity == nullptr) return;
  std::FILE* out = profiler.output ? profiler.output : stdout;
  for (std::size_t i = 0; i < profiler.threads.size(); ++i)
    std::fprintf(
        out, "Thread %u\n%s\n", static_cast<unsigned>(i),
        statisticsLines(profiler, activity, profiler.threads[i], 0, profiler.profileAll).c_str());
  std::fprintf(out, "%s\n", totals(profiler).c_str());
}

char* tev_get_statistics_report_for(const char* name) {
  Profiler& profiler = Profiler::instance();
  if (!profiler.enabled) return nullptr;
  tev_activity* activity = declaredOrReported(profiler, name);
  if (activity == nullptr) return nullptr;
  std::string text;
  for (std::size_t i = 0; i < profiler.threads.size(); ++i) {
    if (recordOf(activity, profiler.threads[i]) == nullptr) continue;
    text += format("Thread %u\n", static_cast<unsigned>(i)) +
            statisticsLines(profiler, activity, profiler.threads[i], 0, profiler.profileAll);
  }
  return handOut(text);
}

char* tev_profile_report(const char* name, uint32_t items, uint32_t subItems, char labels) {
  Profiler& profiler = Profiler::instance();
  tev_activity* activity = profiler.find(name);
  if (activity == nullptr) return nullptr;
  std::string text;
  for (std::size_t i = 0; i < profiler.threads.size(); ++i)
    text += format("\n\tThread %u: ", static_cast<unsigned>(i)) +
            threadReport(activity, profiler.threads[i], items, subItems, labels != 0);
  return handOut(text);
}

}  // extern "C"
