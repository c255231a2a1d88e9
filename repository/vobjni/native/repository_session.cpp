/*
 * Serves one open repository through two views of the same directory: m_dir reads and writes
 * stored stanzas directly, while m_repository gives loaded objects and caches them. Each public
 * operation takes m_lock, forms an absolute identifier from namespace, kind and name, and then
 * works on one of the views. Writes go past m_repository, so its cache is cleared after them;
 * otherwise a later validation could see an old object. The private helpers expect the lock to be
 * held already, and since std::mutex is not recursive, a public operation must not call another
 * one.
 */
#include "repository_session.h"

#include "vobcore/domain_scope.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/impl/rdf_factory.h"
#include "vobcore/namespace_object.h"
#include "vobcore/object.h"
#include "vobcore/rdf/model.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/data_def.h"
#include "vobmf/msg_format_module.h"
#include "vobtool/connection.h"
#include "vobtool/export_file.h"
#include "vobtool/mf_rdf_writer.h"
#include "vobtool/stanza_dir_ex.h"
#include "vobutil/error.h"
#include "vobutil/return_codes.h"
#include "vobutil/text_conversion.h"
#include "vobutil/uni_string.h"

namespace {

// Indexed by VobJniSession::Kind, so the order must follow that enum. The assertion below catches
// a wrong count, not a wrong order.
constexpr VobDomainType kKinds[] = {VOB_DOMAIN_MESSAGE_FORMAT, VOB_DOMAIN_MESSAGE_MAP,
                                    VOB_DOMAIN_XML_ENTITY, VOB_DOMAIN_FUNCTION_LIBRARY,
                                    VOB_DOMAIN_XML_SCHEMA};
static_assert(std::size(kKinds) == VobJniSession::KindCount);

// Namespaces nest; a deeper path is refused, not walked.
constexpr int kMaxNamespaceDepth = 256;

// VOB_RC supplies both code and codeName. The line is a parameter so that the error carries the
// caller's __LINE__ and not the one in here.
[[noreturn]] void refuse(uint32_t code, const char* codeName, const char* function, uint32_t line,
                         const std::string& text) {
  vobRaise(code, codeName, 1, VobError::API, {function, line, __FILE__, "1.0"}, text);
}

// The kind comes from Java unchecked and is used as an index, so the range is tested first: 1
// gives VOB_DOMAIN_MESSAGE_MAP, while -1 and 5 are refused.
const VobDomain& domainOf(int32_t kind) {
  if (kind < 0 || kind >= VobJniSession::KindCount)
    refuse(VOB_RC(VOBRC_BAD_PARAM), "domainOf", __LINE__,
           "Unknown definition kind " + std::to_string(kind));
  return VobDomain::getInstance(kKinds[kind]);
}

VobStanzaDir* connected(const VobConnData& data) {
  VobMsgFormatModule::install();
  return VobConnector(data).connect();
}

}  // namespace

// m_dir must be declared before m_repository, as members are initialised in declaration order and
// the second takes the pointer from the first. The unique_ptr passes ownership to m_repository, so
// m_dir is never deleted here.
VobJniSession::VobJniSession(const VobConnData& data)
    : m_dir(connected(data)), m_repository(std::unique_ptr<VobStanzaDir>(m_dir)) {}

VobJniSession::~VobJniSession() = default;

VobId VobJniSession::namespaceId(const std::u16string& text, bool mayBeNew) {
  const VobId given = VobNamespaceDomain::getInstance().parseId(text);
  const VobId context = m_repository.defaultNamespace();
  // With the context at namespace a, relative text b means b within a; with the context at the
  // root it means b directly below the root. Absolute text ignores the context.
  const VobId id =
      given.isRelative() && !context.isRoot() ? given.compose(context) : given.makeAbs();
  // The root is exempt from the lookup, as it counts as existing without a stored entry.
  if (!mayBeNew && !id.isRoot() && !m_repository.exists(id))
    refuse(VOB_RC(VOBRC_UNKNOWN_OBJECT), "VobJniSession::namespaceId", __LINE__,
           "Namespace '" + id.print() + "' does not exist");
  return id;
}

// The kind is checked first, so an unknown one is reported before the directory is asked about the
// namespace.
VobId VobJniSession::definitionId(const std::u16string& nameSpace, int32_t kind,
                                  const std::u16string& name, bool mayBeNew) {
  const VobDomain& domain = domainOf(kind);
  // The identifier's check lets an empty name by, which would name the
  // definition container itself.
  if (name.empty())
    refuse(VOB_RC(VOBRC_INVALID_IDSTR), "VobJniSession::definitionId", __LINE__,
           "The definition name is empty");
  VobId id = domain.newId();
  id.set(name, namespaceId(nameSpace, mayBeNew), true);
  return id;
}

std::vector<std::u16string> VobJniSession::list(const std::u16string& nameSpace, int32_t kind) {
  const std::lock_guard<std::mutex> hold(m_lock);
  const VobDomainType type = domainOf(kind).type();
  const VobId id = namespaceId(nameSpace, false);
  // The root is reached through root(), not fetched by identifier like a stored namespace.
  if (id.isRoot()) return m_repository.root().scope(type).list();
  VobCountRef<VobObject> object = m_repository.get(id);
  return vobRefCast<VobNamespace>(*object).scope(type).list();
}

std::u16string VobJniSession::read(const std::u16string& nameSpace, int32_t kind,
                                   const std::u16string& name) {
  const std::lock_guard<std::mutex> hold(m_lock);
  const VobId id = definitionId(nameSpace, kind, name);
  // Read from the directory and not through m_repository, so the text of a definition that would
  // not load can still be fetched.
  const std::unique_ptr<VobStanza> stanza = m_dir->get(id);
  if (!stanza)
    refuse(VOB_RC(VOBRC_UNKNOWN_OBJECT), "VobJniSession::read", __LINE__,
           "Definition '" + id.print() + "' does not exist");
  return stanza->getAttrValue("definition", true);
}

void VobJniSession::addNamespaces(const VobId& nameSpace) {
  const VobDomain& domain = VobNamespaceDomain::getInstance();
  std::vector<VobId> missing;
  // Walks outwards from the given namespace until one exists or the root is reached. If a exists
  // and a/b/c is asked for, c and then b are collected, and b is added first.
  for (VobId id = nameSpace; !id.isRoot() && !m_dir->exists(id); id = id.scope()) {
    // 256 missing levels are accepted and the next one is refused. This happens while still
    // collecting, so no namespace has been added by then.
    if (missing.size() == kMaxNamespaceDepth)
      refuse(VOB_RC(VOBRC_BAD_PARAM), "VobJniSession::addNamespaces", __LINE__,
             "Namespaces nested too deep");
    missing.push_back(id);
  }
  // Outermost first: each is added below one that exists.
  for (auto id = missing.rbegin(); id != missing.rend(); ++id) {
    const std::unique_ptr<VobStanza> stanza = domain.createStanza(*id, nullptr);
    stanza->setFreeForm(domain.createFreeForm());
    m_dir->add(*stanza);
  }
}

// Loading and rewriting come before the first write, so a text that does not load, or an existing
// definition without overwrite, leaves the directory untouched and creates no namespaces.
bool VobJniSession::store(const std::u16string& nameSpace, int32_t kind, const std::u16string& name,
                          const std::u16string& rdf, bool overwrite) {
  const std::lock_guard<std::mutex> hold(m_lock);
  const VobDomain& domain = domainOf(kind);
  const VobId id = definitionId(nameSpace, kind, name, true);
  // The text is loaded as the repository would load it, and what is stored
  // is the definition written anew from the object.
  std::unique_ptr<VobStanza> source = domain.createStanza(id, nullptr);
  source->setFreeForm(domain.createFreeForm());
  source->setAttrValue("definition", rdf);
  std::unique_ptr<Rdf> parsed;
  const VobCountRef<VobObjectImpl> object = VobRdfFactory::loadObj(source, parsed, false);
  const std::unique_ptr<VobStanza> stanza =
      VobMfRdfWriter().fillStanza(object->getPeer(), domain.createFreeForm().release());
  if (!stanza)
    refuse(VOB_RC(VOBRC_BAD_PARAM), "VobJniSession::store", __LINE__,
           "'" + id.print() + "' is no storable definition");
  const bool exists = m_dir->exists(id);
  if (exists && !overwrite) return false;
  addNamespaces(id.scope());
  // The old stanza has to go before the new one is added under the same identifier.
  if (exists) VobStanzaDirEx(m_dir).remove(id, nullptr);
  m_dir->add(*stanza);
  m_repository.clearCache();
  return true;
}

int32_t VobJniSession::importText(const std::u16string& text, bool overwrite) {
  const std::lock_guard<std::mutex> hold(m_lock);
  std::string utf8;
  // A Java string can hold an unpaired surrogate, which has no UTF-8 form.
  if (!vobUtf16ToUtf8(text.data(), static_cast<uint32_t>(text.size()), utf8))
    refuse(VOB_RC(VOBRC_BAD_PARAM), "VobJniSession::importText", __LINE__,
           "The export text is no valid UTF-16");
  VobImportFile importer(m_dir);
  importer.setVerboseMode(false);
  importer.setOvrMode(overwrite);
  importer.readText(utf8, "The export text");
  try {
    importer.store();
  } catch (const VobError&) {
    // What was stored before the failure is in the directory.
    m_repository.clearCache();
    throw;
  }
  m_repository.clearCache();
  return importer.addedCount() + importer.replacedCount();
}

bool VobJniSession::remove(const std::u16string& nameSpace, int32_t kind,
                           const std::u16string& name) {
  const std::lock_guard<std::mutex> hold(m_lock);
  // The namespace must exist here, so a missing one raises; only a missing definition gives false.
  const VobId id = definitionId(nameSpace, kind, name);
  if (!m_dir->exists(id)) return false;
  VobStanzaDirEx(m_dir).remove(id, nullptr);
  m_repository.clearCache();
  return true;
}

// Only the two codes for an invalid object or identifier become a message. Other errors, such as a
// failed connection, are no finding about the definition and are raised on.
VobCountRef<VobObject> VobJniSession::loadForCheck(const VobId& id,
                                                   std::list<std::string>& messages) {
  VobCountRef<VobObject> object;
  try {
    object = m_repository.get(id);
  } catch (const VobErrorFull& error) {
    // A stored definition that does not load is what is wrong with it.
    const uint32_t code = error.getReturnCode();
    if (code != VOBRC_INVALID_OBJECT && code != VOBRC_INVALID_IDSTR) throw;
    messages.push_back(error.getErrString());
    return object;
  }
  object->pin();
  return object;
}

// When the object is null, loadForCheck has already put the reason into messages, and the
// validator is not called.
std::list<std::string> VobJniSession::validateStored(const VobId& id, VobValidateFunc entry) {
  std::list<std::string> messages;
  if (VobCountRef<VobObject> object = loadForCheck(id, messages))
    entry(&object->repInterface(), object.get(), &messages);
  return messages;
}

std::list<std::string> VobJniSession::validateFormat(const std::u16string& nameSpace,
                                                     const std::u16string& name) {
  const std::lock_guard<std::mutex> hold(m_lock);
  // Must come before formatEntry() is asked for the function to call.
  m_validators.load();
  return validateStored(definitionId(nameSpace, Format, name), m_validators.formatEntry());
}

std::list<std::string> VobJniSession::validateMap(const std::u16string& nameSpace,
                                                  const std::u16string& name) {
  const std::lock_guard<std::mutex> hold(m_lock);
  m_validators.load();
  return validateStored(definitionId(nameSpace, Map, name), m_validators.mapEntry());
}

std::list<std::string> VobJniSession::validateCondition(const std::u16string& nameSpace,
                                                        const std::u16string& format,
                                                        const std::u16string& condition) {
  const std::lock_guard<std::mutex> hold(m_lock);
  // Conditions have a loading step of their own, apart from the load() that the format and map
  // checks use.
  m_validators.loadConditions();
  std::list<std::string> messages;
  VobCountRef<VobObject> object = loadForCheck(definitionId(nameSpace, Format, format), messages);
  if (!object) return messages;
  const VobDataDef& definition = vobRefCast<VobDataDef>(*object);
  const VobUniString text(condition);
  std::list<std::string> found;
  // The validator gets the same object twice, as its interface and as the format definition;
  // object keeps both alive during the call.
  m_validators.conditionEntry()(&object->repInterface(), &definition, &text, &found);
  return found;
}
