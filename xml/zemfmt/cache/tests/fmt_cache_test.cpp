// The format cache over a real repository: an LDIF directory file in a
// private folder, with definitions written through the stanza directory.
#include "zemfmt/fmt_cache.h"
#include "scoped_env.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"
#include "zemfmt/cached_xml.h"
#include "zemfmt/mdr_utils.h"

namespace {

// A context whose namespace is fmt, and a node named small whose entry 3:1 is read as cache size 3
// and bucket size 1.
constexpr const char* kDirectory =
    "dn: dc=test\nobjectclass: domain\ndc: test\n\n"
    "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
    "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
    "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\n"
    "commonroot: dc=test\nnamespace: fmt\n\n"
    "dn: dc=Node,dc=Vela,dc=test\nobjectclass: domain\ndc: Node\n\n"
    "dn: cn=small,dc=Node,dc=Vela,dc=test\nobjectclass: Node\ncn: small\nctime: 0\n"
    "entry: zemFmtCacheSize=3:1\n";

// The directory file of this process, removed at exit.
const std::string& directoryUrl() {
  // The folder and file are made on the first call and shared by later calls in this process.
  static const std::string url = [] {
    char folder[] = "/tmp/zemmdr-cache-XXXXXX";
    // mkdtemp() writes the final name into the array, so folder must be writable and is read only
    // after this call.
    if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::string path = std::string(folder) + "/formats.ldif";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // anyone opens it.
    std::ofstream(path) << kDirectory;
    // Being static, the object is destroyed at exit and not when the lambda returns.
    static const struct Remover {
      std::string dir;
      ~Remover() { std::filesystem::remove_all(dir); }
    } remover{folder};
    return "file://" + path + "/cn=ctx,dc=Context,dc=Vela,dc=test";
  }();
  return url;
}

VobId formatId(const std::u16string& text) { return VobDataDefDomain::getInstance().parseId(text); }

// Adds one definition to the fmt namespace, which must have been added to the directory before.
void storeDefinition(VobStanzaDir& dir, const std::u16string& name, const char16_t* text) {
  const VobId id = formatId(u":fmt:" + name);
  std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text);
  dir.add(*stanza);
}

// The definitions are written once for the suite, while each test gets a repository and an empty
// cache of its own.
class FmtCacheTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    VobStanzaDirImpl dir(nullptr, "", directoryUrl());
    const VobId nameSpace = VobNamespaceDomain::getInstance().parseId(u":fmt");
    dir.add(*nameSpace.domain().createStanza(nameSpace, "320"));
    // Five formats are one more than the cache of the small node can hold, which the eviction test
    // needs.
    for (const char16_t* name : {u"f1", u"f2", u"f3", u"f4", u"f5"})
      storeDefinition(dir, name, u"<String width=\"5\"/>");
    // The variant can be stored, but is refused as a format, both by itself and as an item of the
    // group bad.
    storeDefinition(dir, u"choice",
                    u"<Variant><items><item definition=\":fmt:f1\"/></items></Variant>");
    storeDefinition(
        dir, u"bad",
        u"<Group type=\"implied\"><items><item definition=\":fmt:choice\"/></items></Group>");
    storeDefinition(dir, u"memo", u"<XmlDocument docName=\"Memo\"/>");
    // Storing does not check references, so the missing item is noticed only when the definition
    // is loaded.
    storeDefinition(
        dir, u"dangling",
        u"<Group type=\"implied\"><items><item definition=\":fmt:missing\"/></items></Group>");
  }

  ZemCachedFmtPtr get(const char16_t* name) { return cache->getFormat(formatId(name), nullptr); }

  // Members are initialised in the order of declaration: the variables must be set before the
  // repository is opened and the cache size is read from it.
  ScopedEnv node{"PYLNODENAME", "small"};
  ScopedEnv ctime{"PYLCTIME", "0"};
  ScopedEnv auth{"PYLAUTH", std::nullopt};
  VobRepository repository{directoryUrl()};
  std::unique_ptr<ZemFmtCache> cache = [this] {
    const auto [size, bucketSize] = ZemFmtCache::readSize(repository);
    return std::make_unique<ZemFmtCache>(size, bucketSize, repository);
  }();
};

TEST_F(FmtCacheTest, TheNodeSettingSizesTheCache) {
  EXPECT_EQ(ZemFmtCache::readSize(repository), std::make_pair(3, 1));
  // Size 3 times bucket size 1, plus one.
  EXPECT_EQ(cache->capacity(), 4u);
  ScopedEnv other{"PYLNODENAME", "none"};
  // The directory has no node called none, so the defaults apply. A new repository is opened while
  // the other name is set.
  EXPECT_EQ(ZemFmtCache::readSize(VobRepository(directoryUrl())), std::make_pair(512, 2));
}

TEST_F(FmtCacheTest, TheLeastRecentlyUsedFormatIsEvicted) {
  const ZemCachedFmtPtr f1 = get(u":fmt:f1");
  const ZemCachedFmtPtr f2 = get(u":fmt:f2");
  const ZemCachedFmtPtr f3 = get(u":fmt:f3");
  const ZemCachedFmtPtr f4 = get(u":fmt:f4");
  // Four formats fill the capacity exactly, so nothing has been evicted yet.
  EXPECT_EQ(cache->count(), 4u);
  EXPECT_EQ(get(u":fmt:f1"), f1);  // touched: f2 is now the oldest
  // The fifth format needs room, and f2 has gone unused the longest.
  const ZemCachedFmtPtr f5 = get(u":fmt:f5");
  EXPECT_EQ(cache->count(), 4u);
  EXPECT_EQ(get(u":fmt:f3"), f3);
  EXPECT_EQ(get(u":fmt:f4"), f4);
  EXPECT_EQ(get(u":fmt:f1"), f1);
  EXPECT_EQ(get(u":fmt:f5"), f5);
  // The evicted format lives on while it is held, and comes back new.
  EXPECT_EQ(f2->getDef().id(), formatId(u":fmt:f2"));
  // Asked for last, because loading f2 again evicts another format and would upset the checks
  // above. The old f2 is still held, so the new one must have a different address.
  EXPECT_NE(get(u":fmt:f2"), f2);
}

TEST_F(FmtCacheTest, RelativeAndAbsoluteIdentifiersShareOneEntry) {
  const ZemCachedFmtPtr relative = get(u"f3");
  const ZemCachedFmtPtr absolute = get(u":fmt:f3");
  // Equal pointers mean the same format object, not just equal definitions.
  EXPECT_EQ(relative, absolute);
  EXPECT_EQ(cache->count(), 1u);
  EXPECT_EQ(relative->getDef().id(), formatId(u":fmt:f3"));
}

TEST_F(FmtCacheTest, EmptyingTheCacheDropsOnlyItsOwnCounts) {
  const ZemCachedFmtPtr before = get(u":fmt:f1");
  // One count belongs to the cache entry and one to this variable.
  EXPECT_EQ(before->getRefCount(), 2);
  cache->clearCache();
  EXPECT_EQ(cache->count(), 0u);
  // Clearing released the entry's count, and the format lives on through the variable.
  EXPECT_EQ(before->getRefCount(), 1);
  EXPECT_NE(get(u":fmt:f1"), before);
}

TEST_F(FmtCacheTest, AFormatThatFailsValidationIsNotCached) {
  struct Refused {
    const char16_t* name;
    const char* message;
  };
  const Refused cases[] = {
      {u":fmt:bad", "Unsupported data definition"},
      // A variant is a record definition without a code page or byte order.
      {u":fmt:choice", "Unsupported type of definition ':fmt:choice'."},
  };
  get(u":fmt:f1");
  for (const Refused& c : cases) {
    // The second attempt shows that a refusal is not remembered as a usable format: validation has
    // to fail again in the same way.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        get(c.name);
        ADD_FAILURE() << c.message << ": validated";
      } catch (const VobErrorFull& error) {
        EXPECT_EQ(error.getReturnCode(), 21002u);
        EXPECT_NE(std::string(error.getErrorMessage()).find(c.message), std::string::npos)
            << error.getErrorMessage();
      }
      // Only f1 is in the cache, before and after each refusal.
      EXPECT_EQ(cache->count(), 1u);
    }
  }
}

TEST_F(FmtCacheTest, AMissingReferenceIsAnInvalidDefinition) {
  try {
    get(u":fmt:dangling");
    ADD_FAILURE() << "loaded";
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), 21002u) << error.getErrorMessage();
    // The message must still name the reference that was not found.
    EXPECT_NE(std::string(error.getErrorMessage()).find("missing"), std::string::npos)
        << error.getErrorMessage();
  }
  // The exception leaves getFormat() before anything is inserted.
  EXPECT_EQ(cache->count(), 0u);
}

TEST_F(FmtCacheTest, AGivenDefinitionOtherThanTheCachedOneIsNotStored) {
  const ZemCachedFmtPtr cached = get(u":fmt:f4");
  // The clone has the same identifier but is another object, and getFormat() compares definitions
  // by address.
  const VobCountRef<VobObject> copy = cached->getDef().clone();
  const auto* other = vobPtrCast<VobDataDef>(copy.get());
  ASSERT_NE(other, nullptr);
  const ZemCachedFmtPtr fresh = cache->getFormat(formatId(u":fmt:f4"), other);
  EXPECT_NE(fresh, cached);
  // The format is built for the given object itself and not for the stored definition.
  EXPECT_EQ(&fresh->getDef(), other);
  // The extra format did not displace the cached one.
  EXPECT_EQ(get(u":fmt:f4"), cached);
  // Passing the very definition of the cached format is an ordinary hit.
  EXPECT_EQ(cache->getFormat(formatId(u":fmt:f4"), &cached->getDef()), cached);
}

TEST_F(FmtCacheTest, DescriptorNamesAreRelativeToTheDefaultNamespace) {
  EXPECT_EQ(ZemMdrUtils::getMessageDescriptorName(get(u":fmt:f1")->getDef()), VobUniString(u"f1"));
  // An identifier from another namespace keeps its full form, because dropping the namespace would
  // make it mean fmt.
  EXPECT_EQ(ZemMdrUtils::getMessageDescriptorName(formatId(u":other:f1"), repository),
            VobUniString(u":other:f1"));
}

TEST_F(FmtCacheTest, OnlyXmlDocumentsWithAttributesHaveAnAttributeMap) {
  const ZemCachedFmtPtr memo = get(u":fmt:memo");
  // The document has XML data even without attributes, so the null below comes from an empty map
  // and not from missing data.
  ASSERT_NE(dynamic_cast<const ZemCachedXml*>(memo->getData()), nullptr);
  EXPECT_EQ(ZemCachedXml::getAttrMap(memo), nullptr);
  // The map is filled by hand in the data of the cached format, which is why the const has to be
  // cast away.
  auto& prepared = const_cast<ZemCachedXml&>(static_cast<const ZemCachedXml&>(*memo->getData()));
  prepared.getAttrMap()[u"Memo"][u"lang"] = {u"en", true};
  ASSERT_NE(ZemCachedXml::getAttrMap(memo), nullptr);
  EXPECT_EQ(ZemCachedXml::getAttrMap(memo)->at(u"Memo").at(u"lang").first, u"en");
  // A string format is no XML document and gives null, whereas an empty format pointer in the next
  // check raises.
  EXPECT_EQ(ZemCachedXml::getAttrMap(get(u":fmt:f1")), nullptr);
  EXPECT_THROW(ZemCachedXml::getAttrMap(ZemCachedFmtPtr()), VobErrorFull);
}

}  // namespace
