// SPDX-License-Identifier: MIT
#pragma once

// Random identifiers and secrets, and the one-way form a secret is kept in.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace srv {

using SecretHash = std::array<unsigned char, 32>;

// Must run before any other call here; false when libsodium cannot start
// (no random source), and then the server must not run.
bool InitSecrets();

// 256 bits from the OS random source, URL-safe base64 without padding.
std::string NewSecret();
inline constexpr std::size_t kSecretLength = 43;
// 128 bits, the same alphabet: public, but not guessable either.
std::string NewPublicId();
inline constexpr std::size_t kPublicIdLength = 22;

// The hash of a secret as the server keeps it; nullopt when the text is not
// a secret of ours (wrong length or alphabet), so no lookup is made for it.
std::optional<SecretHash> HashSecret(std::string_view secret);

// Constant-time, so a comparison leaks nothing of where two hashes differ.
bool SameHash(const SecretHash& a, const SecretHash& b);

// A uniformly random integer in [0, bound).
std::uint32_t RandomBelow(std::uint32_t bound);

}  // namespace srv
