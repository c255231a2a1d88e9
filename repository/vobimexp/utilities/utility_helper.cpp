#include "vobtool/utility_helper.h"

#include "tool_support.h"

#include <cstdlib>
#include <iostream>

#include "vobcore/impl/domain.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/impl/repository_impl.h"
#include "vobcore/repository.h"
#include "vobcore/stanza/search_set.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"
#include "vobtool/filters.h"
#include "vobtool/tool_messages.h"
#include "vobutil/error.h"
#include "vobutil/os_path.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

using vobtool::mbcs;

std::u16string VobUtilityHelper::makeEntryTypeName(const VobDomain& domain) {
  switch (static_cast<int>(domain.type())) {
    case 2:
      return u"namespace";
    case 3:
      return u"message format";
    case 4:
      return u"message map";
    case 5:
      return u"xml entity";
    case 6:
      return u"obj interface";
    case 7:
      return u"obj instance";
    case 8:
      return u"func library";
    case 9:
      return u"xml schema";
    default:
      return u"";
  }
}

void VobUtilityHelper::makeEntryName(const VobId& id, std::u16string& typeName,
                                     std::u16string& entryName) {
  typeName = makeEntryTypeName(id.domain());
  entryName = id.toString();
  if (!entryName.empty() && entryName[0] == u':') entryName.erase(0, 1);
}

std::string VobUtilityHelper::trace(const char* action, const VobId& id, bool print,
                                    int32_t count) {
  VOB_TRACE_ENTRY();
  std::u16string typeName;
  std::u16string entryName;
  makeEntryName(id, typeName, entryName);
  std::string line = mbcs(typeName) + " " + (action ? action : "");
  line.resize(25, ' ');
  line += mbcs(entryName);
  if (count > 0)
    line += " ( " + std::to_string(count) +
            (count == 1 ? " child entry was " : " child entries were ") + (action ? action : "") +
            " )";
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Detail - " << mbcs(typeName) << " " << mbcs(entryName) << std::flush;
  if (print) std::cout << line << std::endl;
  return line;
}

std::string VobUtilityHelper::makeErrorMsg(const VobError& error) {
  const std::string message = error.getErrorMessage() ? error.getErrorMessage() : "";
  if (message.rfind("ERROR", 0) == 0 || message.rfind("WARNI", 0) == 0) return message;
  return "ERROR: " + message;
}

const VobDomain& VobUtilityHelper::definitionDomain(VobDomainType kind) {
  switch (static_cast<int>(kind)) {
    case 3:
      return VobDataDefDomain::getInstance();
    case 4:
      return VobMapDefDomain::getInstance();
    case 5:
      return VobXmlEntityDomain::getInstance();
    case 8:
      return VobFuncLibDefDomain::getInstance();
    case 9:
      return VobXmlSchemaDomain::getInstance();
    default:
      vobRaise(VOB_RC(VOBRC_BAD_PARAM), 1, VobError::ERROR,
               {"VobUtilityHelper::definitionDomain", __LINE__, __FILE__, "1.0"},
               "No definitions of kind " + std::to_string(kind));
  }
}

VobId VobUtilityHelper::nsRdnsToId(const std::vector<std::u16string>& rdns) {
  VobId id = VobId::root();
  for (const std::u16string& rdn : rdns) {
    VobId next = VobNamespaceDomain::getInstance().newId();
    next.set(rdn, id, true);
    id = next;
  }
  return id;
}

void VobUtilityHelper::appExit(int code) {
  std::cout.flush();
  std::exit(code);
}

std::vector<std::string> VobUtilityHelper::globArgs(const std::vector<std::string>& arguments) {
  VOB_TRACE_ENTRY(<< "count(" << arguments.size() << ") ");
  std::vector<std::string> names;
  for (const std::string& argument : arguments) {
    const VobOsPath::StringList expanded = VobOsPath::glob(argument.c_str());
    if (expanded.empty())
      VobUtilityErrorMsg::warning(VobUtilityErrorMsg::fileNameNotMached(argument).c_str());
    names.insert(names.end(), expanded.begin(), expanded.end());
  }
  return names;
}

void VobUtilityHelper::getIdListByMask(VobRepository& repository, const std::string& mask,
                                       std::vector<VobId>& ids) {
  const std::u16string text = vobToUnicode(mask.c_str(), VOB_NUL_TERMINATED, false);
  const size_t colon = text.rfind(u':');
  VobId nameSpace = repository.defaultNamespace();
  std::u16string nameMask = text;
  if (colon != std::u16string::npos) {
    const std::u16string nsText = text.substr(0, colon);
    if (nsText.empty()) {
      nameSpace = VobId::root();
    } else {
      nameSpace = VobNamespaceDomain::getInstance().parseId(nsText);
      if (nameSpace.isRelative()) nameSpace = nameSpace.compose(repository.defaultNamespace());
    }
    nameMask = text.substr(colon + 1);
  }
  VobStanzaDir& dir = repository.impl().dir();
  const std::u16string base =
      VobDataDefDomain::getInstance().parentConnectorDn(nameSpace.domain()) + nameSpace.entryDn() +
      dir.getRootDn();
  VobSearchSet request(vobToLdapString(base));
  request.add("cn", u"");
  VobSearchSetList results;
  dir.search(results, request, "mdrtype=Group", 1);
  for (const VobSearchSet& result : results) {
    const std::u16string cn = result.getCn();
    if (!VobMask::match(cn, nameMask)) continue;
    VobId id = VobDataDefDomain::getInstance().newId();
    id.set(cn, nameSpace, true);
    ids.push_back(id);
  }
}
