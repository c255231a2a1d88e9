#include "performance/pending_index.h"

#include "performance/perf_record.h"

namespace hoz {

PendingRequestIndex::AgeSlot PendingRequestIndex::ageSlotOf(const Entry& entry) {
  return AgeSlot{entry.first.seconds, entry.first.millis, ThemeSlot{entry.theme, entry.order}};
}

const PendingRequestIndex::Entry& PendingRequestIndex::entryAt(const AgeSlot& slot) const {
  return byTheme.find(slot.at)->second;
}

const PendingRequestIndex::Entry& PendingRequestIndex::Add(CacheItem* item,
                                                           const PerfRecord& record) {
  Entry entry;
  entry.item = item;
  entry.theme = ThemeKey::Of(record.ThemeId());
  entry.order = nextOrder++;
  entry.first = record.FirstTimeStamp();
  entry.last = record.TimeStamp();
  // Stamps and orders grow: each new slot most often goes last, which the
  // hint finds without a search.
  byAge.emplace_hint(byAge.end(), ageSlotOf(entry));
  return byTheme.emplace_hint(byTheme.end(), ThemeSlot{entry.theme, entry.order}, entry)->second;
}

void PendingRequestIndex::Remove(const Entry& entry) {
  const Entry gone = entry;  // `entry` may live in the map
  byAge.erase(ageSlotOf(gone));
  byTheme.erase(ThemeSlot{gone.theme, gone.order});
}

void PendingRequestIndex::Clear() {
  byTheme.clear();
  byAge.clear();
}

CacheItem* PendingRequestIndex::FirstAfter(const unsigned char* theme) const {
  const ThemeKey key = ThemeKey::Of(theme);
  // A request of the highest theme id yet goes last.
  if (byTheme.empty() || byTheme.rbegin()->first.theme <= key) return nullptr;
  const auto at = byTheme.upper_bound(ThemeSlot{key, UINT64_MAX});
  return at == byTheme.end() ? nullptr : at->second.item;
}

const PendingRequestIndex::Entry* PendingRequestIndex::FirstWith(const unsigned char* theme) const {
  const ThemeKey key = ThemeKey::Of(theme);
  const auto at = byTheme.lower_bound(ThemeSlot{key, 0});
  if (at == byTheme.end() || at->first.theme != key) return nullptr;
  return &at->second;
}

const PendingRequestIndex::Entry* PendingRequestIndex::Next(const Entry& entry) const {
  const auto at = byTheme.upper_bound(ThemeSlot{entry.theme, entry.order});
  return at == byTheme.end() ? nullptr : &at->second;
}

const PendingRequestIndex::Entry* PendingRequestIndex::Earliest() const {
  return byAge.empty() ? nullptr : &entryAt(*byAge.begin());
}

void PendingRequestIndex::OlderThan(TimeValue now, uint64_t limit, std::vector<Entry>& old) const {
  // The unsigned age falls as the stamp grows, both up to `now` and past
  // it (where it wraps): the old ones are a run from the start of each.
  old.clear();
  const auto isOld = [&](const AgeSlot& slot) {
    const TimeValue stamp{slot.seconds, slot.millis};
    return static_cast<uint32_t>(DiffSeconds(now, stamp)) > limit;
  };
  const auto split = byAge.upper_bound(
      AgeSlot{now.seconds, now.millis, ThemeSlot{ThemeKey::Highest(), UINT64_MAX}});
  for (auto at = byAge.begin(); at != split && isOld(*at); ++at) old.push_back(entryAt(*at));
  for (auto at = split; at != byAge.end() && isOld(*at); ++at) old.push_back(entryAt(*at));
}

}  // namespace hoz
