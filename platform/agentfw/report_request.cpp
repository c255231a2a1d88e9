#include "report_request.h"

#include "agentfw/table_manager.h"

namespace agentfw {

OpenRequest::OpenRequest(std::unique_ptr<RequestDetail> detail,
                         std::unique_ptr<ContextInfo> context, tavo* table)
    : detail_(std::move(detail)), context_(std::move(context)), table_(table) {}

OpenRequest::~OpenRequest() { delete table_; }

std::unique_ptr<OpenRequest> OpenRequest::open(std::unique_ptr<RequestDetail> detail,
                                               TableManager* manager) {
  if (detail == nullptr) return nullptr;
  Framework& framework = Framework::get();
  framework.runLoaderOnce();
  if (manager == nullptr) manager = framework.findTable(detail->application + "." + detail->table);
  if (manager == nullptr) return nullptr;
  auto context = std::make_unique<ContextInfo>();
  tavo* table = nullptr;
  try {
    table = manager->CreateTable(detail.get(), context.get());
  } catch (...) {
    return nullptr;
  }
  if (table == nullptr) return nullptr;
  return std::unique_ptr<OpenRequest>(
      new OpenRequest(std::move(detail), std::move(context), table));
}

bool OpenRequest::sample() {
  table_->ClearData();
  try {
    table_->TakeSample();
  } catch (...) {
    return false;
  }
  return true;
}

std::unique_ptr<RequestDetail> detailFor(std::string_view fullName) {
  const size_t point = fullName.find('.');
  if (point == std::string_view::npos || point == 0 || point + 1 == fullName.size()) return nullptr;
  auto detail = std::make_unique<RequestDetail>();
  detail->application = fullName.substr(0, point);
  detail->table = fullName.substr(point + 1);
  return detail;
}

std::optional<std::vector<TableColumn>> tableColumns(std::string_view fullName) {
  Framework& framework = Framework::get();
  if (auto known = framework.cachedColumns(fullName)) return known;
  auto request = OpenRequest::open(detailFor(fullName));
  if (request == nullptr) return std::nullopt;
  std::vector<TableColumn> columns;
  tavo& table = request->table();
  const uint32_t count = table.NumColumns();
  for (uint32_t i = 0; i < count; ++i) {
    ColumnInfo info;
    if (table.GetColumnInfo(&info, static_cast<int>(i)) != 0 || info.name == nullptr) continue;
    // A column outside the row would be read past its end by every view.
    if (static_cast<uint32_t>(info.offset) + info.width > table.RowSize()) continue;
    if (info.type == AVO_COLUMN_INTEGER && info.width != 4) continue;
    const uint16_t flags = info.type == AVO_COLUMN_INTEGER ? info.flags & AVO_COLUMN_UNSIGNED : 0;
    columns.push_back(TableColumn{info.name, info.offset, info.width, info.type, flags});
  }
  framework.cacheColumns(fullName, columns);
  return columns;
}

}  // namespace agentfw
