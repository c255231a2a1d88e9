// The in-flight XML form as a peer agent may send it: the input is the
// received text, handed to the catcher's receive (parse and placement with
// a client element) and read on its own. A reading either fails with
// everything zero or gives a record that the writer puts out again and the
// reader reads back with the same numbers, theme and workflow size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "exchange/inflight_xml.h"
#include "hozbase/record_types.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_list.h"

namespace {

constexpr size_t kNumbers[] = {0, 28, 32, 36, 40, 44, 48, 852, 856};

bool sameNumbers(const unsigned char* a, const unsigned char* b) {
  for (size_t offset : kNumbers)
    if (std::memcmp(a + offset, b + offset, 4) != 0) return false;
  return std::memcmp(a + 4, b + 4, 24) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static hoz::StatBEList* const catcher = [] {
    auto* list = new hoz::StatBEList("");
    list->AddSubnode("TELLER", hoz::kKindClient);
    return list;
  }();
  (void)catcher;
  std::vector<unsigned char> record(hoz::kInflightRecordBytes);
  std::vector<unsigned char> workflow;
  hoz::ExtraInflight extra;
  const char* text = reinterpret_cast<const char*>(data);
  hoz::XMLInflightReceive(text, size);
  if (!hoz::XML2Inflight(text, size, record, extra, workflow)) {
    for (unsigned char byte : record)
      if (byte) std::abort();
    if (!workflow.empty()) std::abort();
    return 0;
  }
  if (!workflow.empty() && (workflow.size() < hoz::kWorkflowBytes ||
                            (workflow.size() - hoz::kWorkflowBytes) % hoz::kRouteBytes != 0))
    std::abort();
  std::string again;
  if (!hoz::Inflight2XML(record, extra, workflow, again)) std::abort();
  std::vector<unsigned char> second(hoz::kInflightRecordBytes);
  std::vector<unsigned char> secondWorkflow;
  hoz::ExtraInflight secondExtra;
  if (!hoz::XML2Inflight(again.data(), again.size(), second, secondExtra, secondWorkflow))
    std::abort();
  if (!sameNumbers(record.data(), second.data())) std::abort();
  if (secondWorkflow.size() != workflow.size()) std::abort();
  return 0;
}
