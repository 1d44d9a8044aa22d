// Generates record structs and their descriptions from one field list per table (X-macros), so a
// column list is written once. A table file writes:
//
//   #define INTRANSHDR_FIELDS(F) F(SiteID, CSTRING, 11) F(Sys, LONG) F(NetAmt, DECIMAL, 10, 4)
//   #define INTRANSHDR_KEYS(K)   K(KEY1, true, "SiteID,Sys") K(TRNO_, false, "TrNo")
//   ZK_RECORD(INTRANSHDR, INTRANSHDR_FIELDS)                       // in the header
//   ZK_TABLE(INTRANSHDR, "INTransHdr", INT4, INTRANSHDR_FIELDS, INTRANSHDR_KEYS)   // in a .cpp
//
// and gets `struct INTRANSHDR_Record` with typed members, `INTRANSHDR_Record::Desc()`, and
// `ForEach(fn)` calling fn(const FieldDesc&, member&) in declaration order.
#pragma once

#include <cstdint>
#include <iterator>
#include <span>

#include "platform/data/Description.h"
#include "platform/values/Date.h"
#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"

#define ZK_TYPE_CSTRING(n) ::values::CString<n>
#define ZK_TYPE_STRING(n) ::values::String<n>
#define ZK_TYPE_LONG(...) std::int32_t
#define ZK_TYPE_SHORT(...) std::int16_t
#define ZK_TYPE_BYTE(...) std::uint8_t
#define ZK_TYPE_REAL(...) double
#define ZK_TYPE_DATE(...) ::values::Date
#define ZK_TYPE_TIME(...) ::values::Time
#define ZK_TYPE_DECIMAL(b, s) ::values::DecimalOf<b, s>

#define ZK_SIZE_CSTRING(n) n
#define ZK_SIZE_STRING(n) n
#define ZK_SIZE_LONG(...) 0
#define ZK_SIZE_SHORT(...) 0
#define ZK_SIZE_BYTE(...) 0
#define ZK_SIZE_REAL(...) 0
#define ZK_SIZE_DATE(...) 0
#define ZK_SIZE_TIME(...) 0
#define ZK_SIZE_DECIMAL(b, s) b

#define ZK_SCALE_CSTRING(n) 0
#define ZK_SCALE_STRING(n) 0
#define ZK_SCALE_LONG(...) 0
#define ZK_SCALE_SHORT(...) 0
#define ZK_SCALE_BYTE(...) 0
#define ZK_SCALE_REAL(...) 0
#define ZK_SCALE_DATE(...) 0
#define ZK_SCALE_TIME(...) 0
#define ZK_SCALE_DECIMAL(b, s) s

#define ZK_FIELD_MEMBER(name, kind, ...) ZK_TYPE_##kind(__VA_ARGS__) name{};
#define ZK_FIELD_DESC(name, kind, ...)                                        \
    ::data::FieldDesc{#name, ::data::Kind::kind, ZK_SIZE_##kind(__VA_ARGS__), \
                      ZK_SCALE_##kind(__VA_ARGS__)},
#define ZK_FIELD_VISIT(name, kind, ...) fn(d.fields[i++], name);
#define ZK_KEY_DESC(name, unique, columns) ::data::KeyDesc{#name, unique, columns},

// The record struct of a table; declare in a header.
#define ZK_RECORD(TABLE, FIELDS)                   \
    struct TABLE##_Record {                        \
        FIELDS(ZK_FIELD_MEMBER)                    \
        static const ::data::TableDesc& Desc();    \
        template <class Fn>                        \
        void ForEach(Fn&& fn) {                    \
            const auto& d = Desc();                \
            int i = 0;                             \
            FIELDS(ZK_FIELD_VISIT)                 \
            (void)i;                               \
        }                                          \
        template <class Fn>                        \
        void ForEach(Fn&& fn) const {              \
            const auto& d = Desc();                \
            int i = 0;                             \
            FIELDS(ZK_FIELD_VISIT)                 \
            (void)i;                               \
        }                                          \
        void Clear() { *this = TABLE##_Record{}; } \
    };

// A second record type over another table's layout (its own name and prefix, same fields).
#define ZK_ALIAS_RECORD(ALIAS, TABLE)              \
    struct ALIAS##_Record : TABLE##_Record {       \
        static const ::data::TableDesc& Desc();    \
        template <class Fn>                        \
        void ForEach(Fn&& fn) {                    \
            TABLE##_Record::ForEach(fn);           \
        }                                          \
        template <class Fn>                        \
        void ForEach(Fn&& fn) const {              \
            TABLE##_Record::ForEach(fn);           \
        }                                          \
        void Clear() { *this = ALIAS##_Record{}; } \
    };

// Key arrays end with an empty sentinel so that a table without keys (a work table) still forms a
// valid array; the span leaves the sentinel out.
#define ZK_KEY_SPAN(ARR) ::std::span<const ::data::KeyDesc>(ARR, ::std::size(ARR) - 1)

#define ZK_DESC_IMPL(TABLE, SQLNAME, PREFIX, ISVIEW, ALIASOF, FIELDS, KEYS)                        \
    namespace {                                                                                    \
    const ::data::FieldDesc TABLE##_fields[] = {FIELDS(ZK_FIELD_DESC)};                            \
    const ::data::KeyDesc TABLE##_keys[] = {KEYS(ZK_KEY_DESC)::data::KeyDesc{}};                   \
    }                                                                                              \
    const ::data::TableDesc& TABLE##_Record::Desc() {                                              \
        static const ::data::TableDesc d{                                                          \
            #TABLE, SQLNAME, #PREFIX, ISVIEW, ALIASOF, TABLE##_fields, ZK_KEY_SPAN(TABLE##_keys)}; \
        return d;                                                                                  \
    }

// Define in exactly one .cpp.
#define ZK_TABLE(TABLE, SQLNAME, PREFIX, FIELDS, KEYS) \
    ZK_DESC_IMPL(TABLE, SQLNAME, PREFIX, false, "", FIELDS, KEYS)
#define ZK_VIEW(TABLE, SQLNAME, PREFIX, FIELDS, KEYS) \
    ZK_DESC_IMPL(TABLE, SQLNAME, PREFIX, true, "", FIELDS, KEYS)
#define ZK_ALIAS(ALIAS, TABLE, PREFIX, FIELDS, KEYS)                                \
    namespace {                                                                     \
    const ::data::FieldDesc ALIAS##_fields[] = {FIELDS(ZK_FIELD_DESC)};             \
    const ::data::KeyDesc ALIAS##_keys[] = {KEYS(ZK_KEY_DESC)::data::KeyDesc{}};    \
    }                                                                               \
    const ::data::TableDesc& ALIAS##_Record::Desc() {                               \
        static const ::data::TableDesc d{                                           \
            #ALIAS,         TABLE##_Record::Desc().sqlName, #PREFIX, false, #TABLE, \
            ALIAS##_fields, ZK_KEY_SPAN(ALIAS##_keys)};                             \
        return d;                                                                   \
    }
