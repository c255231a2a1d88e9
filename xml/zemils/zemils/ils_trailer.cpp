#include "zemils/ils_trailer.h"

#include <arpa/inet.h>

#include <cstring>

namespace {

void putWord(char* out, uint32_t value) {
  const uint32_t network = htonl(value);
  std::memcpy(out, &network, 4);
}

uint32_t wordAt(const unsigned char* data, uint32_t offset) {
  uint32_t network;
  std::memcpy(&network, data + offset, 4);
  return ntohl(network);
}

// The name's bytes and its NUL lie inside the block.
bool nameInside(uint32_t offset, uint32_t length, uint32_t blockLength) {
  return offset >= ZEMILS_TRAILER_HEADER && offset < blockLength && length < blockLength - offset;
}

}  // namespace

uint32_t zemIlsTrailerLength(std::string_view mapName, std::string_view formatName) {
  if (mapName.size() > ZEMILS_TRAILER_NAME_MAX || formatName.size() > ZEMILS_TRAILER_NAME_MAX)
    return 0;
  return static_cast<uint32_t>(mapName.size() + formatName.size() + ZEMILS_TRAILER_HEADER + 2);
}

void zemIlsWriteTrailer(char* out, std::string_view mapName, std::string_view formatName) {
  const auto mapLength = static_cast<uint32_t>(mapName.size());
  const auto formatLength = static_cast<uint32_t>(formatName.size());
  const uint32_t formatOffset = ZEMILS_TRAILER_HEADER + mapLength + 1;
  putWord(out, ZEMILS_TRAILER_SIGNATURE);
  putWord(out + 4, ZEMILS_TRAILER_VERSION);
  putWord(out + 8, mapLength);
  putWord(out + 12, ZEMILS_TRAILER_HEADER);
  putWord(out + 16, formatLength);
  putWord(out + 20, formatOffset);
  std::memcpy(out + ZEMILS_TRAILER_HEADER, mapName.data(), mapLength);
  out[ZEMILS_TRAILER_HEADER + mapLength] = '\0';
  std::memcpy(out + formatOffset, formatName.data(), formatLength);
  out[formatOffset + formatLength] = '\0';
}

ZemIlsTrailerState zemIlsReadTrailer(const void* data, uint32_t length,
                                     ZemIlsTrailerContent& content) {
  ZemIlsTrailerView view;
  const ZemIlsTrailerState state = zemIlsReadTrailer(data, length, view);
  if (state != ZemIlsTrailerState::GOOD) return state;
  content.version = view.version;
  content.mapName.assign(view.mapName);
  content.formatName.assign(view.formatName);
  return state;
}

ZemIlsTrailerState zemIlsReadTrailer(const void* data, uint32_t length, ZemIlsTrailerView& view) {
  if (data == nullptr || length < ZEMILS_TRAILER_HEADER) return ZemIlsTrailerState::CORRUPTED;
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (wordAt(bytes, 0) != ZEMILS_TRAILER_SIGNATURE) return ZemIlsTrailerState::CORRUPTED;
  const uint32_t mapLength = wordAt(bytes, 8), mapOffset = wordAt(bytes, 12);
  const uint32_t formatLength = wordAt(bytes, 16), formatOffset = wordAt(bytes, 20);
  if (!nameInside(mapOffset, mapLength, length) ||
      !nameInside(formatOffset, formatLength, length) || bytes[length - 1] != 0)
    return ZemIlsTrailerState::CORRUPTED;
  const auto* text = reinterpret_cast<const char*>(bytes);
  view.version = wordAt(bytes, 4);
  view.mapName = std::string_view(text + mapOffset, strnlen(text + mapOffset, mapLength));
  view.formatName =
      std::string_view(text + formatOffset, strnlen(text + formatOffset, formatLength));
  return ZemIlsTrailerState::GOOD;
}
