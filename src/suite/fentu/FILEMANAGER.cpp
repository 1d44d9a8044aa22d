// File manager statements: every column list and key condition is built from the table's
// description, every value is bound. Key order puts empty dates and times (nulls) first, the
// same on every backend.
#include "suite/fentu/FILEMANAGER.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <stdexcept>

#include "platform/sql/Connection.h"
#include "platform/sql/Literal.h"
#include "platform/window/Prompts.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Dependents.h"
#include "suite/fentu/ERRORCLASS.h"
#include "suite/fentu/Globals.h"

namespace FENTU {
namespace {

// Bounds the loop in AllocateAndStore: when the fifth number is refused as well, the error is
// reported.
constexpr int kAllocationAttempts = 5;

// Another user's save held the database past the wait: the user chooses whether to try again.
// Inside a transaction the caller's whole operation must be tried again, not this statement.
bool RetryWhenBusy(const std::exception& e) {
    const auto* failure = dynamic_cast<const sql::SqlError*>(&e);
    // Errors other than a busy database are not worth a question, so they go straight on to
    // Failed.
    if (!failure || !failure->Busy() || Connection().InTransaction()) return false;
    return window::CurrentPrompter().Message(e.what(), "Database Busy", window::Icon::Exclamation,
                                             window::BUTTON_RETRY + window::BUTTON_CANCEL,
                                             window::BUTTON_RETRY) == window::BUTTON_RETRY;
}

// A document's state, set only by the operation that sets it (posting, approval, voiding,
// closing, processing), never by a window writing its buffer back.
constexpr std::string_view kStateColumns[] = {"Approved", "Posted", "Void_",
                                              "Process",  "RO_",    "Closed"};
// The tables whose rows are documents with such a state: headers and count orders.
constexpr std::string_view kDocumentTables[] = {"INTRANSHDR", "INCOUNTORDER"};

std::string Column(const data::TableDesc& d, int field) {
    return sql::QuotedName(d.fields[field].name);
}

std::string Table(const data::TableDesc& d) { return sql::QuotedName(d.sqlName); }

// Columns come in the order of the description, so column i of a result row is field i. SetValues,
// the insert's value list and Next's row[f] rely on that.
std::string SelectList(const data::TableDesc& d) {
    std::string out;
    for (int i = 0; i < static_cast<int>(d.fields.size()); ++i)
        out += (i ? ", " : "") + Column(d, i);
    return out;
}

// "a = ? AND b IS NULL": a null (an empty date) matches only a null.
std::string Equal(const data::TableDesc& d, const std::vector<int>& fields,
                  const std::vector<sql::Value>& values, std::vector<sql::Value>& params,
                  std::size_t count) {
    // Only values that are not null add a parameter: (5, null) gives "a = ? AND b IS NULL" with
    // the one parameter 5. Parameters are appended in the order of their marks, so a caller must
    // build its clauses in the order they stand in the statement. A count below the number of
    // fields compares the leading columns only, as After needs.
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (!out.empty()) out += " AND ";
        if (sql::IsNull(values[i])) {
            out += Column(d, fields[i]) + " IS NULL";
        } else {
            out += Column(d, fields[i]) + " = ?";
            params.push_back(values[i]);
        }
    }
    return out;
}

// Rows after (strict) or at-or-after the position `values` in the order of `fields`, nulls
// lowest: (f0 > v0) OR (f0 = v0 AND f1 > v1) OR ... [OR all equal]. A leading bound on the first
// column lets the index do the seeking.
std::string After(const data::TableDesc& d, const std::vector<int>& fields,
                  const std::vector<sql::Value>& values, bool strict,
                  std::vector<sql::Value>& params) {
    // For values (3, 7) on columns a and b, not strict, the result is a >= ? AND ((a > ?) OR (a =
    // ? AND b > ?) OR (a = ? AND b = ?)) with the parameters 3, 3, 3, 7, 3, 7. The number of
    // values, not of fields, sets the depth, so a position may cover just the first columns of the
    // order. There must be at least one value.
    const std::size_t n = values.size();
    std::string out;
    // With a null in first place there is no lower bound to give: nulls sort lowest, and a
    // comparison with null would reject each row.
    if (!sql::IsNull(values[0])) {
        out = Column(d, fields[0]) + " >= ? AND ";
        params.push_back(values[0]);
    }
    std::string any;
    for (std::size_t k = 0; k < n; ++k) {
        std::string term;
        if (k > 0) term = Equal(d, fields, values, params, k) + " AND ";
        // Whatever is not null comes after a null, while "> ?" bound to a null would match
        // nothing.
        if (sql::IsNull(values[k])) {
            term += Column(d, fields[k]) + " IS NOT NULL";
        } else {
            term += Column(d, fields[k]) + " > ?";
            params.push_back(values[k]);
        }
        any += (any.empty() ? "(" : " OR (") + term + ")";
    }
    if (!strict) any += " OR (" + Equal(d, fields, values, params, n) + ")";
    return out + "(" + any + ")";
}

// The order must agree with After, which treats nulls as lowest. With nulls sorted last, a walk
// would pass over rows between two pages.
std::string OrderBy(const data::TableDesc& d, const std::vector<int>& fields) {
    std::string out;
    for (int f : fields)
        out += (out.empty() ? " ORDER BY " : ", ") + Column(d, f) + " ASC NULLS FIRST";
    return out;
}

int FieldOf(const data::TableDesc& d, std::string_view name) {
    auto i = d.FieldIndex(name);
    assert(i && "a key names a column the description does not have");
    return i ? *i : 0;
}

// DoFetch and StartSet call this outside their try blocks, so an unknown key name reaches the
// caller as an exception and not as an error code.
const data::KeyDesc& KeyOf(const data::TableDesc& d, std::string_view keyName) {
    const data::KeyDesc* k = d.Key(keyName);
    if (!k)
        throw std::invalid_argument(std::string(d.name) + " has no key " + std::string(keyName));
    return *k;
}

}  // namespace

FILEMANAGER::FILEMANAGER(data::RecordRef buffer) : buffer_(buffer) {
    if (const data::KeyDesc* pk = Desc().PrimaryKey()) {
        primaryFields_ = Fields(*pk);
    } else {
        // A table without a unique key is identified by all its columns: rows that tie on a
        // key then keep one order, and paging past them skips none.
        for (int f = 0; f < static_cast<int>(Desc().fields.size()); ++f)
            primaryFields_.push_back(f);
    }
    // Documents and the buffers over them count `Sys` per site.
    std::string_view base = Desc().aliasOf.empty() ? Desc().name : Desc().aliasOf;
    // SetAutoNumber checks that the column is in primaryFields_, so this has to come after they
    // are filled.
    if (base == "INTRANSHDR" && Desc().FieldIndex("Sys")) SetAutoNumber("Sys");
    // An alias is judged by the table it stands for. For other tables stateFields_ stays empty, so
    // updates write all changed columns and deletes do not check the state.
    if (std::find(std::begin(kDocumentTables), std::end(kDocumentTables), base) !=
        std::end(kDocumentTables))
        for (std::string_view column : kStateColumns)
            if (auto f = Desc().FieldIndex(column)) stateFields_.push_back(*f);
}

bool FILEMANAGER::IsStateColumn(int field) const {
    return std::find(stateFields_.begin(), stateFields_.end(), field) != stateFields_.end();
}

// The key is kept apart from the buffer, so that a write still finds the row after a key field was
// edited. The copy of the values is what UpdateWhere compares with to find the changed columns.
void FILEMANAGER::RememberRead() {
    savedKey_ = PrimaryKeyValues();
    asRead_ = buffer_.Values();
}

// After a write the stored row holds the buffer's columns, except the state columns, which the
// write left as they were.
void FILEMANAGER::RememberWritten() {
    Values now = buffer_.Values();
    // If the buffer's Posted went from 0 to 1, the update did not write it, so the copy keeps 0
    // and AsRead goes on returning the value that was read. Without an earlier copy the buffer's
    // values are taken as they are.
    if (asRead_ && asRead_->size() == now.size())
        for (int f : stateFields_) now[static_cast<std::size_t>(f)] = (*asRead_)[f];
    savedKey_ = PrimaryKeyValues();
    asRead_ = std::move(now);
}

// Works only for a row read or written through this manager; TakeStored falls back on the buffer's
// key instead.
int FILEMANAGER::TakeStoredState() {
    if (!savedKey_) return errorCode_ = RecordNotFound;
    return TakeStoredFields(stateFields_);
}

int FILEMANAGER::TakeStored(std::initializer_list<std::string_view> columns) {
    std::vector<int> fields;
    for (std::string_view column : columns) fields.push_back(FieldOf(Desc(), column));
    return TakeStoredFields(fields);
}

// The value goes into the buffer and into the copy of the read row, so the next update sees no
// change in this column and leaves it out. The copy takes what Get returns, so that both sides
// compare equal in the form the buffer holds.
void FILEMANAGER::TakeStoredValue(std::string_view column, const sql::Value& value) {
    const int f = FieldOf(Desc(), column);
    buffer_.Set(f, value);
    if (asRead_) (*asRead_)[static_cast<std::size_t>(f)] = buffer_.Get(f);
}

// From the row last read or written here, else the row the buffer's key names.
int FILEMANAGER::TakeStoredFields(const std::vector<int>& fields) {
    // Tables without state columns arrive here with an empty list, which succeeds without a query.
    if (fields.empty()) return Succeeded();
    const Values key = savedKey_ ? *savedKey_ : PrimaryKeyValues();
    std::string list;
    for (int f : fields) list += (list.empty() ? "" : ", ") + Column(Desc(), f);
    std::vector<sql::Value> params;
    std::string statement = "SELECT " + list + " FROM " + Table(Desc()) + " WHERE " +
                            Equal(Desc(), primaryFields_, key, params, key.size());
    try {
        sql::Result r = Connection().Execute(statement, params);
        if (r.rows.empty()) return errorCode_ = RecordNotFound;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            buffer_.Set(fields[i], r.rows.front()[i]);
            if (asRead_) (*asRead_)[static_cast<std::size_t>(fields[i])] = buffer_.Get(fields[i]);
        }
    } catch (const std::exception& e) {
        return Failed(e, false);
    }
    return Succeeded();
}

// Null stands for an unknown column and for no row read as well as for an empty value; the caller
// cannot tell these apart.
sql::Value FILEMANAGER::AsRead(std::string_view column) const {
    auto f = Desc().FieldIndex(column);
    if (!f || !asRead_) return sql::Null{};
    return (*asRead_)[static_cast<std::size_t>(*f)];
}

// Answers true whenever it cannot vouch for the state: no row read, the row gone or the query
// failed. A failed query also leaves FileSystemErr in errorCode_, by which DeleteWhere tells it
// from a real change.
bool FILEMANAGER::StateMovedSinceRead() {
    if (!asRead_ || !savedKey_) return true;
    if (stateFields_.empty()) return false;
    std::string list;
    for (int f : stateFields_) list += (list.empty() ? "" : ", ") + Column(Desc(), f);
    std::vector<sql::Value> params;
    std::string statement = "SELECT " + list + " FROM " + Table(Desc()) + " WHERE " +
                            Equal(Desc(), primaryFields_, *savedKey_, params, savedKey_->size());
    try {
        sql::Result r = Connection().Execute(statement, params);
        if (r.rows.empty()) return true;
        for (std::size_t i = 0; i < stateFields_.size(); ++i) {
            // An empty flag reads as 0, however the row was stored.
            const sql::Value& stored = r.rows.front()[i];
            const sql::Value& read = (*asRead_)[static_cast<std::size_t>(stateFields_[i])];
            const std::int64_t a = sql::IsNull(stored) ? 0 : sql::AsInt(stored);
            const std::int64_t b = sql::IsNull(read) ? 0 : sql::AsInt(read);
            if (a != b) return true;
        }
    } catch (const std::exception& e) {
        Failed(e, false);
        return true;
    }
    return false;
}

ERRORCLASS& FILEMANAGER::Errors() const { return errors_ ? *errors_ : DefaultErrors(); }

std::vector<int> FILEMANAGER::Fields(const data::KeyDesc& key) const {
    std::vector<int> out;
    for (auto c : key.Columns()) out.push_back(FieldOf(Desc(), c));
    return out;
}

FILEMANAGER::Values FILEMANAGER::ValuesOf(const std::vector<int>& fields) const {
    Values out;
    for (int f : fields) out.push_back(buffer_.Get(f));
    return out;
}

FILEMANAGER::Values FILEMANAGER::PrimaryKeyValues() const { return ValuesOf(primaryFields_); }

// Code and text are recorded either way; `show` only picks which call of the reporter gets them.
// The code is returned so that a caller can leave with it in one statement.
int FILEMANAGER::Failed(const std::exception& e, bool show) {
    errorCode_ = FileSystemErr;
    errorText_ = e.what();
    if (show)
        Errors().StopOnError(errorCode_, errorText_, Desc().name);
    else
        Errors().NoteError(errorCode_, errorText_, Desc().name);
    return errorCode_;
}

int FILEMANAGER::Succeeded() {
    errorCode_ = Level_Benign;
    errorText_.clear();
    return Level_Benign;
}

// --- Open and close ---------------------------------------------------------------------------

int FILEMANAGER::Open() {
    // Opens are counted, and only the first one tests the table. The probe names each described
    // column but returns no rows, so a missing table or column shows up here and not in the middle
    // of work. A failure leaves the count at 0, and the next Open tries again.
    if (openCount_ == 0) {
        try {
            std::string probe =
                "SELECT " + SelectList(Desc()) + " FROM " + Table(Desc()) + " WHERE 1 = 0";
            // A probe is remembered only after it ran without an error.
            if (!Probed(probe)) {
                Connection().Execute(probe);
                RememberProbe(std::move(probe));
            }
        } catch (const std::exception& e) {
            return Failed(e, true);
        }
    }
    ++openCount_;
    return Succeeded();
}

void FILEMANAGER::Close() {
    // A Close without an Open is ignored, so the count cannot fall below 0.
    if (openCount_ == 0) return;
    // The last Close drops the walk and its rows. The key and copy of the row last read stay, as
    // does a primed key, so CancelAutoInc still works afterwards.
    if (--openCount_ == 0) {
        mode_ = Mode::None;
        page_.clear();
        rows_.clear();
    }
}

// --- Fetch by key -----------------------------------------------------------------------------

int FILEMANAGER::Fetch(std::string_view keyName) { return DoFetch(keyName, true); }
int FILEMANAGER::TryFetch(std::string_view keyName) { return DoFetch(keyName, false); }

int FILEMANAGER::DoFetch(std::string_view keyName, bool show) {
    const data::KeyDesc& key = KeyOf(Desc(), keyName);
    std::vector<int> fields = Fields(key);
    // The buffer's present values are the search key, so the caller fills the key fields before
    // the call.
    Values values = ValuesOf(fields);
    std::vector<sql::Value> params;
    // Where several rows share the key, the first in primary key order is taken, so the answer
    // does not depend on the backend's plan.
    std::string statement = "SELECT " + SelectList(Desc()) + " FROM " + Table(Desc()) + " WHERE " +
                            Equal(Desc(), fields, values, params, fields.size()) +
                            OrderBy(Desc(), primaryFields_) + " LIMIT 1";
    try {
        sql::Result r = Connection().Execute(statement, params);
        // Not finding a row is an ordinary answer: nothing is reported, and the buffer and the
        // remembered row stay as they were.
        if (r.rows.empty()) {
            errorCode_ = RecordNotFound;
            errorText_ = "Record Not Found";
            return RecordNotFound;
        }
        buffer_.SetValues(r.rows.front());
        RememberRead();
    } catch (const std::exception& e) {
        return Failed(e, show);
    }
    return Succeeded();
}

// --- Walking a key ----------------------------------------------------------------------------

void FILEMANAGER::Set(std::string_view keyName) { StartSet(keyName, 0, true); }

// Set starts at the buffer's key values and runs on to the end of the key. SetRange holds the
// first `prefixColumns` columns to the buffer's values and starts at the first such row; with 0 it
// walks the whole table.
void FILEMANAGER::SetRange(std::string_view keyName, int prefixColumns) {
    StartSet(keyName, prefixColumns, false);
}

void FILEMANAGER::StartSet(std::string_view keyName, int prefixColumns, bool fromBuffer) {
    const data::KeyDesc& key = KeyOf(Desc(), keyName);
    orderFields_ = Fields(key);
    // Counted before the primary key is appended: key (a, b) on a table identified by id gives the
    // order a, b, id and a count of 2. The start position uses only those 2, so all rows that tie
    // on a and b are included.
    keyColumns_ = static_cast<int>(orderFields_.size());
    assert(prefixColumns >= 0 && prefixColumns <= keyColumns_);
    // Ties of a non-unique key are ordered by the primary key, so paging neither skips nor repeats.
    for (int f : primaryFields_)
        if (std::find(orderFields_.begin(), orderFields_.end(), f) == orderFields_.end())
            orderFields_.push_back(f);
    prefixColumns_ = prefixColumns;
    // Copied now, because Next overwrites the buffer and the range must not move with it.
    prefixValues_ = ValuesOf({orderFields_.begin(), orderFields_.begin() + prefixColumns});
    startValues_.reset();
    if (fromBuffer)
        startValues_ = ValuesOf({orderFields_.begin(), orderFields_.begin() + keyColumns_});
    // Nothing is read yet. The empty page makes the first Next call ReadPage, so an SQL error
    // appears there and not in Set or SetRange.
    lastValues_.reset();
    page_.clear();
    pagePos_ = 0;
    exhausted_ = false;
    mode_ = Mode::Key;
}

void FILEMANAGER::ReadPage() {
    std::vector<sql::Value> params;
    std::string where;
    // The range comes first in the text, so its parameters must be pushed before those of the
    // position.
    if (prefixColumns_ > 0)
        where = Equal(Desc(), orderFields_, prefixValues_, params, prefixValues_.size());
    std::string position;
    // Once a row was handed out, the walk goes on strictly after it; before that, it begins at the
    // start position and includes it. Paging by position and not by offset means that rows added
    // or deleted behind the walk do not shift the next page.
    if (lastValues_)
        position = After(Desc(), orderFields_, *lastValues_, true, params);
    else if (startValues_)
        position = After(Desc(), orderFields_, *startValues_, false, params);
    if (!position.empty()) where += (where.empty() ? "" : " AND ") + position;

    std::string statement = "SELECT " + SelectList(Desc()) + " FROM " + Table(Desc()) +
                            (where.empty() ? "" : " WHERE " + where) +
                            OrderBy(Desc(), orderFields_) + " LIMIT " + std::to_string(pageSize_);
    sql::Result r = Connection().Execute(statement, params);
    page_ = std::move(r.rows);
    pagePos_ = 0;
    // A short page is the last one: 12 rows with a page size of 20 end the walk. If the last page
    // happens to be full, one more read comes back empty and Next ends it there.
    exhausted_ = static_cast<int>(page_.size()) < pageSize_;
}

int FILEMANAGER::Next() {
    try {
        if (mode_ == Mode::Sql) {
            if (rowPos_ >= rows_.size()) return errorCode_ = RecordNotAvailable;
            const Values& row = rows_[rowPos_++];
            // Column i of the result goes to field projection_[i]. Surplus columns are ignored,
            // and fields that are not named keep their values.
            for (std::size_t i = 0; i < row.size() && i < projection_.size(); ++i)
                buffer_.Set(projection_[i], row[i]);
            return Succeeded();
        }
        if (mode_ != Mode::Key) return errorCode_ = RecordNotAvailable;
        if (pagePos_ >= page_.size()) {
            if (exhausted_) return errorCode_ = RecordNotAvailable;
            ReadPage();
            if (page_.empty()) {
                exhausted_ = true;
                return errorCode_ = RecordNotAvailable;
            }
        }
        const Values& row = page_[pagePos_++];
        // The position is taken from the row and not from the buffer, so the caller may change the
        // buffer between two calls without moving the walk.
        Values last;
        for (int f : orderFields_) last.push_back(row[f]);
        lastValues_ = std::move(last);
        buffer_.SetValues(row);
        RememberRead();
    } catch (const std::exception& e) {
        return Failed(e, false);
    }
    return Succeeded();
}

// --- Writes -----------------------------------------------------------------------------------

int FILEMANAGER::Insert() { return DoInsert(true); }
int FILEMANAGER::TryInsert() { return DoInsert(false); }
int FILEMANAGER::Update() { return DoUpdate(true); }
int FILEMANAGER::TryUpdate() { return DoUpdate(false); }
int FILEMANAGER::Delete() { return DoDelete(true); }
int FILEMANAGER::TryDelete() { return DoDelete(false); }

int FILEMANAGER::DoInsert(bool show) {
    // Applies only while the buffer still holds the primed key; with another key a separate row is
    // inserted. If the update fails, primedKey_ stays, so the record can be saved again or
    // cancelled.
    if (primedKey_ && *primedKey_ == PrimaryKeyValues()) {
        // The primed row is already stored: the insert completes it.
        Values key = *primedKey_;
        int rc = UpdateWhere(key, show);
        if (rc == Level_Benign) primedKey_.reset();
        return rc;
    }
    std::string marks;
    for (std::size_t i = 0; i < Desc().fields.size(); ++i) marks += i ? ", ?" : "?";
    // Goes round again only when the user chooses to retry a busy database; the Try form returns
    // at the first error.
    for (;;) {
        try {
            Connection().Execute("INSERT INTO " + Table(Desc()) + " (" + SelectList(Desc()) +
                                     ") VALUES (" + marks + ")",
                                 buffer_.Values());
            // From here on an update or delete goes to the new row. An insert stores the state
            // columns as the buffer has them, which an update does not.
            RememberRead();
            return Succeeded();
        } catch (const std::exception& e) {
            if (show && RetryWhenBusy(e)) continue;
            return Failed(e, show);
        }
    }
}

// The key as it was read finds the row, so a key field may be edited: a change from 5 to 6 sets
// the column to 6 where it is still 5.
int FILEMANAGER::DoUpdate(bool show) {
    return UpdateWhere(savedKey_ ? *savedKey_ : PrimaryKeyValues(), show);
}

int FILEMANAGER::UpdateWhere(const Values& key, bool show) {
    if (primaryFields_.empty() || Desc().isView)
        return Failed(std::logic_error(std::string(Desc().name) + " cannot be changed"), show);
    const Values now = buffer_.Values();
    // Only what this buffer changed since it read the row, when it read this row.
    bool sameRow = false;
    // The copy counts only if its key columns equal the key being written. Otherwise it describes
    // another row, and all columns except the state columns are written.
    if (asRead_) {
        sameRow = true;
        for (std::size_t i = 0; i < primaryFields_.size(); ++i)
            if ((*asRead_)[static_cast<std::size_t>(primaryFields_[i])] != key[i]) sameRow = false;
    }
    std::vector<sql::Value> params;
    std::string set;
    // If only b of a, b and c was changed here, the statement sets b alone, and what another user
    // saved in a or c meanwhile survives.
    for (int i = 0; i < static_cast<int>(now.size()); ++i) {
        if (IsStateColumn(i)) continue;
        if (sameRow && (*asRead_)[static_cast<std::size_t>(i)] == now[static_cast<std::size_t>(i)])
            continue;
        set += (set.empty() ? "" : ", ") + Column(Desc(), i) + " = ?";
        params.push_back(now[static_cast<std::size_t>(i)]);
    }
    // Must follow the SET list, since its parameters belong after the new values.
    std::string where = Equal(Desc(), primaryFields_, key, params, key.size());
    // With nothing to set, the row is still looked up, so that a deleted row gives RecordNotFound
    // and not a false success.
    std::string statement = set.empty()
                                ? "SELECT 1 FROM " + Table(Desc()) + " WHERE " + where
                                : "UPDATE " + Table(Desc()) + " SET " + set + " WHERE " + where;
    for (;;) {
        try {
            sql::Connection& c = Connection();
            sql::Result r = c.Execute(statement, params);
            // Changes() tells about writes, so the SELECT form is judged by whether it returned a
            // row.
            if (set.empty() ? r.rows.empty() : c.Changes() == 0) {
                errorCode_ = RecordNotFound;
                errorText_ = "Record Not Found";
                return RecordNotFound;
            }
            RememberWritten();
            return Succeeded();
        } catch (const std::exception& e) {
            if (show && RetryWhenBusy(e)) continue;
            return Failed(e, show);
        }
    }
}

int FILEMANAGER::DoDelete(bool show) {
    return DeleteWhere(savedKey_ ? *savedKey_ : PrimaryKeyValues(), show);
}

// The row and the rows that depend on it go together or not at all.
int FILEMANAGER::DeleteWhere(const Values& key, bool show) {
    if (primaryFields_.empty() || Desc().isView)
        return Failed(std::logic_error(std::string(Desc().name) + " cannot be changed"), show);
    std::vector<sql::Value> params;
    std::string statement = "DELETE FROM " + Table(Desc()) + " WHERE " +
                            Equal(Desc(), primaryFields_, key, params, key.size());
    std::vector<std::pair<std::string_view, sql::Value>> columns;
    // The key goes to DeleteDependents as pairs of column name and value.
    for (std::size_t i = 0; i < primaryFields_.size(); ++i)
        columns.emplace_back(Desc().fields[primaryFields_[i]].name, key[i]);
    // Rows depend on the stored table, so an alias passes its base name.
    std::string_view base = Desc().aliasOf.empty() ? Desc().name : Desc().aliasOf;
    for (;;) {
        try {
            sql::Connection& c = Connection();
            // A document read here is deleted only in the state it was read in: another user may
            // have approved, posted or processed it meanwhile.
            const bool guarded = !stateFields_.empty() && savedKey_ && *savedKey_ == key && asRead_;
            bool changed = false;
            const bool found = sql::InTransaction(c, [&] {
                // Cleared because an error left from an earlier call would look like a failed
                // state query to the test below.
                errorCode_ = Level_Benign;
                if (guarded && StateMovedSinceRead()) {
                    // A failed query is not a change by another user: the exception leaves the
                    // transaction and is handled like other errors below.
                    if (errorCode_ == FileSystemErr) throw sql::SqlError(errorText_);
                    changed = true;
                    return true;
                }
                c.Execute(statement, params);
                // Without a deleted row the dependents are not touched.
                if (c.Changes() == 0) return false;
                DeleteDependents(c, base, columns);
                return true;
            });
            // Tested before `found`, because the lambda returns true in this case too, though
            // nothing was deleted. The remembered row is kept.
            if (changed) {
                errorCode_ = RecordChanged;
                errorText_ = "This record was changed by another user.";
                if (show)
                    window::CurrentPrompter().Message(errorText_, "Warning",
                                                      window::Icon::Exclamation, window::BUTTON_OK,
                                                      window::BUTTON_OK);
                return RecordChanged;
            }
            if (!found) {
                errorCode_ = RecordNotFound;
                errorText_ = "Record Not Found";
                return RecordNotFound;
            }
            if (primedKey_ && *primedKey_ == key) primedKey_.reset();
            // Deleting some other row must not forget the one last read. Once it is forgotten, a
            // further write goes by the buffer's key.
            if (!savedKey_ || *savedKey_ == key) {
                savedKey_.reset();
                asRead_.reset();
            }
            return Succeeded();
        } catch (const std::exception& e) {
            if (show && RetryWhenBusy(e)) continue;
            return Failed(e, show);
        }
    }
}

// --- Priming and numbering --------------------------------------------------------------------

void FILEMANAGER::SetAutoNumber(std::string_view column) {
    int field = FieldOf(Desc(), column);
    // The key columns before this one form the numbering scope, and the key's uniqueness is what
    // refuses a number used twice.
    assert(std::find(primaryFields_.begin(), primaryFields_.end(), field) != primaryFields_.end() &&
           "the numbered column belongs to the primary key");
    autoNumberField_ = field;
}

// With `suppressClear` the values already in the buffer, such as a site the caller chose, go into
// the new record. The remembered keys are dropped so that a following write cannot land on the
// earlier row. A numbered table has its row stored right away; for others nothing is written until
// the insert.
int FILEMANAGER::PrimeRecord(bool suppressClear) {
    if (!suppressClear) buffer_.Clear();
    savedKey_.reset();
    asRead_.reset();
    primedKey_.reset();
    if (!autoNumberField_) return Succeeded();
    return AllocateAndStore();
}

// The number is the greatest in its scope plus one, taken and stored in one transaction: the
// SQLite backend's transactions take the write lock at their start, so two threads priming at
// once are served one after the other. On a backend that lets both read the same greatest value,
// the primary key refuses the second row, and the allocation is tried again.
int FILEMANAGER::AllocateAndStore() {
    // The scope is the part of the key before the number: with key (SiteID, Sys) and Sys numbered,
    // each site has its own sequence.
    std::vector<int> scope;
    for (int f : primaryFields_) {
        if (f == *autoNumberField_) break;
        scope.push_back(f);
    }
    // A new document belongs to the login's site unless the caller named one.
    if (auto site = Desc().FieldIndex("SiteID");
        site && std::find(scope.begin(), scope.end(), *site) != scope.end() &&
        sql::AsText(buffer_.Get(*site)).empty())
        buffer_.Set(*site, std::string(GLO.CURRENTSITEID.Get().View()));

    // Read after the site was filled in, so that the greatest number is sought in the site the row
    // will be stored under.
    Values scopeValues = ValuesOf(scope);
    std::vector<sql::Value> scopeParams;
    // The coalesce starts an empty scope at 1; where the greatest number is 41, the result is 42.
    std::string next = "SELECT coalesce(max(" + Column(Desc(), *autoNumberField_) +
                       "), 0) + 1 FROM " + Table(Desc());
    if (!scope.empty())
        next += " WHERE " + Equal(Desc(), scope, scopeValues, scopeParams, scope.size());
    std::string marks;
    for (std::size_t i = 0; i < Desc().fields.size(); ++i) marks += i ? ", ?" : "?";
    std::string insert =
        "INSERT INTO " + Table(Desc()) + " (" + SelectList(Desc()) + ") VALUES (" + marks + ")";

    // Fetched outside the loop, so a failed connection is reported at once and does not use up
    // attempts.
    sql::Connection* c = nullptr;
    try {
        c = &Connection();
    } catch (const std::exception& e) {
        return Failed(e, true);
    }
    for (int attempt = 1;; ++attempt) {
        // Inside a caller's transaction there is no second attempt: the error is reported, and the
        // caller's whole operation has to be repeated.
        bool nested = c->InTransaction();
        try {
            sql::InTransaction(*c, [&] {
                // On a server two sessions would read the same maximum; they take turns.
                c->Serialize(std::string(Desc().sqlName) + " numbering");
                // The number is put into the buffer before the insert takes its values from there.
                // After a refusal the buffer still holds it, and the probe below looks for exactly
                // that key.
                buffer_.Set(*autoNumberField_, c->Scalar(next, scopeParams));
                c->Execute(insert, buffer_.Values());
            });
            RememberRead();
            // This makes the later Insert an update of the stored row and lets CancelAutoInc
            // delete it.
            primedKey_ = savedKey_;
            return Succeeded();
        } catch (const std::exception& e) {
            if (nested || attempt == kAllocationAttempts) return Failed(e, true);
            // Only a number taken by someone else is worth another try.
            std::vector<sql::Value> params;
            Values key = PrimaryKeyValues();
            std::string probe = "SELECT 1 FROM " + Table(Desc()) + " WHERE " +
                                Equal(Desc(), primaryFields_, key, params, key.size());
            // If the probe fails too, the number counts as not taken, and the insert's own error
            // is the one reported.
            bool taken = false;
            try {
                taken = !c->Execute(probe, params).Empty();
            } catch (const std::exception&) {
            }
            if (!taken) return Failed(e, true);
        }
    }
}

int FILEMANAGER::CancelAutoInc() {
    if (!primedKey_) return Succeeded();
    // A copy, because DeleteWhere resets primedKey_ while it still uses the key it was given.
    const Values key = *primedKey_;
    // Gone already (a session's clean-up got there first) is as good as cancelled.
    const int rc = DeleteWhere(key, true);
    // DeleteWhere leaves primedKey_ set when it finds no row, so it is cleared here.
    if (rc == RecordNotFound) {
        primedKey_.reset();
        return Succeeded();
    }
    // After a failure, or when the document's state was changed meanwhile, primedKey_ is kept and
    // the cancel can be called again.
    return rc;
}

// --- SQL property -----------------------------------------------------------------------------

int FILEMANAGER::SetSQL(std::string_view text, std::span<const sql::Value> params,
                        std::span<const int> projection) {
    // The old rows go before the statement runs, so after a failure Next answers
    // RecordNotAvailable and does not serve rows of the previous set.
    mode_ = Mode::Sql;
    rows_.clear();
    rowPos_ = 0;
    projection_.assign(projection.begin(), projection.end());
    // A projection {4, 1} puts the first column into field 4 and the second into field 1. Without
    // one, the columns are taken to be in field order from 0.
    if (projection_.empty())
        for (int i = 0; i < buffer_.FieldCount(); ++i) projection_.push_back(i);
    try {
        // The whole result is held in memory, unlike a key walk, which reads page by page.
        rows_ = Connection().Execute(text, params).rows;
    } catch (const std::exception& e) {
        return Failed(e, false);
    }
    return Succeeded();
}

}  // namespace FENTU
