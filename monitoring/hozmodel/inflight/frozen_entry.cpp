#include "inflight/frozen_entry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "agent/model_note.h"
#include "hozbase/anchor_ref.h"
#include "hozmodel/deferred_release.h"
#include "inflight/copied_item.h"
#include "inflight/detail_item.h"
#include "inflight/inflight_entry.h"
#include "rows/allocation_report.h"

namespace hoz {
namespace {

// Zeros shorter than this stay in the literal bytes: a run costs 4 bytes.
constexpr uint32_t kMinZeroRun = 8;
constexpr uint32_t kMaxRun = 0xFFFF;
// Branches nest one level per number of a tag, which its width bounds.
constexpr int kMaxDepth = static_cast<int>(kInflightTextBytes);

class Writer {
 public:
  explicit Writer(std::vector<unsigned char>& out) : out_(out) {}
  void word(uint32_t value) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<unsigned char>(value >> (8 * i)));
  }
  void half(uint32_t value) {
    out_.push_back(static_cast<unsigned char>(value));
    out_.push_back(static_cast<unsigned char>(value >> 8));
  }
  void bytes(const void* from, size_t count) {
    const auto* at = static_cast<const unsigned char*>(from);
    out_.insert(out_.end(), at, at + count);
  }
  void text(const char* from, size_t width) {
    const size_t length = strnlen(from, width);
    half(static_cast<uint32_t>(length));
    bytes(from, length);
  }

 private:
  std::vector<unsigned char>& out_;
};

class Reader {
 public:
  explicit Reader(const std::vector<unsigned char>& in) : at_(in.data()), end_(at_ + in.size()) {}
  bool ok() const { return ok_; }
  uint32_t word() {
    const unsigned char* from = take(4);
    if (!from) return 0;
    return from[0] | from[1] << 8 | from[2] << 16 | static_cast<uint32_t>(from[3]) << 24;
  }
  uint32_t half() {
    const unsigned char* from = take(2);
    return from ? static_cast<uint32_t>(from[0] | from[1] << 8) : 0;
  }
  const unsigned char* take(size_t count) {
    if (!ok_ || static_cast<size_t>(end_ - at_) < count) {
      ok_ = false;
      return nullptr;
    }
    const unsigned char* from = at_;
    at_ += count;
    return from;
  }
  // Into a zeroed field of width bytes: a text that filled its field
  // comes back filling it, as it was kept.
  void text(char* into, size_t width) {
    const uint32_t length = half();
    const unsigned char* from = length <= width ? take(length) : nullptr;
    if (length > width) ok_ = false;
    if (!from) return;
    std::memcpy(into, from, length);
    if (length < width) into[length] = 0;
  }

 private:
  const unsigned char* at_;
  const unsigned char* end_;
  bool ok_ = true;
};

uint32_t zerosAt(const unsigned char* data, uint32_t from, uint32_t length, uint32_t most) {
  uint32_t zeros = 0;
  while (from + zeros < length && data[from + zeros] == 0 && zeros < most) ++zeros;
  return zeros;
}

// The record as runs: zeros to skip, then literal bytes, until its length.
void packBytes(Writer& out, const unsigned char* data, uint32_t length) {
  out.word(length);
  uint32_t at = 0;
  while (at < length) {
    const uint32_t zeros = zerosAt(data, at, length, kMaxRun);
    const uint32_t start = at + zeros;
    uint32_t literal = 0;
    while (start + literal < length && literal < kMaxRun) {
      const uint32_t run = zerosAt(data, start + literal, length, kMinZeroRun);
      if (run == 0) {
        ++literal;
        continue;
      }
      if (run >= kMinZeroRun || start + literal + run == length) break;
      literal = std::min(literal + run, kMaxRun);
    }
    out.half(zeros);
    out.half(literal);
    out.bytes(data + start, literal);
    at = start + literal;
  }
}

bool unpackBytes(Reader& in, unsigned char* data, uint32_t length) {
  uint32_t at = 0;
  while (in.ok() && at < length) {
    const uint32_t zeros = in.half();
    const uint32_t literal = in.half();
    if (zeros + literal == 0 || length - at < zeros + literal) return false;
    std::memset(data + at, 0, zeros);
    const unsigned char* from = in.take(literal);
    if (!from) return false;
    std::memcpy(data + at + zeros, from, literal);
    at += zeros + literal;
  }
  return in.ok();
}

uint32_t workflowIndex(FrozenEvents& frozen, CacheItem* workflow) {
  if (!workflow) return 0;
  frozen.workflows.push_back(workflow);
  IncrementUsers(&frozen.workflows.back());
  return static_cast<uint32_t>(frozen.workflows.size());
}

void packEvent(Writer& out, FrozenEvents& frozen, const HOZINFLIGHT& event) {
  const CacheItem* item = event.eventItem;
  out.word(item ? item->dataType : 0);
  packBytes(out, item ? item->data : nullptr, item && item->data ? item->length : 0);
  out.word(workflowIndex(frozen, event.workflowItem));
  const ExtraInflight* extra = event.extra;
  out.word(extra ? 1 : 0);
  if (!extra) return;
  out.word(extra->EnvironmentType);
  out.word(extra->Received.seconds);
  out.word(extra->Received.millis);
  out.text(extra->Node, sizeof extra->Node);
  out.text(extra->Element, sizeof extra->Element);
}

void packBranch(Writer& out, FrozenEvents& frozen, const InflightBranch& branch) {
  out.text(branch.Branch, sizeof branch.Branch);
  out.word(workflowIndex(frozen, branch.workflowItem));
  out.word(static_cast<uint32_t>(branch.events.Count()));
  for (auto* at = branch.FirstEvent(); at; at = static_cast<HOZINFLIGHT*>(at->item.NextObject()))
    packEvent(out, frozen, *at);
  out.word(static_cast<uint32_t>(branch.subTree.Count()));
  for (auto* sub = branch.FirstSub(); sub;
       sub = static_cast<InflightBranch*>(sub->item.NextObject()))
    packBranch(out, frozen, *sub);
}

CacheItem* workflowAt(const FrozenEvents& frozen, uint32_t index, Reader& in) {
  if (index == 0) return nullptr;
  if (index > frozen.workflows.size()) {
    in.take(SIZE_MAX);
    return nullptr;
  }
  return frozen.workflows[index - 1];
}

// The event's record and origin made again, their windows open until the
// event counts itself on them.
bool thawEvent(Reader& in, const FrozenEvents& frozen, InflightBranch& branch) {
  const uint32_t dataType = in.word();
  const uint32_t length = in.word();
  if (!in.ok()) return false;
  CacheItem* item = NewItem(length, dataType, "Failed to allocate CacheItem",
                            "Failed to allocate PYLINFLIGHT", true);
  if (!item) return false;
  bool made = unpackBytes(in, item->data, length);
  CacheItem* workflow = workflowAt(frozen, in.word(), in);
  ExtraInflight* extra = nullptr;
  if (made && in.word() == 1) {
    extra = MakeKeptExtra();
    if (extra) {
      BeginAddUsers(&extra);
      extra->EnvironmentType = in.word();
      extra->Received.seconds = in.word();
      extra->Received.millis = in.word();
      in.text(extra->Node, sizeof extra->Node);
      in.text(extra->Element, sizeof extra->Element);
    }
    made = extra != nullptr;
  }
  made = made && in.ok();
  if (made) {
    auto* event = new (std::nothrow) HOZINFLIGHT(workflow, item, extra);
    if (event) event->item.AddToList(&branch.events, 1, event);
    made = event != nullptr;
  }
  if (extra) EndAddUsers(&extra);
  EndAddUsers(&item);
  return made;
}

bool thawBranch(Reader& in, const FrozenEvents& frozen, GenericList& into, int depth) {
  if (depth > kMaxDepth) return false;
  char name[kInflightTextBytes] = {};
  in.text(name, sizeof name);
  if (!in.ok()) return false;
  auto* branch = new (std::nothrow) InflightBranch(name);
  if (!branch) return false;
  branch->item.AddToList(&into, 1, branch);
  if (CacheItem* workflow = workflowAt(frozen, in.word(), in)) {
    branch->workflowItem = workflow;
    IncrementUsers(&branch->workflowItem);
  }
  for (uint32_t events = in.word(); in.ok() && events > 0; --events)
    if (!thawEvent(in, frozen, *branch)) return false;
  for (uint32_t subs = in.word(); in.ok() && subs > 0; --subs)
    if (!thawBranch(in, frozen, branch->subTree, depth + 1)) return false;
  return in.ok();
}

size_t textBytes(const std::string& text) { return text.size(); }

size_t branchBytes(const InflightBranch& branch) {
  size_t bytes = sizeof branch;
  for (auto* at = branch.FirstEvent(); at; at = static_cast<HOZINFLIGHT*>(at->item.NextObject())) {
    bytes += sizeof *at;
    if (at->eventItem) bytes += sizeof *at->eventItem + at->eventItem->capacity;
    if (at->extra) bytes += sizeof *at->extra;
  }
  for (auto* sub = branch.FirstSub(); sub;
       sub = static_cast<InflightBranch*>(sub->item.NextObject()))
    bytes += branchBytes(*sub);
  return bytes;
}

size_t rowBytes(const InflightDetailItem& row) {
  return sizeof row + textBytes(row.node) + textBytes(row.element) + textBytes(row.component) +
         textBytes(row.service) + textBytes(row.businessFlow) + textBytes(row.operation) +
         textBytes(row.queueName) + textBytes(row.branchText) + textBytes(row.messageName) +
         textBytes(row.messageFormat);
}

}  // namespace

bool KeepsFrozen(const InflightDataList& list) {
  const AnchorRef* owner = list.owner;
  return list.SampleType != kSampleInflight && owner && owner->Owner() && !owner->Anchor();
}

void FreezeEntry(InflightDataItem& entry) {
  if (entry.frozen || !entry.FirstBranch()) return;
  auto* frozen = new (std::nothrow) FrozenEvents;
  if (!frozen) return;
  try {
    Writer out(frozen->packed);
    out.word(static_cast<uint32_t>(entry.branches.Count()));
    for (auto* at = entry.FirstBranch(); at;
         at = static_cast<InflightBranch*>(at->item.NextObject()))
      packBranch(out, *frozen, *at);
    frozen->packed.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    entry.frozen = frozen;
    DropFrozen(entry);
    return;
  }
  while (auto* branch = entry.FirstBranch()) delete branch;
  entry.frozen = frozen;
}

bool ThawEntry(InflightDataItem& entry) {
  FrozenEvents* frozen = entry.frozen;
  if (!frozen) return true;
  Reader in(frozen->packed);
  bool made = true;
  for (uint32_t branches = in.word(); made && in.ok() && branches > 0; --branches)
    made = thawBranch(in, *frozen, entry.branches, 0);
  if (!made || !in.ok()) {
    ReportAllocationFailure(__LINE__, "InflightDataItem::Thaw");
    while (auto* branch = entry.FirstBranch()) delete branch;
    return false;
  }
  DropFrozen(entry);
  return true;
}

void DropFrozen(InflightDataItem& entry) {
  FrozenEvents* frozen = entry.frozen;
  if (!frozen) return;
  entry.frozen = nullptr;
  for (CacheItem* workflow : frozen->workflows) ReleaseAfterUnlock(workflow);
  delete frozen;
}

size_t HeldBytes(const InflightDataItem& entry) {
  size_t bytes = sizeof entry;
  if (entry.frozen)
    bytes += sizeof *entry.frozen + entry.frozen->packed.capacity() +
             entry.frozen->workflows.capacity() * sizeof(CacheItem*);
  for (auto* at = entry.FirstBranch(); at; at = static_cast<InflightBranch*>(at->item.NextObject()))
    bytes += branchBytes(*at);
  for (GenericItem* at = entry.details.Head(); at; at = at->Next())
    bytes += rowBytes(*static_cast<const InflightDetailItem*>(at->Object()));
  return bytes;
}

size_t HeldBytes(const InflightDataList& list) {
  size_t bytes = 0;
  for (GenericItem* at = list.entries.Head(); at; at = at->Next())
    bytes += HeldBytes(*static_cast<const InflightDataItem*>(at->Object()));
  return bytes;
}

}  // namespace hoz
