// Export, import, unset and validation of the typed entries.
#include "entry_model/control_block.h"
#include "pylldci/typed_entries/pyl_typed_entry.h"
#include "pylxtra/pyl_error_codes.h"
#include "pylxtra/pyl_trace.h"

PYL_TRACE_UNIT("PYLLDTYP");

// The attribute count is kept in ownAttrs_ as well, where it bounds the member loops of export and
// import.
pylTypedEntryImpl::pylTypedEntryImpl(pylEntryType type, uint32_t numAttrs,
                                     pylEntryEventCodes events)
    : pylDirEntryImpl(numAttrs), type_(type), events_(events), ownAttrs_(numAttrs) {}

// Returns false in every case, so a setter can log and fail in one return statement.
bool pylTypedEntryImpl::refuse(const char* message) {
  PYL_TRACE_FUNCTION("(%s)", message);
  PYL_TRACE_NOTE("%s", message);
  return pylTrace.exit(false);
}

int pylTypedEntryImpl::refuseNullOutput() {
  refuse("NULL pointer received as input.");
  return 0;
}

// Own rows are matched by name, ignoring case. Required rows are passed over, so a request for one
// falls through to the base class, as does an attribute without a name or a matching row.
bool pylTypedEntryImpl::unset(pylAttributeType t) {
  const char* name = pylAttribNameFor(t);
  if (name) {
    for (const pylAttrRow* row = table()->first(); row; row = row->next()) {
      if (row->required() || !pylTextEqualNoCase(row->name(), name) || !unsetHandles(row->index()))
        continue;
      selectTable(table());
      return removeMember(row->index());
    }
  }
  return pylDirEntryImpl::unset(t);
}

// The base check comes first, and the loop stops at the first required row without text.
bool pylTypedEntryImpl::validate() {
  bool valid = pylDirEntryImpl::validate();
  for (const pylAttrRow* row = table()->first(); valid && row; row = row->next())
    if (row->required() && !memberText(row->index())) valid = false;
  setValid(valid);
  return valid;
}

bool pylTypedEntryImpl::attr_export(PYLXCTL* ctl) {
  PYL_TRACE_FUNCTION("(%p)", static_cast<void*>(ctl));
  pylldci::FailureTraceBracket failureTrace(ctl, events_.exportCode);
  if (!pylDirEntryImpl::attr_export(ctl) || !converter())
    return failureTrace.exit(pylTrace.exit(false));
  selectTable(table());
  bool result = true;
  for (uint32_t index = 0; index < ownAttrs_; ++index) {
    if (!getMember(index)) {
      pylldci::recordDirectoryError(ctl, PYLRC_LDAP_EXPORT_FAILURE, 1, nullptr, __LINE__);
      result = false;
      break;
    }
  }
  // Unknown attributes are written only after all own members succeeded.
  if (result) result = exportUnknowns();
  // A failed member leaves two records, detail 1 from the loop and 2 here; a failure among the
  // unknowns leaves only 2.
  if (!result) pylldci::recordDirectoryError(ctl, PYLRC_LDAP_EXPORT_FAILURE, 2, nullptr, __LINE__);
  return failureTrace.exit(pylTrace.exit(result));
}

bool pylTypedEntryImpl::attr_import(PYLXCTL* ctl) {
  PYL_TRACE_FUNCTION("(%p)", static_cast<void*>(ctl));
  pylldci::FailureTraceBracket failureTrace(ctl, events_.importCode);
  // Cleared first, so that an early return leaves the entry marked invalid.
  setValid(false);
  if (!converter() || !pylDirEntryImpl::attr_import(ctl))
    return failureTrace.exit(pylTrace.exit(false));
  sortImportedLists();
  selectTable(table());
  bool result = true;
  for (uint32_t index = 0; index < ownAttrs_; ++index) {
    if (!setMember(index, nullptr)) {
      const pylAttrRow* row = table()->find(index);
      pylldci::recordDirectoryError(ctl, PYLRC_LDAP_INVALID_RECORD, 1,
                                    row ? row->name() : "internal error", __LINE__);
      result = false;
      break;
    }
  }
  // The outcome goes into the valid flag, not the return value, so callers have to look at both.
  validate();
  return failureTrace.exit(pylTrace.exit(result));
}
