// Row binding between record buffers and SQL values: the conversions of one member and the
// RecordRef operations over them. What a member type is comes from Record.h.
#include "platform/data/RowBinding.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace data {
namespace binding {
namespace {

// A whole number that does not fit its column is refused, as a DECIMAL beyond its digits is:
// a silent wrap would store another number than the one the user or the database gave.
template <class Int>
Int Checked(const FieldDesc& f, const sql::Value& v) {
    std::int64_t n = sql::AsInt(v);
    if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max())
        throw std::out_of_range("A `" + std::string(f.name) + "` of " + std::to_string(n) +
                                " cannot be stored");
    return static_cast<Int>(n);
}

}  // namespace

sql::Value ToSql(values::Date v) {
    if (v.IsNull()) return sql::Null{};
    return v;
}

sql::Value ToSql(values::Time v) {
    if (v.IsNull()) return sql::Null{};
    return v;
}

void FromSql(std::int32_t& m, const FieldDesc& f, const sql::Value& v) {
    m = Checked<std::int32_t>(f, v);
}
void FromSql(std::int16_t& m, const FieldDesc& f, const sql::Value& v) {
    m = Checked<std::int16_t>(f, v);
}
void FromSql(std::uint8_t& m, const FieldDesc& f, const sql::Value& v) {
    m = Checked<std::uint8_t>(f, v);
}
void FromSql(double& m, const FieldDesc&, const sql::Value& v) { m = sql::AsDouble(v); }

void FromSql(values::Decimal& m, const FieldDesc&, const sql::Value& v) {
    // Read wide at the column's scale (so the rounding is the column's); a stored value beyond
    // the column's digits is kept as it is, so the window that reads it can show it.
    m.AssignStored(sql::AsDecimal(v, 16, m.Scale()));
}

void FromSql(values::Date& m, const FieldDesc&, const sql::Value& v) { m = sql::AsDate(v); }
void FromSql(values::Time& m, const FieldDesc&, const sql::Value& v) { m = sql::AsTime(v); }

}  // namespace binding

sql::Value RecordRef::Get(int field) const {
    assert(field >= 0 && field < FieldCount());
    return ops_->get(rec_, field);
}

void RecordRef::Set(int field, const sql::Value& v) {
    assert(field >= 0 && field < FieldCount());
    ops_->set(rec_, field, v);
}

std::vector<sql::Value> RecordRef::Values() const {
    std::vector<sql::Value> out;
    out.reserve(desc_->fields.size());
    ops_->values(rec_, out);
    return out;
}

void RecordRef::SetValues(std::span<const sql::Value> row) {
    assert(row.size() <= desc_->fields.size());
    for (std::size_t i = 0; i < row.size(); ++i) Set(static_cast<int>(i), row[i]);
}

void RecordRef::Clear() { ops_->clear(rec_); }

}  // namespace data
