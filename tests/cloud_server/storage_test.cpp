/*
 * Exercises the storage interface directly, without HTTP, once on SQLite and once on PostgreSQL.
 * SetUp makes a test database for the backend named by the parameter and opens it through its
 * address; the cases then create players and pass their ids to the session, device and data calls.
 * The expected results are the same for both, so the backends cannot drift apart unnoticed in case
 * folding, cap checks or atomic writes. A separate test needs no database and checks that failed
 * opens throw.
 */
#include <gtest/gtest.h>
#include <thread>

#include "storage.h"
#include "test_databases.h"

namespace portolan::cloud {
namespace {

using testing::PostgresUnderTest;
using testing::TestDatabase;

// The same cases run on both backends; PostgreSQL ones skip when no server was provided.
class StorageTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        bool postgres = GetParam() == "postgres";
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so db_ and storage_
        // are not used while null.
        if (postgres && PostgresUnderTest().empty()) GTEST_SKIP() << testing::kNoPostgres;
        db_ = std::make_unique<TestDatabase>(postgres);
        ASSERT_FALSE(db_->address().empty()) << db_->error();
        storage_ = OpenStorage(db_->address());
        ASSERT_EQ(storage_->Kind(), GetParam());
    }
    // A failed creation is reported with EXPECT, since ASSERT cannot be used in a function that
    // returns a value, and yields the id -1.
    int64_t NewPlayer(const std::string& name) {
        auto id = storage_->CreatePlayer(name, "hash-of-" + name);
        EXPECT_TRUE(id) << name;
        return id.value_or(-1);
    }

    // storage_ is declared after db_ and so destroyed first: the storage object goes before the
    // database it was opened on.
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<Storage> storage_;
};

TEST_P(StorageTest, NamesAreUniqueWithoutRegardToCase) {
    int64_t id = NewPlayer("Ahab");
    EXPECT_FALSE(storage_->CreatePlayer("ahab", "other"));
    auto found = storage_->FindPlayerByName("AHAB");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, id);
    EXPECT_EQ(found->name, "Ahab");
    EXPECT_EQ(found->passwordHash, "hash-of-Ahab");
    EXPECT_FALSE(storage_->FindPlayerByName("ishmael"));
    EXPECT_NE(NewPlayer("ishmael"), id);
}

TEST_P(StorageTest, SessionsAreFoundUntilSweptAfterExpiry) {
    int64_t id = NewPlayer("starbuck");
    storage_->AddSession("aaaa", id, 1000);
    storage_->AddSession("bbbb", id, 2000);
    auto s = storage_->FindSession("aaaa");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->playerId, id);
    EXPECT_EQ(s->expiresAt, 1000);
    EXPECT_FALSE(storage_->FindSession("cccc"));
    // A session whose expiry equals the given time is already swept: 1000 goes, 2000 stays, and
    // the return value counts the sessions removed.
    EXPECT_EQ(storage_->RemoveExpiredSessions(1000), 1);
    EXPECT_FALSE(storage_->FindSession("aaaa"));
    EXPECT_TRUE(storage_->FindSession("bbbb"));
}

TEST_P(StorageTest, DeviceLinksMoveOnlyWhenForced) {
    int64_t a = NewPlayer("queequeg"), b = NewPlayer("stubb");
    EXPECT_EQ(storage_->LinkDevice("dev", a, false), LinkOutcome::Linked);
    EXPECT_EQ(storage_->LinkDevice("dev", a, false), LinkOutcome::AlreadyLinked);
    EXPECT_EQ(storage_->LinkDevice("dev", b, false), LinkOutcome::LinkedElsewhere);
    EXPECT_EQ(storage_->FindPlayerByDevice("dev"), a);
    EXPECT_EQ(storage_->LinkDevice("dev", b, true), LinkOutcome::Linked);
    EXPECT_EQ(storage_->FindPlayerByDevice("dev"), b);
    EXPECT_FALSE(storage_->FindPlayerByDevice("other"));
    // A device login answers with the player's name as registered.
    EXPECT_EQ(storage_->PlayerName(b), "stubb");
    EXPECT_FALSE(storage_->PlayerName(b + 1000));
}

TEST_P(StorageTest, WritesReplaceOnlyTheNamedKeysOfTheirOwnPlayer) {
    int64_t a = NewPlayer("flask"), b = NewPlayer("pip");
    DataLimits limits;
    ASSERT_EQ(storage_->WriteUserData(a, {{"GameSave", "one"}, {"Extra", "x"}}, limits), WriteOutcome::Written);
    ASSERT_EQ(storage_->WriteUserData(b, {{"GameSave", "theirs"}}, limits), WriteOutcome::Written);
    ASSERT_EQ(storage_->WriteUserData(a, {{"GameSave", "two"}}, limits), WriteOutcome::Written);
    EXPECT_EQ(storage_->ReadUserData(a), (UserData{{"GameSave", "two"}, {"Extra", "x"}}));
    // std::nullopt as a value deletes the key; keys not named in the write stay.
    ASSERT_EQ(storage_->WriteUserData(a, {{"Extra", std::nullopt}}, limits), WriteOutcome::Written);
    EXPECT_EQ(storage_->ReadUserData(a), (UserData{{"GameSave", "two"}}));
    EXPECT_EQ(storage_->ReadUserData(b), (UserData{{"GameSave", "theirs"}}));
    // The sum of both ids plus 100 is beyond either, and an unknown player reads as empty data,
    // not as an error.
    EXPECT_TRUE(storage_->ReadUserData(b + a + 100).empty());
}

TEST_P(StorageTest, TextKeepsEveryByte) {
    int64_t a = NewPlayer("fedallah");
    std::string text = "quotes ' \" back\\slash \xC3\xA9\xE4\xB8\xAD newline\n tab\t";
    ASSERT_EQ(storage_->WriteUserData(a, {{"k\xC3\xA9y", text}}, DataLimits{}), WriteOutcome::Written);
    EXPECT_EQ(storage_->ReadUserData(a), (UserData{{"k\xC3\xA9y", text}}));
}

TEST_P(StorageTest, AWriteOverACapStoresNothing) {
    int64_t a = NewPlayer("daggoo");
    DataLimits limits{3, 100};
    ASSERT_EQ(storage_->WriteUserData(a, {{"a", "1"}, {"b", "2"}}, limits), WriteOutcome::Written);
    UserData before = storage_->ReadUserData(a);

    // One key too many, with a change to an existing key in the same write: none of it lands.
    EXPECT_EQ(storage_->WriteUserData(a, {{"a", "changed"}, {"c", "3"}, {"d", "4"}}, limits),
              WriteOutcome::TooManyKeys);
    EXPECT_EQ(storage_->ReadUserData(a), before);
    // Bytes count keys and values, in UTF-8 bytes: "b"+"2" + "a"+97 bytes = 100 fits, one more does not.
    std::string fill(96, 'x');
    EXPECT_EQ(storage_->WriteUserData(a, {{"a", fill + "\xC3\xA9"}}, limits), WriteOutcome::TooLarge);
    EXPECT_EQ(storage_->ReadUserData(a), before);
    // The stored pair b and 2 takes 2 bytes, the key a takes 1 and the value 96 + 1, exactly the
    // cap of 100.
    EXPECT_EQ(storage_->WriteUserData(a, {{"a", fill + "y"}}, limits), WriteOutcome::Written);
    // Removing keys makes room within the same write.
    EXPECT_EQ(storage_->WriteUserData(a, {{"a", std::nullopt}, {"c", "3"}, {"d", "4"}}, limits), WriteOutcome::Written);
    // b stays while a goes and c and d come, which makes 3 keys, the cap; counting the additions
    // before the removal would give 4 and refuse the write.
    EXPECT_EQ(storage_->ReadUserData(a), (UserData{{"b", "2"}, {"c", "3"}, {"d", "4"}}));
}

TEST_P(StorageTest, ConcurrentWritersOfOnePlayerNeverBreakTheCaps) {
    int64_t a = NewPlayer("tashtego");
    // The byte cap of 1 MiB is far out of reach, so only the key cap can refuse a writer.
    DataLimits limits{25, 1 << 20};
    // Eight writers each add five fresh keys at once; only whole writes may land and at most five fit.
    std::vector<std::thread> writers;
    std::atomic<int> written{0};
    for (int w = 0; w < 8; ++w)
        writers.emplace_back([&, w] {
            DataChanges changes;
            for (int k = 0; k < 5; ++k)
                changes["w" + std::to_string(w) + "k" + std::to_string(k)] = "v";
            if (storage_->WriteUserData(a, changes, limits) == WriteOutcome::Written) ++written;
        });
    for (auto& t : writers)
        t.join();
    // The writers offer 40 keys for 25 places, so five whole writes fit. Were the count and the
    // write not one atomic step, two writers could both see 20 keys and together leave 30.
    EXPECT_EQ(written.load(), 5);
    UserData data = storage_->ReadUserData(a);
    EXPECT_EQ(data.size(), 25u);
    for (int w = 0; w < 8; ++w) {
        int keys = 0;
        for (int k = 0; k < 5; ++k)
            keys += int(data.count("w" + std::to_string(w) + "k" + std::to_string(k)));
        EXPECT_TRUE(keys == 0 || keys == 5) << "writer " << w << " landed " << keys << " of 5 keys";
    }
}

TEST_P(StorageTest, DataOutlivesTheStorageObject) {
    int64_t a = NewPlayer("bulkington");
    ASSERT_EQ(storage_->WriteUserData(a, {{"GameSave", "kept"}}, DataLimits{}), WriteOutcome::Written);
    // Dropping the first object before opening the second means that the data can only come from
    // the database, not from anything the first held in memory.
    storage_.reset();
    storage_ = OpenStorage(db_->address());
    EXPECT_EQ(storage_->ReadUserData(a), (UserData{{"GameSave", "kept"}}));
    EXPECT_TRUE(storage_->FindPlayerByName("bulkington"));
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageTest, ::testing::Values("sqlite", "postgres"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

TEST(StorageOpen, UnreachableDatabasesThrow) {
    EXPECT_THROW(OpenStorage("/nonexistent-folder/sub/cloud.db"), StorageError);
    // connect_timeout bounds the attempt, so the test does not hang if nothing answers.
    EXPECT_THROW(OpenStorage("postgresql://nobody@127.0.0.1:1/none?connect_timeout=2"), StorageError);
}

} // namespace
} // namespace portolan::cloud
