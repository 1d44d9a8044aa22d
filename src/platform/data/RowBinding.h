// Row binding: a type-erased reference to one record buffer that reads and writes its fields as
// SQL values, in declaration order. Statements and cursors are sql's; descriptions are Record.h's.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/data/Description.h"
#include "platform/sql/Value.h"
#include "platform/values/Date.h"
#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"

namespace data {

// Conversions between one buffer member and an SQL value. Texts enter SQL without trailing
// blanks; a null date or time enters as a null. Reading a value cuts texts to the field's width,
// pads STRING fields, rounds decimals to the column's scale and refuses numbers that do not fit.
namespace binding {

template <std::size_t N>
sql::Value ToSql(const values::CString<N>& s) {
    return std::string(s.SqlText());
}
template <std::size_t N>
sql::Value ToSql(const values::String<N>& s) {
    return std::string(s.SqlText());
}
inline sql::Value ToSql(std::int32_t v) { return std::int64_t{v}; }
inline sql::Value ToSql(std::int16_t v) { return std::int64_t{v}; }
inline sql::Value ToSql(std::uint8_t v) { return std::int64_t{v}; }
inline sql::Value ToSql(double v) { return v; }
inline sql::Value ToSql(const values::Decimal& v) { return v; }
sql::Value ToSql(values::Date v);
sql::Value ToSql(values::Time v);

template <std::size_t N>
void FromSql(values::CString<N>& m, const FieldDesc&, const sql::Value& v) {
    m.Set(sql::AsText(v));
}
template <std::size_t N>
void FromSql(values::String<N>& m, const FieldDesc&, const sql::Value& v) {
    m.Set(sql::AsText(v));
}
void FromSql(std::int32_t& m, const FieldDesc& f, const sql::Value& v);
void FromSql(std::int16_t& m, const FieldDesc& f, const sql::Value& v);
void FromSql(std::uint8_t& m, const FieldDesc& f, const sql::Value& v);
void FromSql(double& m, const FieldDesc& f, const sql::Value& v);
void FromSql(values::Decimal& m, const FieldDesc& f, const sql::Value& v);
void FromSql(values::Date& m, const FieldDesc& f, const sql::Value& v);
void FromSql(values::Time& m, const FieldDesc& f, const sql::Value& v);

}  // namespace binding

class RecordRef;
template <class Rec>
RecordRef Ref(Rec& rec);

// One record buffer seen through its description. It does not own the buffer: it is valid while
// the buffer lives (for a thread's buffer, while that thread runs).
class RecordRef {
  public:
    const TableDesc& Desc() const { return *desc_; }
    int FieldCount() const { return static_cast<int>(desc_->fields.size()); }

    sql::Value Get(int field) const;
    // Throws values::DecimalOverflow or std::out_of_range (naming the column) when the value
    // does not fit; the field keeps its value then.
    void Set(int field, const sql::Value& v);

    std::vector<sql::Value> Values() const;
    // Assigns the first row.size() fields in order (a result row selected in declaration order).
    void SetValues(std::span<const sql::Value> row);
    void Clear();

    bool SameBuffer(const RecordRef& other) const { return rec_ == other.rec_; }

  private:
    struct Ops {
        sql::Value (*get)(const void* rec, int field);
        void (*set)(void* rec, int field, const sql::Value& v);
        void (*values)(const void* rec, std::vector<sql::Value>& out);
        void (*clear)(void* rec);
    };
    template <class Rec>
    struct OpsOf;
    template <class Rec>
    friend RecordRef Ref(Rec& rec);

    RecordRef(const TableDesc* desc, void* rec, const Ops* ops)
        : desc_(desc), rec_(rec), ops_(ops) {}

    const TableDesc* desc_;
    void* rec_;
    const Ops* ops_;
};

template <class Rec>
struct RecordRef::OpsOf {
    static sql::Value Get(const void* p, int field) {
        sql::Value out;
        int i = 0;
        static_cast<const Rec*>(p)->ForEach([&](const FieldDesc&, const auto& member) {
            if (i++ == field) out = binding::ToSql(member);
        });
        return out;
    }
    static void Set(void* p, int field, const sql::Value& v) {
        int i = 0;
        static_cast<Rec*>(p)->ForEach([&](const FieldDesc& f, auto& member) {
            if (i++ == field) binding::FromSql(member, f, v);
        });
    }
    static void Values(const void* p, std::vector<sql::Value>& out) {
        static_cast<const Rec*>(p)->ForEach(
            [&](const FieldDesc&, const auto& member) { out.push_back(binding::ToSql(member)); });
    }
    static void Clear(void* p) { static_cast<Rec*>(p)->Clear(); }
    static constexpr Ops ops{&Get, &Set, &Values, &Clear};
};

// A RecordRef over any ZK_RECORD (or ZK_ALIAS_RECORD) struct: data::Ref(INT4).
template <class Rec>
RecordRef Ref(Rec& rec) {
    return RecordRef(&Rec::Desc(), &rec, &RecordRef::OpsOf<Rec>::ops);
}

}  // namespace data
