// The export tool's working part: the export document of a result list,
// written to a file or to standard output, and the totals.
#pragma once

#include <memory>
#include <ostream>
#include <string>

class VobExportWriter;
class VobResultList;
class VobStanzaDir;

class VobExporter {
 public:
  // All three are borrowed; an empty file name means standard output.
  VobExporter(VobStanzaDir& dir, const VobResultList& result, std::string fileName);
  ~VobExporter();

  void setVerbose(bool on) { m_verbose = on; }
  void setNoCompat(bool on) { m_noCompat = on; }
  // Builds the whole document, then writes it.
  void run();
  void printTotal(std::ostream& os, bool withError) const;

 private:
  void exportDomTree(const std::string& document) const;

  const VobResultList& m_result;
  VobStanzaDir& m_dir;
  std::string m_fileName;
  bool m_verbose = true;
  bool m_noCompat = false;
  std::unique_ptr<VobExportWriter> m_writer;
};
