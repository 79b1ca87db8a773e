/*
 * Hashes and checks passwords, makes session tokens, digests secrets for storage and tests the
 * form of names, passwords, tokens and device ids. InitialiseCrypto has to succeed before the rest
 * is used, even before a PasswordHasher is constructed, since its constructor already hashes. Hash
 * and Verify share one set of slots that limits how many run at once.
 */
#include "accounts.h"

#include <algorithm>
#include <sodium.h>
#include <stdexcept>
#include <vector>

namespace portolan::cloud {

bool InitialiseCrypto() {
    // sodium_init gives 0 the first time, 1 when already initialised and -1 on failure, so
    // repeated calls succeed.
    return sodium_init() >= 0;
}

// The clamp keeps at least one slot, as with none the Hash call in this constructor would wait
// forever; 5000 becomes 1024, the semaphore's maximum.
PasswordHasher::PasswordHasher(size_t memoryBytes, unsigned long long operations, int parallel)
    : memory_(memoryBytes), operations_(operations), slots_(std::clamp(parallel, 1, 1024)) {
    dummy_ = Hash("not a password anyone has");
}

std::string PasswordHasher::Hash(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    slots_.acquire();
    int rc = crypto_pwhash_str_alg(out, password.data(), password.size(), operations_, memory_,
                                   crypto_pwhash_ALG_ARGON2ID13);
    // Released before the throw, so a failed hash does not lose its slot.
    slots_.release();
    if (rc != 0) throw std::runtime_error("password hashing ran out of memory");
    return out;
}

// The cost is read from the encoded hash, not from this object, so hashes made with other settings
// still verify. A malformed hash or lack of memory also gives false.
bool PasswordHasher::Verify(const std::string& encodedHash, const std::string& password) {
    slots_.acquire();
    int rc = crypto_pwhash_str_verify(encodedHash.c_str(), password.data(), password.size());
    slots_.release();
    return rc == 0;
}

void PasswordHasher::VerifyNothing(const std::string& password) {
    Verify(dummy_, password);
}

namespace {
std::string Hex(const unsigned char* bytes, size_t n) {
    // One char more for the terminator sodium_bin2hex writes: 32 bytes need 65 chars, and 64 are
    // returned.
    std::vector<char> text(n * 2 + 1);
    sodium_bin2hex(text.data(), text.size(), bytes, n);
    return std::string(text.data(), n * 2);
}
} // namespace

std::string NewToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string SecretDigest(const std::string& secret) {
    unsigned char digest[32];
    // No key is used, so equal secrets give equal digests and can be looked up by them.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       nullptr, 0);
    return Hex(digest, sizeof digest);
}

bool LooksLikeToken(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool ValidPlayerName(const std::string& name) {
    if (name.size() < 3 || name.size() > 32) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

bool ValidPassword(const std::string& password) {
    return password.size() >= 8 && password.size() <= 1024;
}

bool ValidDeviceId(const std::string& id) {
    if (id.size() < 16 || id.size() > 256) return false;
    // Excludes the space. Bytes above 127 fail whether char is signed or not.
    return std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 127; });
}

} // namespace portolan::cloud
