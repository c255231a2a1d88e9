// Models from DTD text and stored definitions for the DTD model tests.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dtd/tests/stored_xml_doc_def.h"
#include "vobmf/def_domains.h"
#include "vobutil/error.h"
#include "xmldoc/tests/xml_test_formats.h"
#include "zemfmt/dtd_model.h"
#include "zemfmt/fmt_cache.h"

namespace zem_test {

class DtdModelTest : public XmlFormatsTest {
 protected:
  static VobRepository& rep() { return zemGetFmtCache().getRep(); }

  static std::unique_ptr<ZemDtdModel> fromDtd(const std::string& dtd, const char* root = "a") {
    auto model = std::make_unique<ZemDtdModel>();
    model->createFromDtd(rep(), root, dtd.c_str());
    return model;
  }
  // The DTD text of the model, which must read back into the same text.
  static std::string formatChecked(const ZemDtdModel& model, const char* root = "a") {
    const std::string text = model.format();
    std::string again;
    try {
      again = fromDtd(text, root)->format();
    } catch (const VobError& error) {
      ADD_FAILURE() << "the written DTD does not parse: " << error.getErrorMessage() << "\n"
                    << text;
    }
    EXPECT_EQ(again, text) << "written text does not read back the same";
    return text;
  }
  // The element declaration written first.
  static std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
  static const VobXmlDocDef& def(const char16_t* name) { return storedXmlDocDef(name); }
};

}  // namespace zem_test
