#include "vobtool/importer.h"

#include "tool_support.h"

#include <iomanip>
#include <iostream>

#include "importer/codepage_check.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/impl/rdf_factory.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobtool/stanza_dir_ex.h"
#include "vobtool/tool_messages.h"
#include "vobtool/utility_helper.h"
#include "vobtool_check.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

namespace {

struct ImportCode {
  uint32_t code;
  const char* name;
  std::string (*text)();
};

const ImportCode kCodes[] = {
    {VOBIMP_ERR_FILE_NOT_FOUND, "VOBIMP_ERR_FILE_NOT_FOUND", &VobUtilityErrorMsg::fileNotFound},
    {VOBIMP_ERR_PARSE_FAILED, "VOBIMP_ERR_PARSE_FAILED", &VobUtilityErrorMsg::parseDocumentFailed},
    {VOBIMP_ERR_UNEXPECTED_ROOT, "VOBIMP_ERR_UNEXPECTED_ROOT", &VobUtilityErrorMsg::unexpectedRoot},
    {VOBIMP_ERR_UNEXPECTED_ELEMENT, "VOBIMP_ERR_UNEXPECTED_ELEMENT",
     &VobUtilityErrorMsg::unexpectedElement},
    {VOBIMP_ERR_UNEXPECTED_ATTR, "VOBIMP_ERR_UNEXPECTED_ATTR", &VobUtilityErrorMsg::unexpectedAttr},
    {VOBIMP_ERR_MISSING_ATTR, "VOBIMP_ERR_MISSING_ATTR", &VobUtilityErrorMsg::missingAttr},
    {VOBIMP_ERR_CANNOT_CONVERT, "VOBIMP_ERR_CANNOT_CONVERT",
     &VobUtilityErrorMsg::contentToStringFailed},
    {VOBIMP_ERR_ALREADY_EXISTS, "VOBIMP_ERR_ALREADY_EXISTS", &VobUtilityErrorMsg::alreadyExists},
    {VOBIMP_ERR_DESCRIPTION_CONFLICT, "VOBIMP_ERR_DESCRIPTION_CONFLICT",
     &VobUtilityErrorMsg::descriptionConflict}};

// The template with each "%s" replaced by the next text, whole.
std::string fill(const std::string& format, const std::string& first, const std::string& second) {
  std::string out;
  int used = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      out += used++ == 0 ? first : second;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

// The definition is stored as it stands, so that an export always imports
// again; one the repository would refuse at use is named here, with why.
void warnIfNotLoadable(const VobStanza& stanza) {
  try {
    VobRdfFactory::checkDefinition(stanza);
  } catch (const VobErrorFull& error) {
    if (error.getReturnCode() != VOBRC_INVALID_OBJECT) throw;
    std::string text = error.what();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    VobImpError::error(VOBRC_INVALID_OBJECT, "VOBRC_INVALID_OBJECT", text, VobImpError::Warning);
  }
}

// An empty name would give the entry the DN of the container above it, an
// entry nothing reads back; refused before anything is written.
void refuseEmptyNames(const std::vector<VobStanza*>& stanzas) {
  for (const VobStanza* stanza : stanzas)
    for (VobId id = stanza->id(); !id.isSystem(); id = id.scope())
      if (id.name().empty())
        VobImpError::error(VOBRC_INVALID_IDSTR, "VOBRC_INVALID_IDSTR",
                           VobUtilityErrorMsg::emptyName(stanza->id()), VobImpError::Error);
}

}  // namespace

using vobtool::mbcs;

void VobImpError::error(uint32_t code, const char* codeName, const std::string& message,
                        int32_t type) {
  if (type == Error)
    VobErrorFull(code, codeName, VOBOP_REPOSITORY, "VOB", 0, nullptr, 0, VobError::ERROR, __LINE__,
                 "VobImpError::error", "1.0", __FILE__, vobBuildDate(), message, nullptr)
        .logRaise();
  std::cout << "WARNING: " << message << std::endl;
}

bool VobImpError::error(uint32_t code, int32_t type, const std::u16string& first,
                        const std::u16string& second) {
  for (const ImportCode& known : kCodes) {
    if (known.code == code) {
      error(code, known.name, fill(known.text(), mbcs(first), mbcs(second)), type);
      return false;
    }
  }
  error(code, "INTERNAL_ERROR", "Unknown error", type);
  return false;
}

void VobContext::turnOn(Flag flag, const xercesc::DOMNode* node) {
  if (isOn(flag))
    VobImpError::error(VOBIMP_ERR_UNEXPECTED_ELEMENT, VobImpError::Error,
                       node ? std::u16string(node->getNodeName()) : u"", u" ");
  m_flags |= flag;
}

const char* VobContext::toString(uint32_t flag) {
  switch (flag) {
    case MessageMap:
      return "MessageMap";
    case MessageFormat:
      return "MessageFormat";
    case Description:
      return "Description";
    case Definition:
      return "Definition";
    default:
      return "Unknown";
  }
}

VobStanzaDir& VobImporter::dir() {
  VOBTOOL_CHECK(m_dir != nullptr, "Internal error: m_di");
  return *m_dir;
}

const VobStanzaDir& VobImporter::dir() const {
  VOBTOOL_CHECK(m_dir != nullptr, "Internal error: m_di");
  return *m_dir;
}

void VobImporter::addToLdap() {
  VOB_TRACE_ENTRY(<< "stanzas(" << m_stanzaList.size() << ") ");
  refuseEmptyNames(m_stanzaList);
  for (VobStanza* stanza : m_stanzaList) {
    const VobId id = stanza->id();
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - id " << id.print() << std::flush;
    std::u16string typeName;
    std::u16string entryName;
    VobUtilityHelper::makeEntryName(id, typeName, entryName);
    if (id.domain().type() == VOB_DOMAIN_NAMESPACE && dir().exists(id))
      addNamespace(*stanza, typeName, entryName);
    else
      addEntry(*stanza, typeName, entryName);
    warnIfNotLoadable(*stanza);
    vobtool::warnOfUnusableCodepages(*stanza);
  }
}

void VobImporter::queueStanza(std::unique_ptr<VobStanza> stanza) {
  m_stanzaList.push_back(stanza.get());
  m_ownedStanzas.push_back(std::move(stanza));
}

void VobImporter::queueNamespacePath(const VobId& nameSpace) {
  if (nameSpace.isRoot()) return;
  const VobDomain& domain = VobNamespaceDomain::getInstance();
  std::vector<std::unique_ptr<VobStanza>> outward;
  for (VobId id = nameSpace.makeAbs(); !id.isRoot(); id = id.scope()) {
    outward.push_back(domain.createStanza(id, nullptr));
    outward.back()->setFreeForm(domain.createFreeForm());
  }
  for (auto stanza = outward.rbegin(); stanza != outward.rend(); ++stanza)
    queueStanza(std::move(*stanza));
}

void VobImporter::addNamespace(VobStanza& stanza, const std::u16string& typeName,
                               const std::u16string& entryName) {
  VOB_TRACE_ENTRY();
  if (m_overwrite && stanza.hasAttrValue("description")) {
    dir().modify(stanza);
    ++m_replaced;
    VobUtilityHelper::trace("replaced", stanza.id(), m_verbose, -1);
  } else {
    ++m_skipped;
    VobImpError::error(VOBIMP_ERR_ALREADY_EXISTS, VobImpError::Warning, typeName, entryName);
  }
  const bool recreated = m_overwrite && VobStanzaDirEx(&dir()).proxy()->addContext(stanza.id());
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - "
                     << (recreated ? "Context recreated re-created" : "Context record skipped")
                     << std::flush;
}

void VobImporter::addEntry(VobStanza& stanza, const std::u16string& typeName,
                           const std::u16string& entryName) {
  VOB_TRACE_ENTRY();
  try {
    dir().add(stanza);
    ++m_added;
    VobUtilityHelper::trace("added", stanza.id(), m_verbose, -1);
  } catch (const VobError& error) {
    if (error.getReturnCode() != VOBRC_STANZA_ALREADY_EXISTS) {
      if (trc.on(VOB_TRACE_ERROR))
        trc.os(__LINE__) << "!!! Error - " << VobUtilityErrorMsg::unexpectedException()
                         << std::flush;
      throw;
    }
    if (!m_overwrite) {
      if (trc.on(VOB_TRACE_ERROR))
        trc.os(__LINE__) << "!!! Error - Stanza already in ldap" << std::flush;
      VobImpError::error(VOBIMP_ERR_ALREADY_EXISTS, VobImpError::Error, typeName, entryName);
    }
    VobStanzaDirEx(&dir()).remove(stanza.id(), nullptr);
    dir().add(stanza);
    ++m_replaced;
    VobUtilityHelper::trace("replaced", stanza.id(), m_verbose, -1);
  }
}

void VobImporter::printTotal(std::ostream& os, bool withError) {
  // A file store is written when it is disconnected: its failure fails the
  // import before success is claimed.
  if (!withError) dir().disconnect();
  os << std::endl
     << "Import has finished " << (withError ? "with error" : "successfully") << std::endl;
  if (m_skipped > 0) os << std::setw(6) << m_skipped << " entries skipped" << std::endl;
  if (m_replaced > 0) os << std::setw(6) << m_replaced << " entries replaced" << std::endl;
  os << std::setw(6) << m_added << " entries added" << std::endl;
  if (withError) dir().disconnect();
}
