#include "route_diagnosis.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "exit_state.h"
#include "pylldc/pyl_business_component.h"
#include "pylldc/pyl_business_element.h"
#include "pylldc/pyl_business_service.h"
#include "pylldc/pyl_dir_interface.h"
#include "pylxtra/pyl_error_codes.h"

namespace pylldap {

namespace {

// The first fault found, recorded over whatever the cache recorded.
struct Blame {
  PYLXCTL* ctl;
  bool found = false;

  template <class... Names>
  void record(uint32_t code, const char* format, Names... names) {
    if (found) return;
    found = true;
    char text[640];  // three names and the words around them
    std::snprintf(text, sizeof text, format, names...);
    failReplacing(ctl, code, text, __LINE__);
  }
};

// The attributes of the list the named entry has no value for, read from
// the entry itself; "one of" the list when the entry cannot be read.
std::string missingAttributes(PYLXCTL* ctl, const std::string& name, pylEntryType type,
                              std::initializer_list<const char*> wanted) {
  pylDirInterface& dir = *stateOf(ctl)->dir;
  std::string all;
  for (const char* attribute : wanted) all += std::string(all.empty() ? "" : ", ") + attribute;
  const char* dn = dir.constructDn(ctl, name.c_str(), type);
  if (!dn || dir.getEntries(ctl, dn, pylSearchBase, "(objectclass=*)") != 1) return "one of " + all;
  std::string missing;
  for (const char* attribute : wanted) {
    const char** values = nullptr;
    if (dir.getValue(ctl, 0, attribute, values) <= 0 || !values || !values[0] || !*values[0])
      missing += std::string(missing.empty() ? "" : ", ") + attribute;
  }
  return missing.empty() ? "one of " + all : missing;
}

// Whether the element can take the component's messages; blames it when
// it is missing or has no input queue.
bool elementServes(PYLXCTL* ctl, Blame& blame, const char* element, const char* component) {
  pylBusinessElement entry;
  const std::string name = element ? element : "";
  if (!readEntry(ctl, name, pylETBusinessElement, entry)) {
    if (!name.empty() && stateOf(ctl)->dir->exists(ctl, name.c_str(), pylETBusinessElement))
      blame.record(PYLRC_INVALID_ELEMENT, "Business element [%s] cannot be read: it lacks %s",
                   element,
                   missingAttributes(ctl, name, pylETBusinessElement,
                                     {"subnet", "networknamehi", "networknamelo", "inlineservice"})
                       .c_str());
    else
      blame.record(PYLRC_INVALID_ELEMENT, "Business element [%s] of component [%s] not found",
                   name.c_str(), component);
    return false;
  }
  if (!entry.inputQ().isValid()) {
    blame.record(PYLRC_INVALID_ELEMENT, "Business element [%s] has no input queue", element);
    return false;
  }
  return entry.isAvailable();
}

void blameComponent(PYLXCTL* ctl, Blame& blame, const char* component, const std::string& service) {
  pylBusinessComponent entry;
  if (!readEntry(ctl, component ? component : "", pylETBusinessComponent, entry)) {
    blame.record(PYLRC_INVALID_COMPONENT, "Business component [%s] of service [%s] not found",
                 component ? component : "", service.c_str());
    return;
  }
  if (entry.numBElements() == 0) {
    blame.record(PYLRC_INVALID_COMPONENT, "Business component [%s] lists no business element",
                 component);
    return;
  }
  bool anyServes = false;
  for (int i = 0; i < entry.numBElements(); ++i)
    anyServes = elementServes(ctl, blame, entry.getBElementName(i), component) || anyServes;
  if (!anyServes)
    blame.record(PYLRC_NO_AVAILABLE_ELEMENT, "No business element of component [%s] is available",
                 component);
}

}  // namespace

bool blameMissingRoute(PYLXCTL* ctl, const std::string& service) {
  Blame blame{ctl};
  pylBusinessService entry;
  if (!readEntry(ctl, service, pylETBusinessService, entry)) return false;
  if (entry.numBComponents() == 0)
    blame.record(PYLRC_INVALID_SERVICE, "Business service [%s] has no route", service.c_str());
  for (int i = 0; i < entry.numBComponents() && !blame.found; ++i)
    blameComponent(ctl, blame, entry.getBComponentName(i, 0), service);
  return blame.found;
}

}  // namespace pylldap
