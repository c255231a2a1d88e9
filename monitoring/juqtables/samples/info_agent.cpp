/*
 * Answers the question asked of JUQ.INFO. Construction walks the request's filters and keeps the
 * text of the REQUEST one; sampling compares it with BusinessFlow and, on a match, hands a
 * prepared row to the bound report agent, which adds the answers. The default agent adds none.
 */
#include "juqtables/info_agent.h"

#include <cstring>
#include <new>

#include "agentfw/avo.h"
#include "hozbase/text_fields.h"
#include "juqtables/allocation.h"
#include "juqtables/report_agent.h"
#include "juqtables/table_manager_of.h"
#include "oslayer/ascii_text.h"

juq_info_agent::juq_info_agent(RequestDetail* detail, ContextInfo* context, TableManager* manager)
    : juq_info_base(detail, context, manager) {
  TakeSampleConstructor();
}

juq_info_agent::~juq_info_agent() { TakeSampleDestructor(); }

void juq_info_agent::TakeSampleConstructor() {
  requestText_.reset();
  FLT1_FILTERINFO* filter = nullptr;
  while (GetFilterInfo(&filter) == 0) {
    if (filter == nullptr || filter->column == nullptr || filter->value == nullptr) continue;
    if (std::strcmp(filter->column, "REQUEST") != 0 || filter->oper != juqtables::kOperRequest)
      continue;
    std::unique_ptr<char[]> block(juqtables::allocationAllowed()
                                      ? new (std::nothrow) char[juqtables::kRequestTextWidth + 1]
                                      : nullptr);
    if (block) ::AVO_CopyUnpad(block.get(), filter->value, juqtables::kRequestTextWidth);
    // The last matching filter wins. A failed allocation leaves null here, and sampling then gives
    // no rows.
    requestText_ = std::move(block);
  }
  ResetFilterIndex();
}

void juq_info_agent::TakeSample() {
  if (requestText_ && osl::asciiCaseCompare(requestText_.get(), "BusinessFlow") == 0)
    ReturnBusinessFlowNames();
}

void juq_info_agent::TakeSampleDestructor() { requestText_.reset(); }

void juq_info_agent::ReturnBusinessFlowNames() {
  // 64 + 255 + 255 bytes without terminators; the response at offset 319 is left blank for the
  // agent.
  char row[574];
  std::memset(row, ' ', sizeof row);
  const char* origin = ::AVO_GetOriginnode();
  hoz::CopyBlankPadded(row, origin, 64, std::strlen(origin));
  hoz::CopyBlankPadded(row + 64, requestText_.get(), juqtables::kRequestTextWidth,
                       std::strlen(requestText_.get()));
  juqtables::Reports().ListBFNames(*this, row);
}

JUQ_TABLE_MANAGER(info, INFO)
