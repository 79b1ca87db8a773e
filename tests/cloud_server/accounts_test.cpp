/*
 * Checks password hashing, token drawing and the rules for names and passwords by direct calls,
 * with no server running. The two tests that hash or draw tokens assert InitialiseCrypto before
 * anything else, while the rule test needs no set-up.
 */
#include <gtest/gtest.h>
#include <set>

#include "accounts.h"

namespace portolan::cloud {
namespace {

TEST(Accounts, PasswordsAreStoredAsArgon2idAndVerified) {
    ASSERT_TRUE(InitialiseCrypto());
    PasswordHasher hasher(8u << 20, 2, 2);
    std::string hash = hasher.Hash("correct horse");
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("correct horse"), std::string::npos);
    EXPECT_NE(hasher.Hash("correct horse"), hash) << "each hash has its own salt";
    EXPECT_TRUE(hasher.Verify(hash, "correct horse"));
    EXPECT_FALSE(hasher.Verify(hash, "correct horsE"));
    EXPECT_FALSE(hasher.Verify("garbage", "correct horse"));
}

TEST(Accounts, TokensAre256RandomBitsKeptOnlyAsDigests) {
    ASSERT_TRUE(InitialiseCrypto());
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string t = NewToken();
        EXPECT_TRUE(LooksLikeToken(t)) << t;
        EXPECT_TRUE(seen.insert(t).second);
    }
    std::string t = *seen.begin();
    EXPECT_EQ(SecretDigest(t), SecretDigest(t));
    EXPECT_NE(SecretDigest(t), t);
    EXPECT_EQ(SecretDigest(t).size(), 64u);
    EXPECT_FALSE(LooksLikeToken(std::string(63, 'a')));
    EXPECT_FALSE(LooksLikeToken(std::string(64, 'A')));
}

TEST(Accounts, NameAndPasswordRules) {
    // The names sit on both sides of the length edges: 2 characters fail and 3 pass, 32 pass and
    // 33 fail. The accented name is 5 bytes long, so its length cannot be what refuses it.
    struct Case {
        const char* name;
        bool ok;
    } names[] = {{"abc", true},
                 {"Ab_c-d.e9", true},
                 {"ab", false},
                 {"a b c", false},
                 {"\xC3\xA9t\xC3\xA9", false},
                 {"abcdefghijklmnopqrstuvwxyz012345", true},
                 {"abcdefghijklmnopqrstuvwxyz0123456", false}};
    for (const auto& c : names)
        EXPECT_EQ(ValidPlayerName(c.name), c.ok) << c.name;
    EXPECT_FALSE(ValidPassword("1234567"));
    EXPECT_TRUE(ValidPassword("12345678"));
    EXPECT_FALSE(ValidPassword(std::string(1025, 'x')));
}

} // namespace
} // namespace portolan::cloud
