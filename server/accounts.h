#pragma once
#include <cstdint>
#include <optional>
#include <semaphore>
#include <string>

namespace portolan::cloud {

/// Argon2id password hashes through libsodium. Hashing is deliberately slow and memory-hungry, so at
/// most a few run at once; the rest wait their turn instead of exhausting the machine's memory.
class PasswordHasher {
public:
    /// `memoryBytes` and `operations` are Argon2id's cost; `parallel` bounds concurrent hashes.
    PasswordHasher(size_t memoryBytes, unsigned long long operations, int parallel);
    /// The encoded hash (algorithm, cost, salt and digest in one string). Throws on out of memory.
    std::string Hash(const std::string& password);
    bool Verify(const std::string& encodedHash, const std::string& password);
    /// Spends the time of a verification without a stored hash, so that an unknown name answers as
    /// slowly as a wrong password.
    void VerifyNothing(const std::string& password);

private:
    size_t memory_;
    unsigned long long operations_;
    std::counting_semaphore<1024> slots_;
    std::string dummy_;
};

/// A fresh session token: 256 random bits as 64 lower-case hex digits.
std::string NewToken();
/// What the database keeps of a token or device identity: its BLAKE2b-256 digest in hex.
std::string SecretDigest(const std::string& secret);
/// A token as NewToken makes them (so malformed ones never reach the database).
bool LooksLikeToken(const std::string& text);

/// 3 to 32 letters, digits, '_', '-' or '.'.
bool ValidPlayerName(const std::string& name);
/// 8 to 1024 bytes.
bool ValidPassword(const std::string& password);
/// A device identity: 16 to 256 printable ASCII characters.
bool ValidDeviceId(const std::string& id);

/// Makes libsodium ready; false when it cannot start (no entropy source).
bool InitialiseCrypto();

} // namespace portolan::cloud
