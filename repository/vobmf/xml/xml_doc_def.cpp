/*
 * Implements the XML document definition: its setters check text as it is stored, three boolean
 * flags take their default from whether a schema is set, and validate() tests the encoding in
 * full. The namespace URI and prefix, when unset, are pulled from a pinned schema on first read,
 * and the qualified document name is composed from prefix and name and then cached. These fills
 * happen inside const methods, so one process-wide mutex guards them and the copy constructor. The
 * static searches go through the message format manager of the repository.
 */
#include "vobmf/xml_doc_def.h"

#include <mutex>

#include "mf_raise.h"
#include "vobdom/cnv_writer.h"
#include "vobdom/xml_checks.h"
#include "vobmf/inline_id.h"
#include "vobmf/mf_error_msg.h"
#include "vobmf/msg_format_manager.h"
#include "vobutil/code_page.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

VOB_RTTI_DEFINE(VobXmlDocDefImpl, VobDataDefImpl)
VOB_RTTI_DEFINE(VobXmlDocDef, VobDataDef)

namespace {

// Definitions are shared through the cache: the values filled on first
// read are filled under this lock.
std::mutex& lazyFillMutex() {
  // One mutex serves the definitions of the whole process, and it is not recursive: code that
  // holds it must not call namespaceUri(), namespacePrefix() or getQDocName(), which take it
  // themselves.
  static std::mutex mutex;
  return mutex;
}

using XmlCheck = bool (*)(const XMLCh*, char*);

// The checker's reason, empty when the text passes.
std::string rejection(XmlCheck check, const std::u16string& text) {
  // Zero-filled, so the reason reads as an empty string until the check writes to it. Callers take
  // an empty result as a pass.
  char reason[128] = {};
  return check(text.c_str(), reason) ? std::string() : std::string(reason);
}

// A set text that the check refuses raises VOBRC_INVALID_VALUE with the
// reason; an empty text passes unchecked when `emptyPasses`.
void checkSet(XmlCheck check, const VobTypeHolder<std::u16string>& holder, bool emptyPasses) {
  // An unset holder is left alone, so clearing a value through a setter does not raise.
  if (!holder.hasValue() || (emptyPasses && holder.value().empty())) return;
  const std::string reason = rejection(check, holder.value());
  if (!reason.empty()) VOBMF_RAISE(VOBRC_INVALID_VALUE, reason);
}

// Whether the writer finds a code page of the name (NATIVE is UTF-8 to it);
// one too long for the lookup has none.
bool knownCodePage(const std::u16string& name) {
  try {
    // A name that is found also stays in the process-wide code-page table, so asking again about
    // it is only a list search. The lookup raises for names over 32 bytes, which the catch below
    // turns into false.
    const std::string mbcs = vobToMbcs(name.c_str(), VOB_NUL_TERMINATED, false);
    return vobGetCodePage(vobResolveEncodingName(mbcs.c_str()).c_str()) != nullptr;
  } catch (const VobError&) {
    return false;
  }
}

}  // namespace

// The switch has no default label: a value without a case drops to the last line and prints as a
// number, so 9 would give "#9".
std::string vobPrint(VobXmlDocDefScope::DtdType type) {
  switch (type) {
    case VobXmlDocDefScope::NONE:
      return "NONE";
    case VobXmlDocDefScope::DTD:
      return "DTD";
  }
  return "#" + std::to_string(static_cast<int32_t>(type));
}

std::string vobPrint(VobXmlDocDefScope::ValidateType type) {
  switch (type) {
    case VobXmlDocDefScope::VALIDATE_NONE:
      return "VALIDATE_NONE";
    case VobXmlDocDefScope::VALIDATE_INPUT:
      return "VALIDATE_INPUT";
    case VobXmlDocDefScope::VALIDATE_OUTPUT:
      return "VALIDATE_OUTPUT";
    case VobXmlDocDefScope::VALIDATE_INPUT_OUTPUT:
      return "VALIDATE_INPUT_OUTPUT";
  }
  return "#" + std::to_string(static_cast<int32_t>(type));
}

// The base assignment runs first because the test and the id must apply to the newly stored
// reference. Only an inline entity gets the external-DTD id; a reference of another kind is stored
// unchanged.
VobXmlEntitySlot& VobXmlEntitySlot::operator=(const VobTypeHolder<VobXmlEntityRef>& other) {
  VobTypeHolder<VobXmlEntityRef>::operator=(other);
  if (hasValue() && value().isInline())
    value().inlineObj()->impl().setId(
        VobInlineIdImpl::create(VobXmlEntityInlineIdImpl(VOBMF_XETYPE_EXTERNAL_DTD)));
  return *this;
}

VobXmlDocDefImpl::VobXmlDocDefImpl() { initXmlSchemaDefaults(); }

// The members are assigned in the body instead of an initializer list so that they are read under
// the lock, since a const reader of the source may be filling its namespace or qualified name at
// that moment. The list is kept by hand: a member added to the class must be added here too.
VobXmlDocDefImpl::VobXmlDocDefImpl(const VobXmlDocDefImpl& other) : VobDataDefImpl(other) {
  const std::lock_guard<std::mutex> lock(lazyFillMutex());
  m_dtdType = other.m_dtdType;
  m_internalDtd = other.m_internalDtd;
  m_externalDtd = other.m_externalDtd;
  m_docName = other.m_docName;
  m_encoding = other.m_encoding;
  m_validateType = other.m_validateType;
  m_formatMargins = other.m_formatMargins;
  m_namespaceUri = other.m_namespaceUri;
  m_namespacePrefix = other.m_namespacePrefix;
  m_handleNamespaces = other.m_handleNamespaces;
  m_useXmlSchemaTypes = other.m_useXmlSchemaTypes;
  m_xmlSchema = other.m_xmlSchema;
  m_additionalXmlSchemaList = other.m_additionalXmlSchemaList;
  m_writeSchemaLocation = other.m_writeSchemaLocation;
  m_preserveXmlSpaces = other.m_preserveXmlSpaces;
  m_qDocName = other.m_qDocName;
}

VobObjectImpl* VobXmlDocDefImpl::makeClone() const {
  auto* clone = new VobXmlDocDefImpl(*this);
  // The copy constructor carries the cached qualified name along. It is dropped here so that the
  // clone composes its own from whatever name and prefix it holds by then.
  clone->resetQDocName();
  return clone;
}

VobObject* VobXmlDocDefImpl::makePeer() { return new VobXmlDocDef(*this); }

// The default of a flag is "a schema is set". A value equal to that default is stored as a
// default, even if it was given explicitly, and so follows later schema changes. Without a schema,
// an explicit false becomes the default and turns true once a schema arrives, while an explicit
// true stays.
void VobXmlDocDefImpl::checkXmlSchemaDefault(VobTypeHolder<bool>& flag) const {
  const bool schemaValue = m_xmlSchema.hasValue();
  if (flag.hasDefault() || flag.value() == schemaValue)
    flag = VobTypeHolder<bool>(schemaValue, VOBHOLDER_DEFAULT);
}

void VobXmlDocDefImpl::initXmlSchemaDefaults() {
  checkXmlSchemaDefault(m_handleNamespaces);
  checkXmlSchemaDefault(m_useXmlSchemaTypes);
  checkXmlSchemaDefault(m_writeSchemaLocation);
  // With a schema, namespace and prefix come from it. Emptying both holders makes fromSchema()
  // fill them again from the schema now set.
  if (m_xmlSchema.hasValue()) {
    m_namespaceUri = VobTypeHolder<std::u16string>();
    m_namespacePrefix = VobTypeHolder<std::u16string>();
  }
}

void VobXmlDocDefImpl::setDocName(const std::u16string& name) {
  // Naming the document directly sets the DTD type to NONE; the internal and external DTD holders
  // keep their content.
  m_dtdType = VobXmlDocDefScope::NONE;
  m_docName = name;
}

// Without a document name of its own, the definition answers with its object name.
std::u16string VobXmlDocDefImpl::getDocName() const {
  return m_docName.hasValue() ? m_docName.value() : name();
}

std::u16string VobXmlDocDefImpl::getQDocName() const {
  {
    // The lock is held only for the look at the cache. namespacePrefix() below takes the same
    // mutex, so keeping it would deadlock. Two threads may therefore both compose the name, and
    // the later one stores its result over the first.
    const std::lock_guard<std::mutex> lock(lazyFillMutex());
    if (m_qDocName.hasValue()) return m_qDocName.value();
  }
  std::u16string qualified;
  const std::u16string& prefix = namespacePrefix().value();
  // With prefix "po" and name "Order" the result is "po:Order"; with namespace handling off or an
  // empty prefix it is "Order".
  if (m_handleNamespaces.value() && !prefix.empty()) qualified = prefix + u":";
  qualified += getDocName();
  const std::lock_guard<std::mutex> lock(lazyFillMutex());
  m_qDocName = qualified;
  return qualified;
}

void VobXmlDocDefImpl::resetQDocName() { m_qDocName = VobTypeHolder<std::u16string>(); }

void VobXmlDocDefImpl::setEncoding(const VobTypeHolder<std::u16string>& encoding) {
  m_encoding = encoding;
  checkEncoding();
}

void VobXmlDocDefImpl::checkEncoding() const { checkSet(vobCheckXmlEncName, m_encoding, false); }

void VobXmlDocDefImpl::setNamespaceUri(const VobTypeHolder<std::u16string>& uri) {
  // A namespace may be set by hand only while no schema is set, because with one the same member
  // holds the value taken from the schema.
  VOBMF_CHECK(!m_xmlSchema.hasValue(), "Internal error: !m_xmlSchema.hasValue()");
  m_namespaceUri = uri;
  checkSet(vobCheckXmlUri, m_namespaceUri, false);
}

void VobXmlDocDefImpl::setNamespacePrefix(const VobTypeHolder<std::u16string>& prefix) {
  VOBMF_CHECK(!m_xmlSchema.hasValue(), "Internal error: !m_xmlSchema.hasValue()");
  m_namespacePrefix = prefix;
  // An empty prefix is accepted and stands for no prefix; an empty URI gets no such exemption in
  // setNamespaceUri().
  checkSet(vobCheckXmlNcName, m_namespacePrefix, true);
}

void VobXmlDocDefImpl::setXmlSchema(const VobTypeHolder<VobXmlSchemaRef>& schema) {
  m_xmlSchema = schema;
  // Must follow the assignment, as the flag defaults and the clearing of the namespace depend on
  // the schema now held.
  initXmlSchemaDefaults();
}

void VobXmlDocDefImpl::setHandleNamespaces(const VobTypeHolder<bool>& flag) {
  m_handleNamespaces = flag;
  checkXmlSchemaDefault(m_handleNamespaces);
}

void VobXmlDocDefImpl::setUseXmlSchemaTypes(const VobTypeHolder<bool>& flag) {
  m_useXmlSchemaTypes = flag;
  checkXmlSchemaDefault(m_useXmlSchemaTypes);
}

void VobXmlDocDefImpl::setWriteSchemaLocation(const VobTypeHolder<bool>& flag) {
  m_writeSchemaLocation = flag;
  checkXmlSchemaDefault(m_writeSchemaLocation);
}

const VobTypeHolder<std::u16string>& VobXmlDocDefImpl::fromSchema(
    VobTypeHolder<std::u16string>& own, bool prefix) const {
  const std::lock_guard<std::mutex> lock(lazyFillMutex());
  // Fills only while the holder is unset and the schema reference is pinned. Until then the holder
  // comes back unset and a later call tries again; once filled, the schema is not asked again.
  if (m_xmlSchema.hasValue() && !own.hasValue() && m_xmlSchema.value().isPinned()) {
    const VobXmlSchemaDef* schema = m_xmlSchema.value().schema();
    own = prefix ? schema->namespacePrefix() : schema->targetNamespace();
  }
  return own;
}

const VobTypeHolder<std::u16string>& VobXmlDocDefImpl::namespaceUri() const {
  return fromSchema(m_namespaceUri, false);
}

const VobTypeHolder<std::u16string>& VobXmlDocDefImpl::namespacePrefix() const {
  return fromSchema(m_namespacePrefix, true);
}

void VobXmlDocDefImpl::validate() const {
  VobObjectImpl::validate();
  // An unset encoding is valid. A set one must pass the name syntax first and only then is looked
  // up as a code page.
  if (!m_encoding.hasValue()) return;
  std::string reason = rejection(vobCheckXmlEncName, m_encoding.value());
  // Documents are read and written in the encoding through its code page:
  // a name none has would fail only at the first conversion.
  if (reason.empty() && !knownCodePage(m_encoding.value()))
    reason = "No code page is named " +
             vobToMbcs(m_encoding.value().c_str(), VOB_NUL_TERMINATED, false) + ".";
  if (!reason.empty()) {
    const std::u16string wide(reason.begin(), reason.end());
    VOBMF_RAISE(VOBRC_INVALID_VALUE, VobMfErrorMsg::invalidEncoding(wide));
  }
}

std::vector<VobRefImpl*> VobXmlDocDefImpl::getRefs() {
  // Base references come first, then external DTD, main schema and the additional schemas. A new
  // reference member has to be added here to be listed.
  std::vector<VobRefImpl*> refs = VobObjectImpl::getRefs();
  if (m_externalDtd.hasValue())
    refs.push_back(const_cast<VobXmlEntityRef&>(m_externalDtd.value()).implPtr());
  if (m_xmlSchema.hasValue())
    refs.push_back(const_cast<VobXmlSchemaRef&>(m_xmlSchema.value()).implPtr());
  for (VobXmlSchemaRef& ref : m_additionalXmlSchemaList) refs.push_back(ref.implPtr());
  return refs;
}

bool VobXmlDocDef::hasDtdRef() const {
  const Impl& def = xmlDocImpl();
  if (def.externalDtd().hasValue()) return true;
  // An internal DTD of nothing but white space, such as a single line break, does not count.
  return def.internalDtd().hasValue() && !vobTrimWhiteSpaces(def.internalDtd().value()).empty();
}

VobId VobXmlDocDef::searchDoc(VobRepository& repository, const std::u16string& docName) {
  return VobMsgFormatManager::get(repository).findXmlDoc(docName, VobId());
}

VobId VobXmlDocDef::searchNamespace(VobRepository& repository, const std::u16string& docName,
                                    const std::u16string& namespaceUri) {
  return VobMsgFormatManager::get(repository)
      .findXmlNamespaceDoc(docName, namespaceUri, VobId(), true);
}
