/*
 * Turns a result list into one export document held in memory, then sends it to standard output or
 * replaces the target file with it. The writer made in run() stays with the exporter, so
 * printTotal() can read its counts afterwards, also when run() raised. The verbose and
 * compatibility flags must be set before run(), which hands them to the writer.
 */
#include "exporter.h"

#include <iomanip>
#include <iostream>

#include "vobtool/export_file.h"
#include "vobtool/result_list.h"
#include "vobtool/tool_messages.h"
#include "vobutil/error.h"
#include "vobutil/trace_stream.h"
#include "vobutil/whole_file.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

namespace {

constexpr uint32_t kWriteFailed = 23300;

}  // namespace

VobExporter::VobExporter(VobStanzaDir& dir, const VobResultList& result, std::string fileName)
    : m_result(result), m_dir(dir), m_fileName(std::move(fileName)) {}

VobExporter::~VobExporter() = default;

void VobExporter::run() {
  // Kept for the totals, which count what was reached also after a failure.
  m_writer = std::make_unique<VobExportWriter>(m_dir, !m_noCompat);
  m_writer->setVerbose(m_verbose);
  exportDomTree(m_writer->write(*m_result.getRoot()));
}

void VobExporter::exportDomTree(const std::string& document) const {
  VOB_TRACE_ENTRY();
  if (m_fileName.empty()) {
    std::cout << document << std::flush;
    return;
  }
  // The document is complete by now, so a raise while building it leaves an existing target file
  // untouched.
  if (!vobReplaceFile(m_fileName, document)) {
    const std::string message = VobUtilityErrorMsg::xmlWriteFailed() + " '" + m_fileName + "'";
    if (trc.on(VOB_TRACE_ERROR)) trc.os(__LINE__) << "Error - " << message << std::flush;
    vobRaise(kWriteFailed, nullptr, 0, VobError::ERROR,
             {"VobExporter::exportDomTree", static_cast<uint32_t>(__LINE__), __FILE__, "1.0"},
             message);
  }
}

void VobExporter::printTotal(std::ostream& os, bool withError) const {
  // The writer is null until run() has started, and the totals then show 0 entries and no error
  // line. The width of 6 lasts for one value only, so it is set again for each count.
  os << "\nExport has finished " << (withError ? "with error" : "successfully") << "\n"
     << std::setw(6) << (m_writer ? m_writer->entryCount() : 0) << " entries retrieved\n";
  const int32_t errors = m_writer ? m_writer->errorCount() : 0;
  if (errors > 0) os << std::setw(6) << errors << " errors found\n";
  os << std::flush;
}
