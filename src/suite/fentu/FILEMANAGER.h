// The class library's file manager: one per table (or view) and thread, over that thread's record
// buffer. It fetches by key, walks a key in order a page at a time, inserts, changes and deletes
// rows, primes new rows (numbering a new document), and carries the table's SQL property. Lists
// with their own SELECT are VLBSQL1's. A delete takes the row's dependent rows along
// (Dependents.h); which rows depend on which is not this file's concern.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/RowBinding.h"
#include "platform/sql/Value.h"

namespace FENTU {

class ERRORCLASS;

// What a file operation answers. Callers test for 0; "not found" is an answer, never a message.
enum FileResult : int {
    Level_Benign = 0,         // done; the buffer holds the row
    RecordNotAvailable = 33,  // Next after the last row of a Set or of an SQL result
    RecordNotFound = 35,      // Fetch by key found nothing; Update or Delete found no row
    RecordChanged = 89,       // Delete of a document whose state another user moved meanwhile
    FileSystemErr = 90,       // the driver failed; ErrorText() holds its message
};

class FILEMANAGER {
  public:
    explicit FILEMANAGER(data::RecordRef buffer);

    const data::TableDesc& Desc() const { return buffer_.Desc(); }
    data::RecordRef Buffer() const { return buffer_; }

    // The error reporter that shows this table's failures; FENTU's own until bound.
    void SetErrors(ERRORCLASS* errors) { errors_ = errors; }
    ERRORCLASS& Errors() const;

    // Opening checks that the table and its described columns are there. Opens nest; a failure
    // goes to the stop prompt with the driver's message and answers FileSystemErr.
    int Open();
    void Close();
    bool IsOpen() const { return openCount_ > 0; }

    // Fetch by a key's columns taken from the buffer. Found: the row is in the buffer and 0 is
    // answered; not found: RecordNotFound and the buffer is unchanged. Fetch shows a driver error
    // on the stop prompt, TryFetch only answers it.
    int Fetch(std::string_view keyName);
    int TryFetch(std::string_view keyName);

    // Rows in the order of a key's columns (ties broken by the primary key), starting at the
    // key values now in the buffer; each Next puts the next row into the buffer. Pages are read
    // by key position, so rows inserted behind the position do not shift what comes next.
    void Set(std::string_view keyName);
    // Rows whose first prefixColumns key columns equal the buffer's values (the children of one
    // parent), in key order from the first of them.
    void SetRange(std::string_view keyName, int prefixColumns);
    // The next row of the current Set, SetRange or SQL result: 0, RecordNotAvailable at the end,
    // FileSystemErr on a driver failure (not shown: the caller's call site decides).
    int Next();

    // Writes. Insert writes all described columns. Update writes only the columns whose buffer
    // value differs from the row as it was last read or written here, so that another user's
    // change of another column survives; without such a reading it writes every column. Neither
    // ever writes a document's state columns (approved, posted, void, processed, closed): those
    // change only in the operation that sets them. Update and Delete find the row by the primary
    // key the buffer had when the row was read or written (so a changed key column moves the
    // row); Delete takes the row's dependent rows along in the same transaction, and refuses
    // (RecordChanged, "This record was changed by another user.") a document whose state moved
    // since it was read here. The plain forms show a driver error on the stop prompt and that
    // refusal in a box, the Try forms only answer them.
    int Insert();
    int TryInsert();
    int Update();
    int TryUpdate();
    int Delete();
    int TryDelete();

    // Clears the buffer (unless suppressClear) for a new row. For a numbered table the new row's
    // number is given here and the row is stored at once, so its children can be added before the
    // first save; an Insert of the buffer with that key then writes that row, CancelAutoInc
    // removes it.
    int PrimeRecord(bool suppressClear = false);
    int CancelAutoInc();
    // The new row primed here and not yet inserted (key values), if any.
    bool HasPrimedRow() const { return primedKey_.has_value(); }
    // Numbers new rows in `column` within the primary key's columns before it; used for
    // documents, whose `Sys` counts per site.
    void SetAutoNumber(std::string_view column);

    // The SQL property: runs the statement at once (a batch text too); Next then puts the result
    // rows into the buffer by position, into the described columns in order or, for a carrier,
    // into the projected fields. Answers 0 or FileSystemErr; nothing is shown.
    int SetSQL(std::string_view text, std::span<const sql::Value> params = {},
               std::span<const int> projection = {});

    // The document's state columns, which Update never writes.
    bool IsStateColumn(int field) const;
    // Called inside the transaction of an operation that sets a state: whether the stored row's
    // state columns differ from the row as this buffer last read it (or the row is gone). A
    // driver failure counts as moved: a state that cannot be read allows nothing.
    bool StateMovedSinceRead();
    // After an operation of this thread set a state: the stored state columns into the buffer
    // and into the reading, so the window goes on from the state it caused. Answers 0,
    // RecordNotFound or FileSystemErr (not shown).
    int TakeStoredState();
    // The same for columns the database keeps itself (a header's amounts that follow its lines):
    // their stored values (of the row read here, else the one the buffer names) into the buffer
    // and into the reading, so this window's next write neither counts them as its change nor
    // writes back a value read earlier.
    int TakeStored(std::initializer_list<std::string_view> columns);
    // The same for a value the database is known to store now (a routine's own answer), without
    // reading it.
    void TakeStoredValue(std::string_view column, const sql::Value& value);
    // A column's value as the row was last read or written here; null when nothing was read.
    sql::Value AsRead(std::string_view column) const;

    int ErrorCode() const { return errorCode_; }
    const std::string& ErrorText() const { return errorText_; }

    // Rows read per page by Set and SetRange.
    void SetPageSize(int rows) { pageSize_ = rows > 0 ? rows : 1; }

  private:
    enum class Mode { None, Key, Sql };
    using Values = std::vector<sql::Value>;

    int Failed(const std::exception& e, bool show);
    int Succeeded();
    int DoFetch(std::string_view keyName, bool show);
    int DoInsert(bool show);
    int DoUpdate(bool show);
    int DoDelete(bool show);
    int AllocateAndStore();
    int UpdateWhere(const Values& key, bool show);
    void StartSet(std::string_view keyName, int prefixColumns, bool fromBuffer);
    void ReadPage();
    Values PrimaryKeyValues() const;
    void RememberRead();
    void RememberWritten();
    int DeleteWhere(const Values& key, bool show);
    Values ValuesOf(const std::vector<int>& fields) const;
    int TakeStoredFields(const std::vector<int>& fields);
    std::vector<int> Fields(const data::KeyDesc& key) const;

    data::RecordRef buffer_;
    ERRORCLASS* errors_ = nullptr;
    int openCount_ = 0;
    int errorCode_ = 0;
    std::string errorText_;
    int pageSize_ = 100;

    std::vector<int> primaryFields_;
    std::optional<Values> savedKey_;  // primary key of the row last read or written
    std::optional<Values> asRead_;    // that row's columns as read or written here
    std::vector<int> stateFields_;
    std::optional<int> autoNumberField_;
    std::optional<Values> primedKey_;  // a primed row already stored, not yet inserted

    Mode mode_ = Mode::None;
    // Key mode.
    std::vector<int> orderFields_;  // the key's columns, then the primary key's others
    int keyColumns_ = 0;
    int prefixColumns_ = 0;
    Values prefixValues_;
    std::optional<Values> startValues_;  // first page: key columns >= these
    std::optional<Values> lastValues_;   // later pages: order columns > these
    std::vector<Values> page_;
    std::size_t pagePos_ = 0;
    bool exhausted_ = false;
    // SQL mode.
    std::vector<int> projection_;
    std::vector<Values> rows_;
    std::size_t rowPos_ = 0;
};

}  // namespace FENTU
