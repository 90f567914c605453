// SPDX-License-Identifier: MIT
#include "server/Secrets.h"

#include <sodium.h>

namespace srv {
namespace {

// Turns random bytes from libsodium into URL-safe text, and such text back into bytes for hashing.
// A new secret leaves as text only; when it comes back, HashSecret decodes it and hashes the 32
// raw bytes, not the characters. SameHash then compares two such hashes.
std::string Base64Url(const unsigned char* bytes, std::size_t n) {
  std::string out(sodium_base64_ENCODED_LEN(n, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes, n, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

template <std::size_t N>
std::string RandomText() {
  std::array<unsigned char, N> bytes;
  randombytes_buf(bytes.data(), bytes.size());
  std::string text = Base64Url(bytes.data(), bytes.size());
  sodium_memzero(bytes.data(), bytes.size());
  return text;
}

}  // namespace

// sodium_init gives 1 when it has already run, so a repeated call succeeds too.
bool InitSecrets() { return sodium_init() >= 0; }

std::string NewSecret() { return RandomText<32>(); }
std::string NewPublicId() { return RandomText<16>(); }

std::optional<SecretHash> HashSecret(std::string_view secret) {
  // 32 bytes fill 43 characters of 6 bits, 258 bits for 256, so two bits are spare; the
  // re-encoding below catches a text that has them set.
  if (secret.size() != kSecretLength) return std::nullopt;
  std::array<unsigned char, 32> raw;
  std::size_t len = 0;
  // Strict decoding: no padding, no spaces, no trailing bits set, so one
  // secret has exactly one spelling.
  if (sodium_base642bin(raw.data(), raw.size(), secret.data(), secret.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      len != raw.size())
    return std::nullopt;
  if (Base64Url(raw.data(), raw.size()) != secret) return std::nullopt;
  SecretHash hash;
  crypto_hash_sha256(hash.data(), raw.data(), raw.size());
  sodium_memzero(raw.data(), raw.size());
  return hash;
}

bool SameHash(const SecretHash& a, const SecretHash& b) { return sodium_memcmp(a.data(), b.data(), a.size()) == 0; }

// Unlike a plain modulo this favours no value; a bound of 0 or 1 gives 0.
std::uint32_t RandomBelow(std::uint32_t bound) { return randombytes_uniform(bound); }

}  // namespace srv
