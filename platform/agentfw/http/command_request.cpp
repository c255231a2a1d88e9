#include "http/command_request.h"

#include "agentfw/table_manager.h"

namespace agentfw {
namespace {

// A request with no columns and no rows: the command carries all it needs.
class TakeActionTable : public tavo {
 public:
  using tavo::tavo;
  void TakeSample() override {}
  uint32_t NumColumns() override { return 0; }
  uint32_t GetColumnInfo(ColumnInfo*, int) override { return 1; }
};

class TakeActionManager : public TableManager {
 public:
  TakeActionManager() : TableManager("", "CLACTRMT") {}
  tavo* CreateTable(RequestDetail* detail, ContextInfo* context) override {
    return new TakeActionTable(detail, context, this);
  }
};

}  // namespace

std::unique_ptr<OpenRequest> openCommandRequest(const CommandTarget& target, unsigned& status,
                                                std::string& error) {
  if (target.table.empty()) {
    static TakeActionManager manager;
    auto detail = std::make_unique<RequestDetail>();
    detail->table = "CLACTRMT";
    detail->destination = target.destination;
    if (!target.subnode.empty()) detail->subnodes.push_back(target.subnode);
    return OpenRequest::open(std::move(detail), &manager);
  }
  auto request = OpenRequest::open(detailFor(target.table));
  if (request == nullptr) {
    status = 404;
    error = "no table " + target.table;
    return nullptr;
  }
  if (!request->sample()) {
    status = 500;
    error = "sample of " + target.table + " failed";
    return nullptr;
  }
  if (target.row < 0 || target.row >= request->table().NumDataItems()) {
    status = 400;
    error = "no row " + std::to_string(target.row) + " in " + target.table;
    return nullptr;
  }
  return request;
}

}  // namespace agentfw
