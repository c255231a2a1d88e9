// Export, import and the unknown attributes of a typed entry.
#include "entry_model/control_block.h"
#include "pylldci/entry_model/pyl_dir_entry.h"
#include "pylxtra/pyl_error_codes.h"
#include "pylxtra/pyl_trace.h"

PYL_TRACE_UNIT("PYLLDENT");

void pylDirEntryImpl::setConvert(PYLXCTL* ctl, pylEntryConverter* converter) {
  pylldci::FailureTraceBracket failureTrace(ctl, pylldci::kFuncIdSetConvert);
  converter_ = converter;
}

bool pylDirEntryImpl::attr_export(PYLXCTL* ctl) {
  PYL_TRACE_FUNCTION("(%p)", static_cast<void*>(ctl));
  pylldci::FailureTraceBracket failureTrace(ctl, pylldci::kFuncIdAttrExport);
  if (!converter_) return failureTrace.exit(pylTrace.exit(true));
  selectTable(baseTable());
  for (uint32_t index = m_sciCN; index < m_sciBaseNumAttrs; ++index) {
    if (!getMember(index)) {
      pylldci::recordDirectoryError(ctl, PYLRC_LDAP_EXPORT_FAILURE, 1, nullptr, __LINE__);
      return failureTrace.exit(pylTrace.exit(false));
    }
  }
  return failureTrace.exit(pylTrace.exit(true));
}

bool pylDirEntryImpl::attr_import(PYLXCTL* ctl) {
  PYL_TRACE_FUNCTION("(%p)", static_cast<void*>(ctl));
  pylldci::FailureTraceBracket failureTrace(ctl, pylldci::kFuncIdAttrImport);
  if (!converter_) return failureTrace.exit(pylTrace.exit(false));
  if (!attributes().isNULL()) clearAttributes();
  if (!converter_->discover(ctl, &attributes())) return failureTrace.exit(pylTrace.exit(false));
  selectTable(baseTable());
  for (uint32_t index = m_sciCN; index < m_sciBaseNumAttrs; ++index) {
    if (!setMember(index, nullptr)) {
      const pylAttrRow* row = baseTable() ? baseTable()->find(index) : nullptr;
      pylldci::recordDirectoryError(ctl, PYLRC_LDAP_INVALID_RECORD, 1,
                                    row ? row->name() : "internal error", __LINE__);
      return failureTrace.exit(pylTrace.exit(false));
    }
  }
  return failureTrace.exit(pylTrace.exit(true));
}

int pylDirEntryImpl::unknowns(char*** names, char*** values) {
  PYL_TRACE_FUNCTION("(%p,%p)", static_cast<void*>(names), static_cast<void*>(values));
  if (!names || !values) {
    PYL_TRACE_NOTE("%s", "NULL pointer received as input.");
    return pylTrace.exit(0);
  }
  unknownNames_.clear();
  unknownValues_.clear();
  int count = attributes().numUnknowns();
  if (count == 0) return pylTrace.exit(0);
  unknownNames_.makePresent();
  unknownValues_.makePresent();
  for (const pylAttribListEntry* e = attributes().head(); e; e = e->next()) {
    if (e->isKnown()) continue;
    if (!unknownNames_.add(e->attribute()) || !unknownValues_.add(e->value())) {
      PYL_TRACE_NOTE("%s", "Storage allocation failure.");
      unknownNames_.clear();
      unknownValues_.clear();
      return pylTrace.exit(0);
    }
  }
  const char** nameArray = unknownNames_.data();
  const char** valueArray = unknownValues_.data();
  if (!nameArray || !valueArray) {
    PYL_TRACE_NOTE("%s", "Storage allocation failure.");
    return pylTrace.exit(0);
  }
  // Callers of this interface take char**; the texts stay the entry's.
  *names = const_cast<char**>(nameArray);
  *values = const_cast<char**>(valueArray);
  return pylTrace.exit(count);
}
