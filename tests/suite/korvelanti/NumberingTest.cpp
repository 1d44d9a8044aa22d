// Document numbers: their form per type and period, the skip over numbers typed by hand, the
// limits, and uniqueness when threads of one process and several processes draw at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <barrier>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ServiceDatabase.h"
#include "suite/korvelanti/Numbering.h"

namespace {

using KORVELANTI::INGETNEWTRNO;

class Numbering : public ::testing::Test {
  protected:
    // A period with a StartDate is numbered by that date's year and month, so 202401 gives 2401.
    // Period 7 has none and puts its own number into the stem instead.
    Numbering() {
        db.Fx()
            .Period(202401, 0, {{"StartDate", values::Date::FromYmd(2024, 1, 1)}})
            .Period(202402, 0, {{"StartDate", values::Date::FromYmd(2024, 2, 1)}})
            .Period(7);  // kept by number only
    }
    korvelanti_test::ServiceDatabase db;
};

// The numbers 1..n under a stem, in order.
std::vector<std::string> Expected(const std::string& stem, int n) {
    // Pads to four digits and leaves longer numbers as they are: 7 gives 0007, 10000 stays 10000.
    // The min keeps the unsigned subtraction from wrapping round when there are more than four
    // digits.
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) {
        std::string digits = std::to_string(i);
        out.push_back(stem + std::string(4 - std::min<std::size_t>(4, digits.size()), '0') +
                      digits);
    }
    return out;
}

TEST_F(Numbering, NumbersRunPerTypeAndMonth) {
    EXPECT_EQ(INGETNEWTRNO("IC", 202401), "IC-2401-0001");
    EXPECT_EQ(INGETNEWTRNO("IC", 202401), "IC-2401-0002");
    // The padding is trimmed before the stem is built, so this draw continues the same sequence at
    // 3 instead of starting another.
    EXPECT_EQ(INGETNEWTRNO("IC   ", 202401), "IC-2401-0003");  // STRING(5) type, padded
    EXPECT_EQ(INGETNEWTRNO("ADJ+", 202401), "ADJ+-2401-0001");
    EXPECT_EQ(INGETNEWTRNO("IC", 202402), "IC-2402-0001");
    EXPECT_EQ(INGETNEWTRNO("IC", 7), "IC-7-0001");
    EXPECT_EQ(INGETNEWTRNO("ADJM+", 202401), "ADJM+-2401-0001");  // the widest type: 15
    // The draws for other types and periods in between have not moved this counter on from 3.
    EXPECT_EQ(INGETNEWTRNO("IC", 202401), "IC-2401-0004");
}

TEST_F(Numbering, NumbersThatDocumentsAlreadyCarryAreSkipped) {
    // Typed by hand, on another site too.
    db.Fx().Header("S1", 1, {{"TrNo", "IC-2401-0002"}}).Header("S2", 1, {{"TrNo", "IC-2401-0003"}});
    db.Fx().Header("S2", 2, {{"TrNo", "IC-2401-0005"}});
    // The counter steps past each number that a document on either site holds: 1 is free, 2 and 3
    // are taken so 4 follows, and 5 is taken so 6 follows.
    EXPECT_EQ(INGETNEWTRNO("IC", 202401), "IC-2401-0001");
    EXPECT_EQ(INGETNEWTRNO("IC", 202401), "IC-2401-0004");
    EXPECT_EQ(INGETNEWTRNO("IC", 202401), "IC-2401-0006");
}

TEST_F(Numbering, ANumberDrawnInARolledBackSaveIsDrawnAgain) {
    sql::Connection& c = FENTU::Connection();
    // The draw joins the transaction that the caller has open, so the rollback takes the counter's
    // step back along with the rest of the save.
    c.Begin();
    EXPECT_EQ(INGETNEWTRNO("IC", 202401), "IC-2401-0001");
    c.Rollback();
    EXPECT_EQ(INGETNEWTRNO("IC", 202401), "IC-2401-0001");
}

TEST_F(Numbering, SequencesGrowPastFourDigitsWhileTheNumberFits) {
    // These two draws create the counter rows that the UPDATE below sets to 9999.
    INGETNEWTRNO("IC", 202401);
    INGETNEWTRNO("ADJM+", 202401);
    db.Conn().Execute("UPDATE ZQTRNoCounter SET LastNo = 9999");
    // IC-2401-10000 has 13 characters and fits; ADJM+-2401-10000 would have 16, one more than the
    // 15 of the widest number.
    EXPECT_EQ(INGETNEWTRNO("IC", 202401), "IC-2401-10000");
    EXPECT_THROW(INGETNEWTRNO("ADJM+", 202401), std::runtime_error);
    // The failed draw left the counter where it was.
    EXPECT_EQ(
        sql::AsInt(db.Conn().Scalar("SELECT LastNo FROM ZQTRNoCounter WHERE Stem = 'ADJM+-2401-'")),
        9999);
}

TEST_F(Numbering, RefusesWhatCannotBeNumbered) {
    EXPECT_THROW(INGETNEWTRNO("", 202401), std::runtime_error);
    EXPECT_THROW(INGETNEWTRNO("     ", 202401), std::runtime_error);
    try {
        INGETNEWTRNO("IC", 209912);
        // Without this line the test would pass if no exception came, since the message is checked
        // only in the catch.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Period 209912 does not exist");
    }
    EXPECT_THROW(INGETNEWTRNO("TOOLONG", 202401), std::runtime_error);
}

TEST_F(Numbering, TwoThreadsDrawingAtOnceNeverShareANumber) {
    constexpr int kEach = 50;
    std::vector<std::string> drawn[2];
    // Each thread writes only to its own slot, and the slots are read after the join, so no lock
    // is needed. An exception that left the thread function would end the whole process, hence the
    // text kept here.
    std::string errors[2];
    korvelanti_test::UseDatabaseFile(db.Path(), /*dawdle=*/true);
    // Holds each thread until both have arrived, so that their draws overlap.
    std::barrier start(2);
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            try {
                for (int i = 0; i < kEach; ++i) drawn[t].push_back(INGETNEWTRNO("IC", 202401));
            } catch (const std::exception& e) {
                errors[t] = e.what();
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    std::vector<std::string> all = drawn[0];
    all.insert(all.end(), drawn[1].begin(), drawn[1].end());
    std::sort(all.begin(), all.end());
    // Equality with 1 to 100 proves more than uniqueness: a number skipped under contention would
    // fail as well. Sorting as text works because all of them have four digits.
    EXPECT_EQ(all, Expected("IC-2401-", 2 * kEach));
}

// Each child draws its numbers on its own connection and writes them, one a line, to a pipe.
TEST(NumberingProcesses, TwoProcessesDrawingAtOnceNeverShareANumber) {
    constexpr int kEach = 50;
    const std::string path = korvelanti_test::ScratchPath();
    {
        // The block closes the fixture's own connection before the fork; the file with its period
        // stays behind for the children.
        database::Fixture fx(path);
        fx.Period(202401, 0, {{"StartDate", values::Date::FromYmd(2024, 1, 1)}});
    }
    // No connection of this process may be open when it forks.
    FENTU::CloseConnection();

    // Nothing is ever written to this pipe; it serves as a starting signal, since a read returns 0
    // only when every write end is closed.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<std::pair<pid_t, int>> children;
    for (int p = 0; p < 2; ++p) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(out[0]);
            ::close(go[1]);
            // The child has just closed its own copy of the write end; had it kept it, this read
            // would wait forever.
            char c;
            while (::read(go[0], &c, 1) > 0) {
            }  // the parent closes its end to start both at once
            korvelanti_test::UseDatabaseFile(path, /*dawdle=*/true);
            int status = 0;
            try {
                for (int i = 0; i < kEach; ++i) {
                    std::string line = INGETNEWTRNO("IC", 202401) + "\n";
                    if (::write(out[1], line.data(), line.size()) < 0) status = 2;
                }
            } catch (const std::exception& e) {
                // The error goes down the same pipe as the numbers, so the parent can show it when
                // the exit status is not 0.
                std::string line = std::string("error: ") + e.what() + "\n";
                (void)!::write(out[1], line.data(), line.size());
                status = 1;
            }
            ::_exit(status);
        }
        ::close(out[1]);
        children.emplace_back(pid, out[0]);
    }
    ::close(go[0]);
    ::close(go[1]);

    std::vector<std::string> all;
    for (auto [pid, fd] : children) {
        std::string text;
        char buffer[512];
        // Reads until the child's end closes, and only then waits for the child: the other way
        // round, a child blocked on a full pipe would never exit.
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
        ::close(fd);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
        for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
            all.push_back(text.substr(at, nl - at));
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, Expected("IC-2401-", 2 * kEach));
    // SQLite may leave the two side files of its write-ahead log next to the database; removing
    // one that does not exist is no error.
    for (auto suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

}  // namespace
