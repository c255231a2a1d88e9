// Namespaces and definition entries stored in a real slapd through the
// repository's stanza directory, with the test schema's repository classes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include "core_test_support.h"
#include "definition_fixtures.h"
#include "repository_test_support.h"
#include "slapd_test/slapd_server.h"
#include "stanza/ldap_adapter_test_support.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/repository.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/search_set.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"
#include "vobmf/func_lib_def.h"
#include "vobmf/msg_format_manager.h"
#include "vobmf/msg_format_module.h"

namespace {

using core_test::utf8;
using repository_test::ScopedEnv;

VobId ns(const char16_t* text) { return VobNamespaceDomain::getInstance().parseId(text); }

// RDF/XML of several lines with text outside ASCII, as definitions have.
constexpr const char16_t* kDefinition =
    u"<?xml version=\"1.0\"?>\n<rdf:RDF "
    u"xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
    u"  <mf:Group rdf:about=\"orders\" xmlns:mf=\"mf\"><mf:description>Bestellung \u00e4 "
    u"\u20ac</mf:description></mf:Group>\n</rdf:RDF>\n";

// One server serves a whole suite, so entries stored by one test are still there for the next.
// Tests therefore use namespaces of their own or check whether an entry exists before adding it.
// Derived fixtures share the same static pointer, which is filled before their first test and
// cleared after their last.
class DefinitionEntriesSlapdTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new slapd_test::SlapdServer;
    // The entries are listed parent first, because LDAP refuses an entry whose parent is absent.
    // The last one is the context record that the URLs below name; its "ns1" is the default
    // namespace that searches without a scope start from.
    ASSERT_EQ(slapd_test::ldapModify(server->settings(),
                                     "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
                                     "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\n"
                                     "dc: Context\n\n"
                                     "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\n"
                                     "cn: ctx\ncommonroot: dc=test\nnamespace: ns1\nversion: 320\n",
                                     true),
              0);
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  // Each call makes a new directory object on the same context entry, so a test can write through
  // one and read through another.
  std::unique_ptr<VobStanzaDirImpl> dir() const {
    return std::make_unique<VobStanzaDirImpl>(nullptr, "",
                                              server->url() + "/cn=ctx,dc=Context,dc=Vela,dc=test");
  }
  std::string auth() const {
    return "\"" + server->settings().rootDn + ":" + server->settings().rootPassword + "\"";
  }
  // slapd counts an operation as completed just after it has answered it,
  // so a change made through another connection reaches the repository's
  // caches once the server's modification count has moved.
  static void awaitCountMovedFrom(VobRepository& repository, int before) {
    // The assertion ends only this helper, not the calling test, which then goes on to its own
    // expectations. `before` has to be taken ahead of the change; a count read afterwards may
    // already include it, and the loop would then run to its deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (repository.modsCount() == before)
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the change was never counted";
  }

  // Belongs to the suite, not to a test: created in SetUpTestSuite and deleted in
  // TearDownTestSuite.
  static slapd_test::SlapdServer* server;
  // The three variables hold while the fixture object lives. It is built anew for each test and
  // before SetUp runs, so directories opened in SetUp already find them set.
  ScopedEnv node{"PYLNODENAME", "none"};
  ScopedEnv ctime{"PYLCTIME", "0"};
  // Reads the server's settings while the fixture is being constructed, which works because
  // SetUpTestSuite has filled `server` by then.
  ScopedEnv credentials{"PYLAUTH", auth()};
};
slapd_test::SlapdServer* DefinitionEntriesSlapdTest::server = nullptr;

// The expected name comes from the seeded context record. Parsing "ns1" gives a relative
// identifier, so it is made absolute before the printed forms are compared.
TEST_F(DefinitionEntriesSlapdTest, ContextRecordNamesTheNamespace) {
  EXPECT_EQ(dir()->getNamespace().print(), ns(u"ns1").makeAbs().print());
}

TEST_F(DefinitionEntriesSlapdTest, NamespaceAndDefinitionReadBack) {
  const VobId nameSpace = ns(u":stored");
  const VobId id = VobDataDefDomain::getInstance().parseId(u":stored:orders");
  {
    // The writer is gone at the end of this block, before the reader is opened, so what is read
    // back cannot come from the writing object.
    std::unique_ptr<VobStanzaDirImpl> writer = dir();
    std::unique_ptr<VobStanza> nsStanza = nameSpace.domain().createStanza(nameSpace, "320");
    nsStanza->setDescription(u"stored namespace");
    // The namespace is added before the definition, whose entry lies below it.
    writer->add(*nsStanza);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    auto& definition = static_cast<VobDefinitionStanza&>(*stanza);
    definition.setDefinition(kDefinition);
    definition.setMdrType(u"Group");
    definition.setCompatVersion(u"300");
    writer->add(*stanza);
  }
  std::unique_ptr<VobStanzaDirImpl> reader = dir();
  std::unique_ptr<VobStanza> readNs = reader->get(nameSpace);
  ASSERT_NE(readNs, nullptr);
  EXPECT_EQ(utf8(readNs->description()), "stored namespace");
  std::unique_ptr<VobStanza> read = reader->get(id);
  ASSERT_NE(read, nullptr);
  const auto& definition = static_cast<const VobDefinitionStanza&>(*read);
  // The whole text has to match, with its line breaks, quotes, umlaut and euro sign, so any
  // trimming or change of encoding on the way would show.
  EXPECT_EQ(definition.definition(), kDefinition);
  EXPECT_EQ(utf8(definition.mdrType()), "Group");
  // No setter gave this version: it is the second argument of createStanza. Likewise the "orders"
  // checked below is the last part of the identifier.
  EXPECT_EQ(utf8(definition.version()), "320");
  EXPECT_EQ(utf8(definition.compatVersion()), "300");
  EXPECT_EQ(utf8(definition.cn()), "orders");

  VobUniTextList dns;
  // The search covers all of dc=Vela, so the single result also needs this to be the only entry
  // there with the type Group.
  reader->searchEx("dc=Vela,dc=test", "(mdrtype=Group)", 2, dns);
  ASSERT_EQ(dns.size(), 1u);
  // The entry's own name already ends in a comma, so the base is appended without one.
  EXPECT_EQ(utf8(dns.front()), utf8(id.entryDn()) + "dc=Vela,dc=test");

  // Adding the namespace wrote its context record, "namespace" included.
  VobSearchSetList results;
  VobSearchSet request(std::string("cn=stored,dc=Context,dc=Vela,dc=test"));
  // The request lists the attributes wanted, with empty values; the values come back in the
  // results.
  request.add("commonroot", u"");
  request.add("namespace", u"");
  reader->search(results, request, "objectclass=*", 0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(utf8(results[0].get("namespace").second), "stored");
}

// Entries must be found by attributes derived from their identifiers and arguments, not only by
// name. Each kind of definition is stored once, and the filters at the end are written out by
// hand, so they fix the exact stored text.
TEST_F(DefinitionEntriesSlapdTest, SearchableAttributesOfEveryKind) {
  std::unique_ptr<VobStanzaDirImpl> writer = dir();
  const VobId nameSpace = ns(u":kinds");
  std::unique_ptr<VobStanza> nsStanza = nameSpace.domain().createStanza(nameSpace, nullptr);
  writer->add(*nsStanza);

  const VobDomain& formats = VobDataDefDomain::getInstance();
  const VobId doc = formats.parseId(u":kinds:orderDoc");
  std::unique_ptr<VobStanza> docStanza = formats.createStanza(doc, "320");
  // The schema reference ":kinds:'urn:o'" is stored turned round, as "urn:o^:kinds": the name
  // without its quotes, a caret, then the namespace. The flag passed here is false, yet the entry
  // has to match handlenamespaces=yes below.
  VobDataDefDomain::completeXmlDocStanza(*docStanza, u"Order", nullptr, false, u":kinds:'urn:o'");
  writer->add(*docStanza);

  const VobId map = VobMapDefDomain::getInstance().parseId(u":kinds:inToOut");
  std::unique_ptr<VobStanza> mapStanza = map.domain().createStanza(map, "320");
  // Becomes the description "in;out;:kinds;:kinds", the two names followed by their two
  // namespaces, and the final true becomes usermap=yes. Neither format is stored in this test; the
  // identifiers are enough.
  VobMapDefDomain::completeStanza(*mapStanza, formats.parseId(u":kinds:in"),
                                  formats.parseId(u":kinds:out"), true);
  writer->add(*mapStanza);

  // The casts give the list one element type, since pointers to different domain classes would not
  // deduce to a common one. All three entries are called "one" and must be able to stand side by
  // side in the same namespace.
  for (const VobDomain* domain :
       {static_cast<const VobDomain*>(&VobXmlEntityDomain::getInstance()),
        static_cast<const VobDomain*>(&VobFuncLibDefDomain::getInstance()),
        static_cast<const VobDomain*>(&VobXmlSchemaDomain::getInstance())}) {
    const VobId id = domain->parseId(u":kinds:one");
    std::unique_ptr<VobStanza> stanza = domain->createStanza(id, "320");
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<x/>");
    writer->add(*stanza);
  }

  const struct {
    const char* filter;
    std::u16string dn;
  } cases[] = {
      {"(&(docname=Order)(xmlschema=urn:o^:kinds)(handlenamespaces=yes))", doc.entryDn()},
      {"(&(mapdesc=in;out;:kinds;:kinds)(usermap=yes))", map.entryDn()},
      {"(&(objectclass=MetaDataEntry)(cn=one))", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    VobUniTextList dns;
    // Searching below the namespace's own entry keeps definitions of other tests out of the
    // counts.
    dir()->searchEx("cn=kinds,dc=Namespace,dc=Vela,dc=test", c.filter, 2, dns);
    // An empty name marks the case that isn't about one entry: cn=one has to find the three
    // definitions added in the loop.
    if (c.dn.empty()) {
      EXPECT_EQ(dns.size(), 3u);
    } else {
      ASSERT_EQ(dns.size(), 1u);
      EXPECT_EQ(utf8(dns.front()), utf8(c.dn) + "dc=Vela,dc=test");
    }
  }
}

}  // namespace

namespace {

// The fixture set stored into slapd and into an LDIF file loads back
// through the repository to the same definitions from both.
class FixtureSetTest : public DefinitionEntriesSlapdTest {
 protected:
  // A static function of the same name hides the inherited one, so the base has to be called by
  // hand or there would be no server. The inherited TearDownTestSuite still ends it.
  static void SetUpTestSuite() {
    DefinitionEntriesSlapdTest::SetUpTestSuite();
    vobInitMsgFormatApi();
  }
  // Storing the fixtures changes the LDIF file, so the tests work on a copy in a folder of their
  // own. The copy is made on the first call, and later calls in the process return the same path.
  static std::string ldifCopy() {
    static const std::string path = [] {
      // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
      // and not a pointer to the literal.
      char folder[] = "/tmp/vobmf-fixtures-XXXXXX";
      if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp failed");
      const std::string copy = std::string(folder) + "/definitions.ldif";
      std::filesystem::copy_file(std::string(VELA_TEST_DATA_DIR) + "/tests/slapd/definitions.ldif",
                                 copy);
      // Being static, the remover outlives the lambda and deletes the folder when the process
      // ends. A plain local would take the copy away before its path was even returned.
      static const struct Remover {
        std::string dir;
        ~Remover() { std::filesystem::remove_all(dir); }
      } remover{folder};
      return copy;
    }();
    return path;
  }
};

// What the fixture reader prints for the URL: the saved file is read back
// into a fresh LDIF store, which only a process of its own has.
std::string readInAFreshProcess(const std::string& url) {
  // Error output is merged into the normal output, so a failing reader's message ends up in the
  // text that the test compares. The quotes keep the shell from interpreting the URL, which must
  // not contain a single quote itself.
  const std::string command = std::string(FIXTURE_READER) + " '" + url + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  // Failures are returned as text instead of raised. They cannot equal the expected description,
  // so the comparison in the test fails and prints the reason.
  return status == 0 ? output : "exit status " + std::to_string(status) + ": " + output;
}

// The same fixtures go into both stores. The server's definitions are described here, the file's
// by the separate reader process, and the two texts have to be equal; the rest checks single
// properties, taking some from the server and some from the file.
TEST_F(FixtureSetTest, SlapdAndLdifLoadEqualDefinitions) {
  const std::string fileUrl = "file://" + ldifCopy() + "/cn=ctx,dc=Context,dc=Vela,dc=test";
  fixtures::store(*dir());
  {
    // The block closes this directory object before the repository and the reader process open the
    // same file.
    VobStanzaDirImpl file(nullptr, "", fileUrl);
    fixtures::store(file);
  }
  VobRepository fromServer(server->url() + "/cn=ctx,dc=Context,dc=Vela,dc=test");
  VobRepository fromFile(fileUrl);
  std::string described;
  // One line for each definition, in the order of allIds(). The reader has to print in the same
  // order and format, or the comparison below fails even with equal definitions.
  for (const VobId& id : fixtures::allIds()) {
    const VobCountRef<VobObject> read = fromServer.get(id);
    EXPECT_EQ(read->id(), id);
    described += fixtures::describe(read->impl()) + "\n";
  }
  EXPECT_EQ(readInAFreshProcess(fileUrl), described);
  // Whole definitions: restriction contents, referenced items, descriptions.
  for (const char* part : {"restriction(1:A;2:len > 0;1:B;)", "ref=:fixtures:counter",
                           "description[1]=Betrag \xc3\xa4", "ref=:fixtures:'urn:fixtures:order'"})
    EXPECT_NE(described.find(part), std::string::npos) << part << "\n" << described;
  for (const auto& [name, text] : fixtures::definitions()) {
    SCOPED_TRACE(utf8(name));
    EXPECT_NE(vobPtrCast<VobDataDef>(fromServer.get(fixtures::idOf(name)).get()), nullptr);
  }
  const auto& amount =
      static_cast<const VobNumberDefImpl&>(fromServer.get(fixtures::idOf(u"amount"))->impl());
  EXPECT_EQ(amount.description().value(), u"Betrag \u00e4");
  // A stored decimal point: no default group separator.
  EXPECT_TRUE(amount.decimalPoint().hasValue());
  EXPECT_EQ(amount.groupSeparator().value(), 0);
  const auto& zoned =
      static_cast<const VobNumberDefImpl&>(fromFile.get(fixtures::idOf(u"zoned"))->impl());
  EXPECT_EQ(zoned.width().value(), VobRange(10));
  const auto& tagged =
      static_cast<const VobStringDefImpl&>(fromServer.get(fixtures::idOf(u"tagged"))->impl());
  EXPECT_EQ(tagged.prefixType().value(), VobPrimitiveDefScope::TAG_LENGTH);
  EXPECT_EQ(tagged.lengthOptions().value(), VobPrimitiveDefScope::LENGTHOPT_INCSELF);
  EXPECT_TRUE(tagged.length().value().primitiveRef().isInline());
  // The counted reference is kept in a variable of its own, so the library stays alive while the
  // raw pointer taken from it is used.
  const VobCountRef<VobObject> libraryFromServer = fromServer.get(fixtures::libraryId());
  const auto* library = vobPtrCast<VobFuncLibDef>(libraryFromServer.get());
  ASSERT_NE(library, nullptr);
  ASSERT_EQ(library->funcList().size(), 1u);
  EXPECT_EQ(library->funcList()[0].argList()[1].valueType().value(), 0x18);
  const auto* schema = vobPtrCast<VobXmlSchemaDef>(fromFile.get(fixtures::schemaId()).get());
  ASSERT_NE(schema, nullptr);
  EXPECT_EQ(schema->targetNamespace(), u"urn:fixtures:order");
  EXPECT_EQ(schema->document().value(), fixtures::schemaDocument(u"urn:fixtures:order"));
  const auto* entity = vobPtrCast<VobXmlEntityDef>(fromServer.get(fixtures::entityId()).get());
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->value().value(), u"<!ELEMENT Memo (#PCDATA)>");
  const VobCountRef<VobObject> orderDoc = fromServer.get(fixtures::idOf(u"orderDoc"));
  const auto* order = vobPtrCast<VobXmlDocDef>(orderDoc.get());
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->xmlSchema().value().idRef(), fixtures::schemaId());
  EXPECT_TRUE(order->handleNamespaces().value());
  EXPECT_FALSE(order->useXmlSchemaTypes().value());
  ASSERT_EQ(order->additionalXmlSchemaList().size(), 1u);
  // Once pinned the namespace and prefix come from the schema.
  EXPECT_FALSE(order->xmlSchema().value().isPinned());
  // Has to be checked before pin() is called: until then the stored definition shows no namespace
  // of its own, and pinning fills in "urn:fixtures:order" and "ord" from the schema.
  EXPECT_FALSE(order->namespaceUri().hasValue());
  // The helper returns "none" when nothing was raised and the error text otherwise, so a failed
  // pin shows its message here.
  EXPECT_EQ(core_test::raised([&] { orderDoc->pin(); }), "none");
  EXPECT_EQ(order->namespaceUri().value(), u"urn:fixtures:order");
  EXPECT_EQ(order->namespacePrefix().value(), u"ord");
  const auto* memo = vobPtrCast<VobXmlDocDef>(fromFile.get(fixtures::idOf(u"dtdDoc")).get());
  ASSERT_NE(memo, nullptr);
  // The qualified name joins the prefix and the document name, "m" and "Memo".
  EXPECT_EQ(memo->getQDocName(), u"m:Memo");
  EXPECT_TRUE(memo->hasDtdRef());
  EXPECT_EQ(memo->externalDtd().value().idRef(), fixtures::entityId());
  const auto* note =
      vobPtrCast<VobXmlDocDef>(fromServer.get(fixtures::idOf(u"inlineDtdDoc")).get());
  ASSERT_NE(note, nullptr);
  // This document holds its DTD inside itself, while dtdDoc above refers to a stored entity. The
  // inline object's identifier is the owner's, a dot and the component's name between dollar
  // signs, but it belongs to the entity domain and not to the owner's.
  const VobObject* dtd = note->externalDtd().value().inlineObj();
  EXPECT_EQ(utf8(dtd->id().toString()), ":fixtures:inlineDtdDoc.$__externalDtd$");
  EXPECT_EQ(&dtd->id().domain(), &VobXmlEntityDomain::getInstance());
  // The entity is read through its identifier's text as well, from the
  // repository, and the inline name of a document without one is unknown.
  const VobId parsedDtd =
      VobXmlEntityDomain::getInstance().parseId(u":fixtures:inlineDtdDoc.$__externalDtd$");
  EXPECT_EQ(parsedDtd, dtd->id());
  // Asking for the parsed identifier must lead through the owning document to its inline part, as
  // no entry is stored under that name. Both kinds of store have to manage it.
  for (VobRepository* repository : {&fromServer, &fromFile}) {
    const auto* read = vobPtrCast<VobXmlEntityDef>(repository->get(parsedDtd).get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->systemId().value(), u"note.dtd");
    EXPECT_EQ(read->publicId().value(), u"-//Vela//Note");
  }
  // dtdDoc refers to its DTD by identifier, so there is no inline part to find. The error splits
  // the identifier: the component is reported as unknown and the document as the place searched.
  EXPECT_EQ(core_test::raised([&] {
              fromServer.get(
                  VobXmlEntityDomain::getInstance().parseId(u":fixtures:dtdDoc.$__externalDtd$"));
            }),
            "21003: Unknown inline component: '$__externalDtd$', search context: "
            "':fixtures:dtdDoc'");
  const VobCountRef<VobObject> mapFromServer = fromServer.get(fixtures::mapId());
  const auto* map = vobPtrCast<VobMapDef>(mapFromServer.get());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->source().value().idRef(), fixtures::idOf(u"record"));
  EXPECT_EQ(map->actionAt(0), u"name = record.counter");
  const auto& record =
      static_cast<const VobGroupDefImpl&>(fromFile.get(fixtures::idOf(u"record"))->impl());
  ASSERT_EQ(record.numItems(), 3u);
  EXPECT_EQ(record.itemAt(1).cardinality().value(), VobRange(0, 9));
  // The number in an inline item's name is its index counted from zero, so itemAt(2), the last of
  // three, is called $__item2$.
  EXPECT_EQ(utf8(record.itemAt(2).definition().value().inlineObj()->id().toString()),
            ":fixtures:record.$__item2$");
}

}  // namespace

namespace {

// Binding relative format names from a namespace through the manager.
class FormatBindingTest : public DefinitionEntriesSlapdTest {
 protected:
  static void SetUpTestSuite() {
    DefinitionEntriesSlapdTest::SetUpTestSuite();
    vobInitMsgFormatApi();
  }
  // Runs before each test of the suite on the same server, so whatever an earlier run stored is
  // skipped. The outer namespace is listed before the one inside it.
  void SetUp() override {
    std::unique_ptr<VobStanzaDirImpl> writer = dir();
    for (const char16_t* text : {u":outer", u":outer.inner"}) {
      const VobId nameSpace = ns(text);
      std::unique_ptr<VobStanza> stanza = nameSpace.domain().createStanza(nameSpace, nullptr);
      if (!writer->exists(nameSpace)) writer->add(*stanza);
    }
    // "orders" exists both in the root and in :outer, which lets a test tell the nearest match
    // from any match. "items" exists only in the inner namespace and "abc" only in the root.
    for (const char16_t* text : {u"::orders", u":outer:orders", u":outer.inner:items", u"::abc"}) {
      const VobId id = VobDataDefDomain::getInstance().parseId(text);
      if (writer->exists(id)) continue;
      std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
      static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<String/>");
      writer->add(*stanza);
    }
  }
  VobId format(const char16_t* text) const { return VobDataDefDomain::getInstance().parseId(text); }
};

TEST_F(FormatBindingTest, RelativeNamesBindFromTheContextOutwards) {
  VobRepository repository(server->url() + "/cn=ctx,dc=Context,dc=Vela,dc=test");
  VobMsgFormatManager& manager = VobMsgFormatManager::get(repository);
  // A repository has one manager: asking again gives the same object, and with it the same cached
  // results.
  EXPECT_EQ(&manager, &VobMsgFormatManager::get(repository));
  // From :outer.inner, "orders" is missing in the innermost namespace, is found in :outer, and the
  // root's entry is no longer considered. The walk goes outwards only, so "items" of :outer.inner
  // stays invisible from :outer.
  const struct {
    const char16_t* context;
    const char16_t* name;
    const char* bound;  // empty: not found
  } cases[] = {
      {u":outer.inner", u"orders", ":outer:orders"},  // the nearest scope wins over the root
      {u":outer.inner", u"items", ":outer.inner:items"},
      {u":outer", u"items", ""},
      {u":outer", u"abc", ":abc"},  // the root
      {u":outer.inner", u"missing", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.name));
    const VobId bound = manager.findFormat(c.name, ns(c.context));
    // A format in the root is parsed from "::abc" but prints with a single colon, as ":abc".
    EXPECT_EQ(bound.isNull() ? std::string() : bound.print(), c.bound);
  }
  // An absolute identifier comes back as it is, found or not.
  const VobId absolute = format(u":nowhere:thing");
  EXPECT_EQ(manager.bindFormat(ns(u":outer"), absolute), absolute);
}

TEST_F(FormatBindingTest, ADirectoryChangeIsSeenByTheNextBind) {
  VobRepository repository(server->url() + "/cn=ctx,dc=Context,dc=Vela,dc=test");
  VobMsgFormatManager& manager = VobMsgFormatManager::get(repository);
  // This first lookup matters: it leaves an empty result in the cache, which the last line must
  // not get back.
  EXPECT_TRUE(manager.findFormat(u"late", ns(u":outer")).isNull());
  const int before = repository.modsCount();
  const VobId late = format(u":outer:late");
  std::unique_ptr<VobStanza> stanza = late.domain().createStanza(late, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<String/>");
  // The definition is added through a separate directory object, so the repository can learn of it
  // only from the server's modification count.
  dir()->add(*stanza);
  awaitCountMovedFrom(repository, before);
  // The cached empty result goes with the changed modification count.
  EXPECT_EQ(manager.findFormat(u"late", ns(u":outer")).print(), ":outer:late");
}

TEST_F(FormatBindingTest, FunctionLibrariesFromANamespaceOutwards) {
  std::unique_ptr<VobStanzaDirImpl> writer = dir();
  for (const char16_t* text : {u":outer.inner:innerLib", u":outer:outerLib", u"::rootLib"}) {
    const VobId id = VobFuncLibDefDomain::getInstance().parseId(text);
    if (writer->exists(id)) continue;
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(
        u"<FunctionLibrary><function name=\"f\"/></FunctionLibrary>");
    writer->add(*stanza);
  }
  VobRepository repository(server->url() + "/cn=ctx,dc=Context,dc=Vela,dc=test");
  // Lists the names in the order found, each followed by a blank, which is why the expected texts
  // end in one.
  auto names = [&](const VobId& from, const VobId& to) {
    std::string out;
    const auto libraries = VobFuncLibDef::findLibs(repository, from, to);
    for (const VobCountRef<VobFuncLibDef>& library : *libraries) out += utf8(library->name()) + " ";
    return out;
  };
  // Both ends of the range count, and the innermost library comes first. With :outer as both ends
  // just that one namespace is searched.
  EXPECT_EQ(names(ns(u":outer.inner"), VobId::root()), "innerLib outerLib rootLib ");
  EXPECT_EQ(names(ns(u":outer"), ns(u":outer")), "outerLib ");
  // The second scope has to enclose the first. Here it lies inside it, so the walk outwards would
  // not meet it, and the error names both arguments.
  EXPECT_EQ(core_test::raised([&] { names(ns(u":outer"), ns(u":outer.inner")); }),
            "21032: The following argument(s) of VobFuncLibDef::findLibs function is(are) "
            "invalid:\nfromScope, toScope");
}

TEST_F(FormatBindingTest, NamesGoIntoTheFilterEscaped) {
  VobRepository repository(server->url() + "/cn=ctx,dc=Context,dc=Vela,dc=test");
  VobMsgFormatManager& manager = VobMsgFormatManager::get(repository);
  // A name the domain would refuse, set without the check: unescaped it
  // would select every entry whose cn begins with "a".
  VobId hostile = VobDataDefDomain::getInstance().newId();
  hostile.setName(u"a*)(cn=*");
  EXPECT_TRUE(manager.bindFormat(ns(u":outer"), hostile).isNull());
  // Shows that the entry which an unescaped filter would have matched does exist; without this the
  // null result above would prove little.
  EXPECT_EQ(manager.findFormat(u"abc", ns(u":outer")).print(), ":abc");
}

}  // namespace

namespace {

// Maps found from a namespace outwards by source and target.
class MapFinderTest : public DefinitionEntriesSlapdTest {
 protected:
  static void SetUpTestSuite() {
    DefinitionEntriesSlapdTest::SetUpTestSuite();
    vobInitMsgFormatApi();
  }
  static VobId format(const char16_t* text) {
    return VobDataDefDomain::getInstance().parseId(text);
  }
  // Test processes share the server and run at the same time: an entry
  // is added once, by whichever gets there first.
  void addOnce(const VobId& id, VobStanza& stanza) const {
    // Checking first avoids most clashes, but another process can still add the entry between the
    // check and the add. An error is therefore swallowed only if the entry exists afterwards; any
    // other failure is raised again unchanged.
    std::unique_ptr<VobStanzaDirImpl> writer = dir();
    if (writer->exists(id)) return;
    try {
      writer->add(stanza);
    } catch (const VobErrorFull&) {
      if (!writer->exists(id)) throw;
    }
  }
  void addNamespace(const char16_t* text) const {
    const VobId nameSpace = ns(text);
    // The stanza is a temporary that lives until the end of this statement, so the reference is
    // good for the whole call.
    addOnce(nameSpace, *nameSpace.domain().createStanza(nameSpace, nullptr));
  }
  void addFormat(const char16_t* text) const {
    const VobId id = format(text);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<String/>");
    addOnce(id, *stanza);
  }
  // A map; `userMap` is the stored "usermap" text (none when null).
  void addMap(const char16_t* text, const char16_t* source, const char16_t* target,
              const char16_t* userMap = nullptr) const {
    const VobId id = VobMapDefDomain::getInstance().parseId(text);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<Map/>");
    VobMapDefDomain::completeStanza(*stanza, format(source), format(target), false);
    // Comes after completeStanza, which was told false, so that the text given here is the one the
    // entry ends up with.
    if (userMap) stanza->setAttrValue("usermap", userMap);
    addOnce(id, *stanza);
  }
  void SetUp() override {
    MapFinderTest& t = *this;
    for (const char16_t* text : {u":mp", u":mp.sub", u":other"}) t.addNamespace(text);
    for (const char16_t* text :
         {u":mp:src", u":mp:src2", u":mp:a", u":mp:b", u":mp:c", u":other:src", u":mp:none"})
      t.addFormat(text);
    // The maps are laid out so that each rule has a rival. toA1 and toA2 match equally in one
    // namespace, userA and userA2 differ from them only in the user mark, toC exists only in the
    // enclosing namespace, and src2ToA lies further out than src2ToB.
    t.addMap(u":mp.sub:toA1", u":mp:src", u":mp:a");
    t.addMap(u":mp.sub:toA2", u":mp:src", u":mp:a", u"y");
    t.addMap(u":mp.sub:userA", u":mp:src", u":mp:a", u"YES");
    t.addMap(u":mp.sub:userA2", u":mp:src", u":mp:a", u"Yes");
    t.addMap(u":mp.sub:toB", u":mp:src", u":mp:b");
    t.addMap(u":mp:toC", u":mp:src", u":mp:c");
    t.addMap(u":mp.sub:src2ToB", u":mp:src2", u":mp:b");
    t.addMap(u":mp:src2ToA", u":mp:src2", u":mp:a");
    t.addMap(u":other:otherToA", u":other:src", u":mp:a");
  }
};

// Puts a blank after each identifier, the last one included; an empty list gives an empty text.
std::string printed(const std::vector<VobId>& ids) {
  std::string out;
  for (const VobId& id : ids) out += id.print() + " ";
  return out;
}

// The walk starts at :mp.sub, and in each namespace the targets are tried in the order given. With
// :mp:src2 and the targets a and b, :mp.sub has no map to a but one to b, so b is chosen and
// src2ToA in :mp is not reached.
TEST_F(MapFinderTest, NearestNamespaceAndFirstTargetWin) {
  VobRepository repository(server->url() + "/cn=ctx,dc=Context,dc=Vela,dc=test");
  VobMsgFormatManager& manager = VobMsgFormatManager::get(repository);
  const struct {
    const char16_t* source;
    std::vector<std::string> targets;
    const char* maps;
    const char* chosen;  // "unchanged" when nothing is found
  } cases[] = {
      // User maps ("YES", "Yes") are left out; "y" is no user-map mark.
      {u":mp:src", {":mp:a", ":mp:b"}, ":mp.sub:toA1 :mp.sub:toA2 ", ":mp:a"},
      {u":mp:src", {":mp:b", ":mp:a"}, ":mp.sub:toB ", ":mp:b"},
      {u":mp:src", {":mp:c"}, ":mp:toC ", ":mp:c"},  // from the enclosing namespace
      {u":mp:src2", {":mp:a", ":mp:b"}, ":mp.sub:src2ToB ", ":mp:b"},  // nearer beats order
      {u":mp:none", {":mp:a"}, "", "unchanged"},
      // Same source name, other namespace: its maps are not these.
      {u":other:src", {":mp:b"}, "", "unchanged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.source) + " -> " + c.targets.front());
    // Preset so that a search without a result can be seen to leave the variable as it was.
    std::string chosen = "unchanged";
    const std::vector<VobId> maps =
        manager.findMaps(format(c.source), c.targets, chosen, ns(u":mp.sub"));
    EXPECT_EQ(printed(maps), c.maps);
    EXPECT_EQ(chosen, c.chosen);
  }
  std::string chosen;
  // The same source does have a map, but in :other, which is not on the way from :mp.sub to the
  // root. It is found once the search starts there.
  EXPECT_EQ(printed(manager.findMaps(format(u":other:src"), {":mp:a"}, chosen, ns(u":other"))),
            ":other:otherToA ");
}

TEST_F(MapFinderTest, SingleTargetFromTheDefaultNamespaceAndDirectoryChanges) {
  VobRepository repository(server->url() + "/cn=ctx,dc=Context,dc=Vela,dc=test");
  // The default namespace ns1 lies in the root: maps of :mp.sub are not seen.
  EXPECT_EQ(printed(VobMapDef::findMaps(repository, format(u":mp:src"), format(u":mp:a"))), "");
  // Taken after the empty lookup and before the add, so the wait ends only when the new map has
  // been counted and the cached empty result is out of date.
  const int before = repository.modsCount();
  addMap(u"::rootMap", u":mp:src", u":mp:a");
  awaitCountMovedFrom(repository, before);
  EXPECT_EQ(printed(VobMapDef::findMaps(repository, format(u":mp:src"), format(u":mp:a"))),
            ":rootMap ");
  // A map description whose parts do not pair up names its entry.
  const VobId bad = VobMapDefDomain::getInstance().parseId(u":mp:broken");
  std::unique_ptr<VobStanza> stanza = bad.domain().createStanza(bad, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<Map/>");
  // Three parts instead of the two names and two namespaces that completeStanza writes. The first
  // is "badsrc", so the search for that source below comes upon this entry.
  stanza->setAttrValue("mapdesc", u"badsrc;x;y");
  addOnce(bad, *stanza);
  // The entry lies in :mp, which is not on the way from ns1 to the root, and still the error
  // comes: the description is read even though its namespace could not supply a result.
  const std::string raised = core_test::raised(
      [&] { VobMapDef::findMaps(repository, format(u":mp:badsrc"), format(u":mp:a")); });
  EXPECT_EQ(raised.substr(0, 7), "21002: ") << raised;
  EXPECT_NE(raised.find("cn=broken"), std::string::npos) << raised;
}

TEST_F(MapFinderTest, TracesTheWalkAndTheReset) {
  VobRepository repository(server->url() + "/cn=ctx,dc=Context,dc=Vela,dc=test");
  VobMsgFormatManager& manager = VobMsgFormatManager::get(repository);
  // Created after the repository and the manager, so the lines checked come from the searches and
  // not from setting them up.
  ldap_adapter_test::TraceLines trace;
  std::string chosen;
  EXPECT_EQ(printed(manager.findMaps(format(u":mp:src"), {":mp:c"}, chosen, ns(u":mp.sub"))),
            ":mp:toC ");
  for (const char* line : {"Args - source(:mp:src) ns(:mp.sub) ", "srcId(:mp:src) ns(:mp.sub) ",
                           "Flow - curNode(:mp.sub)", "Flow - curNode(:mp)", "Return - :mp:c",
                           "Args - ctx(:mp) id(:mp:c) ", "Return - :mp:c"})
    EXPECT_TRUE(trace.has(line)) << line;
  // :mp has a map to the target, so the walk has to end there without going on to the root.
  EXPECT_FALSE(trace.has("Flow - curNode({RootId})"));
  manager.findFormat(u"nothing", ns(u":mp.sub"));
  for (const char* line : {"Flow - Searching in the scope: curCtx(:mp.sub) curScope(:mp.sub) ",
                           "Flow - No format resolution found"})
    EXPECT_TRUE(trace.has(line)) << line;
  // Clearing empties two caches, and each reports it with a line of its own.
  manager.clearCache();
  EXPECT_TRUE(trace.has("State - FmtMap cached erased!"));
  EXPECT_TRUE(trace.has("State - XmlDoc cached erased!"));
}

}  // namespace

namespace {

// XML document definitions found by document name and namespace URI.
class XmlDocFinderTest : public MapFinderTest {
 protected:
  void addDoc(const char16_t* text, const char16_t* docName, const char16_t* uri,
              const char16_t* schema, const char16_t* handle = nullptr) const {
    const VobId id = format(text);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<XmlDocument/>");
    // The flag is true just when a namespace URI is given. A document with only a schema passes
    // false and gets its namespace from the schema.
    VobDataDefDomain::completeXmlDocStanza(*stanza, docName, uri, uri != nullptr, schema);
    // Replaces the mark that completeXmlDocStanza wrote, so that a spelling such as "Yes" can be
    // stored.
    if (handle) stanza->setAttrValue("handlenamespaces", handle);
    addOnce(id, *stanza);
  }
  void addSchema(const char16_t* text, const std::u16string& target) const {
    const VobId id = VobXmlSchemaDomain::getInstance().parseId(text);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(fixtures::schemaDefinition(target));
    // The target namespace is passed separately from the identifier, so the two can differ: the
    // schema named 'urn:s' in :xd has the target "urn:inner", its namesake in the root "urn:root".
    VobXmlSchemaDomain::completeStanza(*stanza, fixtures::schemaDocument(target).c_str());
    addOnce(id, *stanza);
  }
  // Takes the place of the inherited SetUp without calling it, so the formats and maps of the base
  // class are not stored for these tests.
  void SetUp() override {
    for (const char16_t* text : {u":xd", u":xd.in"}) addNamespace(text);
    addDoc(u":xd.in:twoA", u"Two", nullptr, nullptr);
    addDoc(u":xd.in:twoB", u"Two", nullptr, nullptr);
    addDoc(u":xd:twoParent", u"Two", nullptr, nullptr);
    addDoc(u":xd:one", u"One", nullptr, nullptr);
    addDoc(u"::rootOne", u"Root", nullptr, nullptr);
    addDoc(u":xd.in:nsA", u"Ns", u"urn:a", nullptr);
    addDoc(u":xd.in:nsAny", u"Ns", u"urn:b", nullptr, u"Yes");
    addDoc(u":xd:schemaDoc", u"Sch", nullptr, u"'urn:s'");
    addSchema(u":xd:'urn:s'", u"urn:inner");
    addSchema(u"::'urn:s'", u"urn:root");
    // Refers to a schema that no test stores, so looking for "Lost" has to fail on the reference.
    addDoc(u":xd.in:lost", u"Lost", nullptr, u"'urn:late'");
  }
};

TEST_F(XmlDocFinderTest, InnermostNamespaceWithAMatchDecides) {
  VobRepository repository(server->url() + "/cn=ctx,dc=Context,dc=Vela,dc=test");
  VobMsgFormatManager& manager = VobMsgFormatManager::get(repository);
  // "Two" is ambiguous from :xd.in, where two documents match, but clear from :xd, since the walk
  // does not go inwards. nsAny, marked "Yes", counts as not handling namespaces: it is found
  // without a URI or with an empty one, but not by its own "urn:b". "Sch" is the opposite and
  // needs the target namespace of the nearest 'urn:s'.
  const struct {
    const char16_t* scope;
    const char16_t* name;
    const char16_t* uri;  // null: findXmlDoc
    const char* found;    // the identifier, or the error raised
  } cases[] = {
      {u":xd.in", u"Two", nullptr,
       "21031: More than one matching XmlDoc definition found. "
       "(twoA,twoB,...)"},
      {u":xd", u"Two", nullptr, ":xd:twoParent"},
      {u":xd.in", u"One", nullptr, ":xd:one"},
      {u":xd.in", u"Root", nullptr, ":rootOne"},
      {u":xd.in", u"Missing", nullptr, ""},
      {u":xd.in", u"Ns", u"urn:a", ":xd.in:nsA"},
      {u":xd.in", u"Ns", nullptr, ":xd.in:nsAny"},  // "Yes" is not "yes"
      {u":xd.in", u"Ns", u"", ":xd.in:nsAny"},
      {u":xd.in", u"Ns", u"urn:b", ""},
      // Matched on the schema's target namespace: the nearest 'urn:s'.
      {u":xd.in", u"Sch", u"urn:inner", ":xd:schemaDoc"},
      {u":xd.in", u"Sch", u"urn:root", ""},
      {u":xd.in", u"Sch", nullptr, ""},
      // Escaped into the filter: only the literal name.
      {u":xd.in", u"T*", nullptr, ""},
      {u":xd.in", u"Lost", nullptr,
       "21003: Unknown object: ''urn:late'', search context: ':xd.in'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.name));
    std::string found;
    const std::string error = core_test::raised([&] {
      // Only a null URI selects findXmlDoc. The empty text is not null, so that row goes through
      // findXmlNamespaceDoc and must find the same document.
      const VobId id = c.uri ? manager.findXmlNamespaceDoc(c.name, c.uri, ns(c.scope), true)
                             : manager.findXmlDoc(c.name, ns(c.scope));
      found = id.isNull() ? std::string() : id.print();
    });
    // One column serves both outcomes: the identifier found when nothing was raised, otherwise the
    // error text.
    EXPECT_EQ(error == "none" ? found : error, c.found);
  }
  // A null scope starts at the default namespace ns1, below the root.
  EXPECT_EQ(VobXmlDocDef::searchDoc(repository, u"Root").print(), ":rootOne");
  // nsA lies in :xd.in, which is not on the way from ns1 to the root, so starting from the default
  // namespace gives null although name and URI fit.
  EXPECT_TRUE(VobXmlDocDef::searchNamespace(repository, u"Ns", u"urn:a").isNull());
}

TEST_F(XmlDocFinderTest, TracesTheSearchAndTheSchemaResolution) {
  VobRepository repository(server->url() + "/cn=ctx,dc=Context,dc=Vela,dc=test");
  VobMsgFormatManager& manager = VobMsgFormatManager::get(repository);
  ldap_adapter_test::TraceLines trace;
  EXPECT_EQ(manager.findXmlNamespaceDoc(u"Sch", u"urn:inner", ns(u":xd.in"), true).print(),
            ":xd:schemaDoc");
  // The lines follow the search from :xd.in out to :xd, where the document's relative schema name
  // is resolved to :xd:'urn:s' and the schema's target "urn:inner" is matched with the URI asked
  // for.
  for (const char* line :
       {"Args - docName(Sch) namespaceUri(urn:inner) scopeId(:xd.in) ", "Flow - scope(:xd.in) ",
        "Flow - curNode(:xd.in) r.first(", "Flow - curNode(:xd) r.first(",
        "Flow - trgXsId(:xd:'urn:s') ", "Flow - xsId(:xd:'urn:s') ", "xd.m_nmspUri(urn:inner) ",
        "Return - :xd:schemaDoc", "Args - xde.cn()(schemaDoc) xde.m_handleNamespaces(1) "})
    EXPECT_TRUE(trace.has(line)) << line;
  // Drops the first search's lines, so the ones checked next can only come from the second.
  trace.clear();
  EXPECT_TRUE(manager.findXmlDoc(u"Missing", ns(u":xd")).isNull());
  EXPECT_TRUE(trace.has("Args - docName(Missing) scopeId(:xd) "));
  EXPECT_TRUE(trace.has("Return - {NullId}"));
}

TEST_F(XmlDocFinderTest, ASchemaStoredLaterIsSeen) {
  VobRepository repository(server->url() + "/cn=ctx,dc=Context,dc=Vela,dc=test");
  VobMsgFormatManager& manager = VobMsgFormatManager::get(repository);
  addDoc(u":xd:late", u"Late", nullptr, u"'urn:late2'");
  // The document is there but its schema is not yet, so the lookup raises an error instead of
  // reporting nothing found.
  EXPECT_EQ(core_test::raised([&] { manager.findXmlDoc(u"Late", ns(u":xd")); }).substr(0, 6),
            "21003:");
  const int before = repository.modsCount();
  addSchema(u":xd:'urn:late2'", u"urn:late2");
  awaitCountMovedFrom(repository, before);
  // The same manager has to succeed now, so neither the earlier failure nor the missing schema may
  // be remembered past the changed count.
  EXPECT_EQ(manager.findXmlNamespaceDoc(u"Late", u"urn:late2", ns(u":xd"), true).print(),
            ":xd:late");
}

}  // namespace
