#pragma once
// Random tickets and tokens, their stored hashes, and argon2id password hashes.
#include <cstddef>
#include <string>

namespace Velomark::backend {

// Initialises libsodium once; false when it cannot start (then nothing here may be used).
bool SecretsReady();

// `bytes` random bytes as lower-case hex.
std::string RandomHex(std::size_t bytes);
// 16 upper-case hex characters: an account id.
std::string NewAccountId();
// The hash under which a ticket or mailed token is stored (BLAKE2b-256, hex): a stolen table
// gives no usable ticket.
std::string StoredHash(const std::string& secret);

// argon2id at libsodium's interactive limits; empty on failure (out of memory).
std::string HashPassword(const std::string& password);
bool VerifyPassword(const std::string& stored_hash, const std::string& password);

// Constant-time comparison of two texts of any length.
bool SameSecret(const std::string& a, const std::string& b);

}  // namespace Velomark::backend
