#include "ems_theme.h"

#include <cstring>

namespace pylems {
namespace {

constexpr size_t kName = 133;
constexpr size_t kHeader4 = 412, kRoute4 = 548;
constexpr size_t kHeader5 = 812, kRoute5 = 944;

uint32_t word(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void putWord(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::string name(const unsigned char* at) {
  return std::string(reinterpret_cast<const char*>(at),
                     strnlen(reinterpret_cast<const char*>(at), kName - 1));
}

void putName(unsigned char* at, const std::string& text) {
  std::memcpy(at, text.data(), std::min(text.size(), kName - 1));
}

}  // namespace

bool findQueryItem(const void* result, size_t size, uint32_t type, ItemView* item) {
  const auto* bytes = static_cast<const unsigned char*>(result);
  if (!bytes || size < 16) return false;
  const uint32_t count = word(bytes + 8);
  size_t at = 16;
  for (uint32_t i = 0; i < count && at + 16 <= size; ++i) {
    const uint32_t length = word(bytes + at + 12);
    if (length > size - at - 16) return false;
    if (word(bytes + at + 8) == type) {
      *item = ItemView{bytes + at + 16, length};
      return true;
    }
    at += 16 + ((static_cast<size_t>(length) + 3) & ~size_t{3});
  }
  return false;
}

bool readWorkflow(const unsigned char* data, size_t size, EmsWorkflow& w) {
  w = EmsWorkflow{};
  if (!data || size < 8) return false;
  w.version = word(data);
  if (w.version != 4 && w.version != 5) return false;
  const bool five = w.version == 5;
  const size_t header = five ? kHeader5 : kHeader4, route = five ? kRoute5 : kRoute4;
  const uint32_t count = word(data + 4);
  if (size < header || count > (size - header) / route) return false;
  const unsigned char* at = data + 8;
  w.options = word(at);
  w.service = name(at + 4);
  w.component = name(at + 4 + kName);
  w.audit = name(at + 4 + 2 * kName);
  if (five) {
    w.sourceService = name(at + 4 + 3 * kName);
    w.sourceFlow = name(at + 4 + 4 * kName);
    w.sourceOperation = name(at + 4 + 5 * kName);
  }
  for (uint32_t i = 0; i < count; ++i) {
    const unsigned char* r = data + header + i * route;
    EmsRoute out;
    out.type = static_cast<int32_t>(word(r));
    out.queue = name(r + 4);
    out.element = name(r + 4 + kName);
    out.component = name(r + 4 + 2 * kName);
    out.flags = word(r + 4 + 3 * kName + 1);
    out.version = static_cast<int32_t>(word(r + 4 + 3 * kName + 5));
    out.codePage = name(r + 4 + 3 * kName + 9);
    if (five) {
      const unsigned char* source = r + 4 + 4 * kName + 9;
      out.sourceService = name(source);
      out.sourceFlow = name(source + kName);
      out.sourceOperation = name(source + 2 * kName);
    }
    w.routes.push_back(std::move(out));
  }
  return true;
}

std::vector<unsigned char> writeWorkflow(const EmsWorkflow& w) {
  const bool five = w.version == 5;
  const size_t header = five ? kHeader5 : kHeader4, route = five ? kRoute5 : kRoute4;
  std::vector<unsigned char> out(header + route * w.routes.size(), 0);
  putWord(out.data(), w.version);
  putWord(out.data() + 4, static_cast<uint32_t>(w.routes.size()));
  unsigned char* at = out.data() + 8;
  putWord(at, w.options);
  putName(at + 4, w.service);
  putName(at + 4 + kName, w.component);
  putName(at + 4 + 2 * kName, w.audit);
  if (five) {
    putName(at + 4 + 3 * kName, w.sourceService);
    putName(at + 4 + 4 * kName, w.sourceFlow);
    putName(at + 4 + 5 * kName, w.sourceOperation);
  }
  for (size_t i = 0; i < w.routes.size(); ++i) {
    const EmsRoute& r = w.routes[i];
    unsigned char* p = out.data() + header + i * route;
    putWord(p, static_cast<uint32_t>(r.type));
    putName(p + 4, r.queue);
    putName(p + 4 + kName, r.element);
    putName(p + 4 + 2 * kName, r.component);
    putWord(p + 4 + 3 * kName + 1, r.flags);
    putWord(p + 4 + 3 * kName + 5, static_cast<uint32_t>(r.version));
    putName(p + 4 + 3 * kName + 9, r.codePage);
    if (five) {
      unsigned char* source = p + 4 + 4 * kName + 9;
      putName(source, r.sourceService);
      putName(source + kName, r.sourceFlow);
      putName(source + 2 * kName, r.sourceOperation);
    }
  }
  return out;
}

bool dropLeadingBridges(EmsWorkflow& w) {
  size_t skipped = 0;
  while (skipped < w.routes.size() && w.routes[skipped].type == kBridgeType) ++skipped;
  if (skipped == 0) return false;
  w.routes.erase(w.routes.begin(), w.routes.begin() + static_cast<std::ptrdiff_t>(skipped));
  return true;
}

void leadBackTo(EmsWorkflow& w, EmsRoute failing) {
  dropLeadingBridges(w);
  // A version 4 workflow had no source names to carry over.
  if (w.version == 4) w.sourceService = w.sourceFlow = w.sourceOperation = "";
  w.version = 5;
  w.component = failing.component;
  failing.flags = 0;
  failing.version = kCreatedRouteVersion;
  w.routes.insert(w.routes.begin(), std::move(failing));
}

}  // namespace pylems
