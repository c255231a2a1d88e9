// A name-keyed cache of bounded size: the least recently used entry leaves
// first, and the whole cache empties when the directory's modification
// count changes. The caller locks.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "mf_raise.h"

template <typename Value>
class VobMfLruCache {
 public:
  VobMfLruCache(size_t capacity, int modsCount) : m_capacity(capacity), m_modsCount(modsCount) {}

  // Empties the cache when the count moved on.
  void follow(int modsCount) {
    if (modsCount == m_modsCount) return;
    m_modsCount = modsCount;
    clear();
  }
  void clear() {
    m_entries.clear();
    m_order.clear();
  }
  void clear(int modsCount) {
    m_modsCount = modsCount;
    clear();
  }
  // The entry, made the most recently used; null when absent.
  Value* find(const std::u16string& name) {
    const auto found = m_entries.find(name);
    if (found == m_entries.end()) return nullptr;
    m_order.splice(m_order.begin(), m_order, found->second);
    return &found->second->second;
  }
  // A name already present is an internal error.
  Value& insert(const std::u16string& name, Value value) {
    VOBMF_CHECK(m_entries.count(name) == 0, "Internal error: ret.second");
    m_order.emplace_front(name, std::move(value));
    m_entries.emplace(name, m_order.begin());
    if (m_order.size() > m_capacity) {
      m_entries.erase(m_order.back().first);
      m_order.pop_back();
    }
    return m_order.front().second;
  }
  size_t size() const { return m_order.size(); }

 private:
  using Entry = std::pair<std::u16string, Value>;
  size_t m_capacity;
  int m_modsCount;
  std::list<Entry> m_order;
  std::unordered_map<std::u16string, typename std::list<Entry>::iterator> m_entries;
};
