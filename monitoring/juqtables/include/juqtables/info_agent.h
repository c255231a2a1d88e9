// The request class of JUQ.INFO: it answers one question, "BusinessFlow"
// (any case) asked with a REQUEST filter of operator 10, with one row per
// business-flow name the directory gave the agent.
#pragma once

#include <memory>

#include "juqtables/report_tables.h"

namespace juqtables {

inline constexpr int kRequestTextWidth = 255;

}  // namespace juqtables

class juq_info_agent final : public juq_info_base {
 public:
  juq_info_agent(RequestDetail* detail, ContextInfo* context, TableManager* manager);
  ~juq_info_agent() override;

  // Reads the REQUEST filter of operator 10 into RequestText.
  void TakeSampleConstructor();
  void TakeSample() override;
  void TakeSampleDestructor();
  void ReturnBusinessFlowNames();

  // The request's text, at most 255 characters, or null.
  const char* RequestText() const { return requestText_.get(); }

 private:
  std::unique_ptr<char[]> requestText_;
};
