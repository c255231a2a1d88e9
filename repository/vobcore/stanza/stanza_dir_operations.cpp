// The stanza directory's entry operations: get, exists, add (with the
// connector entries and context record a new entry needs), modify, list
// and the search forwarders.
#include <algorithm>
#include <cctype>

#include "core_check.h"
#include "ldap_adapter_support.h"
#include "stanza_dir_support.h"
#include "vobcore/impl/domain.h"
#include "vobcore/stanza/context_stanza.h"
#include "vobcore/stanza/ldap_dir_interface_adapter.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobcore/stanza/stanza_error_msg.h"
#include "vobutil/ldap_util.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

namespace {

std::u16string lowerAscii(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return text;
}

}  // namespace

std::u16string VobStanzaDirImpl::makeDn(const VobId& id) { return id.entryDn() + getRootDn(); }

void VobStanzaDirImpl::nameForm(VobFreeFormAdapter& form, const VobId& id, bool withCn) {
  if (withCn) form.setAttrValue("cn", VobLdapUtil::dnEscapeToNative(VobUniString(id.name())));
  form.setDn(vobToLdapString(makeDn(id)));
}

std::unique_ptr<VobFreeFormAdapter> VobStanzaDirImpl::nameForm(const VobId& id, bool withCn) {
  std::unique_ptr<VobFreeFormAdapter> form = id.domain().createFreeForm();
  VOBCORE_CHECK(form != nullptr, "Null pointer assignment: fform");
  nameForm(*form, id, withCn);
  return form;
}

std::unique_ptr<VobStanza> VobStanzaDirImpl::get(const VobId& id) {
  VOB_TRACE_ENTRY(<< "id(" << id.print() << ") ");
  VobDirInterfaceAdapter& adapter = conn();
  std::unique_ptr<VobFreeFormAdapter> form = nameForm(id, true);
  if (!adapter.get(*form)) return nullptr;
  std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, nullptr);
  VOBCORE_CHECK(stanza != nullptr, "Null pointer assignment: stz");
  stanza->setFreeForm(std::move(form));
  return stanza;
}

bool VobStanzaDirImpl::exists(const VobId& id) {
  VOB_TRACE_ENTRY(<< "id(" << id.print() << ") ");
  VobDirInterfaceAdapter& adapter = conn();
  return adapter.exists(*nameForm(id, !id.isRoot()));
}

namespace {
// The stanza's free form; a stanza made without one gets its domain's.
VobFreeFormAdapter& formOf(VobStanza& stanza) {
  if (stanza.getFreeForm() == nullptr) stanza.setFreeForm(stanza.id().domain().createFreeForm());
  auto* form = dynamic_cast<VobFreeFormAdapter*>(stanza.getFreeForm());
  VOBCORE_CHECK(form != nullptr, "Null pointer assignment: fform");
  return *form;
}
}  // namespace

void VobStanzaDirImpl::add(VobStanza& stanza) {
  const VobId id = stanza.id();
  VOB_TRACE_ENTRY(<< "id(" << id.print() << ") ");
  conn();
  VobFreeFormAdapter& form = formOf(stanza);
  nameForm(form, id, true);
  try {
    import(form, id);
    return;
  } catch (const VobErrorFull& error) {
    if (error.getReturnCode() != PYLRC_LDAP_ADD_FAILURE) throw;
    const std::vector<std::string> rdns = id.domain().parentConnectorRdns(id.scope().domain());
    if (rdns.empty()) throw;
    const std::u16string base = makeDn(id.scope());
    std::u16string prefix;
    for (const std::string& rdn : rdns) {
      prefix = u"dc=" + vobFromLdapString(rdn.c_str()) + u"," + prefix;
      if (trc.on(VOB_TRACE_FLOW))
        trc.os(__LINE__) << "Flow - prefix(" << vobToLdapString(prefix) << ")" << std::flush;
      addDomain(prefix + base);
    }
  }
  import(form, id);
}

void VobStanzaDirImpl::import(VobFreeFormAdapter& form, const VobId& id) {
  conn().add(form);
  if (id.domain().type() == VOB_DOMAIN_NAMESPACE) addContext(id);
}

void VobStanzaDirImpl::addDomain(const std::u16string& dn) {
  VOB_TRACE_ENTRY();
  const std::string narrow = vobToLdapString(dn);
  const size_t comma = narrow.find(',');
  const std::string value =
      narrow.size() > 3
          ? narrow.substr(3, comma == std::string::npos ? std::string::npos : comma - 3)
          : std::string();
  VobFreeFormAdapter form(VobAttrMap{{"objectclass", {"domain"}}, {"dc", {value}}});
  form.setObjectclass("domain");
  form.setDn(narrow);
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - FreeForm_DN(" << narrow << ")" << std::flush;
  VobDirInterfaceAdapter& adapter = conn();
  if (adapter.exists(form)) return;
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Adding the domain" << std::flush;
  adapter.add(form);
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Adding done" << std::flush;
}

bool VobStanzaDirImpl::addContext(const VobId& nameSpace) {
  const std::u16string name = nameSpace.getRelative(VobId::root()).toString();
  VOB_TRACE_ENTRY(<< "name(" << vobToLdapString(name) << ") ");
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - Attempt to add context record for a namespace: "
                     << vobToLdapString(name) << std::flush;
  const std::u16string& rootDn = getRootDn();
  VobContextStanza record(name, rootDn);
  // The name is outside text: it goes into the DN escaped.
  record.getFreeForm().setDn(
      "cn=" + VobLDAPDirInterfaceAdapter::escapeDnValue(vobToLdapString(name)) + ",dc=Context," +
      vobToLdapString(rootDn));
  std::u16string commRoot = rootDn;
  const std::u16string component = u"dc=vela,";
  const size_t at = lowerAscii(rootDn).find(component);
  if (at != std::u16string::npos) commRoot = rootDn.substr(at + component.size());
  record.setCommonRoot(VobContextStanza::Value(commRoot));
  record.setNamespace(VobContextStanza::Value(name));
  auto& form = static_cast<VobFreeFormAdapter&>(record.getFreeForm());
  VobDirInterfaceAdapter& adapter = conn();
  if (adapter.exists(form)) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Context record already exists" << std::flush;
    return false;
  }
  adapter.add(form);
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Context record added" << std::flush;
  return true;
}

void VobStanzaDirImpl::modify(VobStanza& stanza) {
  VOB_TRACE_ENTRY(<< "id(" << stanza.id().print() << ") ");
  VobDirInterfaceAdapter& adapter = conn();
  VobFreeFormAdapter& form = formOf(stanza);
  nameForm(form, stanza.id(), true);
  adapter.modify(form);
}

void VobStanzaDirImpl::list(const VobId& scope, const VobDomain& domain, VobUniTextList& names) {
  VOB_TRACE_ENTRY(<< "scope(" << scope.print() << ") ");
  VobDirInterfaceAdapter& adapter = conn();
  std::unique_ptr<VobFreeFormAdapter> form = domain.createFreeForm();
  VOBCORE_CHECK(form != nullptr, "Null pointer assignment: fform");
  form->setDn(vobToLdapString(domain.parentConnectorDn(scope.domain()) + makeDn(scope)));
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Making a list ..." << std::flush;
  adapter.list(*form, names);
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Making a list done" << std::flush;
}

void VobStanzaDirImpl::move(const VobId& from, const VobId& to) {
  VobDirInterfaceAdapter& adapter = conn();
  adapter.move(*nameForm(from, true), *nameForm(to, true));
}

void VobStanzaDirImpl::rename(const VobId&, const std::u16string&) {
  vobStanzaNotSupported("VobStanzaDirImpl::rename", __LINE__);
}

void VobStanzaDirImpl::clearDomain(const VobId&, const VobDomain&) {
  vobStanzaNotSupported("VobStanzaDirImpl::clearDomain", __LINE__);
}

void VobStanzaDirImpl::search(VobSearchSetList& results, const VobSearchSet& request,
                              const std::string& filter, int level) {
  conn().search(results, request, filter, level);
}

void VobStanzaDirImpl::searchEx(const std::string& baseDn, const std::string& filter, int level,
                                VobUniTextList& dns) {
  conn().searchEx(baseDn, filter, level, dns);
}
