// Compression of file-transfer data segments: WUB_Compression beside zlib's
// compress2 at level 1 called directly on the same 1-MB segments of 100 MB
// of mixed text and binary data. Both restore their work buffer from the
// segment first, as the sender fills a fresh buffer for every datagram.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "comparison.h"
#include "filetransfer_text.h"
#include "wub_compression.h"

namespace {

constexpr size_t kSegment = 1 << 20;
constexpr size_t kSegments = 100;

// Text segments (log-like lines), structured binary (counters and floats)
// and segments of noise, in turn.
const std::vector<std::vector<uint8_t>>& segments() {
  // Built on the first call and kept, so both rows compress the same bytes. Each row calls this
  // ahead of its timed loop, which keeps the generation out of the measured time.
  static const std::vector<std::vector<uint8_t>> all = [] {
    std::vector<std::vector<uint8_t>> out;
    std::mt19937 gen(20261228);
    for (size_t s = 0; s < kSegments; ++s) {
      std::vector<uint8_t> seg;
      seg.reserve(kSegment);
      // With 100 segments, 34 are text (0, 3, ... 99), 33 are structured binary and 33 are noise.
      switch (s % 3) {
        case 0: {
          std::string text;
          bench::appendLogLines(text, kSegment, gen);
          seg.assign(text.begin(), text.end());
          break;
        }
        case 1:
          for (uint32_t i = 0; seg.size() < kSegment; ++i) {
            // The fourth word is only room for the float, whose bits are copied over it below. A
            // record is 16 bytes, so 65536 of them fill a segment exactly.
            uint32_t words[4] = {i, i * 7, static_cast<uint32_t>(gen() & 0xFF), 0};
            float f = static_cast<float>(i) * 0.25f;
            std::memcpy(&words[3], &f, 4);
            const auto* p = reinterpret_cast<const uint8_t*>(words);
            seg.insert(seg.end(), p, p + sizeof words);
          }
          break;
        default:
          while (seg.size() < kSegment) seg.push_back(static_cast<uint8_t>(gen()));
      }
      // Both rows copy exactly kSegment bytes from each segment, so each must have that length
      // whatever its branch produced.
      seg.resize(kSegment);
      out.push_back(std::move(seg));
    }
    return out;
  }();
  return all;
}

void throughCompression(benchmark::State& state) {
  const auto& all = segments();
  auto* compressor = new WUB_Compression(kSegment);
  std::vector<uint8_t> work(kSegment);
  uint64_t sent = 0;
  for (auto _ : state) {
    // Started afresh in each iteration, so the "bytes" counter holds one pass over the data,
    // however many iterations run.
    sent = 0;
    for (const auto& seg : all) {
      std::memcpy(work.data(), seg.data(), kSegment);
      uint32_t length = 0;
      if (compressor->compressBuffer(work.data(), kSegment, &length) != WUB_Success) {
        state.SkipWithError("compressBuffer failed");
        return;
      }
      sent += length;
    }
    benchmark::DoNotOptimize(work.data());
  }
  delete compressor;
  state.counters["bytes"] = static_cast<double>(sent);
  // Counts the bytes before compression, so the rate does not depend on how well the data shrinks.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSegments * kSegment));
}

void directCompress2(benchmark::State& state) {
  const auto& all = segments();
  std::vector<uint8_t> work(kSegment);
  // Noise can grow a little under zlib; a buffer of only kSegment bytes could make compress2 fail
  // with Z_BUF_ERROR.
  std::vector<uint8_t> out(compressBound(kSegment));
  uint64_t sent = 0;
  for (auto _ : state) {
    sent = 0;
    for (const auto& seg : all) {
      std::memcpy(work.data(), seg.data(), kSegment);
      // compress2 reads this as the room in the output and overwrites it with the compressed size,
      // so it is set again for each segment.
      uLongf length = out.size();
      if (compress2(out.data(), &length, work.data(), kSegment, 1) != Z_OK) {
        state.SkipWithError("compress2 failed");
        return;
      }
      // The peer sends the smaller of the two forms as well.
      sent += length < kSegment ? length : kSegment;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(sent);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSegments * kSegment));
}

const bool registered = [] {
  benchmark::RegisterBenchmark("filetransfer/compress/WUB_Compression", throughCompression)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("filetransfer/compress/compress2", directCompress2)
      ->Unit(benchmark::kMillisecond);
  // The names here must match the registered ones letter for letter; both comparisons draw on the
  // same two rows.
  bench::addComparison(
      "File transfer: compress 100 MB in 1-MB segments, level 1 (peer: compress2 direct)",
      "filetransfer/compress/WUB_Compression", "filetransfer/compress/compress2",
      bench::Quantity::Time);
  bench::addComparison("File transfer: bytes sent after compression (peer: compress2 direct)",
                       "filetransfer/compress/WUB_Compression", "filetransfer/compress/compress2",
                       bench::Quantity::Bytes);
  return true;
}();

}  // namespace
