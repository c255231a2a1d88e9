/*
 * Collects UTF-16 text and passes it to a byte stream in the target encoding, one block at a time.
 * Both write overloads fill m_buffer. commit empties it through send when it reaches
 * kCommitThreshold units, when a caller asks, or on destruction. A pending byte order mark goes
 * out with the first block that holds text, so a writer that never gets text writes nothing at
 * all.
 */
#include "vobdom/cnv_writer.h"

#include "held_chars.h"
#include "vobdom/uni_texts.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBDOM");

namespace {

constexpr const char* kFile = "vobdom_cnvwriter";
constexpr const char* kRevision = "$Revision: 1.1 $";

}  // namespace

// A null or empty name means UTF-8, and so does the native name, whatever its case.
std::u16string vobResolveEncodingName(const char* encoding) {
  if (!encoding || !*encoding) return VobUni::s_utf8;
  const VobAutoBuffer<char16_t> name =
      vobNlsToUnicode(encoding, -1, NLS1_PrivateFunction_GetProcessLocale());
  std::u16string converted = name.str();
  if (vobToUpper(converted) == VobUni::s_native) return VobUni::s_utf8;
  return converted;
}

VobCnvWriter::VobCnvWriter(VobOutputStream& stream, const char* encoding, bool writeBom)
    : m_stream(stream),
      m_converter(vobResolveEncodingName(encoding).c_str()),
      m_writeBom(writeBom) {
  VOB_TRACE_ENTRY(<< "encoding(" << vobTraceStr(encoding) << ") writeBom(" << writeBom << ") ");
  // Only a converter with a locale of its own has an error state; the
  // process locale's state belongs to other conversions.
  const bool ownLocale = !m_converter.isUtf8() && !m_converter.isUtf16();
  if (const int32_t nlsError = ownLocale ? m_converter.getLastError() : 0) {
    std::string detail = VobNls::getErrorMsg(nlsError);
    if (nlsError == NLS1_INVALID_CODEPAGE && encoding && *encoding)
      detail.append(" (").append(encoding).append(")");
    vobRaise(VOB_RC(VOBRC_DOM_API_ERROR), 0, VobError::ERROR,
             {"VobCnvWriter::VobCnvWriter", __LINE__, kFile, kRevision}, detail);
  }
  m_buffer.reserve(kCommitThreshold + 1);
  // m_isPrefixed means that no byte order mark is owed. Without writeBom it starts out true, as if
  // the mark had already been sent.
  if (m_converter.isUtf16()) {
    m_prefix = 0xFEFF;
    m_isUtf16 = true;
    m_isPrefixed = !m_writeBom;
  }
  if (trc.on(VOB_TRACE_STATE))
    trc.os(__LINE__) << "State - utf16(" << m_isUtf16 << ") bom(" << !m_isPrefixed << ")"
                     << std::flush;
}

VobCnvWriter::~VobCnvWriter() {
  try {
    commit();
  } catch (...) {
    // A destructor reports nothing; whatever reached the stream stays.
  }
}

// A length of 0 means that the text ends at its NUL, so a counted range that may be empty must be
// tested first, as the string overload does.
void VobCnvWriter::write(const XMLCh* text, int32_t length) {
  if (length == 0)
    m_buffer.append(text);
  else
    m_buffer.append(text, static_cast<size_t>(length));
  if (m_buffer.size() >= kCommitThreshold) commit();
}

void VobCnvWriter::write(const std::u16string& text) {
  if (!text.empty()) write(text.data(), static_cast<int32_t>(text.size()));
}

// The buffer is cleared only after send returns. If send throws, the text is still there and the
// next commit tries it again.
void VobCnvWriter::commit() {
  if (m_buffer.empty()) return;
  if (!m_isPrefixed) {
    send(&m_prefix, 1);
    m_isPrefixed = true;
  }
  send(m_buffer.data(), m_buffer.size());
  m_buffer.clear();
}

void VobCnvWriter::send(const XMLCh* text, size_t length) {
  VobAutoBuffer<char> bytes = m_converter.fromUnicode(text, static_cast<int32_t>(length));
  if (bytes.substitutions()) {
    // Built at the first substitution and then kept, so output that the encoding holds entirely
    // does not pay for it.
    if (!m_held) m_held = std::make_unique<VobHeldChars>(m_converter);
    const std::u16string_view view(text, length);
    std::u16string held;
    held.reserve(length);
    for (size_t i = 0; i < length;) {
      const size_t units = VobHeldChars::units(view, i);
      if (m_held->holds(view, i)) {
        held.append(view.substr(i, units));
      } else {
        // A character becomes one question mark and counts once, even if it took two units.
        held += u'?';
        ++m_substitutions;
      }
      i += units;
    }
    bytes = m_converter.fromUnicode(held.data(), static_cast<int32_t>(held.size()));
  }
  if (bytes.length()) m_stream.write(bytes.data(), bytes.length());
}
