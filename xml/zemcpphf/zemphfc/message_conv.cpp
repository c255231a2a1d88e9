/*
 * Converts messages to a new standalone XML document, to a named format, or by a named map. The
 * source is first reduced to the value to convert and, for the last two, to its repository
 * definition. Then either a map runs or the value is assigned to an empty target. In the
 * conversion to a named format, a stored map takes precedence over plain assignment, which the
 * caller can forbid by an option.
 */
#include "message_conv.h"

#include <string>
#include <vector>

#include "vobcore/repository.h"
#include "vobmf/def_domains.h"
#include "vobmf/map_def.h"
#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "vobutil/text_conversion.h"
#include "zemconv/map.h"
#include "zemconv/map_cache.h"
#include "zemdata/conversion.h"
#include "zemdata/data_core.h"
#include "zemdata/definition.h"
#include "zemdata/interfaces.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_doc_standalone.h"
#include "zemdata/xml_elem.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/fmt_cache.h"
#include "zemfmt/mdr_utils.h"
#include "zemfmt/raw_field.h"
#include "zemphf/zem_mh_convert_opt_impl.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

namespace {

// The caller passes its own function name and line, so the error names the place that failed and
// not this helper. Being noreturn, it lets classify end without returning a value.
[[noreturn]] void raise(uint32_t code, const std::string& text, const char* function, int line) {
  zemThrow(code, zemGetRcName(code), ZEMOP_HFAPI, "ZEMOP_HFAPI", text.c_str(), 0, line, function,
           "1.0", __FILE__, zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
}

// The null test is needed because a std::string cannot be built from a null pointer; the error
// text then shows "NULL".
std::string rcText(const VobRc& rc) { return rc.getMsg() ? rc.getMsg() : "NULL"; }

// What a conversion reads or fills of an object: an XML document's root
// element, any other object itself.
ZemDcObjectRef valueOf(const ZemDcObjectRef& object) {
  // A null object leaves here too and stays null; a document without a root also ends as a null
  // reference below.
  if (!object || !object->canCast(ZEMDC_XMLDOC)) return object;
  ZemDcXmlElem* root = static_cast<ZemDcXmlDoc*>(object->cast(ZEMDC_XMLDOC))->getRoot();
  return ZemDcObjectRef(root ? static_cast<ZemDcField*>(root) : nullptr);
}

// The source as a conversion sees it: its repository definition (none for
// a standalone XML document) and the value to convert (for an XML document
// its root element).
struct Source {
  // Not owned here. Null makes convertToFormat skip the search for a stored map and makes
  // convertByMap refuse the source.
  const VobDataDef* def = nullptr;
  ZemDcObjectRef value;
};

// A raw field always brings a definition, an XML document only if it has a document definition.
// Anything else, a null source included, is refused with ZEMRC_NOT_SUPPORTED.
Source classify(const ZemDcObjectRef& source, const char* function) {
  if (source && source->canCast(ZEMDC_RAWFIELD))
    return {&static_cast<ZemDcRawField*>(source->cast(ZEMDC_RAWFIELD))->getDataDef(), source};
  if (source && source->canCast(ZEMDC_XMLDOC)) {
    const ZemRef<ZemDcDefinition> docDef =
        static_cast<ZemDcXmlDoc*>(source->cast(ZEMDC_XMLDOC))->getXmlDocDef();
    return {docDef ? docDef->getDataDef() : nullptr, valueOf(source)};
  }
  raise(ZEMRC_NOT_SUPPORTED, "The MH API does not support conversion for an XML element.", function,
        __LINE__);
}

// Assigns the value to the target with the data core's rules; 20202 with
// the return code's message on failure.
void assign(const ZemDcObjectRef& target, const ZemDcObjectRef& value, const char* function) {
  // Starts fresh, so isError below speaks of this assignment alone.
  VobRc rc;
  ZemDcSettable::set(rc, target, value, 0);
  if (rc.isError()) raise(ZEMRC_CONVERSION_FAILED, rcText(rc), function, __LINE__);
}

ZemDcObjectRef runMap(const VobId& mapId, const ZemDcObjectRef& value) {
  const ZemCachedMapPtr map = zemGetMapCache().getMap(mapId, nullptr, nullptr);
  return map->getMap().convert(value, VobFastHeapRef(), nullptr, nullptr);
}

// The stored map between the formats that is no user map; null when there
// is none, 20007 when there are more.
VobId pickMap(VobRepository& repository, const VobDataDef& sourceDef, const VobId& target) {
  VobId picked;
  for (const VobId& id : VobMapDef::findMaps(repository, sourceDef.id(), target)) {
    const VobCountRef<VobObject> held = repository.get(id);
    const VobMapDef& map = vobRefCast<VobMapDef>(*held);
    // Only a user flag that is present and true excludes a map; a map without the flag counts as
    // an ordinary one.
    if (map.userMap().hasValue() && map.userMap().value()) continue;
    // The loop goes on after a match, since a second one makes the choice ambiguous: one ordinary
    // map among two user maps is picked, but two ordinary maps raise.
    if (!picked.isNull())
      raise(ZEMRC_MULTIPLE_MAPS,
            VobInsert::subst("More than one conversion map exists to convert from '%s' to '%s'.",
                             VobTextInsert(sourceDef.id().print()), VobTextInsert(target.print())),
            "ZemMessageConv::convertToFormat", __LINE__);
    picked = id;
  }
  return picked;
}

std::string native(const VobUniString& text) {
  return vobToMbcs(text.begin(), text.length(), false);
}

}  // namespace

ZemDcObjectRef ZemMessageConv::convertToXml(const ZemDcObjectRef& source, const VobUniString& name,
                                            const ZemMhConvertOptImpl& options) {
  const uint32_t flags = options.getDcFlags();
  // The flag is negated: the second argument is true unless NO_NAMESPACES is set.
  ZemDcXmlName rootName(name, !(flags & ZemDataCoreOptions::NO_NAMESPACES));
  rootName.setUri(ZemDcUri(options.getNsUri()));
  VobRc rc;
  auto* made = new ZemDcXmlDocStandalone(rc, VobFastHeapRef(), rootName, flags);
  const ZemDcObjectRef doc(static_cast<ZemDcField*>(made));
  // A document without a root is reported like a failed construction, as an invalid format name.
  // The root is needed as the target below, so it must be tested first.
  if (rc.isError() || !made->getRoot())
    raise(ZEMRC_INVALID_FORMAT_NAME, rcText(rc), "ZemMessageConv::convertToXml", __LINE__);
  const ZemDcObjectRef root(static_cast<ZemDcField*>(made->getRoot()));
  assign(root, valueOf(source), "ZemMessageConv::convertToXml");
  return doc;
}

ZemDcObjectRef ZemMessageConv::convertToFormat(const ZemDcObjectRef& source,
                                               const VobUniString& name,
                                               const ZemMhConvertOptImpl& options) {
  const char* function = "ZemMessageConv::convertToFormat";
  const Source from = classify(source, function);
  ZemFmtCache& formats = zemGetFmtCache();
  VobRepository& repository = formats.getRep();
  // This is the bit that the error text below calls MAP_REQUIRED; it rules out the implicit map at
  // the end of this method.
  const bool mapRequired = (options.getOptions() & 0x8) != 0;
  // Parsed where it is first needed: a standalone source refused for
  // MAP_REQUIRED reports that, whatever the name.
  const auto target = [&] { return VobDataDefDomain::getInstance().parseId(name.toUString()); };
  if (from.def) {
    const VobId map = pickMap(repository, *from.def, target());
    // A stored map is used whether or not MAP_REQUIRED is set; the option matters only when none
    // was found.
    if (!map.isNull()) return runMap(map, from.value);
    if (mapRequired) {
      const std::u16string current = repository.defaultNamespace().toString();
      raise(ZEMRC_MAP_NOT_FOUND,
            "No map found to convert from '" + from.def->id().print() + "' to '" + native(name) +
                "'. Current namespace is '" + native(current) + "' .",
            function, __LINE__);
    }
  } else if (mapRequired) {
    raise(ZEMRC_MAP_NOT_FOUND,
          "Source message is standalone XML and implicit map is prohibited by the MAP_REQUIRED "
          "option.",
          function, __LINE__);
  }
  // The implicit map: an empty container of the format, assigned the source.
  const ZemCachedFmtPtr format = formats.getFormat(target(), nullptr);
  VobRc rc;
  const ZemDcObjectRef container =
      ZemDcMdr::get().createObject(rc, VobFastHeapRef(), format, options.getDcFlags());
  // Raised from rc itself and not through raise, which would put a code chosen here in place of
  // the reported one.
  if (rc.isError()) zemThrowRcHf(rc);
  // An XML container is filled at its root element and any other directly, but the caller gets the
  // whole container.
  assign(valueOf(container), from.value, function);
  return container;
}

ZemDcObjectRef ZemMessageConv::convertByMap(const ZemDcObjectRef& source, const VobUniString& name,
                                            const ZemMhConvertOptImpl&, VobUniString& formatName) {
  const char* function = "ZemMessageConv::convertByMap";
  ZemFmtCache& formats = zemGetFmtCache();
  // The map is looked up before the source is examined, so an error raised for the map name comes
  // ahead of a refusal of the source.
  const ZemCachedMapPtr map = zemGetMapCache().getMap(
      VobMapDefDomain::getInstance().parseId(name.toUString()), nullptr, nullptr);
  const Source from = classify(source, function);
  // A standalone XML document passes classify but has no definition, so it is refused here, with
  // the same text as an unsupported object.
  if (!from.def)
    raise(ZEMRC_NOT_SUPPORTED, "The MH API does not support conversion for an XML element.",
          function, __LINE__);
  const ZemCachedFmtPtr target = map->getMap().getTgtFmt();
  ZemDcObjectRef result = map->getMap().convert(source, VobFastHeapRef(), nullptr, nullptr);
  // Set only after the conversion has returned, so an exception from convert leaves the caller's
  // formatName unchanged. The name is that of the map's target format.
  formatName = ZemMdrUtils::getMessageDescriptorName(target->getDef().id(), formats.getRep());
  return result;
}
