// The direct-SQL sequence over the thread's DUMMYTOTALS buffer and file manager, and its
// readers by result role. Failures are shown here, as each call site asked, never thrown.
#include "zembralokut/frame/DirectSql.h"

#include <cassert>
#include <string>

#include "platform/window/Prompts.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/WorkTables.h"

namespace ZEMBRALOKUT {
namespace {

// Sends SQL through the shared DUM buffer and reads single results back from it. Execute opens the
// file, clears the buffer, sets the statement, fetches once and closes, handing a failed set or
// fetch to Handle in the mode the caller chose. Exists, Long, Sum, DateOf and Text each pick a
// carrier, call Execute and take one field of DUM. The buffer is cleared by the next statement, so
// anything read from it directly must be taken before then. These readers drop Execute's return
// code, so a caller that must tell a failure from an empty result has to call Execute itself.
const char* const kFileError = "File Error";

// Handles one failed step; answers whether the sequence stops here.
bool Handle(OnError mode, const Checks& checks, const std::string& driverMessage) {
    switch (mode) {
        case OnError::FileErrorBox: {
            std::string text = driverMessage;
            if (!checks.procName.empty()) text = std::string(checks.procName) + " : " + text;
            window::CurrentPrompter().Message(text, kFileError, window::Icon::Error,
                                              window::BUTTON_OK, window::BUTTON_OK);
            return true;
        }
        case OnError::StopPrompt:
            window::CurrentPrompter().Stop(driverMessage);
            return true;
        case OnError::NoCheck:
            return false;
    }
    return true;
}

std::span<const sql::Value> Span(std::initializer_list<sql::Value> params) {
    return {params.begin(), params.size()};
}

}  // namespace

Carrier Carrier::Of(std::initializer_list<std::string_view> columns) {
    Carrier c;
    for (auto name : columns) {
        auto i = DUMMYTOTALS_Record::Desc().FieldIndex(name);
        assert(i && "a carrier names a column DUMMYTOTALS does not have");
        // Fields are pushed in the order of the names because result columns are matched by
        // position. With asserts compiled out, an unknown name is left out of the carrier.
        if (i) c.fields.push_back(*i);
    }
    return c;
}

const Carrier& NumberCarrier() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const Carrier c = Carrier::Of({"LongResult"});
    return c;
}
const Carrier& DecimalCarrier() {
    static const Carrier c = Carrier::Of({"DecimalResult"});
    return c;
}
const Carrier& DateCarrier() {
    static const Carrier c = Carrier::Of({"DateResult"});
    return c;
}
const Carrier& TextCarrier() {
    static const Carrier c = Carrier::Of({"TextResult"});
    return c;
}
const Carrier& Decimal2Carrier() {
    static const Carrier c = Carrier::Of({"DecimalResult", "DecimalResult2"});
    return c;
}
const Carrier& AllColumns() {
    static const Carrier c = [] {
        Carrier all;
        for (int i = 0; i < static_cast<int>(DUMMYTOTALS_Record::Desc().fields.size()); ++i)
            all.fields.push_back(i);
        return all;
    }();
    return c;
}

int Execute(const Carrier& carrier, const Checks& checks, std::string_view statement,
            std::span<const sql::Value> params) {
    FENTU::FILEMANAGER& file = FENTU::Access(DUM);
    // The file manager shows an open failure on the stop prompt itself.
    if (int rc = file.Open(); rc != FENTU::Level_Benign) {
        // The caller's checks do not apply to a failed open. Clearing still matters, since a
        // reader would otherwise return the previous statement's result.
        DUM.Clear();
        return rc;
    }
    // Closes the file on every return below, and is declared after the open so that a failed open
    // is not closed.
    struct Closer {
        FENTU::FILEMANAGER& f;
        ~Closer() { f.Close(); }
    } closer{file};

    DUM.Clear();
    if (file.SetSQL(statement, params, carrier.fields) != FENTU::Level_Benign) {
        // The code is saved before Handle runs, so nothing done while a prompt is shown can alter
        // what is returned.
        int rc = file.ErrorCode();
        Handle(checks.set, checks, file.ErrorText());
        return rc;
    }
    int rc = file.Next();
    if (rc == FENTU::RecordNotAvailable) return FENTU::Level_Benign;  // no row: cleared values
    if (rc != FENTU::Level_Benign) {
        DUM.Clear();  // a row half read is no result
        Handle(checks.fetch, checks, file.ErrorText());
        return rc;
    }
    return FENTU::Level_Benign;
}

bool Exists(const Checks& checks, std::string_view statement,
            std::initializer_list<sql::Value> params) {
    Execute(NumberCarrier(), checks, statement, Span(params));
    // A failed statement also reads as false, because it leaves the number cleared.
    return DUM.LongResult != 0;
}

std::int32_t Long(const Checks& checks, std::string_view statement,
                  std::initializer_list<sql::Value> params) {
    Execute(NumberCarrier(), checks, statement, Span(params));
    return DUM.LongResult;
}

values::Decimal Sum(const Checks& checks, std::string_view statement,
                    std::initializer_list<sql::Value> params) {
    Execute(DecimalCarrier(), checks, statement, Span(params));
    return DUM.DecimalResult;
}

values::Date DateOf(const Checks& checks, std::string_view statement,
                    std::initializer_list<sql::Value> params) {
    Execute(DateCarrier(), checks, statement, Span(params));
    return DUM.DateResult;
}

std::string Text(const Checks& checks, std::string_view statement,
                 std::initializer_list<sql::Value> params) {
    Execute(TextCarrier(), checks, statement, Span(params));
    // The text leaves as a string of its own, so it survives the next clearing of DUM.
    return DUM.TextResult.Str();
}

}  // namespace ZEMBRALOKUT
