// The module's direct SQL: one statement (or a batch ending "commit;") sent through the
// DUMMYTOTALS carrier and read back with one fetch. Each call site chooses how a failure to set
// the statement or to fetch is handled. The statements themselves belong to their callers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/Value.h"
#include "platform/values/Date.h"
#include "platform/values/Decimal.h"

namespace ZEMBRALOKUT {

// What a call site does when the driver fails.
enum class OnError {
    FileErrorBox,  // a "File Error" box with the driver's message; goes on with cleared results
    StopPrompt,    // the driver's message on the stop prompt
    NoCheck,       // nothing: the cleared results are read
};

struct Checks {
    OnError set;    // setting the statement (the statement runs then)
    OnError fetch;  // fetching its row
    // Put before the driver's message in the "File Error" box as "Name : " (a routine's name).
    std::string_view procName = {};
};

inline constexpr Checks FileErrorChecks{OnError::FileErrorBox, OnError::FileErrorBox};
inline constexpr Checks StopChecks{OnError::StopPrompt, OnError::StopPrompt};
inline constexpr Checks NoChecks{OnError::NoCheck, OnError::NoCheck};

// The DUMMYTOTALS columns that receive a statement's result columns, in order.
struct Carrier {
    std::vector<int> fields;
    // By column names of DUMMYTOTALS; an unknown name is a programmer error.
    static Carrier Of(std::initializer_list<std::string_view> columns);
};

const Carrier& NumberCarrier();    // LongResult
const Carrier& DecimalCarrier();   // DecimalResult
const Carrier& DateCarrier();      // DateResult
const Carrier& TextCarrier();      // TextResult
const Carrier& Decimal2Carrier();  // DecimalResult, DecimalResult2
const Carrier& AllColumns();       // every column, in declaration order

// Sends one statement: open the carrier (a failure goes to the stop prompt), clear its buffer,
// set the statement with its bound values, handle a failure as `checks.set` says, fetch once
// and handle a fetch failure as `checks.fetch` says. The results are then in the thread's DUM
// buffer; a statement that returns no row, or failed, leaves 0, "" and no date there.
// Answers 0, or the driver's error 90 after it has been handled.
int Execute(const Carrier& carrier, const Checks& checks, std::string_view statement,
            std::span<const sql::Value> params = {});
inline int Execute(const Carrier& carrier, const Checks& checks, std::string_view statement,
                   std::initializer_list<sql::Value> params) {
    return Execute(carrier, checks, statement,
                   std::span<const sql::Value>(params.begin(), params.size()));
}

// Readers by result role, over the same sequence.
// An existence test ("select 1 where exists (...)"): true when it gave a non-zero number.
bool Exists(const Checks& checks, std::string_view statement,
            std::initializer_list<sql::Value> params = {});
// A count, flag or key.
std::int32_t Long(const Checks& checks, std::string_view statement,
                  std::initializer_list<sql::Value> params = {});
// A sum, price or percentage, with 4 decimals.
values::Decimal Sum(const Checks& checks, std::string_view statement,
                    std::initializer_list<sql::Value> params = {});
values::Date DateOf(const Checks& checks, std::string_view statement,
                    std::initializer_list<sql::Value> params = {});
std::string Text(const Checks& checks, std::string_view statement,
                 std::initializer_list<sql::Value> params = {});

}  // namespace ZEMBRALOKUT
