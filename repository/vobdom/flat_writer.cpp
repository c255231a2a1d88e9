#include "vobdom/flat_writer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "char_escape.h"
#include "vobdom/cnv_writer.h"
#include "vobdom/dom_writer.h"
#include "vobdom/uni_texts.h"
#include "vobutil/code_page.h"
#include "xml_decl.h"

namespace {

constexpr size_t kBlock = VobCnvWriter::kCommitThreshold;

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The ASCII characters a table replaces, up to the most a table has.
class AsciiSymbols {
 public:
  static constexpr size_t kMost = 8;
  AsciiSymbols() {
#if defined(__SSE2__)
    // A unit above ASCII fills the unused places: it never is plain.
    for (__m128i& symbol : each_) symbol = _mm_set1_epi16(static_cast<short>(0xFFFF));
    for (__m128i& symbol : eachByte_) symbol = _mm_set1_epi8(static_cast<char>(0xFF));
#endif
  }
  bool add(char16_t unit) {
    if (count_ == kMost) return false;
#if defined(__SSE2__)
    each_[count_] = _mm_set1_epi16(static_cast<short>(unit));
    eachByte_[count_] = _mm_set1_epi8(static_cast<char>(unit));
#endif
    ++count_;
    return true;
  }

  // The same over bytes whose ASCII values are their own units, sixteen
  // at a time.
  size_t copyPlainBytes(char* out, const char* bytes, size_t count) const {
    size_t done = 0;
#if defined(__SSE2__)
    const auto plain = [&](__m128i chunk) {
      // Any byte above ASCII has its top bit set.
      __m128i symbols = _mm_setzero_si128();
      for (size_t i = 0; i < count_; ++i)
        symbols = _mm_or_si128(symbols, _mm_cmpeq_epi8(chunk, eachByte_[i]));
      return _mm_movemask_epi8(_mm_or_si128(chunk, symbols)) == 0;
    };
    const auto load = [&](size_t from) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
    };
    for (; done + 16 <= count; done += 16) {
      const __m128i chunk = load(done);
      if (!plain(chunk)) return done;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), chunk);
    }
    // A short rest: the last sixteen bytes, overlapping those copied (as
    // they are) before them.
    if (done < count && count >= 16) {
      const __m128i chunk = load(count - 16);
      if (!plain(chunk)) return done;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + count - 16), chunk);
      done = count;
    }
    // Eight to fifteen bytes: the first eight and the last eight (the rest
    // of a load is zeros, which are no symbols).
    if (count >= 8 && count < 16) {
      const auto load8 = [&](size_t from) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + from));
      };
      const __m128i head = load8(0);
      const __m128i tail = load8(count - 8);
      if (!plain(head) || !plain(tail)) return 0;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), head);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + count - 8), tail);
      done = count;
    }
#else
    (void)out;
    (void)bytes;
    (void)count;
#endif
    return done;
  }

  // Copies the leading run of ASCII units that are no symbols, eight at a
  // time, as bytes; returns its length (a multiple of eight).
  size_t copyPlain(char* out, const char16_t* units, size_t count) const {
    // Text tables have four ASCII symbols: four compares suffice.
    return count_ <= 4 ? copyRun<4>(out, units, count) : copyRun<kMost>(out, units, count);
  }

 private:
  template <size_t kCompared>
  size_t copyRun(char* out, const char16_t* units, size_t count) const {
    size_t done = 0;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; done + 8 <= count; done += 8) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + done));
      // All ones where a unit is ASCII and no symbol.
      __m128i plain = _mm_cmpeq_epi16(_mm_and_si128(chunk, high), zero);
      for (size_t i = 0; i < kCompared; ++i)
        plain = _mm_andnot_si128(_mm_cmpeq_epi16(chunk, each_[i]), plain);
      if (_mm_movemask_epi8(plain) != 0xFFFF) break;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + done), _mm_packus_epi16(chunk, chunk));
    }
#else
    (void)out;
    (void)units;
    (void)count;
#endif
    return done;
  }

#if defined(__SSE2__)
  __m128i each_[kMost];
  __m128i eachByte_[kMost];
#endif
  size_t count_ = 0;
};

// The text goes to the writer in the pieces VobDomWriter writes, so the
// converter gets the same blocks: the writer converts its buffer after
// the piece that fills it to the threshold.
class ConvertingSink {
 public:
  ConvertingSink(VobOutputStream& stream, uint32_t options, const char* encoding)
      : writer_(stream, encoding, true),
        table_(vobReplaceTable(false, options)),
        refs_((options & VOB_WRITE_ASCII) != 0, writer_.getConverter()) {
    pending_.reserve(kBlock);
  }
  const VobNls& converter() const { return writer_.getConverter(); }
  void put(std::u16string_view piece) {
    pending_.append(piece);
    passFull();
  }
  void putBlanks(size_t count) {
    pending_.append(count, u' ');
    passFull();
  }
  void putEscaped(std::u16string_view text) {
    appendEscaped(pending_, text, table_, refs_);
    passFull();
  }
  void putBytes(std::string_view bytes, const char16_t* units, bool) {
    units_.clear();
    for (char byte : bytes) units_ += units[static_cast<unsigned char>(byte)];
    putEscaped(units_);
  }
  bool finish() {
    writer_.write(pending_);
    writer_.commit();
    return true;
  }

 private:
  void passFull() {
    if (pending_.size() >= kBlock) {
      writer_.write(pending_);
      pending_.clear();
    }
  }

  VobCnvWriter writer_;
  const VobDomReplaceTable& table_;
  VobRefPolicy refs_;
  std::u16string pending_;
  std::u16string units_;
};

// UTF-8 made here, for a UTF-8 target that references nothing: the bytes
// the converter would make of the same units, in the same blocks. A
// surrogate could pair across a block, so it fails the sink, and the
// converting sink writes the document instead.
// What a UTF-8 sink knows of a replace table's ASCII symbols.
struct Utf8Symbols {
  explicit Utf8Symbols(const VobDomReplaceTable& table) : table(&table) {
    for (const char16_t* symbol = table.symbols; *symbol; ++symbol) {
      if (*symbol >= 0x80) continue;
      const auto place = static_cast<size_t>(symbol - table.symbols);
      special[*symbol] = static_cast<uint8_t>(place + 1);
      copiesRuns &= ascii.add(*symbol);
      longest = std::max<size_t>(longest, table.lens[place]);
    }
  }
  const VobDomReplaceTable* table;
  uint8_t special[0x80] = {};  // 1 + the table's place of an ASCII symbol
  AsciiSymbols ascii;
  bool copiesRuns = true;  // every ASCII symbol is in ascii
  size_t longest = 3;      // bytes of a unit at most
};

// The symbols of the few tables a thread writes with, made once.
const Utf8Symbols& utf8SymbolsOf(const VobDomReplaceTable& table) {
  static constexpr size_t kKept = 4;
  thread_local std::vector<std::unique_ptr<const Utf8Symbols>> kept;
  for (const auto& symbols : kept)
    if (symbols->table == &table) return *symbols;
  if (kept.size() == kKept) kept.erase(kept.begin());
  kept.push_back(std::make_unique<const Utf8Symbols>(table));
  return *kept.back();
}

// The byte buffer of the last UTF-8 sink of the thread, for the next one.
thread_local std::string keptSinkBytes;
constexpr size_t kKeptSinkBytes = 64 * 1024;

class Utf8Sink {
 public:
  Utf8Sink(VobOutputStream& stream, uint32_t options)
      : stream_(stream),
        table_(vobReplaceTable(false, options)),
        symbols_(utf8SymbolsOf(table_)),
        special_(symbols_.special),
        ascii_(symbols_.ascii),
        copiesRuns_(symbols_.copiesRuns),
        longest_(symbols_.longest) {
    bytes_.swap(keptSinkBytes);
    if (bytes_.size() < 2 * kBlock) bytes_.resize(2 * kBlock);
  }
  ~Utf8Sink() {
    if (bytes_.size() <= kKeptSinkBytes) bytes_.swap(keptSinkBytes);
  }
  Utf8Sink(const Utf8Sink&) = delete;
  Utf8Sink& operator=(const Utf8Sink&) = delete;
  [[gnu::always_inline]] void put(std::u16string_view piece) {
    char* at = room(piece.size() * 3);
    for (char16_t unit : piece) at = append(at, unit);
    used(at, piece.size());
  }
  [[gnu::always_inline]] void putBlanks(size_t count) {
    // A margin's blanks in one copy of a fixed size.
    static constexpr char kBlanks[] = "                ";
    constexpr size_t kRun = sizeof kBlanks - 1;
    char* at = room(std::max(count, kRun));
    if (count <= kRun)
      std::memcpy(at, kBlanks, kRun);
    else
      std::memset(at, ' ', count);
    used(at + count, count);
  }
  void putEscaped(std::u16string_view text) {
    size_t units = text.size();
    char* at = room(text.size() * longest_);
    for (size_t i = 0; i < text.size();) {
      const size_t plain = copiesRuns_ ? ascii_.copyPlain(at, text.data() + i, text.size() - i) : 0;
      at += plain;
      i += plain;
      // The eight units that stopped the run, one by one.
      for (const size_t end = std::min(text.size(), i + 8); i < end; ++i)
        at = putUnit(at, text[i], units);
    }
    used(at, units);
  }
  // Bytes of a single-byte code page: the same, unit by unit; runs of
  // plain ASCII copied as they are where the code page's ASCII bytes are
  // their own units.
  void putBytes(std::string_view bytes, const char16_t* byteUnits, bool asciiBytes) {
    size_t units = bytes.size();
    char* at = room(bytes.size() * longest_);
    const bool runs = copiesRuns_ && asciiBytes;
    for (size_t i = 0; i < bytes.size();) {
      const size_t plain = runs ? ascii_.copyPlainBytes(at, bytes.data() + i, bytes.size() - i) : 0;
      at += plain;
      i += plain;
      for (const size_t end = std::min(bytes.size(), i + 16); i < end; ++i)
        at = putUnit(at, byteUnits[static_cast<unsigned char>(bytes[i])], units);
    }
    used(at, units);
  }
  // Bytes already in UTF-8 and escaped.
  void putUtf8(std::string_view bytes) {
    char* at = room(bytes.size());
    if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    used(at + bytes.size(), bytes.size());
  }
  bool finish() {
    if (failed_) return false;
    size_t from = 0;
    for (size_t cut : cuts_) {
      if (cut > from) stream_.write(bytes_.data() + from, static_cast<uint32_t>(cut - from));
      from = cut;
    }
    if (size_ > from) stream_.write(bytes_.data() + from, static_cast<uint32_t>(size_ - from));
    return true;
  }

 private:
  [[gnu::always_inline]] char* room(size_t bytes) {
    if (bytes_.size() - size_ < bytes) bytes_.resize(2 * (size_ + bytes));
    return bytes_.data() + size_;
  }
  // A unit of text: its reference when the table replaces it (counting
  // the reference's further units), else its UTF-8.
  [[gnu::always_inline]] char* putUnit(char* at, char16_t unit, size_t& units) {
    const uint8_t symbol = unit < 0x80 ? special_[unit] : 0;
    if (symbol == 0) return append(at, unit);
    const char16_t* ref = table_.refs[symbol - 1];
    const uint32_t length = table_.lens[symbol - 1];
    for (uint32_t k = 0; k < length; ++k) *at++ = static_cast<char>(ref[k]);
    units += length - 1;
    return at;
  }
  [[gnu::always_inline]] char* append(char* at, char16_t unit) {
    if (unit < 0x80) {
      *at++ = static_cast<char>(unit);
    } else if (unit < 0x800) {
      *at++ = static_cast<char>(0xC0 | (unit >> 6));
      *at++ = static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      failed_ |= isSurrogate(unit);
      *at++ = static_cast<char>(0xE0 | (unit >> 12));
      *at++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (unit & 0x3F));
    }
    return at;
  }
  // Counts the units the converting sink would have buffered, and marks
  // where it would have converted a block.
  [[gnu::always_inline]] void used(char* at, size_t units) {
    size_ = static_cast<size_t>(at - bytes_.data());
    pending_ += units;
    if (pending_ >= kBlock) {
      cuts_.push_back(size_);
      pending_ = 0;
    }
  }

  VobOutputStream& stream_;
  const VobDomReplaceTable& table_;
  const Utf8Symbols& symbols_;
  const uint8_t* special_;
  const AsciiSymbols& ascii_;
  bool copiesRuns_;
  size_t longest_;
  std::string bytes_;
  size_t size_ = 0;
  std::vector<size_t> cuts_;
  size_t pending_ = 0;
  bool failed_ = false;
};

// The element and text cases of VobDomWriter, over the list.
template <typename Sink>
class FlatWriter {
 public:
  FlatWriter(const std::vector<VobFlatElement>& elements, Sink& sink, uint32_t options,
             const char16_t* byteUnits)
      : elements_(elements), sink_(sink), options_(options), byteUnits_(byteUnits) {
    for (char16_t byte = 0; byteUnits_ != nullptr && byte < 0x80; ++byte)
      asciiBytes_ &= byteUnits_[byte] == byte;
  }

  // `declaration` is the XML declaration of the target encoding.
  bool writeDocument(uint32_t root, std::u16string_view declaration) {
    if (has(VOB_WRITE_XML_DECL) && !has(VOB_WRITE_CHILDREN_ONLY)) {
      sink_.put(declaration);
      writeEndl();
    }
    writeElement(root, 0, 0);
    return sink_.finish();
  }

 private:
  void writeElement(uint32_t index, int32_t level, size_t depth) {
    const VobFlatElement& element = elements_[index];
    if (has(VOB_WRITE_WIDE_MARGINS) && level == 2) writeEndl();
    writeOffset(level);
    sink_.put(u"<");
    sink_.put(element.name);
    if (!element.attributes.empty()) sink_.put(element.attributes);
    const bool children = element.firstChild != VobFlatElement::kNone && depth < elements_.size();
    const bool bytes = byteUnits_ != nullptr && element.text.empty() && !element.bytes.empty();
    if (!children && element.text.empty() && !bytes) {
      if (has(VOB_WRITE_CANONICAL)) {
        sink_.put(u"></");
        sink_.put(element.name);
        sink_.put(u">");
      } else {
        sink_.put(u"/>");
      }
      writeEndl();
      return;
    }
    sink_.put(u">");
    if (children) {
      writeEndl();
      for (uint32_t child = element.firstChild; child != VobFlatElement::kNone;
           child = elements_[child].nextSibling)
        writeElement(child, level + 2, depth + 1);
      if (has(VOB_WRITE_WIDE_MARGINS) && level == 0) writeEndl();
      writeOffset(level);
    } else {
      // The only child is the text: written inline.
      if (bytes)
        sink_.putBytes(element.bytes, byteUnits_, asciiBytes_);
      else
        sink_.putEscaped(element.text);
    }
    sink_.put(u"</");
    sink_.put(element.name);
    sink_.put(u">");
    writeEndl();
  }

  bool has(uint32_t option) const { return (options_ & option) != 0; }
  void writeEndl() {
    if ((has(VOB_WRITE_MARGINS) || has(VOB_WRITE_WIDE_MARGINS)) && !has(VOB_WRITE_CANONICAL))
      sink_.put(u"\n");
  }
  void writeOffset(int32_t level) {
    if ((has(VOB_WRITE_MARGINS) || has(VOB_WRITE_WIDE_MARGINS)) && level > 0)
      sink_.putBlanks(static_cast<size_t>(level));
  }

  const std::vector<VobFlatElement>& elements_;
  Sink& sink_;
  uint32_t options_;
  const char16_t* byteUnits_;
  bool asciiBytes_ = true;  // the bytes below 0x80 are their own units
};

}  // namespace

std::u16string vobWriteFlatDocument(const std::vector<VobFlatElement>& elements, uint32_t root,
                                    VobOutputStream& stream, uint32_t options, const char* encoding,
                                    const char16_t* byteUnits) {
  std::u16string used = vobResolveEncodingName(encoding);
  // The writer's own name of UTF-8 needs no converter to be known.
  if (!(options & VOB_WRITE_ASCII) && (used == VobUni::s_utf8 || VobNls(used.c_str()).isUtf8())) {
    Utf8Sink sink(stream, options);
    if (FlatWriter<Utf8Sink>(elements, sink, options, byteUnits)
            .writeDocument(root, vobXmlDeclUtf8()))
      return used;
  }
  ConvertingSink sink(stream, options, encoding);
  FlatWriter<ConvertingSink>(elements, sink, options, byteUnits)
      .writeDocument(root, vobXmlDecl(sink.converter()));
  return used;
}
