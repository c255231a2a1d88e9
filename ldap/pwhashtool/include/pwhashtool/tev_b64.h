/* Base64 of the password tool (RFC 2045 alphabet, "=" padding), with the
 * line breaks of LDIF: a line longer than 76 characters goes on after a
 * line break and one blank. Exported by the pwhashtool program. */
#ifndef PWHASHTOOL_TEV_B64_H
#define PWHASHTOOL_TEV_B64_H

#include <stddef.h>

#define PWHASHTOOL_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* The room tev_enc_b64_value needs for length input bytes, NUL included. */
static inline size_t tev_b64_encoded_size(size_t length) {
  size_t chars = (length + 2) / 3 * 4;
  size_t breaks = chars > 77 ? (chars - 77 + 75) / 76 : 0;
  return chars + 2 * breaks + 1;
}

/* Encodes length bytes into output (size bytes), ending it with a NUL.
 * Returns 0, or -1 when size is below tev_b64_encoded_size(length); the
 * output is then empty (when size allows even that). */
PWHASHTOOL_EXPORT int tev_enc_b64_value(char* output, size_t size, const unsigned char* input,
                                        size_t length);

/* Decodes the NUL-terminated text in place and stores the number of bytes
 * in *count; a NUL follows them. Returns 0, or -1 at a character outside
 * the alphabet, a misplaced "=" or a group cut short (nothing is read past
 * the NUL). Line breaks are not skipped. */
PWHASHTOOL_EXPORT int tev_dec_b64_value(char* text, size_t* count);

#ifdef __cplusplus
}
#endif

#endif
