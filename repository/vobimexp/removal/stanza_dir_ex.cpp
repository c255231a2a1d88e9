/*
 * Removes entries from the repository directory, and for a namespace also what is found below it.
 * remove() is the way in: it refuses the root and sends an id either to the single delete or to
 * the recursive one. The recursive delete lists a namespace's contents first, then works from the
 * inside out: sub-namespaces, definitions, context record, containers and at last the namespace
 * entry. Directory access goes through proxy(), which checks that a usable directory was given.
 */
#include "vobtool/stanza_dir_ex.h"

#include <memory>
#include <vector>

#include "tool_support.h"

#include "vobcore/impl/domain.h"
#include "vobcore/impl/gen_domain.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/context_stanza.h"
#include "vobcore/stanza/dir_interface_adapter.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/search_set.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"
#include "vobmf/mf_factory.h"
#include "vobtool_check.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

namespace {

// The directory's delete failure, a missing entry included.
constexpr uint32_t kDeleteFailure = 89;

VobId childId(const VobDomain& domain, const std::u16string& name, const VobId& scope) {
  VobId id = domain.newId();
  id.set(name, scope, true);
  return id;
}

// Callers pass their own line, so the error points at the check that failed and not at this
// helper.
void raiseTool(uint32_t code, const char* name, int line, const std::string& text) {
  vobRaise(code, name, 1, VobError::ERROR,
           {"VobStanzaDirEx", static_cast<uint32_t>(line), __FILE__, "1.0"}, text);
}

}  // namespace

// The cast gives null for a null pointer or a directory of another class. The constructor does not
// complain; the first call that needs proxy() does.
VobStanzaDirEx::VobStanzaDirEx(VobStanzaDir* dir) : m_dir(dynamic_cast<VobStanzaDirImpl*>(dir)) {}

VobStanzaDirImpl* VobStanzaDirEx::proxy() {
  VOBTOOL_CHECK(m_dir != nullptr, "Internal error: m_proxy");
  return m_dir;
}

const std::u16string& VobStanzaDirEx::getRootDn() { return proxy()->getRootDn(); }
VobDirInterfaceAdapter& VobStanzaDirEx::conn() { return proxy()->conn(); }
PYLXCTL* VobStanzaDirEx::pXCtl() { return proxy()->pXCtl(); }
std::u16string VobStanzaDirEx::makeDn(const VobId& id) { return proxy()->makeDn(id); }

void VobStanzaDirEx::remove(const VobId& id, int32_t* count) {
  if (id.isRoot() || id.isNull())
    raiseTool(VOB_RC(VOBRC_BAD_PARAM), __LINE__, "The repository root cannot be removed");
  if (id.domain() == VobNamespaceDomain::getInstance())
    removeNamespace(id, count, 0);
  else
    removeEntry(id, count);
}

// The delete goes by DN, made from the id. The count rises after the directory call has returned,
// so a delete that throws is not counted.
void VobStanzaDirEx::removeEntry(const VobId& id, int32_t* count) {
  VOB_TRACE_ENTRY(<< "id(" << id.print() << ") ");
  std::unique_ptr<VobFreeFormAdapter> form = id.domain().createFreeForm();
  form->setDn(vobToLdapString(makeDn(id)));
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - Removing FreeForm (" << form->getDn() << ")" << std::flush;
  conn().remove(*form);
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Removing done" << std::flush;
  if (count) ++*count;
}

void VobStanzaDirEx::removeNamespace(const VobId& ns, int32_t* count, int depth) {
  VOB_TRACE_ENTRY(<< "ns(" << ns.print() << ") ");
  // Each level of recursion adds one to the depth, starting from 0, so a depth equal to the limit
  // is still processed and the next one raises the error.
  if (depth > vobtool::kMaxNamespaceDepth)
    raiseTool(VOB_RC(VOBRC_BAD_PARAM), __LINE__, "Namespaces nested too deep below " + ns.print());
  VobStanzaDirImpl& dir = *proxy();
  struct Group {
    const VobDomain& domain;
    const char* what;
    VobUniTextList names;
  };
  Group namespaces{VobNamespaceDomain::getInstance(), "Namespace", {}};
  // The position matters: entry 0, the maps, is removed before the message formats, and the
  // entries from 1 on after them.
  Group groups[] = {{VobMapDefDomain::getInstance(), "MsgMap", {}},
                    {VobXmlEntityDomain::getInstance(), "XmlEntity", {}},
                    {VobXmlSchemaDomain::getInstance(), "XmlSchema", {}},
                    {VobFuncLibDefDomain::getInstance(), "FuncLib", {}}};
  dir.list(ns, namespaces.domain, namespaces.names);
  for (Group& group : groups) dir.list(ns, group.domain, group.names);
  // Message formats are searched and not listed, because the mdrtype is needed besides the name:
  // cn gives the id to delete, and mdrtype decides whether a descriptor goes with it.
  VobSearchSet request(vobToLdapString(
      VobDataDefDomain::getInstance().parentConnectorDn(ns.domain()) + ns.entryDn() + getRootDn()));
  request.add("cn", u"");
  request.add("mdrtype", u"");
  VobSearchSetList formats;
  dir.search(formats, request, "cn=*", 1);
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - Number of Namespaces to delete (" << namespaces.names.size()
                     << ") Number of MsgFormats to delete (" << formats.size() << ")" << std::flush;

  // Sub-namespaces go first and share the same counter, so the total covers the whole subtree.
  for (const std::u16string& name : namespaces.names)
    removeNamespace(childId(namespaces.domain, name, ns), count, depth + 1);
  const auto removeGroup = [&](Group& group) {
    for (size_t i = 0; i < group.names.size(); ++i) {
      if (trc.on(VOB_TRACE_FLOW))
        trc.os(__LINE__) << "Flow - Deleting " << group.what << "[" << i << "] "
                         << vobTraceStr(group.names[i].c_str()) << std::flush;
      removeEntry(childId(group.domain, group.names[i], ns), count);
    }
  };
  removeGroup(groups[0]);
  for (const VobSearchSet& format : formats) {
    const VobId id = childId(VobDataDefDomain::getInstance(), format.getCn(), ns);
    removeEntry(id, count);
    // The type comes from the search result already in memory, so it can still be read after the
    // entry itself is gone.
    const auto [found, mdrType] = format.get("mdrtype");
    if (found) removeMsgDesc(id, mdrType);
  }
  for (size_t g = 1; g < std::size(groups); ++g) removeGroup(groups[g]);

  if (!ns.isRoot()) {
    VobContextStanza context(ns.toString(), getRootDn());
    auto* form = dynamic_cast<VobFreeFormAdapter*>(&context.getFreeForm());
    VOBTOOL_CHECK(form != nullptr, "Internal error: context form");
    // A context record need not exist, and deleting a missing entry would fail, so its presence is
    // tested first. This delete does not go through removeEntry and is not counted.
    const bool exists = conn().exists(*form);
    if (exists) conn().remove(*form);
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - "
                       << (exists ? "Context record removed" : "Context record not exists")
                       << std::flush;
  }
  // The containers can go now that the definitions in them are removed, and they must go before
  // the namespace entry that they lie below.
  removeDomains(ns);
  removeEntry(ns, count);
}

void VobStanzaDirEx::removeDomains(const VobId& ns) {
  VOB_TRACE_ENTRY();
  const std::string nsDn = vobToLdapString(makeDn(ns));
  // Metadata has to stay last, since the DNs of the others lie below it: for a namespace DN X,
  // "dc=XmlEntity,dc=Metadata,X" is removed before "dc=Metadata,X".
  const std::pair<const char*, const char*> containers[] = {
      {"MessageMap", "dc=MessageMap,dc=Metadata,"},
      {"MessageFormat", "dc=MessageFormat,dc=Metadata,"},
      {"ObjectInterface", "dc=ObjectInterface,dc=Metadata,"},
      {"XmlEntity", "dc=XmlEntity,dc=Metadata,"},
      {"XmlSchema", "dc=XmlSchema,dc=Metadata,"},
      {"FunctionLibrary", "dc=FunctionLibrary,dc=Metadata,"},
      {"Metadata", "dc=Metadata,"}};
  for (const auto& [dc, prefix] : containers) {
    VobFreeFormAdapter form(VobAttrMap{{"objectclass", {"domain"}}, {"dc", {dc}}});
    form.setDn(prefix + nsDn);
    if (trc.on(VOB_TRACE_STATE))
      trc.os(__LINE__) << "State - FreeForm_DN (" << form.getDn() << ")" << std::flush;
    if (conn().exists(form)) conn().remove(form);
  }
}

// Message descriptors are looked for with groups and XML documents; for formats of other types the
// method returns without a directory call.
void VobStanzaDirEx::removeMsgDesc(const VobId& formatId, const std::u16string& mdrType) {
  VOB_TRACE_ENTRY(<< "id(" << formatId.print() << ") ");
  if (mdrType != VobMfFactory::getId(VobMfFactory::T_GROUP).name() &&
      mdrType != VobMfFactory::getId(VobMfFactory::T_XML_DOCUMENT).name())
    return;
  // The absolute text of the format's id is parsed again in the descriptor domain, which gives the
  // id of the descriptor that matches the format.
  const VobId descriptor = vobMsgDescDomain().parseId(formatId.makeAbs().toString());
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - mdId " << descriptor.print() << std::flush;
  try {
    // The null counter keeps descriptors out of the caller's total.
    remove(descriptor, nullptr);
  } catch (const VobError& error) {
    // A format may have no descriptor, and that failure arrives with this code, so it is ignored.
    // Other errors are passed on and end the removal.
    if (error.getReturnCode() != kDeleteFailure) throw;
  }
}
