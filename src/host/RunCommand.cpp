// `zembralokut run PROCEDURE [ARGS...]`: signs a user in, loads the module, runs one exported
// procedure headless under a window script and prints the transcript, GLOBALRESPONSE and the
// checks. Signing in is Login.cpp's, loading ModuleLibrary.cpp's, playing the script the
// ScriptedDisplay's.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Commands.h"
#include "host/Login.h"
#include "host/ModuleLibrary.h"
#include "host/ReadOnlyCheck.h"
#include "host/Setup.h"
#include "host/SuiteProcedures.h"
#include "platform/data/RowBinding.h"
#include "platform/sql/Connection.h"
#include "platform/window/Display.h"
#include "platform/window/ScriptedDisplay.h"
#include "platform/window/WindowScript.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/SuiteDatabase.h"
#include "suite/fentu/tables/Registry.h"
#include "suite/rights/Rights.h"
#include "zembralokut/frame/Exports.h"

namespace host {
namespace {

struct RunOptions {
    std::string procedure;
    std::vector<std::string> arguments;
    std::string db = "zembralokut.db";
    std::optional<std::string> login;
    std::optional<std::string> script;
    std::optional<std::string> passwordFile;
    std::optional<std::string> site, entity;
    std::optional<std::int32_t> period;
    std::optional<int> request;
    // "PRE:Field=value": record-buffer fields the caller of the procedure would have filled
    // (the document line a lookup reads, the key a form opens on).
    std::vector<std::string> buffers;
};

// Puts each "PRE:Field=value" into the calling thread's buffer of the table with that prefix.
// Only described fields of known tables are accepted, and the value goes through the field's type.
void SetBufferFields(const std::vector<std::string>& settings) {
    for (const std::string& s : settings) {
        const auto colon = s.find(':');
        const auto equals = s.find('=');
        if (colon == std::string::npos || equals == std::string::npos || equals < colon)
            throw std::invalid_argument("--set takes PRE:Field=value, not \"" + s + "\"");
        const std::string prefix = s.substr(0, colon);
        const std::string field = s.substr(colon + 1, equals - colon - 1);
        const data::TableDesc* table = tables::FindPrefix(prefix);
        if (!table) throw std::invalid_argument("--set: no table has the prefix " + prefix);
        const auto index = table->FieldIndex(field);
        if (!index) throw std::invalid_argument("--set: " + prefix + " has no field " + field);
        tables::ThreadBuffer(*table).Set(*index, sql::Value(s.substr(equals + 1)));
    }
}

int WholeNumber(const std::string& option, const std::string& text) {
    std::size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size())
        throw std::invalid_argument(option + " takes a whole number, not \"" + text + "\"");
    return v;
}

RunOptions ParseRun(const std::vector<std::string>& args) {
    RunOptions o;
    bool optionsEnd = false;
    bool haveProcedure = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnd && a == "--") {
            optionsEnd = true;
            continue;
        }
        if (optionsEnd || a.size() < 2 || a.compare(0, 2, "--") != 0) {
            if (!haveProcedure)
                o.procedure = a, haveProcedure = true;
            else
                o.arguments.push_back(a);
            continue;
        }
        if (a == "--password" || a.compare(0, 11, "--password=") == 0)
            throw std::invalid_argument(
                std::string("passwords are not taken from the command line: set ") +
                kPasswordVariable + " or use --password-file FILE");
        if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--db")
            o.db = v;
        else if (a == "--login")
            o.login = v;
        else if (a == "--script")
            o.script = v;
        else if (a == "--password-file")
            o.passwordFile = v;
        else if (a == "--site")
            o.site = v;
        else if (a == "--entity")
            o.entity = v;
        else if (a == "--period")
            o.period = WholeNumber(a, v);
        else if (a == "--request")
            o.request = WholeNumber(a, v);
        else if (a == "--set")
            o.buffers.push_back(v);
        else
            throw std::invalid_argument("unknown option " + a);
    }
    if (!haveProcedure) throw std::invalid_argument("run needs the name of a procedure");
    if (!o.login) throw std::invalid_argument("run needs --login NAME");
    if (!o.script) throw std::invalid_argument("run needs --script FILE");
    if (o.request && (*o.request < 0 || *o.request > 255))
        throw std::invalid_argument(
            "--request takes a request number (1 insert, 2 change, "
            "3 delete, 4 select, 6 view)");
    return o;
}

void OpenDatabase(const std::string& path) {
    if (!HasDatabase(path)) {
        CreateDatabase(path, true);
        std::printf("created %s with demo data; %s\n", path.c_str(), DemoLoginsText().c_str());
    }
    FENTU::SetConnectionFactory([path] { return FENTU::OpenSuiteDatabase(path); });
    // A database made before the rights library had its tables gets them (empty) here, so the
    // sign-in below refuses instead of failing on a missing table.
    rights::CreateSchema(FENTU::Connection());
}

int CountChecks(const std::vector<std::string>& transcript) {
    int n = 0;
    for (const auto& line : transcript)
        if (line.compare(0, 6, "check ") == 0) ++n;
    return n;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args) {
    const RunOptions o = ParseRun(args);
    // Everything the user typed is read before the database is touched.
    const window::WindowScript script = window::WindowScript::Load(*o.script);
    const std::string password = ReadPassword(o.passwordFile);

    OpenDatabase(o.db);
    sql::Connection& conn = FENTU::Connection();
    SignInUser(conn, *o.login, password);
    FillLoginGlobals(conn, LoginChoice{*o.login, o.site, o.entity, o.period}, o.db);
    std::printf("%s\n", DescribeLogin().c_str());

    ModuleLibrary module(ModuleLibrary::BesideProgram());
    module.Init(nullptr, nullptr);
    module.InProdTranslator();

    const ZEMBRALOKUT::ExportedProcedure* procedure = module.Procedure(o.procedure);
    if (!procedure) procedure = FindSuiteProcedure(o.procedure);
    if (!procedure) {
        module.Kill();
        throw std::invalid_argument("No exported procedure " + o.procedure);
    }

    window::ScriptedDisplay display(script);
    display.SetSqlHook([&conn](const std::string& sql) { return ReadOnlyCheck(conn, sql); });
    std::optional<std::string> stopped;
    {
        window::ScopedDisplay shown(display);
        FENTU::GLOBALREQUEST = static_cast<std::uint8_t>(o.request.value_or(0));
        FENTU::GLOBALRESPONSE = 0;
        try {
            SetBufferFields(o.buffers);
            procedure->Call(o.arguments);
            display.Finish();
        } catch (const window::ScriptError& e) {
            stopped = e.what();
        } catch (const std::exception& e) {
            stopped = std::string(o.procedure) + " stopped: " + e.what();
        }
    }

    std::fputs(display.TranscriptText().c_str(), stdout);
    std::printf("GLOBALRESPONSE = %d\n", static_cast<int>(FENTU::GLOBALRESPONSE));
    const int checks = CountChecks(display.Transcript());
    if (checks > 0)
        std::printf("checks: %d passed, %d failed\n", checks - display.FailedChecks(),
                    display.FailedChecks());

    module.Kill();
    module.Unload();

    if (stopped) {
        std::fflush(stdout);
        std::fprintf(stderr, "zembralokut: %s\n", stopped->c_str());
        return 1;
    }
    return display.FailedChecks() > 0 ? 1 : 0;
}

}  // namespace host
