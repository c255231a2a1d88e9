// The INI reader: parses a whole message-editor INI file, keeps its
// definitions (not the editor's built-in structures) and walks them in
// file order, building for each a group definition with one item per
// field, the dotted paths of its included fields and its discriminator.
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "ini_statements.h"
#include "vobcore/count_ref.h"
#include "vobmf/group_def.h"

class VobQelMsgDefIterator {
 public:
  virtual ~VobQelMsgDefIterator() = default;
  virtual bool hasCurrent() const = 0;
  virtual void next() = 0;
  virtual const VobCountRef<VobGroupDefImpl>& groupDef() const = 0;
  virtual const VobQelName& name() const = 0;
  virtual const std::vector<std::string>& filterPaths() const = 0;
  virtual bool hasDiscriminator() const = 0;
  virtual std::string discriminator() const = 0;
};

class VobQelMsgDefSource {
 public:
  virtual ~VobQelMsgDefSource() = default;
  // The iterator reads from this source, which must outlive it.
  virtual std::unique_ptr<VobQelMsgDefIterator> read(const char* fileName) = 0;
};

class VobQelIniFileReader : public VobQelMsgDefSource, private VobQelStatementHandler {
 public:
  std::unique_ptr<VobQelMsgDefIterator> read(const char* fileName) override;
  // The same over a stream; source names it in errors.
  std::unique_ptr<VobQelMsgDefIterator> read(std::istream& in, const std::string& source);

  const std::vector<const VobQelMsgDefStatement*>& kept() const { return m_kept; }
  const std::string& source() const { return m_source; }

 private:
  void onMsgDef(std::unique_ptr<VobQelMsgDefStatement> def) override;
  void onField(std::unique_ptr<VobQelFieldStatement> field) override;

  std::vector<std::unique_ptr<VobQelMsgDefStatement>> m_owned;
  std::vector<const VobQelMsgDefStatement*> m_kept;
  VobQelMsgDefStatement* m_curMsgDef = nullptr;
  std::string m_source;
};

std::unique_ptr<VobQelMsgDefSource> vobQelCreateIniFileReader();
