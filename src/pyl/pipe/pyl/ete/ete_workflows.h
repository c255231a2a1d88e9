// Which of a theme's workflows an end-to-end report names.
#pragma once

#include "core/theme_block.h"
#include "pyl/pyl_workflow.h"

namespace pyl::ete {

// The workflow built for the current request.
inline const PYLWFLOW_5* newWorkflowOf(const PylTheme& theme) { return theme.requestWorkflow; }

// The workflow the theme travels on: the one received with its message, or
// the one it was sent on.
inline const PYLWFLOW_5* themeWorkflowOf(const PylTheme& theme) {
  return theme.responseWorkflow ? theme.responseWorkflow : theme.requestWorkflow;
}

// The business names of a workflow's service, empty fields without one.
inline constexpr char kNoBusinessName[PYL_NAME_FIELD] = {};
struct BusinessNames {
  const char (*service)[PYL_NAME_FIELD] = &kNoBusinessName;
  const char (*flow)[PYL_NAME_FIELD] = &kNoBusinessName;
  const char (*operation)[PYL_NAME_FIELD] = &kNoBusinessName;
};
inline BusinessNames businessNamesOf(const PYLWFLOW_5* workflow) {
  if (!workflow) return {};
  return {&workflow->Service.SourceService, &workflow->Service.SourceFlow,
          &workflow->Service.SourceOperation};
}

}  // namespace pyl::ete
