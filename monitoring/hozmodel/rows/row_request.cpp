#include "rows/row_request.h"

#include "hozmodel/stat_be_item.h"
#include "hozmodel/stat_ref.h"

namespace hoz {

RowRequest RowRequestOf(StatRef& request) {
  RowRequest view;
  if (const StatBEItem* element = request.Element()) {
    view.originNode = element->SubnodeName();
    view.startGroup = element->StartRecord;
    view.elementName = element->Name;
  }
  view.DataType = request.DataType;
  view.SampleType = request.SampleType;
  if (hoz_Sample* sample = request.Sample()) {
    if (const char* flow = sample->BusinessFlow()) {
      view.hasFlowFilter = true;
      view.flowFilter = flow;
    }
    if (const ReportTable* table = sample->Table()) {
      view.level = table->Level();
      view.zoom = table->ZoomDirection();
      view.interval = table->Interval();
    }
  }
  view.addRow = [&request](const void* row) { return request.AddRow(row); };
  return view;
}

}  // namespace hoz
