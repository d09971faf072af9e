/*
 * Quotes the first 12 bytes of the body's SHA-256 digest as 24 hex digits; an ETag's syntax
 * includes the quotes.
 */
#include "app/board/body_tag.h"

#include <openssl/evp.h>

#include "app/board/hex_text.h"

std::string bodyTag(const std::string& body) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  EVP_Digest(body.data(), body.size(), digest, &length, EVP_sha256(), nullptr);
  return "\"" + lowerHex(digest, 12) + "\"";
}
