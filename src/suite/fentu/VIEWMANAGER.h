// A view of the class library: a primary table with joined tables, read through one SELECT with
// a range, an order, an SQL condition with bound values and a runtime filter expression, its rows
// landing in the tables' record buffers. Drop lists are fed from it; the browse kit's paging
// lists build their own SELECT.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/RowBinding.h"
#include "platform/expr/Bindings.h"
#include "platform/expr/Expression.h"
#include "platform/sql/Value.h"

namespace FENTU {

class VIEWMANAGER {
  public:
    // One row: the values of each table of the view, the primary table's first.
    using Row = std::vector<std::vector<sql::Value>>;

    explicit VIEWMANAGER(data::RecordRef primary);

    // Tables are named in conditions by their record prefixes and columns in double quotes:
    // AddJoin(Ref(ZQT), "ZQT.\"TrType\" = ZQTU.\"TrType\""). An inner join: a row without its
    // joined row is not shown.
    void AddJoin(data::RecordRef joined, std::string_view on);

    // A key of the primary table ("KEY1") or field labels ("ZQE:EntityID,ZQE:Description");
    // the primary key follows, so the order is total. Empty: the primary key.
    void SetOrder(std::string_view order);
    // Rows whose field ("INU3:UnitSetID") equals `low`, or lies from `low` to `high`.
    void AddRange(std::string_view field, sql::Value low,
                  std::optional<sql::Value> high = std::nullopt);
    void ClearRanges() { ranges_.clear(); }
    // An SQL condition over the view's tables with '?' for each value, bound in order.
    void SetCondition(std::string_view condition, std::vector<sql::Value> params = {});
    // A runtime expression each row must make true. It reads the view's fields by their labels
    // ("ZQT:Budget_") and, beneath them, the names of `names` (a window's bindings; the thread's
    // when null). An empty text removes the filter. Throws expr::Error for a syntax error.
    void SetFilter(std::string_view expression, const expr::Bindings* names = nullptr);

    // Reads the rows that pass; the tables' buffers keep what they held. Answers 0, or 90 with
    // the driver's message in ErrorText (nothing shown: the caller decides). An unbound name in
    // the filter is a programmer error and throws expr::Error.
    int Reset();
    const std::vector<Row>& Rows() const { return rows_; }
    // Puts a row into the tables' buffers.
    void Load(std::size_t row);
    // A field of a row by its label, as the buffer would hold it.
    sql::Value Value(std::size_t row, std::string_view label) const;

    const std::string& ErrorText() const { return errorText_; }
    std::string Statement() const;  // the SELECT as sent, '?' for the bound values

  private:
    struct Field {
        std::size_t table;
        int index;
    };
    struct Range {
        Field field;
        sql::Value low;
        std::optional<sql::Value> high;
    };
    Field Resolve(std::string_view label) const;
    std::string Column(const Field& f) const;
    std::vector<sql::Value> Params() const;

    std::vector<data::RecordRef> tables_;
    std::vector<std::string> joins_;
    std::vector<Field> order_;
    std::vector<Range> ranges_;
    std::string condition_;
    std::vector<sql::Value> conditionParams_;
    std::optional<expr::Expression> filter_;
    const expr::Bindings* filterNames_ = nullptr;
    std::vector<Row> rows_;
    std::string errorText_;
};

}  // namespace FENTU
