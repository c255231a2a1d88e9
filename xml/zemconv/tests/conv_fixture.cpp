/*
 * Builds the directory of definitions that the conversion tests run against. Two tables hold the
 * data, the record and document formats and the maps between them, and the store functions turn
 * each entry into a stanza with an XML definition text and add it to a stanza directory.
 * storeDefinitions runs them in order: the namespace, the formats, then the maps. directoryUrl
 * does this once for a process, over an LDIF file in a temporary folder that starts with the node
 * entries, and then puts that directory in use. A test with a directory of its own can call
 * storeDefinitions directly. The remaining helpers make ids and trim error messages.
 */
#include "conv_fixture.h"

#include <memory>

#include "vela_test/ldif_directory.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"
#include "vobutil/error.h"

namespace conv_test {
namespace {

// The nodes whose map cache sizes the tests read.
constexpr const char* kNodes =
    "dn: dc=Node,dc=Vela,dc=test\nobjectclass: domain\ndc: Node\n\n"
    "dn: cn=one,dc=Node,dc=Vela,dc=test\nobjectclass: Node\ncn: one\nctime: 0\n"
    "entry: zemMapCacheSize=1:1\n\n"
    "dn: cn=hundred,dc=Node,dc=Vela,dc=test\nobjectclass: Node\ncn: hundred\nctime: 0\n"
    "entry: zemMapCacheSize=100\n\n"
    "dn: cn=zero,dc=Node,dc=Vela,dc=test\nobjectclass: Node\ncn: zero\nctime: 0\n"
    "entry: zemMapCacheSize=0:2\n\n"
    "dn: cn=huge,dc=Node,dc=Vela,dc=test\nobjectclass: Node\ncn: huge\nctime: 0\n"
    "entry: zemMapCacheSize=2147483647:2147483647\n";

// One row of the format table. The name goes without its ":conv:" prefix, which storeFormat adds.
// The pointers refer to string literals, so a row owns nothing and stays valid for the whole
// program. A null docName marks a record format.
struct StoredFormat {
  const char16_t* name;
  const char16_t* text;
  const char16_t* docName = nullptr;  // the root of an XML document definition
};

// Items name their formats in full, and a row may name one further down: COUNTED uses INT32. A
// document row gives its root twice, in the text and as docName, and the two must agree. Tests
// build records by byte position, so a changed width breaks them: ORDER takes 8 + 4 + 5 + 10 + 3 *
// 9 = 54 bytes, FLAT 39, KINDS 39 + 9 + 6 = 54 and BIG 1,200 * 39 = 46,800. MANY allows up to five
// groups of 0, 1 or 2 texts, which makes 1 + 3 + 9 + 27 + 81 + 243 = 364 vectors of counts.
const StoredFormat kFormats[] = {
    {u"ID4", u"<String width=\"4\"/>"},
    {u"TXT8", u"<String width=\"8\"/>"},
    {u"OTHER", u"<String width=\"4\"/>"},
    // A fixed record of text, packed and zoned numbers, a date and a
    // repeating group, and the XML document it converts to.
    {u"NAME8", u"<String width=\"8\"/>"},
    {u"AMOUNT",
     u"<Number format=\"binary\" presentation=\"packedDecimal\" numberOfDigits=\"7\" "
     u"decimalPointLocation=\"2\"/>"},
    {u"QTY", u"<Number format=\"text\" presentation=\"zonedDecimal\" numberOfDigits=\"5\"/>"},
    {u"DAY", u"<DateTime format=\"text\" presentation=\"YYYY-MM-DD\" width=\"10\"/>"},
    {u"SKU", u"<String width=\"6\"/>"},
    {u"N3", u"<Number format=\"text\" presentation=\"zonedDecimal\" numberOfDigits=\"3\"/>"},
    {u"LINE",
     u"<Group type=\"fixedWidth\"><items><item name=\"sku\" definition=\":conv:SKU\"/>"
     u"<item name=\"n\" definition=\":conv:N3\"/></items></Group>"},
    {u"ORDER",
     u"<Group type=\"fixedWidth\"><items><item name=\"id\" definition=\":conv:NAME8\"/>"
     u"<item name=\"amount\" definition=\":conv:AMOUNT\"/>"
     u"<item name=\"qty\" definition=\":conv:QTY\"/>"
     u"<item name=\"day\" definition=\":conv:DAY\"/>"
     u"<item name=\"line\" definition=\":conv:LINE\"><occurs min=\"3\" max=\"3\"/></item>"
     u"</items></Group>"},
    {u"orderxml", u"<XmlDocument docName=\"ORDER\"/>", u"ORDER"},
    // Lines and numbers as many as earlier fields count.
    {u"COUNTED",
     u"<Group type=\"fixedWidth\"><items><item name=\"id\" definition=\":conv:NAME8\"/>"
     u"<item name=\"nl\" definition=\":conv:N3\"/>"
     u"<item name=\"line\" definition=\":conv:LINE\"><occurs min=\"0\" max=\"4\" "
     u"item=\"nl\"/></item>"
     u"<item name=\"na\" definition=\":conv:INT32\"/>"
     u"<item name=\"a\" definition=\":conv:N3\"><occurs min=\"1\" max=\"3\" item=\"na\"/></item>"
     u"<item name=\"e\" definition=\":conv:ID4\"/>"
     u"</items></Group>"},
    {u"countedxml", u"<XmlDocument docName=\"COUNTED\"/>", u"COUNTED"},
    // Up to five groups as a field counts, each of up to two texts as a
    // field of the group counts: more vectors of counts than a map lays out.
    {u"CLINE",
     u"<Group type=\"fixedWidth\"><items><item name=\"k\" definition=\":conv:N3\"/>"
     u"<item name=\"v\" definition=\":conv:ID4\"><occurs min=\"0\" max=\"2\" item=\"k\"/></item>"
     u"</items></Group>"},
    {u"MANY",
     u"<Group type=\"fixedWidth\"><items><item name=\"id\" definition=\":conv:ID4\"/>"
     u"<item name=\"n\" definition=\":conv:N3\"/>"
     u"<item name=\"c\" definition=\":conv:CLINE\"><occurs min=\"0\" max=\"5\" "
     u"item=\"n\"/></item>"
     u"<item name=\"e\" definition=\":conv:ID4\"/></items></Group>"},
    {u"manyxml", u"<XmlDocument docName=\"MANY\"/>", u"MANY"},
    // A record of every field kind, and documents of it in several forms.
    {u"TEXT12", u"<String width=\"12\"/>"},
    {u"INT32", u"<Number format=\"binary\" presentation=\"int32\" byteOrder=\"bigEndian\"/>"},
    {u"KINDS",
     u"<Group type=\"fixedWidth\"><items><item name=\"t\" definition=\":conv:TEXT12\"/>"
     u"<item name=\"p\" definition=\":conv:AMOUNT\"/>"
     u"<item name=\"z\" definition=\":conv:QTY\"/>"
     u"<item name=\"i\" definition=\":conv:INT32\"/>"
     u"<item name=\"d\" definition=\":conv:DAY\"/>"
     u"<item name=\"e\" definition=\":conv:ID4\"/>"
     u"<item name=\"g\" definition=\":conv:LINE\"/>"
     u"<item name=\"a\" definition=\":conv:N3\"><occurs min=\"2\" max=\"2\"/></item>"
     u"</items></Group>"},
    {u"TEXT12P", u"<String width=\"12\" justify=\"left\" pad=\" \"/>"},
    {u"ID4R", u"<String width=\"4\" justify=\"right\" pad=\"_\"/>"},
    {u"PADDED",
     u"<Group type=\"fixedWidth\"><items><item name=\"t\" definition=\":conv:TEXT12P\"/>"
     u"<item name=\"p\" definition=\":conv:AMOUNT\"/>"
     u"<item name=\"z\" definition=\":conv:QTY\"/>"
     u"<item name=\"i\" definition=\":conv:INT32\"/>"
     u"<item name=\"d\" definition=\":conv:DAY\"/>"
     u"<item name=\"e\" definition=\":conv:ID4R\"/></items></Group>"},
    {u"FLAT",
     u"<Group type=\"fixedWidth\"><items><item name=\"t\" definition=\":conv:TEXT12\"/>"
     u"<item name=\"p\" definition=\":conv:AMOUNT\"/>"
     u"<item name=\"z\" definition=\":conv:QTY\"/>"
     u"<item name=\"i\" definition=\":conv:INT32\"/>"
     u"<item name=\"d\" definition=\":conv:DAY\"/>"
     u"<item name=\"e\" definition=\":conv:ID4\"/></items></Group>"},
    {u"kindsxml", u"<XmlDocument docName=\"KINDS\"/>", u"KINDS"},
    {u"kinds16", u"<XmlDocument docName=\"KINDS\" encoding=\"UTF-16\"/>", u"KINDS"},
    {u"kindslatin",
     u"<XmlDocument docName=\"KINDS\" encoding=\"ISO-8859-1\" formatMargins=\"no\"/>", u"KINDS"},
    {u"kindsns",
     u"<XmlDocument docName=\"KINDS\" handleNamespaces=\"yes\" namespaceUri=\"urn:k\"/>", u"KINDS"},
    {u"flatxml", u"<XmlDocument docName=\"FLAT\"/>", u"FLAT"},
    {u"flat16", u"<XmlDocument docName=\"FLAT\" encoding=\"UTF-16\"/>", u"FLAT"},
    {u"paddedxml", u"<XmlDocument docName=\"PADDED\"/>", u"PADDED"},
    {u"paddedkeep", u"<XmlDocument docName=\"PADDED\" preserveXmlSpaces=\"yes\"/>", u"PADDED"},
    {u"flatkeep", u"<XmlDocument docName=\"FLAT\" preserveXmlSpaces=\"yes\"/>", u"FLAT"},
    {u"linexml", u"<XmlDocument docName=\"LINE\"/>", u"LINE"},
    // More fields than a record of a few lines: 1,200 FLAT lines.
    {u"BIG",
     u"<Group type=\"fixedWidth\"><items><item name=\"line\" definition=\":conv:FLAT\">"
     u"<occurs min=\"1200\" max=\"1200\"/></item></items></Group>"},
    {u"bigxml", u"<XmlDocument docName=\"BIG\"/>", u"BIG"},
};

// Makes an action's text fit to stand as element content in the map's XML. The action map("B",
// #source) becomes map(&quot;B&quot;, #source). The signs > and ' pass unchanged, since XML allows
// them there, and an empty text gives an empty result.
std::u16string escaped(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    // Each input character is looked at once and the replacement goes to a separate string, so the
    // ampersand of an added &lt; is not escaped a second time.
    if (c == u'<')
      out += u"&lt;";
    else if (c == u'&')
      out += u"&amp;";
    else if (c == u'"')
      out += u"&quot;";
    else
      out += c;
  }
  return out;
}

}  // namespace

// The list is built on the first call and lives to the end of the program, so the returned
// reference stays valid and threads may share it. The helper statics stand before the list because
// it copies them while it is built.
const std::vector<StoredMap>& storedMaps() {
  // The actions over every field of the KINDS and FLAT records: each to
  // its own element, and shuffled with elements written twice.
  static const std::vector<std::u16string> eachField{u"t = t", u"p = p", u"z = z",
                                                     u"i = i", u"d = d", u"e = e"};
  // Here t is set from t and later from p, and p from z and later from e, so the order of the
  // actions matters to the output and must be kept.
  static const std::vector<std::u16string> shuffled{u"d = d", u"t = t", u"p = z",
                                                    u"t = p", u"z = z", u"p = e"};
  // 12,000 terms: far deeper than the compiler takes.
  static const std::u16string longChain = [] {
    // The text starts with 11 characters and grows by 4 for each of 12,000 terms, 48,011 in all.
    // It is the second action of its map, after a valid one, so the refusal has to name action 2.
    std::u16string action = u"#target = 1";
    for (int i = 0; i < 12000; ++i) action += u" + 1";
    return action;
  }();
  // An empty action list means the implicit copy by names. Version "310" selects the compatibility
  // rules that tests of the old maps rely on, "320" the present ones. "dynamic" and "callsMissing"
  // keep the called name in a local, so a wrong name shows only when the map runs. "manyThreads"
  // and "flatThreads" repeat the definitions of "manyToXml" and "flatFields" under names of their
  // own: their tests need a map that no other test has run, since a run leaves laid out documents
  // behind. Don't merge them or use them elsewhere.
  static const std::vector<StoredMap> maps{
      {u"longChain", u"ID4", u"ID4", {u"#target = #source", longChain}, "320"},
      {u"suffix", u"ID4", u"TXT8", {u"#target = #source + \"-ok!\""}, "320"},
      {u"copy", u"ID4", u"ID4", {}, "320"},
      {u"self", u"ID4", u"ID4", {u"#target = map(\"self\", #source)"}, "320"},
      {u"A", u"ID4", u"ID4", {u"#target = map(\"B\", #source)"}, "320"},
      {u"B", u"ID4", u"ID4", {u"#target = map(\"A\", #source)"}, "320"},
      {u"item", u"ID4", u"ID4", {u"#target ?= if(#source != \"SKIP\", #source)"}, "320"},
      {u"badIf", u"ID4", u"ID4", {u"#target = #source", u"#target = if(true, 1, 2, 3)"}, "320"},
      {u"old", u"ID4", u"TXT8", {u"#target = #source + \"-old\""}, "310"},
      {u"callsCopy", u"ID4", u"TXT8", {u"#target = map(\"copy\", #source) + \"-cp!\""}, "320"},
      {u"callsOne", u"ID4", u"ID4", {u"#target = map(\"copy\")"}, "320"},
      {u"oldCase",
       u"ID4",
       u"TXT8",
       {u"#target = IF(true, MAP(\"copy\", #source)) + \"-old\"", u"#target = NOTHING"},
       "310"},
      {u"newCase", u"ID4", u"ID4", {u"#target = MAP(\"copy\", #source)"}, "320"},
      {u"vars", u"ID4", u"TXT8", {u"local v = #source + \"-v\";", u"#target = v + \"!!\""}, "320"},
      {u"dynamic",
       u"ID4",
       u"ID4",
       {u"local n = \"dynamic\";", u"#target = map(n, #source)"},
       "320"},
      {u"failing", u"ID4", u"TXT8", {u"#target = #source + \"-bad\"", u"#target = 1 / 0"}, "320"},
      {u"convertNumber", u"ID4", u"ID4", {u"#target = convert(\"ID4\", 1234)"}, "320"},
      {u"assignNumber", u"ID4", u"ID4", {u"#target = 1234"}, "320"},
      {u"convertBoolean", u"ID4", u"ID4", {u"#target = convert(\"ID4\", true)"}, "320"},
      {u"assignBoolean", u"ID4", u"ID4", {u"#target = true"}, "320"},
      {u"callsMissing",
       u"ID4",
       u"ID4",
       {u"local n = \"noSuchMap\";", u"#target = map(n, #source)"},
       "320"},
      {u"orderToXml", u"ORDER", u"orderxml", {}, "320"},
      {u"xmlToOrder", u"orderxml", u"ORDER", {}, "320"},
      {u"countedToXml", u"COUNTED", u"countedxml", {}, "320"},
      {u"xmlToCounted", u"countedxml", u"COUNTED", {}, "320"},
      {u"manyToXml", u"MANY", u"manyxml", {}, "320"},
      {u"xmlToMany", u"manyxml", u"MANY", {}, "320"},
      // Laid out by threads at once.
      {u"manyThreads", u"MANY", u"manyxml", {}, "320"},
      {u"orderPicks",
       u"ORDER",
       u"orderxml",
       {u"id = id", u"amount = amount", u"day = day", u"sku = line[1].sku", u"n = line[2].n"},
       "320"},
      {u"orderUnknown", u"ORDER", u"orderxml", {u"id = nosuch"}, "320"},
      {u"orderCompare", u"ORDER", u"orderxml", {u"same = day == amount"}, "320"},
      {u"orderFilter", u"ORDER", u"orderxml", {u"id = id[@a == \"1\"]"}, "320"},
      {u"orderCallsWithText", u"ORDER", u"orderxml", {u"#target = map(\"orderToXml\", id)"}, "320"},
      {u"textCallsOrder", u"ID4", u"orderxml", {u"id = map(\"orderToXml\", #source).id"}, "320"},
      {u"orderConvertsText", u"ORDER", u"orderxml", {u"x = convert(\"ORDER\", id)"}, "320"},
      {u"orderParsesUnknown",
       u"ORDER",
       u"orderxml",
       {u"day = parseString(formatString(#source), \"ORDER\").nosuch"},
       "320"},
      {u"orderCallsOrder", u"ORDER", u"orderxml", {u"id = map(\"orderToXml\", #source).id"}, "320"},
      {u"orderParses",
       u"ORDER",
       u"orderxml",
       {u"id = parseString(formatString(#source), \"ORDER\").id + \"p\""},
       "320"},
      {u"orderConverts",
       u"ORDER",
       u"orderxml",
       {u"id = convert(\"orderxml\", #source).qty"},
       "320"},
      {u"orderThroughXml",
       u"ORDER",
       u"ORDER",
       {u"#target = convert(\"orderxml\", #source)"},
       "320"},
      // "convert" over the repeating group: one message per line, in order.
      {u"linesToXml", u"ORDER", u"orderxml", {u"line[*] = convert(\"linexml\", line)"}, "320"},
      {u"linesPick",
       u"ORDER",
       u"orderxml",
       {u"local d = convert(\"linexml\", line);", u"id = d[2].sku + d[0].n"},
       "320"},
      // A variable's definition is unknown when the map compiles.
      {u"linesPickLate",
       u"ORDER",
       u"orderxml",
       {u"local v = line;", u"local d = convert(\"linexml\", v);", u"id = d[1].sku"},
       "320"},
      {u"linesToLines",
       u"ORDER",
       u"orderxml",
       {u"local r = convert(\"LINE\", line);", u"id = r[1].sku + r[2].sku"},
       "320"},
      {u"itemsToRecord",
       u"orderxml",
       u"ORDER",
       {u"id = id", u"amount = amount", u"qty = qty", u"day = day",
        u"line = convert(\"LINE\", item[*])"},
       "320",
       true},  // a user map: xmlToOrder stays the one plain map to ORDER
      {u"xmlPicks", u"orderxml", u"orderxml", {u"id = line[2].sku + \"!\""}, "320"},
      {u"orderViaXml", u"ORDER", u"ORDER", {u"#target = map(\"xmlToOrder\", #source)"}, "320"},
      // Maps over every field kind: the flat ones write without a DOM.
      {u"kindsFields", u"KINDS", u"kindsxml", eachField, "320"},
      {u"kindsShuffled", u"KINDS", u"kindsxml", shuffled, "320"},
      {u"kindsNested",
       u"KINDS",
       u"kindsxml",
       {u"sku = g.sku", u"grp.n = g.n", u"t = t", u"grp.sku = g.sku", u"deep.er.d = d"},
       "320"},
      {u"kindsCopy", u"KINDS", u"kindsxml", {}, "320"},
      {u"flatCopy", u"FLAT", u"flatxml", {}, "320"},
      {u"bigCopy", u"BIG", u"bigxml", {}, "320"},
      {u"flatFields", u"FLAT", u"flatxml", eachField, "320"},
      // Laid out first by threads at once.
      {u"flatThreads", u"FLAT", u"flatxml", eachField, "320"},
      {u"flatShuffled", u"FLAT", u"flatxml", shuffled, "320"},
      {u"flatNested", u"FLAT", u"flatxml", {u"deep.er.d = d", u"t = t", u"deep.i = i"}, "320"},
      {u"flatTo16", u"FLAT", u"flat16", {u"t = t", u"p = p", u"d = d"}, "320"},
      {u"kindsTo16", u"KINDS", u"kinds16", {u"t = t", u"d = d"}, "320"},
      {u"kindsToLatin", u"KINDS", u"kindslatin", {u"t = t", u"p = p"}, "320"},
      {u"kindsToNs", u"KINDS", u"kindsns", {u"t = t", u"p = p"}, "320"},
      {u"kindsArray", u"KINDS", u"kindsxml", {u"t = t", u"x = a[1]"}, "320"},
      {u"kindsReadsTarget", u"KINDS", u"kindsxml", {u"t = t", u"z = #target.t"}, "320"},
      {u"kindsCalls", u"KINDS", u"kindsxml", {u"t = t", u"z = string(p)"}, "320"},
      {u"kindsDebug", u"KINDS", u"kindsxml", {u"setDebugOut(\"null\");", u"t = t"}, "320"},
      {u"kindsOld", u"KINDS", u"kindsxml", {u"t = t", u"p = p"}, "310"},
      {u"kindsAttribute", u"KINDS", u"kindsxml", {u"t = t", u"@x = p"}, "320"},
      // The way back: flat when the document is copied by names into a
      // record whose fields write from their texts.
      {u"xmlToFlat", u"flatxml", u"FLAT", {}, "320"},
      {u"paddedCopy", u"PADDED", u"paddedxml", {}, "320"},
      {u"xmlToPadded", u"paddedxml", u"PADDED", {}, "320"},
      {u"keptToPadded", u"paddedkeep", u"PADDED", {}, "320"},
      {u"xml16ToFlat", u"flat16", u"FLAT", {}, "320"},
      {u"keptToFlat", u"flatkeep", u"FLAT", {}, "320"},
      {u"xmlToKinds", u"kindsxml", u"KINDS", {}, "320"},
      {u"nsToKinds", u"kindsns", u"KINDS", {}, "320"},
      {u"xmlToFlatFields", u"flatxml", u"FLAT", {u"t = t", u"p = p"}, "320"},
      {u"xmlToFlatOld", u"flatxml", u"FLAT", {}, "310"},
  };
  return maps;
}

// Drops the first line only when it holds " ErrorType(", so tests can compare the rest exactly. A
// first line "... ErrorType(...)" followed by "Divide by 0." gives "Divide by 0.". A message of
// one line, or one with the marker only after the first line break, comes back whole.
std::string messageOf(const VobError& error) {
  const std::string message = error.getErrorMessage();
  const size_t header = message.find(" ErrorType(");
  const size_t line = message.find('\n');
  return header != std::string::npos && line != std::string::npos && header < line
             ? message.substr(line + 1)
             : message;
}

// Tests pass bare names such as "failing", which messages then show as ':conv:failing'. The code
// that stores definitions spells out the namespace instead.
VobId mapId(const char16_t* name) { return VobMapDefDomain::getInstance().parseId(name); }
VobId formatId(const char16_t* name) { return VobDataDefDomain::getInstance().parseId(name); }

// Makes a stanza for the id through the id's own domain, fills in the definition and adds it. A
// document format needs one more step, which ties it to the root named by docName.
void storeFormat(VobStanzaDir& dir, const char16_t* name, const char16_t* text,
                 const char16_t* docName) {
  // The prefix is added here, so the name must come bare: ":conv:SKU" would turn into
  // ":conv::conv:SKU".
  const VobId id = VobDataDefDomain::getInstance().parseId(std::u16string(u":conv:") + name);
  std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
  // The cast isn't checked at run time. It relies on the domain of data definitions making
  // definition stanzas, so this code can't be reused for an id of another kind, such as a
  // namespace.
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text);
  // This must come before the add below, which takes the stanza as it stands at that moment.
  if (docName != nullptr)
    VobDataDefDomain::completeXmlDocStanza(*stanza, docName, nullptr, false, nullptr);
  // The directory gets a reference. The unique_ptr still owns the stanza and frees it on return.
  dir.add(*stanza);
}

// Writes each map's definition as XML text and stores it, in list order. For "suffix" the source
// attribute is ":conv:ID4", the target attribute ":conv:TXT8", and the single action holds its
// text with the quotes escaped. An empty list stores nothing.
void storeMaps(VobStanzaDir& dir, const std::vector<StoredMap>& maps) {
  for (const StoredMap& map : maps) {
    const VobId id = VobMapDefDomain::getInstance().parseId(std::u16string(u":conv:") + map.name);
    // The type attribute appears only for a user map, and the same flag goes to completeStanza
    // below, so the text and the stanza say the same.
    std::u16string text = std::u16string(u"<Map ") + (map.user ? u"type=\"user\" " : u"") +
                          u"source=\":conv:" + map.source + u"\" target=\":conv:" + map.target +
                          u"\">";
    // A map without actions gets no actions element at all, which makes it a plain copy: "copy"
    // turns WXYZ into WXYZ.
    if (!map.actions.empty()) {
      text += u"<actions>";
      // The order of the list is kept because error messages number actions by it, starting at 1,
      // and because a later action may read a local of an earlier one, as in "vars".
      for (const std::u16string& action : map.actions)
        text += u"<action>" + escaped(action) + u"</action>";
      text += u"</actions>";
    }
    text += u"</Map>";
    // The version comes from the entry here, while formats are stored with a fixed "320". This is
    // how the "310" maps come to run under the older rules.
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, map.version);
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text);
    // Source and target are passed once more as ids and must name the same formats as the text
    // above. The joined strings are temporaries that last to the end of this full expression, so
    // the pointers from c_str() hold for the call but must not be kept in a variable beyond it.
    VobMapDefDomain::completeStanza(
        *stanza, formatId((u":conv:" + std::u16string(map.source)).c_str()),
        formatId((u":conv:" + std::u16string(map.target)).c_str()), map.user);
    dir.add(*stanza);
  }
}

// Fills whatever directory the caller opened: the LDIF file of directoryUrl or a running LDAP
// server.
void storeDefinitions(VobStanzaDir& dir) {
  // The namespace entry goes in first, because the ids of all the formats and maps stored after it
  // lie in ":conv".
  const VobId nameSpace = VobNamespaceDomain::getInstance().parseId(u":conv");
  dir.add(*nameSpace.domain().createStanza(nameSpace, "320"));
  for (const StoredFormat& format : kFormats)
    storeFormat(dir, format.name, format.text, format.docName);
  storeMaps(dir, storedMaps());
}

// The work is done by the constructor of a local static, so it happens once even when threads make
// the first call together. If it throws, the static counts as not made and the next call tries
// again.
const std::string& directoryUrl() {
  static const struct Directory {
    vela_test::TempFolder folder{"zemconv"};
    // Members are initialised in the order they are declared. The url needs folder.path(), so
    // folder must stay above it. Holding the folder in the static also keeps it for as long as the
    // url can be asked for.
    std::string url = vela_test::writeDirectoryFile(folder.path() + "/maps.ldif", "conv", kNodes);
    Directory() {
      VobStanzaDirImpl dir(nullptr, "", url);
      storeDefinitions(dir);
      // The directory is put in use only after everything is stored, so a reader that finds it
      // through this setting finds it complete.
      vela_test::useDirectory(url);
    }
  } directory;
  return directory.url;
}

}  // namespace conv_test
