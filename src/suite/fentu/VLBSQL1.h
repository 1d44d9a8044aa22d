// The SQL list of the browse kit: a list control over a queue that it fills a page at a time
// from its own SELECT (select fields, the view's joins and relations, global filter, where
// clause, order, locator), sorted by column headers or a sort list, searched by a locator, and
// handing its rows to the record buffers and its window's update form. The SELECT's text is
// BrowseQuery's; buttons, sizes and the locator's reading are the bases' and VLBLOCMANAGER's.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/data/RowBinding.h"
#include "platform/sql/Value.h"
#include "platform/values/Picture.h"
#include "platform/window/Binding.h"
#include "suite/fentu/BrowseQuery.h"
#include "suite/fentu/VLBBUTTONS.h"
#include "suite/fentu/VLBLOCMANAGER.h"

namespace FENTU {

// The rows a list holds now: the page it shows. Each row carries its queue fields (shown and
// hidden, as their buffers hold them) and its position in the list's order. The rows of a page
// share one buffer; an entry is a view of its row there.
class BrowseQueue {
  public:
    struct Entry {
        std::span<sql::Value> fields;    // one per queue field, in the order they were added
        std::span<sql::Value> position;  // the row's values of the list's order columns
    };

    int Records() const { return static_cast<int>(entries_.size()); }
    const Entry& Get(int n) const;  // 1-based
    Entry& Get(int n);
    // The index of a queue field by its label ("INTL:LotID"), -1 when it is none.
    int Field(std::string_view label) const;
    // Throws std::invalid_argument for a label that is not a queue field.
    const sql::Value& Value(int n, std::string_view label) const;
    // Views of the thread's resolved labels, which stay while it runs.
    const std::vector<std::string_view>& Labels() const { return labels_; }

  private:
    friend class VLBSQL1;
    // The rows of a page as the statement read them, each with its queue fields first (a list
    // whose queue fields are not the first columns of its SELECT gets rows of its own, laid out
    // so), and their positions apart, one after the other.
    class Rows {
      public:
        Rows() = default;
        Rows(std::size_t fields, std::size_t position) : fields_(fields), position_(position) {}
        std::size_t Size() const { return rows_.size(); }
        std::span<sql::Value> Fields(std::size_t row) { return {rows_[row].data(), fields_}; }
        std::span<sql::Value> Position(std::size_t row) {
            return {positions_.data() + row * position_, position_};
        }
        // The rows of a result, kept as they are; their positions follow, row by row, into room
        // reserved for them.
        void Adopt(std::vector<std::vector<sql::Value>> rows) {
            rows_ = std::move(rows);
            positions_.reserve(rows_.size() * position_);
        }
        // As Adopt, the positions going into `room` when it has more of it.
        void Adopt(std::vector<std::vector<sql::Value>> rows, std::vector<sql::Value>& room) {
            if (room.capacity() > positions_.capacity()) {
                positions_ = std::move(room);
                positions_.clear();
                room = {};
            }
            Adopt(std::move(rows));
        }
        // The room of the positions, emptied; the rows keep theirs.
        std::vector<sql::Value> ReleasePositions() {
            positions_.clear();
            return std::move(positions_);
        }
        std::vector<sql::Value>& RowAt(std::size_t row) { return rows_[row]; }
        void AddPosition(const sql::Value& v) {
            assert(positions_.size() < positions_.capacity());
            if (const auto* text = std::get_if<std::string>(&v))  // most order columns
                positions_.emplace_back(std::in_place_type<std::string>, *text);
            else
                positions_.push_back(v);
        }
        void Append(Rows&& more);                         // more's rows after these
        void Keep(std::size_t first, std::size_t count);  // only these rows
        void Reverse();

      private:
        std::size_t fields_ = 0;
        std::size_t position_ = 0;
        std::vector<std::vector<sql::Value>> rows_;
        std::vector<sql::Value> positions_;
    };
    void Take(Rows rows);
    Rows Release();  // the rows leave the queue, which is empty then

    std::vector<std::string_view> labels_;
    Rows rows_;
    std::vector<Entry> entries_;  // views of rows_
};

class VLBSQL1 : public VLBBUTTONS {
  public:
    VLBSQL1();
    ~VLBSQL1() override;

    // --- Set-up, in the order a window calls it -----------------------------------------------
    // (VLBSIZES: Init(wm, procedure, id), SetSettings, SaveBrowseFormat, SetVisibleRows.)
    // A list whose control cannot be seen (a tab behind) is read anyway when on; otherwise its
    // reading waits until it shows.
    void SetActiveInvisible(bool on) { activeInvisible_ = on; }
    // Starts the set-up afresh: fields, filters and order set before are forgotten.
    void SetView(BrowseView view);
    // The window's queue; without one the list keeps its own.
    void SetQueue(BrowseQueue& queue);
    // The list control. Its navigation keys are alerted: the list reads the rows past its page
    // itself when the user moves beyond it.
    void SetList(int control);
    // On: the Insert and Delete keys on the list run Insert and Delete (when their buttons can be
    // used).
    void SetAlert(bool on);
    void ResetRows();         // the next read starts at the first row
    void SetFillForward() {}  // pages are always filled in the list's order
    // A field the SELECT reads, by its label ("INL:LocationID"); keyLabel ("INL:KEY1") when the
    // field is the first column of that key of its table: the first such key is the list's
    // default order. Throws std::invalid_argument for an unknown label or key.
    void AddSelectField(std::string_view label, std::string_view keyLabel = {});
    // A field each row carries, by its label: list column 1, 2, ... shows it, 0 carries it
    // hidden. The row restores it into the calling thread's buffer of its table, or into
    // `buffer`.
    void AddQueueField(std::string_view label, int column);
    void AddQueueField(std::string_view label, int column, data::RecordRef buffer);
    // A join the view does not declare (see BrowseView::Join).
    void AddRelation(const data::TableDesc& table, std::string_view key,
                     std::string_view parentFields);
    // Kit settings kept for the windows that pass them; the filter always restricts the whole
    // list, messages are not shown in columns, and columns are not swapped by the user.
    void SetFilterScope(int scope, int option = 0) { filterScope_ = scope, (void)option; }
    void SetColumnMessage(int on) { (void)on; }
    void AllowSwapping(int on) { (void)on; }
    void SetOrder(int option) { orderOption_ = option; }
    // 3: joins without the inner attribute are left outer joins (the default); 1: inner joins.
    void SetJoinType(int type);
    // Conditions in the database's dialect over the list's tables, written with the record
    // prefixes as correlation names and the columns in double quotes (INL."Blocked" = ?), each
    // value a bound parameter in `params`. Set once, when the window opens.
    void SetGlobalFilter(std::string_view text, std::vector<sql::Value> params = {});
    void SetWhereClause(std::string_view text, std::vector<sql::Value> params = {});
    // Replaces the global filter later (a list that follows another list's current row); the next
    // read uses it, and with `force` a Reset without force reads too.
    void ForceGlobalFilter(std::string_view text, std::vector<sql::Value> params = {},
                           bool force = true);

    // The locator: the entry (bound to `text`) positions the list when accepted (see Locate), the
    // clear button empties it and goes back to the first row. Dates are read with `datePicture`.
    template <class T>
    void InitLocator(T& text, int entry, int clearButton, int prompt, int mode,
                     std::string_view datePicture, int option, VLBLOCMANAGER& manager) {
        InitLocatorWith(window::Bind(text), window::Bind(text), entry, clearButton, prompt, mode,
                        datePicture, option, manager);
    }

    // --- Order ----------------------------------------------------------------------------------
    // 0: the order of the first select field's key. n >= 1: the order kept in the settings for
    // this window and list, else list column n ascending. Restores kept column widths too.
    void ApplyOrder(int n);
    // A click on a column's header: sorts by it ascending, a second click on the same column
    // reverses. The list is read again from its first row and the sort is kept in the settings.
    void HeaderClick(int column);
    // As a click on the header of the column showing the field with that label; a field without
    // a column sorts the same way. Nothing happens for a label that is not a queue field.
    void ForceHeaderClick(std::string_view label);
    void SetSortColumn(int column, bool descending = false);
    int SortColumn() const { return sortColumn_; }  // 0: a key order
    bool SortDescending() const { return descending_; }
    // Marks the sort column's header with the direction.
    void SetSortColor() override;

    // --- Reading --------------------------------------------------------------------------------
    // Reads the list (when not read yet) and makes row n of the page the current one.
    void SelectBrowse(int row);
    // The next read takes at least `rows` rows (a refill that holds what the list showed).
    void SetRows(int rows) { nextRows_ = rows; }
    // Reads the page again from its first row (the first row of the list after ResetRows),
    // keeping the current row's place.
    void ResetQueue();
    // Reads again when forced, when never read, or when a filter or order changed.
    void Reset(bool force) override;
    // Reads the current row again from the table (after a form changed it).
    void RefreshRowFromTable();
    void UpdateHeaders() override;
    // A list that does not select puts its current row into the buffers.
    void Update() override;
    int TakeAccepted(int field, int event) override;
    int TakeFieldEvent(int field, int event) override;

    // Moving, as the keys do: a page or a row down or up, the first or the last page. Rows past
    // the page are read then, a page at a time.
    void PageDown();
    void PageUp();
    void RowDown();
    void RowUp();
    void Home();
    void End();
    // Positions the list at the first row whose sort value is at or past the text's value (in
    // the list's direction): sortcol >= ? with the value bound, so the jump costs one page and a
    // quote, '%' or '_' is an ordinary character. Texts compare in the list's own order (case
    // counts, as it does in the sort). Past the last row: the last page. False (and a message)
    // when the text is not a value of the sort column.
    bool Locate(std::string_view text);

    // --- State ----------------------------------------------------------------------------------
    int CurrentRow() const override;
    BrowseQueue& Queue() { return *queue_; }
    const BrowseQueue& Queue() const { return *queue_; }
    // The name under which the list selects a field: INL."LocationID".
    std::string GetFieldSQLName(std::string_view label) const;
    const BrowseQuery& Query();           // with its order applied
    int Reads() const { return reads_; }  // statements run, for tests

    // --- What windows override ----------------------------------------------------------------
    // The list's current row changed (row 0: it has none), after a fill or a move; a list that
    // does not select has put the row into the buffers already. Answers 1 when there is a row.
    virtual int FetchQueue(int row);
    // Each row read, before it joins the queue: a list may compute fields of its own.
    virtual void UpdateQueue(BrowseQueue::Entry& entry) { (void)entry; }
    // After each read of the list: it holds rows, or none.
    virtual void BrowseRecordsFound() {}
    virtual void BrowseNoRecordsFound() {}

  protected:
    void PutRow(int row) override;
    void RefillKeepingPosition() override;
    void RefillFromTop() override;
    std::optional<SortSetting> CurrentSort() const override;

  private:
    struct SelectField {
        const data::TableDesc* table = nullptr;
        const data::KeyDesc* key = nullptr;
    };
    struct QueueField {
        const data::FieldDesc* desc = nullptr;
        std::size_t held = 0;  // the value's alternative that needs no normalizing
        int column = 0;
        int result = -1;  // its column in the SELECT's result
        int shares = -1;  // an earlier queue field of the same column
        std::optional<data::RecordRef> buffer;
    };
    struct Locator {
        std::unique_ptr<window::Binding> text;
        int entry = 0;
        int clear = 0;
        std::optional<values::Picture> datePicture;
        VLBLOCMANAGER* manager = nullptr;
    };
    using Entries = BrowseQueue::Rows;
    // The room of the thread's last list that went, taken by the next one set up: lists open and
    // close with their windows all day.
    struct Room;
    static Room& SpareRoom();

    void AddQueueField(const BrowseField& field, int column, std::optional<data::RecordRef> buffer);
    void InitLocatorWith(std::unique_ptr<window::Binding> control,
                         std::unique_ptr<window::Binding> text, int entry, int clearButton,
                         int prompt, int mode, std::string_view datePicture, int option,
                         VLBLOCMANAGER& manager);
    const QueueField* QueueFieldOf(const BrowseField& f) const;
    // The field a queue field carries: the query's selected field of its result column.
    const BrowseField& Field(const QueueField& q) const {
        return query_.Selected()[static_cast<std::size_t>(q.result)];
    }
    void SortBy(std::span<const BrowseField> fields, int column, bool descending);
    void KeyOrder();
    void SortByField(const BrowseField& f, int column, bool toggle);
    void ClearLocator();
    void PrepareQuery();

    Entries Fetch(Seek seek, std::span<const sql::Value> at, int rows, bool backwards = false);
    void Show(Entries rows, int current, bool fill);
    void FillTop(int rows, int current);
    void FillFrom(Seek seek, std::span<const sql::Value> at, int rows, int current);
    void Refill(int current = -1);
    void Moved();
    void Display();
    bool MovedTo(Entries rows, int current, std::span<const sql::Value> was);
    std::vector<sql::Value> CurrentPosition() const;
    int PageRows() const;

    BrowseQuery query_;
    std::vector<sql::Value> params_;  // the values of the statement being run
    std::vector<SelectField> selectFields_;
    std::vector<QueueField> queueFields_;
    bool queueInOrder_ = true;  // queue field i is the SELECT's column i
    BrowseQueue ownQueue_;
    BrowseQueue* queue_ = &ownQueue_;
    std::optional<Locator> locator_;

    bool activeInvisible_ = false;
    bool alert_ = false;
    int filterScope_ = 0;
    int orderOption_ = 0;
    bool outerJoins_ = true;

    std::vector<BrowseField> sortFields_;
    int sortColumn_ = 0;
    bool keyOrder_ = false;
    bool descending_ = false;
    bool orderApplied_ = false;
    bool queryStale_ = true;

    bool filled_ = false;
    bool stale_ = false;       // a filter or the order changed since the last read
    bool positioned_ = false;  // the page starts at its first row's position, not the top
    bool top_ = false;         // its first row was the list's first row when it was read
    int nextRows_ = 0;
    int reads_ = 0;
};

}  // namespace FENTU
