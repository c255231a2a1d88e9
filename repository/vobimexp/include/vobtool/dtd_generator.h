// DTDs for raw formats: every format is an element, every group item below
// it an element named after the item. The collector gathers the element
// names in order of first use with the definitions met under each; the
// writer declares each element once, wrapping lines at 72 columns.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vobcore/count_ref.h"
#include "vobcore/id.h"
#include "vobmf/range.h"
#include "vobtool_export.h"

class VobDataDef;
class VobDataDefRef;
class VobObject;
class VobOutputStream;
class VobVariantDef;
class VobRepository;

struct VOBTOOL_EXPORT VobDtdChild {
  std::u16string name;
  VobRange cardinality;
};

struct VOBTOOL_EXPORT VobDtdElementDef {
  VobId id;
  bool primitive = false;
  bool formatRoot = false;
  std::vector<VobDtdChild> children;
  // A variant: exactly one of the children.
  bool choice = false;
};

class VOBTOOL_EXPORT VobDtdGenerator {
 public:
  VobDtdGenerator(bool unorderedStyle, int32_t repetitionLimit)
      : m_unordered(unorderedStyle), m_limit(repetitionLimit) {}

  // A requested format: its own name, marked as a format root.
  void addFormat(const VobDataDef& def);
  // The definition under the element name (its own name when empty), then
  // its items' definitions under the items' names, depth first.
  void addDefinition(const VobDataDef& def, const std::u16string& name, bool formatRoot);
  void clear();

  const std::vector<std::u16string>& elements() const { return m_elements; }
  const std::vector<VobDtdElementDef>& records(const std::u16string& name) const;
  bool unorderedStyle() const { return m_unordered; }
  int32_t repetitionLimit() const { return m_limit; }

 private:
  void addVariant(const VobVariantDef& variant, const std::u16string& element,
                  VobDtdElementDef record);

  bool m_unordered;
  int32_t m_limit;
  std::vector<std::u16string> m_elements;
  std::map<std::u16string, std::vector<VobDtdElementDef>> m_records;
};

// The definition a reference holds inline or names (kept alive by held);
// VOBRC_BAD_CAST when it is no data definition.
VOBTOOL_EXPORT const VobDataDef& vobDtdResolve(const VobDataDefRef& ref,
                                               VobCountRef<VobObject>& held);

class VOBTOOL_EXPORT VobDtdOccursFormatter {
 public:
  virtual ~VobDtdOccursFormatter() = default;
  // Appends the pieces of one child.
  virtual void expand(std::vector<std::u16string>& pieces, const VobDtdChild& child) const = 0;
};

class VOBTOOL_EXPORT VobDtdOrderedFormatter : public VobDtdOccursFormatter {
 public:
  explicit VobDtdOrderedFormatter(int32_t limit) : m_limit(limit) {}
  void expand(std::vector<std::u16string>& pieces, const VobDtdChild& child) const override;

 private:
  int32_t m_limit;
};

class VOBTOOL_EXPORT VobDtdUnorderedFormatter : public VobDtdOccursFormatter {
 public:
  void expand(std::vector<std::u16string>& pieces, const VobDtdChild& child) const override;
};

class VOBTOOL_EXPORT VobDtdWriter {
 public:
  VobDtdWriter(const VobDtdGenerator& generator, VobOutputStream& out);
  void write();
  // The pieces of one element's content model, separators included.
  std::vector<std::u16string> makeContentModel(const std::vector<VobDtdElementDef>& records) const;

 private:
  void writeBanner(const std::u16string& idText);
  void put(const std::string& text);

  const VobDtdGenerator& m_generator;
  VobOutputStream& m_out;
  std::unique_ptr<VobDtdOccursFormatter> m_formatter;
  bool m_unordered;
  int32_t m_column = 0;
  bool m_firstBanner = true;
};

// With a stream all formats go to it as one DTD; without one each format
// gets "<name>.dtd" in the current folder and, unless quiet, an
// "Exported " line. A format name that would leave the folder is refused.
VOBTOOL_EXPORT void vobGenerateDTDEx(VobRepository& repository, const std::vector<VobId>& formats,
                                     VobOutputStream* out, bool unorderedStyle,
                                     int32_t repetitionLimit, bool quiet);
VOBTOOL_EXPORT void vobGenerateDTD(VobRepository& repository, const std::vector<VobId>& formats,
                                   VobOutputStream& out, bool unorderedStyle);
