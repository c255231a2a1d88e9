/*
 * Turns an XML DOM tree into an Rdf by recursive descent. From the document element, obj reads an
 * element as a resource, propertyElt reads its child elements as properties, and propertyElt calls
 * itself or obj for nested content. Each level places a context on the stack that links to its
 * parent, and a name's prefix is resolved along that chain. Results travel upward in
 * RdfParserResult, which owns the object until toResource or toProperty releases it. Syntax errors
 * are raised, and the holders on the stack then free the partial tree.
 */
#include "vobcore/rdf/parser.h"

#include "check.h"
#include "parser_errors.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

using xercesc::DOMNode;

namespace {

constexpr const char* kFile = "vobrdf_parser";
constexpr const char* kRevision = "$Revision: 1.1 $";

enum class PropertyState {
  DEFAULT,
  PARSE_LITERAL,
  PARSE_RESOURCE,
  PARSE_INLINE,
  ATTRIBUTES,
  TEXT,
  NESTED,
  INLINE_DONE
};

bool isText(const DOMNode* node) {
  const auto type = node->getNodeType();
  return type == DOMNode::TEXT_NODE || type == DOMNode::CDATA_SECTION_NODE;
}

// Joins the text of this node and its later siblings, so text split by a comment or a CDATA
// section comes out whole: "ab", a comment, then "cd" gives "abcd". Other siblings, elements
// included, add nothing.
std::u16string textOfRun(const DOMNode* first) {
  std::u16string text;
  for (const DOMNode* node = first; node; node = node->getNextSibling())
    if (isText(node)) text += node->getNodeValue();
  return text;
}

}  // namespace

const RdfSchema& RdfParserScope::schema() {
  static const RdfSchema scope = [] {
    static const RdfSchemaElement rows[] = {{"ID", ID},
                                            {"bagID", BAG_ID},
                                            {"about", ABOUT},
                                            {"aboutEach", ABOUT_EACH},
                                            {"parseType", PARSE_TYPE},
                                            {"resource", RESOURCE},
                                            {"Description", DESCRIPTION}};
    // Carries the same schema id as RdfSyntax but numbers its own names, so a code has meaning
    // only with the schema it came from.
    RdfSchema made("rdf-syntax");
    made.addElements(rows, std::size(rows));
    return made;
  }();
  return scope;
}

RdfParserContext::RdfParserContext(const DOMNode* node, RdfParserContext* parent)
    : m_parent(parent), m_node(node) {
  if (parent) parent->nextChild();
}

void RdfParserContext::addSchema(const char* prefix, const std::u16string& schema) {
  m_prefixes.emplace(vobToUnicode(prefix, VOB_NUL_TERMINATED, false), schema);
}

const std::u16string* RdfParserContext::getSchema(const std::u16string& prefix) const {
  // Searches from this element outward, so the innermost entry for a prefix wins. Null means that
  // no level knows it.
  for (const RdfParserContext* level = this; level; level = level->m_parent) {
    const auto found = level->m_prefixes.find(prefix);
    if (found != level->m_prefixes.end()) return &found->second;
  }
  return nullptr;
}

bool RdfParserContext::xmlnsFilter(const DOMNode* attribute) {
  const std::u16string_view name(attribute->getNodeName());
  // The parsing loops skip what this matches, so an xmlns attribute in the document does not
  // register a prefix; that takes a call to addSchema.
  return name.starts_with(u"xmlns") || name == u"xml:space";
}

RdfResource* RdfParserResult::toResource() {
  // Both checks precede the release, so a wrong kind leaves the object with this result. After
  // success the caller owns it, and a second call raises.
  RDF_CHECK(m_obj != nullptr, "Internal error: m_obj");
  RDF_CHECK(m_obj->isResourceObject(), "Internal error: m_obj->isResourceObject()");
  return static_cast<RdfResource*>(m_obj.release());
}

RdfProperty* RdfParserResult::toProperty() {
  RDF_CHECK(m_obj != nullptr, "Internal error: m_obj");
  RDF_CHECK(m_obj->isPropertyObject(), "Internal error: m_obj->isPropertyObject()");
  return static_cast<RdfProperty*>(m_obj.release());
}

RdfObject* RdfParserResult::operator->() const {
  RDF_CHECK(m_obj != nullptr, "Internal error: m_obj");
  return m_obj.get();
}

Rdf* RdfParser::parseRdf(const xercesc::DOMDocument* doc, RdfParserContext& context,
                         const std::u16string& id) {
  auto rdf = std::make_unique<Rdf>(id);
  // Must precede the parsing, which resolves the tag of the root element first. Other prefixes the
  // document uses have to be in the context before this call. The caller owns the returned Rdf.
  context.addSchema("rdf", RdfSyntax::schema().id());
  RdfParserResult result;
  if (const xercesc::DOMElement* root = doc->getDocumentElement();
      root && obj(context, root, result))
    rdf->addResource(result.toResource());
  return rdf.release();
}

Rdf* RdfParser::parseRdf(const xercesc::DOMDocument* doc) {
  RdfParserContext context;
  return parseRdf(doc, context, std::u16string());
}

RdfId RdfParser::convertID(const std::u16string& text) {
  // "ns#item" gives the name "item" in the schema "ns". Without a '#', or with it in first place,
  // the whole text becomes the name, so "#item" keeps its mark.
  const size_t hash = text.find(u'#');
  if (hash == std::u16string::npos || hash == 0) return RdfId(text, std::u16string());
  return RdfId(text.substr(hash + 1), text.substr(0, hash));
}

bool RdfParser::nonRdf(const DOMNode* node) {
  const auto type = node->getNodeType();
  return type == DOMNode::COMMENT_NODE || type == DOMNode::PROCESSING_INSTRUCTION_NODE;
}

RdfId RdfParser::convertTag(const RdfParserContext& context, const XMLCh* qualifiedName) {
  const std::u16string name(qualifiedName);
  // "rdf:type" splits into the prefix "rdf" and the local name "type". A prefix that no level
  // knows raises, so callers never get an unresolved name.
  const size_t colon = name.find(u':');
  const std::u16string prefix = colon == std::u16string::npos ? u"" : name.substr(0, colon);
  const std::u16string local = colon == std::u16string::npos ? name : name.substr(colon + 1);
  const std::u16string* schema = context.getSchema(prefix);
  if (!schema)
    rdfNodeError(context.node(), rdfFormat("unknown XML namespace: (%s)", rdfText(prefix.c_str())));
  return RdfId(local, *schema, prefix);
}

bool RdfParser::obj(RdfParserContext& context, Element element, RdfParserResult& result) {
  if (nonRdf(element)) return false;
  const DepthGuard guard(*this);
  // typedNode runs only if description returns false, as the one below does.
  return description(context, element, result) || typedNode(context, element, result);
}

RdfParser::DepthGuard::DepthGuard(RdfParser& parser) : m_parser(parser) {
  // obj and propertyElt share this counter, so resource and property elements both count toward
  // the limit. It is lowered before raising, as the destructor of a guard that failed to construct
  // does not run.
  if (++m_parser.m_depth > kMaxDepth) {
    --m_parser.m_depth;
    rdfSyntaxError(rdfFormat("nesting deeper than %s levels", std::to_string(kMaxDepth)));
  }
}

bool RdfParser::description(RdfParserContext&, Element, RdfParserResult&) { return false; }

bool RdfParser::typedNode(RdfParserContext& context, Element element, RdfParserResult& result) {
  RdfParserContext level(element, &context);
  auto resource = std::make_unique<RdfResource>();
  // Names are converted before their value is made: a refused name must
  // not leave a value behind that nothing owns yet.
  const RdfId type = convertTag(level, element->getTagName());
  // The tag name is stored as an ordinary property, the one that RdfHelper::getType looks up.
  resource->addProperty(RdfSyntax::getId(RdfSyntax::TYPE), new RdfIdRef(type));
  const xercesc::DOMNamedNodeMap* attributes = element->getAttributes();
  for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
    const DOMNode* attr = attributes->item(i);
    if (RdfParserContext::xmlnsFilter(attr)) continue;
    const RdfId name = convertTag(level, attr->getNodeName());
    resource->addProperty(name, new RdfLiteral(std::u16string(attr->getNodeValue())));
  }
  for (const DOMNode* child = element->getFirstChild(); child; child = child->getNextSibling()) {
    if (nonRdf(child)) continue;
    // Whitespace is text too, so indentation between property elements raises if the DOM kept it
    // as text nodes.
    if (isText(child))
      rdfNodeError(child, rdfFormat("unexpected text node: '%s'", rdfText(child->getNodeValue())));
    if (child->getNodeType() != DOMNode::ELEMENT_NODE) continue;  // entity references and the like
    RdfParserResult property;
    propertyElt(level, static_cast<Element>(child), property);
    resource->addProperty(property.toProperty());
  }
  result = resource.release();
  return true;
}

bool RdfParser::propertyElt(RdfParserContext& context, Element element, RdfParserResult& result) {
  const DepthGuard guard(*this);
  RdfParserContext level(element, &context);
  auto property = std::make_unique<RdfProperty>(convertTag(level, element->getTagName()), nullptr);
  PropertyState state = PropertyState::DEFAULT;
  std::unique_ptr<RdfValue> value;
  // Valid only in the states ATTRIBUTES and NESTED, in which value was created as a resource.
  auto valueResource = [&] { return static_cast<RdfResource*>(value.get()); };

  const xercesc::DOMNamedNodeMap* attributes = element->getAttributes();
  for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
    const auto* attr = static_cast<const xercesc::DOMAttr*>(attributes->item(i));
    if (RdfParserContext::xmlnsFilter(attr)) continue;
    const RdfId id = convertTag(level, attr->getNodeName());
    const std::u16string attrValue(attr->getNodeValue());
    if (RdfParserScope::getCode(id) == RdfParserScope::PARSE_TYPE) {
      // A parse type cannot be combined with other property attributes in either order: this check
      // fails if one came earlier, and the state set here makes a later one raise below.
      RDF_CHECK(state == PropertyState::DEFAULT, "Internal error: state == DEFAULT");
      if (attrValue == u"Literal")
        vobRaise(VOB_RC(VOBRC_NOT_IMPLEMENTED), 0, VobError::ERROR,
                 {"RdfParser::propertyElt", __LINE__, kFile, kRevision},
                 "rdf:parseType=\"Literal\"");
      else if (attrValue == u"Resource")
        state = PropertyState::PARSE_RESOURCE;
      else if (attrValue == u"Inline")
        state = PropertyState::PARSE_INLINE;
      else
        rdfSyntaxError(
            rdfFormat("unknown 'rdf:parseType' value: (%s)", rdfText(attrValue.c_str())));
      continue;
    }
    // The first plain attribute makes the value a resource; it and those after it become literal
    // properties of that resource.
    if (state == PropertyState::DEFAULT) {
      value = std::make_unique<RdfResource>();
      state = PropertyState::ATTRIBUTES;
    } else if (state != PropertyState::ATTRIBUTES) {
      rdfAttrError(attr, "unexpected property attribute");
    }
    valueResource()->addProperty(id, new RdfLiteral(attrValue));
  }

  for (const DOMNode* child = element->getFirstChild(); child; child = child->getNextSibling()) {
    if (nonRdf(child)) continue;
    if (isText(child)) {
      // Once attributes, a parse type or a nested element have fixed the form of the value, text
      // is skipped. Otherwise the first text node, even mere whitespace, makes the value a
      // literal, which gathers the later text as well and ends the loop.
      if (state != PropertyState::DEFAULT) continue;
      state = PropertyState::TEXT;
      value = std::make_unique<RdfLiteral>(textOfRun(child));
      break;
    }
    if (child->getNodeType() != DOMNode::ELEMENT_NODE) continue;
    const auto* childElement = static_cast<Element>(child);
    RdfParserResult read;
    switch (state) {
      case PropertyState::DEFAULT:
      case PropertyState::PARSE_RESOURCE:
        // The first nested element creates the resource, and later ones find NESTED and add to it.
        // ATTRIBUTES enters below this step, so the resource already holding the attribute
        // literals is kept.
        value = std::make_unique<RdfResource>();
        state = PropertyState::NESTED;
        [[fallthrough]];
      case PropertyState::ATTRIBUTES:
      case PropertyState::NESTED:
        propertyElt(level, childElement, read);
        valueResource()->addProperty(read.toProperty());
        break;
      case PropertyState::PARSE_INLINE:
        // Set before reading, so that a second element inside an Inline property reaches the
        // default case and raises.
        state = PropertyState::INLINE_DONE;
        obj(level, childElement, read);
        value.reset(read.toResource());
        break;
      default:
        rdfNodeError(child, rdfFormat("unexpected tag: '%s'", rdfText(childElement->getTagName())));
    }
  }
  // An element without content gives an empty literal, or an empty resource if it declared a parse
  // type.
  if (!value) {
    if (state == PropertyState::DEFAULT)
      value = std::make_unique<RdfLiteral>();
    else
      value = std::make_unique<RdfResource>();
  }
  property->setValue(value.release());
  result = property.release();
  return true;
}
