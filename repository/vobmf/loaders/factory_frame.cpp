/*
 * Turns an RDF resource into a definition object: the domain type of the factory picks the loader,
 * and for message formats the type named in the resource picks a second one. The format loader
 * works on the same helper that read the type; once it returns, loadFormat checks that helper and
 * stamps the version. Formats can nest inline, so a depth counter shared by the whole recursion
 * limits them.
 */
#include "mf_raise.h"
#include "vobcore/rdf/model.h"
#include "vobmf/data_def.h"
#include "vobmf/mf_error_msg.h"
#include "vobmf/mf_factory.h"

namespace {

// Counts one level of inline nesting for as long as it lives.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : m_depth(depth) {
    if (++m_depth > VobMfFactory::kMaxInlineDepth) {
      // A constructor that throws gets no destructor call, so the increment is taken back here.
      --m_depth;
      VOBMF_RAISE(VOBRC_RDFLOADER_ERROR, "Inline definitions nested deeper than " +
                                             std::to_string(VobMfFactory::kMaxInlineDepth));
    }
  }
  ~DepthGuard() { --m_depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& m_depth;
};

}  // namespace

VobCountRef<VobObjectImpl> VobMfFactory::doLoadRdf(const Rdf& rdf, const VobStanza&) {
  // Only the first resource of the model is loaded.
  const RdfResource& resource = *rdf.resources().front();
  if (domainType() == VOB_DOMAIN_MESSAGE_FORMAT) return loadFormat(resource).get();
  if (domainType() == VOB_DOMAIN_FUNCTION_LIBRARY) return loadFuncLib(resource);
  if (domainType() == VOB_DOMAIN_MESSAGE_MAP) return loadMap(resource);
  if (domainType() == VOB_DOMAIN_XML_ENTITY) return loadXmlEntity(resource);
  if (domainType() == VOB_DOMAIN_XML_SCHEMA) return loadXmlSchema(resource);
  VOBMF_RAISE(VOBRC_RDFLOADER_ERROR,
              "Unexpected domain type: " + std::to_string(static_cast<int>(domainType())));
}

int32_t VobMfFactory::getType(RdfHelper& helper) { return getCode(helper.getType()); }

VobCountRef<VobDataDefImpl> VobMfFactory::loadFormat(const RdfResource& resource) {
  const DepthGuard depth(m_depth);
  RdfHelper helper(resource, *this);
  VobCountRef<VobDataDefImpl> def;
  // The type is consumed when read: it is read once.
  const RdfId type = helper.getType();
  switch (getCode(type)) {
    case T_STRING:
      def = loadString(helper);
      break;
    case T_NUMBER:
      def = loadNumber(helper);
      break;
    case T_GROUP:
      def = loadGroup(helper);
      break;
    case T_VARIANT:
      def = loadVariant(helper);
      break;
    case T_DATE_TIME:
      def = loadDateTime(helper);
      break;
    case T_BINARY:
      def = loadBinary(helper);
      break;
    case T_XML_DOCUMENT:
      def = loadXmlDoc(helper);
      break;
    default:
      VOBMF_RAISE(VOBRC_RDFLOADER_ERROR, VobMfErrorMsg::rdfUnknownFormatType(type));
  }
  // Has to follow the type's own loader, since until then that loader's properties are still
  // unread.
  helper.checkUnexpected();
  def->setVersion(version());
  return def;
}

// Lets the loaders report by numeric property code; getId turns the code into the RDF id that the
// handler expects.
void VobMfFactory::propertyError(int32_t code, const std::string& text) {
  RdfErrorHandler::propertyError(getId(code), text.c_str());
}
