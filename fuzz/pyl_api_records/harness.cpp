// The records the function API reads from its callers' bytes: the
// directory item buffer (its readers and its writer) and the theme-build
// input records (trailer list, confirmation, workflow, end-to-end events).
// The first byte chooses the reader; the rest is the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "api/api_ete_events.h"
#include "api/api_theme_input.h"
#include "core/buffer_blocks.h"
#include "directory/directory_item.h"
#include "pyl/pyl_workflow.h"

namespace {

// Writes to a volatile must be carried out, so the compiler cannot drop the reads that feed it.
volatile uint32_t sink;

// Measuring the text reads up to its terminator, so one that runs on past the record is really
// read there.
void touch(const char* text) {
  if (text) sink = sink + static_cast<uint32_t>(std::strlen(text));
}

// The item points into the vector, so the append and the new name are written to these same bytes.
void directoryItem(std::vector<uint8_t>& bytes) {
  const pyl::diritem::Item item{bytes.data(), bytes.size()};
  touch(pyl::diritem::dn(item));
  uint32_t count = 0;
  if (pyl::diritem::count(item, count)) sink = count;
  // Always four indexes, whatever the count: with two entries, 2 and 3 ask past the end.
  for (uint32_t i = 0; i < 4; ++i) {
    const char* name = nullptr;
    const char* value = nullptr;
    if (pyl::diritem::attributeAt(item, i, name, value)) {
      touch(name);
      touch(value);
    }
    if (pyl::diritem::valueOf(item, "cn", i, value)) touch(value);
  }
  // What is appended reads back as the last entry.
  uint32_t before = 0;
  // The count before the append is the new entry's index: with entries 0 and 1, it must be found
  // at 2. A refused append is not checked.
  if (pyl::diritem::count(item, before) && pyl::diritem::append(item, "objectClass", "person")) {
    const char* name = nullptr;
    const char* value = nullptr;
    if (!pyl::diritem::attributeAt(item, before, name, value) ||
        std::strcmp(name, "objectClass") != 0 || std::strcmp(value, "person") != 0)
      std::abort();
  }
  pyl::diritem::setDn(item, "cn=fuzz");
}

void themeRecords(uint8_t kind, std::vector<uint8_t>& bytes) {
  PYLBUFFER record{0, static_cast<uint32_t>(bytes.size()), bytes.data()};
  // An empty vector's data pointer may or may not be null; this makes it null every time.
  if (bytes.empty()) record.pBuffer = nullptr;
  switch (kind % 4) {
    case 0:
      pyl::themein::walkTrailerList(record, [](const pyl::themein::Trailer& trailer) {
        uint32_t sum = 0;
        // Adds up every byte, so a trailer length reaching past the record is really read.
        for (uint32_t i = 0; i < trailer.length; ++i) sum += trailer.data[i];
        sink = sum + trailer.type + trailer.method;
        return 1;
      });
      return;
    case 1: {
      uint32_t coa = 0;
      uint32_t cod = 0;
      pyl::themein::readConfirm(record, coa, cod);
      return;
    }
    case 2: {
      PYLWFLOW_5* copy = nullptr;
      // On success the copy belongs to this caller and is released here.
      if (pyl::themein::copyWorkflow(0, record, &copy)) {
        sink = copy->RouteCount;
        pylBufferRelease(0, copy);
      }
      return;
    }
    default: {
      std::vector<pyl::eteevents::Event> supplied;
      uint64_t total = 0;
      const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      pyl::eteevents::readEvents(data, 64, total, supplied);
      // Merged with itself, so every event meets its own duplicate.
      const auto kept = pyl::eteevents::merge(supplied, supplied);
      for (const auto& event : kept) sink = sink + static_cast<uint32_t>(event.key.size());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 70000) return 0;
  // A copy of its own, since the input is const and the directory writer changes its bytes. A
  // one-byte input gives an empty record.
  std::vector<uint8_t> bytes(data + 1, data + size);
  // The top bit picks the directory item; otherwise the low two bits pick the theme record, so 6
  // reads a workflow.
  if (data[0] & 0x80)
    directoryItem(bytes);
  else
    themeRecords(data[0], bytes);
  return 0;
}
