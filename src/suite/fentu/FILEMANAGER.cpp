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
#include "suite/fentu/Database.h"
#include "suite/fentu/ERRORCLASS.h"
#include "suite/fentu/Globals.h"

namespace FENTU {
namespace {

constexpr int kAllocationAttempts = 5;

std::string Column(const data::TableDesc& d, int field) {
    return sql::QuotedName(d.fields[field].name);
}

std::string Table(const data::TableDesc& d) { return sql::QuotedName(d.sqlName); }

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
    const std::size_t n = values.size();
    std::string out;
    if (!sql::IsNull(values[0])) {
        out = Column(d, fields[0]) + " >= ? AND ";
        params.push_back(values[0]);
    }
    std::string any;
    for (std::size_t k = 0; k < n; ++k) {
        std::string term;
        if (k > 0) term = Equal(d, fields, values, params, k) + " AND ";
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
    if (base == "INTRANSHDR" && Desc().FieldIndex("Sys")) SetAutoNumber("Sys");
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
    if (openCount_ == 0) {
        try {
            Connection().Execute("SELECT " + SelectList(Desc()) + " FROM " + Table(Desc()) +
                                 " WHERE 1 = 0");
        } catch (const std::exception& e) {
            return Failed(e, true);
        }
    }
    ++openCount_;
    return Succeeded();
}

void FILEMANAGER::Close() {
    if (openCount_ == 0) return;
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
    Values values = ValuesOf(fields);
    std::vector<sql::Value> params;
    std::string statement = "SELECT " + SelectList(Desc()) + " FROM " + Table(Desc()) + " WHERE " +
                            Equal(Desc(), fields, values, params, fields.size()) +
                            OrderBy(Desc(), primaryFields_) + " LIMIT 1";
    try {
        sql::Result r = Connection().Execute(statement, params);
        if (r.rows.empty()) {
            errorCode_ = RecordNotFound;
            errorText_ = "Record Not Found";
            return RecordNotFound;
        }
        buffer_.SetValues(r.rows.front());
        savedKey_ = PrimaryKeyValues();
    } catch (const std::exception& e) {
        return Failed(e, show);
    }
    return Succeeded();
}

// --- Walking a key ----------------------------------------------------------------------------

void FILEMANAGER::Set(std::string_view keyName) { StartSet(keyName, 0, true); }

void FILEMANAGER::SetRange(std::string_view keyName, int prefixColumns) {
    StartSet(keyName, prefixColumns, false);
}

void FILEMANAGER::StartSet(std::string_view keyName, int prefixColumns, bool fromBuffer) {
    const data::KeyDesc& key = KeyOf(Desc(), keyName);
    orderFields_ = Fields(key);
    keyColumns_ = static_cast<int>(orderFields_.size());
    assert(prefixColumns >= 0 && prefixColumns <= keyColumns_);
    // Ties of a non-unique key are ordered by the primary key, so paging neither skips nor repeats.
    for (int f : primaryFields_)
        if (std::find(orderFields_.begin(), orderFields_.end(), f) == orderFields_.end())
            orderFields_.push_back(f);
    prefixColumns_ = prefixColumns;
    prefixValues_ = ValuesOf({orderFields_.begin(), orderFields_.begin() + prefixColumns});
    startValues_.reset();
    if (fromBuffer)
        startValues_ = ValuesOf({orderFields_.begin(), orderFields_.begin() + keyColumns_});
    lastValues_.reset();
    page_.clear();
    pagePos_ = 0;
    exhausted_ = false;
    mode_ = Mode::Key;
}

void FILEMANAGER::ReadPage() {
    std::vector<sql::Value> params;
    std::string where;
    if (prefixColumns_ > 0)
        where = Equal(Desc(), orderFields_, prefixValues_, params, prefixValues_.size());
    std::string position;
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
    exhausted_ = static_cast<int>(page_.size()) < pageSize_;
}

int FILEMANAGER::Next() {
    try {
        if (mode_ == Mode::Sql) {
            if (rowPos_ >= rows_.size()) return errorCode_ = RecordNotAvailable;
            const Values& row = rows_[rowPos_++];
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
        Values last;
        for (int f : orderFields_) last.push_back(row[f]);
        lastValues_ = std::move(last);
        buffer_.SetValues(row);
        savedKey_ = PrimaryKeyValues();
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
    if (primedKey_ && *primedKey_ == PrimaryKeyValues()) {
        // The primed row is already stored: the insert completes it.
        Values key = *primedKey_;
        int rc = UpdateWhere(key, show);
        if (rc == Level_Benign) primedKey_.reset();
        return rc;
    }
    std::string marks;
    for (std::size_t i = 0; i < Desc().fields.size(); ++i) marks += i ? ", ?" : "?";
    try {
        Connection().Execute(
            "INSERT INTO " + Table(Desc()) + " (" + SelectList(Desc()) + ") VALUES (" + marks + ")",
            buffer_.Values());
        savedKey_ = PrimaryKeyValues();
    } catch (const std::exception& e) {
        return Failed(e, show);
    }
    return Succeeded();
}

int FILEMANAGER::DoUpdate(bool show) {
    return UpdateWhere(savedKey_ ? *savedKey_ : PrimaryKeyValues(), show);
}

int FILEMANAGER::UpdateWhere(const Values& key, bool show) {
    if (primaryFields_.empty() || Desc().isView)
        return Failed(std::logic_error(std::string(Desc().name) + " cannot be changed"), show);
    std::vector<sql::Value> params = buffer_.Values();
    std::string set;
    for (int i = 0; i < static_cast<int>(Desc().fields.size()); ++i)
        set += (i ? ", " : "") + Column(Desc(), i) + " = ?";
    std::string statement = "UPDATE " + Table(Desc()) + " SET " + set + " WHERE " +
                            Equal(Desc(), primaryFields_, key, params, key.size());
    try {
        sql::Connection& c = Connection();
        c.Execute(statement, params);
        if (c.Changes() == 0) {
            errorCode_ = RecordNotFound;
            errorText_ = "Record Not Found";
            return RecordNotFound;
        }
        savedKey_ = PrimaryKeyValues();
    } catch (const std::exception& e) {
        return Failed(e, show);
    }
    return Succeeded();
}

int FILEMANAGER::DoDelete(bool show) {
    if (primaryFields_.empty() || Desc().isView)
        return Failed(std::logic_error(std::string(Desc().name) + " cannot be changed"), show);
    Values key = savedKey_ ? *savedKey_ : PrimaryKeyValues();
    std::vector<sql::Value> params;
    std::string statement = "DELETE FROM " + Table(Desc()) + " WHERE " +
                            Equal(Desc(), primaryFields_, key, params, key.size());
    try {
        sql::Connection& c = Connection();
        c.Execute(statement, params);
        if (c.Changes() == 0) {
            errorCode_ = RecordNotFound;
            errorText_ = "Record Not Found";
            return RecordNotFound;
        }
        if (primedKey_ && *primedKey_ == key) primedKey_.reset();
        savedKey_.reset();
    } catch (const std::exception& e) {
        return Failed(e, show);
    }
    return Succeeded();
}

// --- Priming and numbering --------------------------------------------------------------------

void FILEMANAGER::SetAutoNumber(std::string_view column) {
    int field = FieldOf(Desc(), column);
    assert(std::find(primaryFields_.begin(), primaryFields_.end(), field) != primaryFields_.end() &&
           "the numbered column belongs to the primary key");
    autoNumberField_ = field;
}

int FILEMANAGER::PrimeRecord(bool suppressClear) {
    if (!suppressClear) buffer_.Clear();
    savedKey_.reset();
    primedKey_.reset();
    if (!autoNumberField_) return Succeeded();
    return AllocateAndStore();
}

// The number is the greatest in its scope plus one, taken and stored in one transaction: the
// SQLite backend's transactions take the write lock at their start, so two threads priming at
// once are served one after the other. On a backend that lets both read the same greatest value,
// the primary key refuses the second row, and the allocation is tried again.
int FILEMANAGER::AllocateAndStore() {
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

    Values scopeValues = ValuesOf(scope);
    std::vector<sql::Value> scopeParams;
    std::string next = "SELECT coalesce(max(" + Column(Desc(), *autoNumberField_) +
                       "), 0) + 1 FROM " + Table(Desc());
    if (!scope.empty())
        next += " WHERE " + Equal(Desc(), scope, scopeValues, scopeParams, scope.size());
    std::string marks;
    for (std::size_t i = 0; i < Desc().fields.size(); ++i) marks += i ? ", ?" : "?";
    std::string insert =
        "INSERT INTO " + Table(Desc()) + " (" + SelectList(Desc()) + ") VALUES (" + marks + ")";

    sql::Connection* c = nullptr;
    try {
        c = &Connection();
    } catch (const std::exception& e) {
        return Failed(e, true);
    }
    for (int attempt = 1;; ++attempt) {
        bool nested = c->InTransaction();
        try {
            sql::InTransaction(*c, [&] {
                // On a server two sessions would read the same maximum; they take turns.
                c->Serialize(std::string(Desc().sqlName) + " numbering");
                buffer_.Set(*autoNumberField_, c->Scalar(next, scopeParams));
                c->Execute(insert, buffer_.Values());
            });
            savedKey_ = PrimaryKeyValues();
            primedKey_ = savedKey_;
            return Succeeded();
        } catch (const std::exception& e) {
            if (nested || attempt == kAllocationAttempts) return Failed(e, true);
            // Only a number taken by someone else is worth another try.
            std::vector<sql::Value> params;
            Values key = PrimaryKeyValues();
            std::string probe = "SELECT 1 FROM " + Table(Desc()) + " WHERE " +
                                Equal(Desc(), primaryFields_, key, params, key.size());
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
    Values key = *primedKey_;
    std::vector<sql::Value> params;
    std::string statement = "DELETE FROM " + Table(Desc()) + " WHERE " +
                            Equal(Desc(), primaryFields_, key, params, key.size());
    try {
        Connection().Execute(statement, params);
        primedKey_.reset();
        if (savedKey_ && *savedKey_ == key) savedKey_.reset();
    } catch (const std::exception& e) {
        return Failed(e, true);
    }
    return Succeeded();
}

// --- SQL property -----------------------------------------------------------------------------

int FILEMANAGER::SetSQL(std::string_view text, std::span<const sql::Value> params,
                        std::span<const int> projection) {
    mode_ = Mode::Sql;
    rows_.clear();
    rowPos_ = 0;
    projection_.assign(projection.begin(), projection.end());
    if (projection_.empty())
        for (int i = 0; i < buffer_.FieldCount(); ++i) projection_.push_back(i);
    try {
        rows_ = Connection().Execute(text, params).rows;
    } catch (const std::exception& e) {
        return Failed(e, false);
    }
    return Succeeded();
}

}  // namespace FENTU
