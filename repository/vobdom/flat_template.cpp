#include "vobdom/flat_template.h"

#include <xercesc/util/XercesDefs.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

#include "char_escape.h"
#include "vobdom/dom_writer.h"
#include "vobdom/uni_texts.h"
#include "vobutil/code_page.h"

namespace {

// Two units of the private use area mark a leaf's place, its index in
// base kMarks, so that documents of any size are laid out: no margin or
// declaration holds one, and a document whose names or attributes do is
// not laid out.
constexpr char16_t kFirstMark = 0xE000;
constexpr uint32_t kMarks = 0xF8FF - 0xE000 + 1;
constexpr size_t kMarkUnits = 2;
constexpr size_t kMarkBytes = 3;  // the UTF-8 of a unit of the area
// A piece this short, and a byte's form, are copied as one block of this
// size: the pieces and the output have that much room behind them.
constexpr size_t kBlock = 16;

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

bool holdsSurrogate(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), isSurrogate);
}

bool isMarkUnit(char16_t unit) {
  return unit >= kFirstMark && uint32_t{unit} - kFirstMark < kMarks;
}

bool holdsMarkUnit(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), isMarkUnit);
}

// The place in the area of the mark unit whose UTF-8 starts at text[at],
// or kMarks when none does.
uint32_t markAt(const std::string& text, size_t at) {
  if (at + kMarkBytes > text.size()) return kMarks;
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
  if (byte(0) < 0xEE || byte(0) > 0xEF || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80)
    return kMarks;
  const auto unit =
      static_cast<char16_t>((byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F));
  const uint32_t place = static_cast<uint32_t>(unit) - kFirstMark;
  return unit < kFirstMark || place >= kMarks ? kMarks : place;
}

// Collects what a writer writes.
class StringStream : public VobOutputStream {
 public:
  void write(const void* data, uint32_t length) override {
    text.append(static_cast<const char*>(data), length);
  }
  std::string text;
};

// The output of the last stream write of the thread, for the next one.
thread_local std::string keptOutput;
constexpr size_t kKeptOutput = 64 * 1024;

}  // namespace

// The ASCII symbols of the text table, compared sixteen bytes at a time.
struct VobFlatTemplate::Runs {
  static constexpr size_t kMost = 8;
  Runs() {
#if defined(__SSE2__)
    // A place without symbol compares with 0xFF, which no plain byte is.
    for (__m128i& symbol : symbols) symbol = _mm_set1_epi8(static_cast<char>(0xFF));
#endif
  }
  bool add(char symbol) {
    if (count == kMost) return false;
#if defined(__SSE2__)
    symbols[count] = _mm_set1_epi8(symbol);
#endif
    ++count;
    return true;
  }
  // Copies the leading run of bytes below 0x80 that are no symbols, as
  // far as whole blocks (or, for a text of 4 to 15 bytes, its first and
  // last 4 or 8 overlapping) reach; returns its length.
  size_t copyPlain(char* out, const char* bytes, size_t length) const {
#if defined(__SSE2__)
    return count <= 4 ? copyPlainOf<4>(out, bytes, length) : copyPlainOf<kMost>(out, bytes, length);
#else
    (void)out;
    (void)bytes;
    (void)length;
    return 0;
#endif
  }

#if defined(__SSE2__)
  __m128i symbols[kMost];
#endif
  size_t count = 0;

 private:
#if defined(__SSE2__)
  template <size_t kCompared>
  size_t copyPlainOf(char* out, const char* bytes, size_t length) const {
    const auto plain = [&](__m128i chunk) {
      // A byte above ASCII has its top bit set, and so has a match.
      __m128i stop = chunk;
#pragma GCC unroll 8
      for (size_t i = 0; i < kCompared; ++i)
        stop = _mm_or_si128(stop, _mm_cmpeq_epi8(chunk, symbols[i]));
      return _mm_movemask_epi8(stop) == 0;
    };
    const auto load = [&](size_t from) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
    };
    if (length >= kBlock) {
      size_t done = 0;
      for (; done + kBlock <= length; done += kBlock) {
        const __m128i chunk = load(done);
        if (!plain(chunk)) return done;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), chunk);
      }
      // The last block, overlapping what was copied as it is.
      if (done == length) return done;
      const __m128i chunk = load(length - kBlock);
      if (!plain(chunk)) return done;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + length - kBlock), chunk);
      return length;
    }
    // The rest of a short load is zeros, which are no symbols.
    if (length >= 8) {
      const auto load8 = [&](size_t from) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + from));
      };
      const __m128i head = load8(0);
      const __m128i tail = load8(length - 8);
      if (!plain(_mm_unpacklo_epi64(head, tail))) return 0;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), head);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + length - 8), tail);
      return length;
    }
    if (length >= 4) {
      int32_t head = 0;
      int32_t tail = 0;
      std::memcpy(&head, bytes, 4);
      std::memcpy(&tail, bytes + length - 4, 4);
      if (!plain(_mm_set_epi32(0, 0, tail, head))) return 0;
      std::memcpy(out, &head, 4);
      std::memcpy(out + length - 4, &tail, 4);
      return length;
    }
    return 0;
  }
#endif
};

VobFlatTemplate::VobFlatTemplate() = default;
VobFlatTemplate::~VobFlatTemplate() = default;

std::unique_ptr<VobFlatTemplate> VobFlatTemplate::make(const std::vector<VobFlatElement>& elements,
                                                       uint32_t root, uint32_t options,
                                                       const char* encoding,
                                                       const char16_t* byteUnits) {
  const std::u16string used = vobResolveEncodingName(encoding);
  if (byteUnits == nullptr || (options & VOB_WRITE_ASCII) ||
      (used != VobUni::s_utf8 && !VobNls(used.c_str()).isUtf8()) ||
      elements.size() > size_t{kMarks} * kMarks)
    return nullptr;
  // The writer's own UTF-8 takes no surrogate, nor does a byte's form; a
  // mark unit written as it stands would be taken for a leaf's place.
  for (const VobFlatElement& element : elements)
    if (holdsSurrogate(element.name) || holdsSurrogate(element.attributes) ||
        holdsMarkUnit(element.name) || holdsMarkUnit(element.attributes))
      return nullptr;
  if (holdsSurrogate(std::u16string_view(byteUnits, 256))) return nullptr;
  std::unique_ptr<VobFlatTemplate> layout(new VobFlatTemplate);
  // Each byte's form: the reference the text table gives an ASCII symbol,
  // else the UTF-8 of its unit.
  const VobDomReplaceTable& table = vobReplaceTable(false, options);
  bool runs = true;
  auto symbols = std::make_unique<Runs>();
  for (size_t byte = 0; byte < 256; ++byte) {
    const char16_t unit = byteUnits[byte];
    ByteForm& form = layout->forms_[byte];
    const XMLCh* symbol =
        unit < 0x80 ? std::char_traits<XMLCh>::find(
                          table.symbols, std::char_traits<XMLCh>::length(table.symbols), unit)
                    : nullptr;
    if (symbol != nullptr && unit != 0) {
      const auto place = static_cast<size_t>(symbol - table.symbols);
      if (table.lens[place] > sizeof form.bytes) return nullptr;
      for (uint32_t k = 0; k < table.lens[place]; ++k)
        form.bytes[k] = static_cast<char>(table.refs[place][k]);
      form.length = static_cast<uint8_t>(table.lens[place]);
      // Runs are copied as they are where every ASCII symbol is compared.
      if (byte < 0x80) runs &= symbols->add(static_cast<char>(unit));
    } else if (unit < 0x80) {
      form.bytes[0] = static_cast<char>(unit);
      form.length = 1;
    } else if (unit < 0x800) {
      form.bytes[0] = static_cast<char>(0xC0 | (unit >> 6));
      form.bytes[1] = static_cast<char>(0x80 | (unit & 0x3F));
      form.length = 2;
    } else {
      form.bytes[0] = static_cast<char>(0xE0 | (unit >> 12));
      form.bytes[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      form.bytes[2] = static_cast<char>(0x80 | (unit & 0x3F));
      form.length = 3;
    }
    // A run copies ASCII bytes as their own units.
    if (byte < 0x80 && unit != byte) runs = false;
    layout->longestForm_ = std::max<size_t>(layout->longestForm_, form.length);
  }
  if (runs) layout->runs_ = std::move(symbols);
  // Each leaf shows its mark, which the written text keeps as UTF-8.
  std::vector<VobFlatElement> marked = elements;
  std::u16string marks(elements.size() * kMarkUnits, u'\0');
  for (uint32_t i = 0; i < elements.size(); ++i) {
    marks[i * kMarkUnits] = static_cast<char16_t>(kFirstMark + i / kMarks);
    marks[i * kMarkUnits + 1] = static_cast<char16_t>(kFirstMark + i % kMarks);
    marked[i].bytes = {};
    marked[i].text = marked[i].firstChild == VobFlatElement::kNone
                         ? std::u16string_view(marks).substr(i * kMarkUnits, kMarkUnits)
                         : std::u16string_view();
  }
  StringStream stream;
  layout->encoding_ = vobWriteFlatDocument(marked, root, stream, options, encoding);
  const std::string& text = stream.text;
  size_t from = 0;
  for (size_t at = 0; at + kMarkUnits * kMarkBytes <= text.size(); ++at) {
    const uint32_t high = markAt(text, at);
    if (high == kMarks) continue;
    const uint32_t low = markAt(text, at + kMarkBytes);
    const size_t leaf = size_t{high} * kMarks + low;
    if (low == kMarks || leaf >= elements.size()) continue;
    layout->pieces_.append(text, from, at - from);
    layout->pieceEnds_.push_back(static_cast<uint32_t>(layout->pieces_.size()));
    layout->leaves_.push_back(static_cast<uint32_t>(leaf));
    from = at + kMarkUnits * kMarkBytes;
    at = from - 1;
  }
  layout->pieces_.append(text, from);
  layout->pieceEnds_.push_back(static_cast<uint32_t>(layout->pieces_.size()));
  layout->pieces_.append(kBlock, '\0');
  return layout;
}

size_t VobFlatTemplate::bytes() const {
  return sizeof *this + (runs_ ? sizeof *runs_ : 0) + pieces_.capacity() +
         (leaves_.capacity() + pieceEnds_.capacity()) * sizeof(uint32_t) +
         encoding_.capacity() * sizeof(char16_t);
}

size_t VobFlatTemplate::room(const std::string_view* texts) const {
  size_t bytes = 0;
  for (size_t i = 0; i < leaves_.size(); ++i) bytes += texts[i].size();
  return pieces_.size() + kBlock + bytes * longestForm_;
}

char* VobFlatTemplate::putText(char* at, std::string_view text) const {
  const char* bytes = text.data();
  const size_t count = text.size();
  for (size_t i = 0; i < count;) {
    if (runs_) {
      const size_t plain = runs_->copyPlain(at, bytes + i, count - i);
      at += plain;
      i += plain;
    }
    // The bytes that stopped the run, one by one: a form is copied whole,
    // and the next one written over what it holds beyond its length.
    for (const size_t end = std::min(count, i + kBlock); i < end; ++i) {
      const ByteForm& form = forms_[static_cast<unsigned char>(bytes[i])];
      std::memcpy(at, &form, sizeof form);
      at += form.length;
    }
  }
  return at;
}

size_t VobFlatTemplate::startSize(const std::string_view* texts) const {
  size_t bytes = 0;
  size_t longest = 0;
  for (size_t i = 0; i < leaves_.size(); ++i) {
    bytes += texts[i].size();
    longest = std::max(longest, texts[i].size());
  }
  // Room for the longest text's forms wherever it stands.
  return pieceEnds_.back() + bytes + longest * (longestForm_ - 1) + kBlock;
}

size_t VobFlatTemplate::partRoom(const std::string_view* texts, const Part& part) const {
  const uint32_t from = part.leaf == 0 ? 0 : pieceEnds_[part.leaf - 1];
  const size_t text = part.leaf < leaves_.size() ? texts[part.leaf].size() * longestForm_ : 0;
  return pieceEnds_[part.leaf] - from + text + kBlock;
}

template <bool kBounded>
size_t VobFlatTemplate::writeFrom(const std::string_view* texts, Part& part, char* out,
                                  size_t room) const {
  char* at = out;
  uint32_t from = part.leaf == 0 ? 0 : pieceEnds_[part.leaf - 1];
  // A piece and the text after it, where the room takes the most they
  // may touch.
  const auto fits = [&](size_t i) {
    if (!kBounded) return true;
    const size_t text = i < leaves_.size() ? texts[i].size() * longestForm_ : 0;
    return pieceEnds_[i] - from + text + kBlock <= room - static_cast<size_t>(at - out);
  };
  const auto putPiece = [&](size_t i) {
    const uint32_t to = pieceEnds_[i];
    if (to - from <= kBlock)
      std::memcpy(at, pieces_.data() + from, kBlock);
    else
      std::memcpy(at, pieces_.data() + from, to - from);
    at += to - from;
    from = to;
  };
  // The leaf is counted here, not through `part`, which the bytes written
  // might alias.
  const size_t leaves = leaves_.size();
  size_t leaf = part.leaf;
  for (; leaf < leaves && fits(leaf); ++leaf) {
    putPiece(leaf);
    at = putText(at, texts[leaf]);
  }
  part.leaf = leaf;
  if (leaf == leaves && fits(leaf)) {
    putPiece(leaf);
    part.done = true;
  }
  return static_cast<size_t>(at - out);
}

size_t VobFlatTemplate::writePart(const std::string_view* texts, Part& part, char* out,
                                  size_t room) const {
  return writeFrom<true>(texts, part, out, room);
}

size_t VobFlatTemplate::write(const std::string_view* texts, char* out) const {
  Part part;
  return writeFrom<false>(texts, part, out, 0);
}

void VobFlatTemplate::write(const std::string_view* texts, VobOutputStream& stream) const {
  // In parts through a buffer the thread keeps, however large the
  // document.
  std::string bytes;
  bytes.swap(keptOutput);
  for (Part part; !part.done;) {
    const size_t needed = std::max(partRoom(texts, part), kKeptOutput);
    if (bytes.size() < needed) bytes.resize(needed);
    const size_t written = writePart(texts, part, bytes.data(), bytes.size());
    stream.write(bytes.data(), static_cast<uint32_t>(written));
  }
  if (bytes.capacity() <= kKeptOutput) bytes.swap(keptOutput);
}
