// The statements that the header form's pages and a line save send must each read only the rows
// of their own document: on a database with many other documents, the planner's plan of every
// statement (those of the routines the save calls included) searches the document tables by key
// and never scans them or builds an automatic index over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "fINProdComponentTestSupport.h"
#include "suite/database/Rows.h"
#include "zembralokut/itemconversion/fProduction.h"

namespace ZEMBRALOKUT {
namespace {

// Holds copies, because the view and span given to the connection belong to the caller, while the
// plans are taken only after the whole run has ended.
struct Sent {
    std::string text;
    std::vector<sql::Value> params;
};

// Passes every statement on to the real connection and keeps it; routines registered through it
// run their own statements through it too.
class RecordingConnection final : public sql::Connection {
  public:
    explicit RecordingConnection(std::unique_ptr<sql::Connection> inner)
        : inner_(std::move(inner)) {}

    sql::Result Execute(std::string_view statement, std::span<const sql::Value> params) override {
        Keep(statement, params);
        return inner_->Execute(statement, params);
    }
    std::unique_ptr<sql::Cursor> Query(std::string_view statement,
                                       std::span<const sql::Value> params) override {
        Keep(statement, params);
        return inner_->Query(statement, params);
    }
    std::int64_t Changes() const override { return inner_->Changes(); }
    void Begin() override { inner_->Begin(); }
    void Commit() override { inner_->Commit(); }
    void Rollback() override { inner_->Rollback(); }
    bool InTransaction() const override { return inner_->InTransaction(); }
    // The connection that the inner one passes to the body is ignored and this recorder is passed
    // in its place. Without that, statements run inside a procedure would bypass Keep and their
    // plans would go unchecked.
    void RegisterProcedure(std::string name, sql::Procedure body) override {
        inner_->RegisterProcedure(
            std::move(name),
            [this, body](sql::Connection&, std::span<const sql::Value> a) { body(*this, a); });
    }
    void RegisterFunction(std::string name, int argCount, sql::ScalarFunction body) override {
        inner_->RegisterFunction(std::move(name), argCount,
                                 [this, body](sql::Connection&, std::span<const sql::Value> a) {
                                     return body(*this, a);
                                 });
    }
    std::string_view Backend() const override { return inner_->Backend(); }

    // Off by default, so that registering the routines and opening the forms' connection add
    // nothing to the list; the test turns it on just around the played script.
    bool recording = false;
    std::vector<Sent> sent;
    // Gives the plan checks a way around Keep. An EXPLAIN sent through the recorder while
    // recording is on would be added to sent, the very list the test walks.
    sql::Connection& Inner() { return *inner_; }

  private:
    void Keep(std::string_view statement, std::span<const sql::Value> params) {
        if (recording) sent.push_back({std::string(statement), {params.begin(), params.end()}});
    }
    std::unique_ptr<sql::Connection> inner_;
};

std::string Upper(std::string s) {
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The tables whose rows grow with the documents of the database.
bool Grows(const std::string& table) {
    // Names must be in upper case, since the comparison is exact and Aliases supplies upper-case
    // names. A table missing from this list can be scanned without a fault being reported.
    static const char* const tables[] = {"INTRANSDTL",          "INTRANSHDR",
                                         "INTRANSLOT",          "INTRANSLOTDTL",
                                         "INTRANSHDRAPPROVAL",  "INTRANSAPPROVALSET",
                                         "INTRANSFIFODTL",      "INTRANSSQ",
                                         "ZQADDITIONALREMARKS", "ZQADDITIONALREMARKSDETAIL",
                                         "INITEMBALANCE",       "INLOT"};
    return std::find(std::begin(tables), std::end(tables), table) != std::end(tables);
}

// The names a statement gives its tables ("from DBA.INTransDtl d", "join INItem i"), upper case.
std::map<std::string, std::string> Aliases(const std::string& text) {
    // The second group takes whatever word follows the table, so "FROM INTransHdr WHERE" yields
    // WHERE as if it were an alias. The keyword list below exists to reject such words.
    static const std::regex from(
        R"re((?:FROM|JOIN)\s+(?:"?DBA"?\.)?"?(\w+)"?(?:\s+(?:AS\s+)?"?(\w+)"?)?)re",
        std::regex::icase);
    static const char* const keywords[] = {"ON",    "WHERE", "LEFT",  "JOIN", "INNER", "ORDER",
                                           "GROUP", "CROSS", "LIMIT", "SET",  "UNION", "AS"};
    std::map<std::string, std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), from), end; it != end; ++it) {
        const std::string table = Upper((*it)[1]);
        // The table also maps to itself, because the plan shows the table's own name when the
        // statement gives it no alias.
        out[table] = table;
        const std::string alias = Upper((*it)[2]);
        if (!alias.empty() &&
            std::find(std::begin(keywords), std::end(keywords), alias) == std::end(keywords))
            out[alias] = table;
    }
    return out;
}

// What is wrong with a statement's plan: a scan of a growing table, or of a table the statement
// does not name (inside a view), or an automatic index; empty when it reads by key.
std::vector<std::string> PlanFaults(sql::Connection& c, const Sent& s) {
    const std::string upper = Upper(s.text);
    // A list that knows it has no rows sends a condition that is false by itself.
    if (upper.find("WHERE 1 = 0") != std::string::npos ||
        upper.find("(1 = 2)") != std::string::npos)
        return {};
    const auto aliases = Aliases(s.text);
    std::vector<std::string> faults;
    // EXPLAIN QUERY PLAN describes a statement without running it, so the recorded inserts and
    // updates can be examined without changing data again. The readable text is the last column of
    // each row.
    const sql::Result plan = c.Execute("EXPLAIN QUERY PLAN " + s.text, s.params);
    // Anchored at the start, so "SCAN d" matches and captures d, while "SEARCH d USING INDEX" does
    // not match and counts as a read by key.
    static const std::regex scan(R"(^SCAN (\w+))"),
        subquery(R"(^(?:CO-ROUTINE|MATERIALIZE) (\w+))");
    // A subquery's result is read whole by design; its own plan lines are checked.
    std::vector<std::string> subqueries;
    // The subquery names are gathered in a pass of their own, so the check below doesn't depend on
    // where their lines stand in the plan.
    for (const sql::Row& row : plan.rows) {
        const std::string detail = sql::AsText(row.back());
        std::smatch m;
        if (std::regex_search(detail, m, subquery)) subqueries.push_back(m[1]);
    }
    for (const sql::Row& row : plan.rows) {
        const std::string detail = sql::AsText(row.back());
        // Tested before the scan pattern, because SQLite reports an automatic index on a SEARCH
        // line, which that pattern would let through.
        if (detail.find("AUTOMATIC") != std::string::npos) faults.push_back(detail);
        std::smatch m;
        // SQLite writes "SCAN CONSTANT ROW" for a select without a table, so CONSTANT is not a
        // table name here.
        if (!std::regex_search(detail, m, scan) || m[1] == "CONSTANT" ||
            std::find(subqueries.begin(), subqueries.end(), m[1]) != subqueries.end())
            continue;
        // For "FROM INTransDtl d", a line "SCAN d" resolves through D to INTRANSDTL and is a
        // fault. A scan of an alias of INITEM passes, as that table is not in the growing list. A
        // name the statement never gave is a fault too.
        auto it = aliases.find(Upper(m[1]));
        if (it == aliases.end() || Grows(it->second)) faults.push_back(detail);
    }
    return faults;
}

// Builds the failure text: the statement followed by its plan lines, indented.
std::string Explain(sql::Connection& c, const Sent& s) {
    std::string out = s.text + "\n";
    for (const sql::Row& row : c.Execute("EXPLAIN QUERY PLAN " + s.text, s.params).rows)
        out += "  " + sql::AsText(row.back()) + "\n";
    return out;
}

class SavePlans : public ::testing::Test {
  protected:
    // Fills the database through the document's own connection, then reopens the same database
    // behind a recorder and makes that the connection the forms use.
    SavePlans() {
        sql::Connection& c = doc.Conn();
        rights::SetMask(c, "ADMIN", "fProduction", 0xFFFFFFFFu);
        doc.Fx().Insert("ZQTRTYPEUSERS", {{"TrType", "IC"}, {"LoginID", "ADMIN"}});
        c.Execute("UPDATE ZQTRType SET ApprovalSetID = 'AS1', SiteID = 'S1' WHERE TrType = 'IC'");
        c.Execute("INSERT INTO ZQApprovalSet (ID, Description) VALUES ('AS1', 'One approver')");
        c.Execute(
            "INSERT INTO ZQApprovalSetDtl (PK_, ID, FromAmount, ToAmount) VALUES "
            "(1, 'AS1', 0, 999999999)");
        // ADMIN is the only approver and the set covers amounts from 0 to 999999999, which fits
        // the single approval row the script checks for after the save.
        c.Execute(
            "INSERT INTO ZQApprovalSetUser (PK_, ApproverNo, ApproverID, GroupNo) VALUES "
            "(1, 1, 'ADMIN', 1)");
        c.Execute(
            "UPDATE INTransHdr SET TransCode = 7, TrDate = ?, Saved_ = 1, EntryStatus = 'N' "
            "WHERE Sys = 1",
            {values::Date::Today()});
        // Left open on purpose: each use appends the upper limit and the closing parenthesis, so
        // seq + "200)" counts from 1 to 200.
        const std::string seq =
            "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < ";
        // The document's 30 lines, and 200 other documents of 20 lines each.
        c.Execute(database::detail::InsertSelect("INTRANSHDR",
                                                 {{"SiteID", "'S1'"},
                                                  {"Sys", "n + 1"},
                                                  {"TransCode", "7"},
                                                  {"TRType", "'IC'"},
                                                  {"TrNo", "'IC-' || n"},
                                                  {"PeriodID", "1"},
                                                  {"EntityID", "'E1'"}},
                                                 "FROM seq", seq + "200)"));
        c.Execute(database::detail::InsertSelect(
            "INTRANSDTL",
            {{"SiteID", "'S1'"},
             {"Sys", "CASE WHEN n <= 30 THEN 1 ELSE 2 + (n - 31) / 20 END"},
             {"LineNo", "CASE WHEN n <= 30 THEN n ELSE (n - 31) % 20 + 1 END"},
             {"TransCode", "8"},
             {"ItemID", "'NUT'"},
             {"PeriodID", "1"},
             {"LocationID", "'L1'"},
             {"UnitID", "'PCS'"},
             {"QT", "1"},
             {"QTY", "1"},
             {"COGSUnit", "5"}},
            "FROM seq", seq + "4030)"));
        FENTU::GLO.CCY1 = "IDR";
        FENTU::GLO.CURRENTENTITYID = "E1";
        FENTU::GLO.INTRTYPE = "IC";
        FENTU::GLO.IMMEDIATEAPPROVE = 0;
        FENTU::CloseConnection();
        auto recording =
            std::make_unique<RecordingConnection>(database::OpenSuiteDatabase(Path(c)));
        // The plain pointer is taken before the move below gives ownership to FENTU. It may be
        // used only while that connection stays open.
        recorder = recording.get();
        // Registered on the recorder and not on the inner connection, so that each body is wrapped
        // and its statements are recorded.
        database::RegisterSuiteRoutines(*recorder);
        FENTU::UseConnection(std::move(recording));
    }
    static std::string Path(sql::Connection& c) {
        return sql::AsText(c.Execute("PRAGMA database_list").rows.at(0).at(2));
    }

    component_test::ProductionDocument doc;
    RecordingConnection* recorder = nullptr;
};

// Plays one line change from the header form, then checks the plan of each statement recorded on
// the way. The two SQL checks in the script show that the quantity was stored and that one
// approval row exists.
TEST_F(SavePlans, PagesAndALineSaveSearchTheirDocumentByKey) {
    recorder->recording = true;
    INT4.Clear();
    INT4.SiteID = "S1";
    INT4.Sys = 1;
    FENTU::GLOBALREQUEST = FENTU::ChangeRecord;
    const auto transcript = component_test::Play(
        "window \"Item Conversion -Record Will Be Changed\"\n"
        "select LIST 1\npress CHANGE\nwindow \"Update Product Components\"\n"
        "type INT2:QT \"3\"\npress OK\n"
        "window \"Item Conversion -Record Will Be Changed\"\n"
        "check sql \"select QT from DBA.INTransDtl where SiteID = 'S1' and Sys = 1 and "
        "LineNo = 1\" 3\n"
        "check sql \"select count(*) from DBA.INTransHdrApproval where SiteID = 'S1' and "
        "Sys = 1\" 1\n"
        "close\nexpect message \"Are you sure you want to cancel?\"\nanswer Yes\n",
        [] { fProduction(0); });
    recorder->recording = false;

    sql::Connection& c = recorder->Inner();
    // Guards against an empty success: if the script stopped sending the line list or the approver
    // rebuild, the loop would find no faults simply because it had nothing to look at.
    bool pageSeen = false, rebuildSeen = false;
    for (const Sent& s : recorder->sent) {
        const std::string upper = Upper(s.text);
        // Procedure calls are not statements the planner can explain. Nothing is lost by skipping
        // them, since the statements inside the procedures were recorded separately.
        if (upper.rfind("NORESULTCALL", 0) == 0 || upper.rfind("CALL ", 0) == 0) continue;
        pageSeen |= upper.find("INT2.\"QTY2\"") != std::string::npos;  // the line list
        rebuildSeen |= upper.find("INSERT INTO INTRANSHDRAPPROVAL") != std::string::npos;
        EXPECT_TRUE(PlanFaults(c, s).empty()) << Explain(c, s);
    }
    EXPECT_TRUE(pageSeen && rebuildSeen) << "the pages and the approver rebuild were sent";
}

// Tests the checker itself, with one statement it must reject and one it must accept.
TEST_F(SavePlans, AJoinToAGroupedViewIsCaught) {
    // The form of statement that reads every document's lines to answer for one.
    const Sent joined{
        "SELECT v.TotalValue FROM INTransHdr h LEFT JOIN (SELECT SiteID, Sys, sum(QTY) AS "
        "TotalValue FROM INTransDtl GROUP BY SiteID, Sys) v ON v.SiteID = h.SiteID AND v.Sys = "
        "h.Sys WHERE h.SiteID = ? AND h.Sys = ?",
        {std::string("S1"), std::int64_t{1}}};
    // The inner select groups INTransDtl with no key of its own. GROUP after the table name is
    // dropped as a keyword, so the table stands under its own name and a scan of it is reported.
    EXPECT_FALSE(PlanFaults(recorder->Inner(), joined).empty())
        << Explain(recorder->Inner(), joined);
    // Here SiteID and Sys restrict the view directly, and the plan must show no fault. The pair
    // proves that PlanFaults tells the two forms apart.
    const Sent keyed{"SELECT TotalValue FROM VSUMINTRANSDTL2 WHERE SiteID = ? AND Sys = ?",
                     {std::string("S1"), std::int64_t{1}}};
    EXPECT_TRUE(PlanFaults(recorder->Inner(), keyed).empty()) << Explain(recorder->Inner(), keyed);
}

}  // namespace
}  // namespace ZEMBRALOKUT
