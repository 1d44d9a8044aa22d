// `zembralokut run PROCEDURE [ARGS...]`: signs a user in, loads the module, runs one exported
// procedure headless under a window script and prints the transcript, GLOBALRESPONSE and the
// checks. Signing in is Login.cpp's, loading ModuleLibrary.cpp's, playing the script the
// ScriptedDisplay's.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/Commands.h"
#include "host/Login.h"
#include "host/ModuleLibrary.h"
#include "host/ReadOnlyCheck.h"
#include "host/Setup.h"
#include "host/SuiteProcedures.h"
#include "platform/data/RowBinding.h"
#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Display.h"
#include "platform/window/ScriptedDisplay.h"
#include "platform/window/WindowScript.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/rights/Rights.h"
#include "suite/tables/Registry.h"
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
    // "PRE:Field=value": record-buffer fields, login globals (GLO:) and module values (INGlo:,
    // LookupEntityID) the caller of the procedure would have filled (the document line a lookup
    // reads, the key a form opens on, the production direction).
    std::vector<std::string> buffers;
};

// The login globals a run may set with --set: the switches and hand-over values a calling window
// or the suite's setup would have left. Who the user is, what the login may choose (site, entity,
// period: --site, --entity, --period check those) and the report logon are not among them.
bool SettableLoginGlobal(std::string_view name) {
    for (const char* fixed :
         {"CURRENTLOGIN", "LOGIN", "CURRENTUSERGROUP", "CURRENTSITEID", "CURRENTENTITYID",
          "CURRENTPERIOD", "SITEID1", "SITEID2", "ENTITY1", "ENTITY2", "DSN", "UID", "PWD"})
        if (values::SameNoCase(name, fixed)) return false;
    return true;
}

template <class T>
void SetGlobalText(FENTU::Global<T>& global, std::string_view name, std::string_view text) {
    FENTU::SetFromText(global, name, text);
}
// A password never comes from the command line.
template <std::size_t N>
void SetGlobalText(FENTU::Global<FENTU::Secret<N>>&, std::string_view name, std::string_view) {
    throw std::invalid_argument("--set: " + std::string(name) + " cannot be set");
}

void SetLoginGlobal(std::string_view name, std::string_view text) {
    if (!SettableLoginGlobal(name))
        throw std::invalid_argument("--set: GLO:" + std::string(name) +
                                    " comes from the sign-in and cannot be set");
#define ZK_SET_GLOBAL(global, type)                             \
    if (values::SameNoCase(name, #global)) {                    \
        SetGlobalText(FENTU::GLO.global, "GLO:" #global, text); \
        return;                                                 \
    }
    FENTU_LOGIN_GLOBALS(ZK_SET_GLOBAL)
#undef ZK_SET_GLOBAL
    throw std::invalid_argument("--set: there is no login global GLO:" + std::string(name));
}

// Puts each "PRE:Field=value" into the calling thread's buffer of the table with that prefix,
// "GLO:NAME=value" into a login global and "INGlo:Name=value", "LookupEntityID=value" into the
// module's hand-over values: what the calling window would have left. Only described fields of
// known tables are accepted, and the value goes through the field's (or value's) type.
void SetCallerValue(const std::string& s, const ModuleLibrary& module);

void SetCallerValues(const std::vector<std::string>& settings, const ModuleLibrary& module) {
    for (const std::string& s : settings) {
        try {
            SetCallerValue(s, module);
        } catch (const std::invalid_argument& e) {
            const std::string why = e.what();
            if (why.compare(0, 5, "--set") == 0) throw;
            throw std::invalid_argument("--set: " + why);
        }
    }
}

void SetCallerValue(const std::string& s, const ModuleLibrary& module) {
    const auto equals = s.find('=');
    if (equals == std::string::npos || equals == 0)
        throw std::invalid_argument("--set takes PRE:Field=value, not \"" + s + "\"");
    const std::string name = s.substr(0, equals), value = s.substr(equals + 1);
    const auto colon = name.find(':');
    const std::string prefix = colon == std::string::npos ? "" : name.substr(0, colon);
    const std::string field = colon == std::string::npos ? name : name.substr(colon + 1);
    if (values::SameNoCase(prefix, "GLO")) {
        SetLoginGlobal(field, value);
    } else if (const data::TableDesc* table =
                   prefix.empty() ? nullptr : tables::FindPrefix(prefix)) {
        const auto index = table->FieldIndex(field);
        if (!index) throw std::invalid_argument("--set: " + prefix + " has no field " + field);
        tables::ThreadBuffer(*table).Set(*index, sql::Value(value));
    } else if (prefix.empty() || values::SameNoCase(prefix, "INGlo")) {
        module.SetValue(name, value);
    } else {
        throw std::invalid_argument("--set: no table has the prefix " + prefix);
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

// Opens the database for reading and writing without writing anything itself, so a run of a
// script that only reads does not wait for another user's save.
void OpenDatabase(const std::string& path) {
    CheckDatabase(path);
    FENTU::SetConnectionFactory([path] { return database::OpenSuiteDatabase(path); });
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
    std::optional<std::string> answer;
    {
        window::ScopedDisplay shown(display);
        FENTU::GLOBALREQUEST = static_cast<std::uint8_t>(o.request.value_or(0));
        FENTU::GLOBALRESPONSE = 0;
        try {
            SetCallerValues(o.buffers, module);
            answer = procedure->Call(o.arguments);
            display.Finish();
        } catch (const window::ScriptError& e) {
            stopped = e.what();
        } catch (const std::exception& e) {
            stopped = std::string(o.procedure) + " stopped: " + e.what();
        }
    }

    std::fputs(display.TranscriptText().c_str(), stdout);
    std::printf("GLOBALRESPONSE = %d\n", static_cast<int>(FENTU::GLOBALRESPONSE));
    if (answer) std::printf("%s = %s\n", procedure->name, answer->c_str());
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
