// The agent's readers on bytes another process wrote: the input becomes a
// ring queue's header and data area, read with the flush flag, and then
// every record type's check and walks on the input itself. Lengths, counts
// and texts must stay within the bytes there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "hozbase/data_queue.h"
#include "hozbase/kernel_names.h"
#include "hozbase/record_types.h"
#include "vela_test/named_objects.h"

namespace {

// Sizes the shared memory, the reader's view of it and the cut in the entry point, so all three
// must go on using it.
constexpr uint32_t kRingBytes = 4096;

// The reader is given the addresses of the other members, so it is declared last: built after them
// and destroyed before them.
struct Ring {
  Ring()
      : memory(3, hoz::kDqHeaderBytes + kRingBytes),
        readerEvent(2, 1),
        writerEvent(2, 1),
        lock(1),
        reader("fuzz", &memory, hoz::kDqHeaderBytes + kRingBytes, &readerEvent, &writerEvent, &lock,
               0x60, 1) {}
  hoz::Shm memory;
  hoz::Notify readerEvent;
  hoz::Notify writerEvent;
  hoz::Lock lock;
  hoz::DataQueue reader;
};

// Built on the first call and kept for the whole process. The pid goes into the instance, so
// process 1234 runs as "F1234Z" and two runs at once do not share it.
Ring& ring() {
  static Ring* made = [] {
    const std::string instance = "F" + std::to_string(getpid()) + "Z";
    setenv("HOZINSTANCE", instance.c_str(), 1);
    // The ring's named objects would outlive every run.
    vela_test::removeInstanceObjectsAtExit(instance);
    hoz::PlatformInitialize("hozfuzz", 1);
    return new Ring;
  }();
  return *made;
}

// A count of zero skips its bound, since a record shorter than its header may rightly hold
// nothing.
void checkRecord(uint32_t type, const unsigned char* bytes, uint32_t length) {
  hoz::CheckRecord(type, length, true, true);
  const uint32_t events = hoz::EteEventsWithin(bytes, length);
  const uint32_t entries = hoz::PerformanceEntriesWithin(bytes, length);
  const uint32_t routes = hoz::WorkflowRoutesWithin(bytes, length);
  const uint32_t data = hoz::AlertDataWithin(bytes, length);
  // Widened to 64 bits before multiplying, as a huge count could wrap a 32-bit product and pass.
  if (events && hoz::kEteHeaderBytes + uint64_t{events} * hoz::kEteEventBytes > length)
    std::abort();
  if (entries && hoz::kPerfHeaderBytes + uint64_t{entries} * hoz::kPerfEntryBytes > length)
    std::abort();
  if (routes &&
      hoz::kInflightRecordBytes + hoz::kWorkflowBytes + uint64_t{routes} * hoz::kRouteBytes >
          length)
    std::abort();
  if (data && hoz::kAlertHeaderBytes + uint64_t{data} > length) std::abort();
  if (hoz::AlertUserText(bytes, length).size() > length) std::abort();
  // The bound on events above has already held, so these offsets cannot wrap.
  for (uint32_t i = 0; i < events; ++i)
    if (hoz::RecordText(bytes, length, hoz::kEteHeaderBytes + i * hoz::kEteEventBytes + 488,
                        hoz::kRecordText)
            .size() > hoz::kRecordText)
      std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Ring& r = ring();
  auto* block = static_cast<unsigned char*>(r.memory.EntryAt(0));
  const size_t whole = hoz::kDqHeaderBytes + kRingBytes;
  // The block is reused between inputs: after a 10-byte input, everything past byte 9 must be
  // zero, not left from the last one.
  std::memset(block, 0, whole);
  std::memcpy(block, data, size < whole ? size : whole);
  r.reader.read_dq(nullptr, 1);
  std::unique_ptr<hoz::ItemList> records;
  r.reader.read_cache(&records);
  // The list pointer starts null, so it is tested before the count.
  while (records && records->Count()) {
    std::unique_ptr<hoz::SingleUserItem> item(records->PopFront());
    if (item->length > hoz::kDqMaxRecordBytes) std::abort();
    checkRecord(item->dataType, item->data, item->length);
  }
  // The input itself is walked too, uncut by the ring's size.
  for (uint32_t type = 0; type <= 7; ++type) checkRecord(type, data, static_cast<uint32_t>(size));
  return 0;
}
