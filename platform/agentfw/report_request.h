// One report request from open to close: the table object its manager
// made, its samples and its rows.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "agentfw/tavo.h"
#include "framework_state.h"
#include "request_detail.h"

namespace agentfw {

class OpenRequest {
 public:
  // Opens a request on "<application>.<table>" as `detail` names it in its
  // application and table fields. Null when the table is not registered or
  // its manager gives no object. The loader has run before. A `manager`
  // given opens the request on it instead of the registered one.
  static std::unique_ptr<OpenRequest> open(std::unique_ptr<RequestDetail> detail,
                                           TableManager* manager = nullptr);
  OpenRequest(const OpenRequest&) = delete;
  OpenRequest& operator=(const OpenRequest&) = delete;
  ~OpenRequest();

  // Drops the rows of the last sample and takes a new one; false when the
  // table's sample threw (the rows inserted before stay).
  bool sample();
  tavo& table() { return *table_; }
  RequestDetail& detail() { return *detail_; }

 private:
  OpenRequest(std::unique_ptr<RequestDetail> detail, std::unique_ptr<ContextInfo> context,
              tavo* table);

  std::unique_ptr<RequestDetail> detail_;
  std::unique_ptr<ContextInfo> context_;
  tavo* table_;
};

// A detail for the table named "APPL.TABLE"; null for a name without a point.
std::unique_ptr<RequestDetail> detailFor(std::string_view fullName);

// The columns of a registered table, learnt once from a request opened
// without filters; nullopt for an unknown table.
std::optional<std::vector<TableColumn>> tableColumns(std::string_view fullName);

}  // namespace agentfw
