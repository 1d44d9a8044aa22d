// A record with one field of every kind, shared by the data tests.
#pragma once

#include "platform/data/Record.h"

// Each list takes the name of a macro and applies it to its rows, so one list can serve several
// expansions.
#define SAMPLE_FIELDS(F)      \
    F(Code, CSTRING, 6)       \
    F(Flag, STRING, 3)        \
    F(Count, LONG)            \
    F(Small, SHORT)           \
    F(Tiny, BYTE)             \
    F(Ratio, REAL)            \
    F(Day, DATE)              \
    F(At, TIME)               \
    F(Amount, DECIMAL, 10, 4) \
    F(Pct, DECIMAL, 4, 4)     \
    F(Group, SHORT)
// The component texts differ in letter case ("Code", "code") and in the blank after a comma, so
// whatever reads them has to accept both.
#define SAMPLE_KEYS(K)                 \
    K(KEY1, true, "Code")              \
    K(CODE_, false, "code")            \
    K(CODE_COUNT, false, "Code,Count") \
    K(BY_DAY, false, "Day, Count")     \
    K(FLAG_, true, "Flag")
ZK_RECORD(SAMPLE, SAMPLE_FIELDS)
ZK_ALIAS_RECORD(SAMPLE2, SAMPLE)

#define NOKEY_FIELDS(F) F(Value, LONG)
#define NOKEY_KEYS(K)
ZK_RECORD(NOKEY, NOKEY_FIELDS)
