/*
 * Exports message formats as DTDs, either together into a given stream or as one file per format
 * in the current folder. Each format is fetched from the repository and collected by a
 * VobDtdGenerator, and a VobDtdWriter renders the result.
 */
#include <iostream>
#include <sstream>

#include "mfwriter/rdf_build.h"
#include "vobcore/repository.h"
#include "vobmf/group_def.h"
#include "vobtool/dtd_generator.h"
#include "vobutil/error.h"
#include "vobutil/output_stream.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "vobutil/whole_file.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

namespace {

// "<name>.dtd" in the current folder; a name that would reach elsewhere is
// refused.
std::string dtdFileName(const VobId& id) {
  const std::u16string name = id.name();
  const std::string file = vobToMbcs(name.c_str(), static_cast<uint32_t>(name.size()), false);
  // Checked on the converted text, because that is what becomes the file name. A format named
  // "Order" gives "Order.dtd", while "a/b" raises an error.
  if (file.empty() || file == "." || file == ".." || file.find_first_of("/\\") != std::string::npos)
    vobRaise(VOB_RC(VOBRC_INVALID_VALUE), 1, VobError::ERROR,
             {"vobGenerateDTDEx", __LINE__, __FILE__, "1.0"},
             "Format name '" + id.print() + "' cannot name a DTD file");
  return file + ".dtd";
}

}  // namespace

void vobGenerateDTDEx(VobRepository& repository, const std::vector<VobId>& formats,
                      VobOutputStream* out, bool unorderedStyle, int32_t repetitionLimit,
                      bool quiet) {
  VOB_TRACE_ENTRY(<< "formats(" << formats.size() << ") ");
  VobDtdGenerator generator(unorderedStyle, repetitionLimit);
  for (const VobId& id : formats) {
    VobCountRef<VobObject> object = repository.get(id);
    const VobGroupDef& group = mfwriter::castTo<VobGroupDef>(*object);
    object->pin();
    // With a stream, the formats pile up in the generator, so an element that several of them
    // share is declared once.
    generator.addFormat(group);
    if (!out) {
      // The name is checked before any text is made, so a refused format writes no file. Files of
      // earlier formats remain.
      const std::string fileName = dtdFileName(id);
      // The whole DTD is built in memory first; an error while rendering therefore comes before
      // the file is touched.
      std::ostringstream text;
      VobStdOutputStream stream(text);
      VobDtdWriter(generator, stream).write();
      // Starts the next format afresh, so that a file holds only the elements of its own format.
      generator.clear();
      if (!vobReplaceFile(fileName, text.str()))
        vobRaise(VOB_RC(VOBRC_NOT_ACCESSIBLE), 1, VobError::ERROR,
                 {"vobGenerateDTDEx", __LINE__, __FILE__, "1.0"},
                 "Cannot write the file " + fileName);
    }
    if (!quiet) {
      const std::u16string text = group.id().toString();
      std::cout << "Exported " << vobToMbcs(text.c_str(), static_cast<uint32_t>(text.size()), false)
                << std::endl;
    }
  }
  // Runs once after the loop, when all formats are known; an error in any of them means that
  // nothing reaches the stream.
  if (out) VobDtdWriter(generator, *out).write();
}

void vobGenerateDTD(VobRepository& repository, const std::vector<VobId>& formats,
                    VobOutputStream& out, bool unorderedStyle) {
  // Uses a repetition limit of 1 and prints no progress. In ordered style, a child that occurs
  // exactly twice is thus written as a+.
  vobGenerateDTDEx(repository, formats, &out, unorderedStyle, 1, true);
}
