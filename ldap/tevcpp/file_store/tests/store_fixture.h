// A temporary folder and a fresh file store for each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fresh_store.h"
#include "tevcpp/dconnection.h"

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tevcpp-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    forgetStore();
  }
  void TearDown() override {
    forgetStore();
    std::filesystem::remove_all(folder);
  }
  static void forgetStore() { forgetFileStore(); }
  std::string write(const std::string& name, const std::string& content) const {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  static std::string url(const std::string& path) { return "FILE://" + path; }
  // Connects connection to the file and expects success.
  void open(DConnection& connection, const std::string& path) {
    DException* error = nullptr;
    connection.connect(url(path).c_str(), 0, &error);
    ASSERT_EQ(error, nullptr) << error->getResultCode();
  }
  std::string text(DConnection& connection, char* owned) {
    std::string copy = owned ? owned : "(null)";
    connection.freeString(owned);
    return copy;
  }

  // The first text value of an attribute of entry, or "(none)".
  static std::string firstText(DConnection& connection, DEntry* entry, const char* name) {
    Attribute* attribute = entry->getAttribute(name);
    DList* texts = attribute ? attribute->getStringValues() : nullptr;
    const std::string value = texts ? static_cast<const char*>(texts->getFirst()) : "(none)";
    connection.deleteObject(texts);
    return value;
  }

  std::string folder;
};

inline constexpr const char* kPeople =
    "version: 1\n"
    "\n"
    "dn: o=acme\n"
    "objectclass: organization\n"
    "o: acme\n"
    "\n"
    "dn: cn=John Smith, o=acme\n"
    "objectclass: person\n"
    "cn: John Smith\n"
    "sn: Smith\n"
    "\n"
    "dn: cn=Ann Jones,o=acme\n"
    "objectclass: person\n"
    "cn: Ann Jones\n"
    "sn: Jones\n";
