#include "hozbase/list_links.h"

namespace hoz {
namespace {

std::atomic<ListStoreWatch> storeWatch{nullptr};

}  // namespace

void WatchListStores(ListStoreWatch watch) { storeWatch.store(watch); }

void ListStored(int step) {
  if (ListStoreWatch watch = storeWatch.load(std::memory_order_relaxed)) watch(step);
}

}  // namespace hoz
