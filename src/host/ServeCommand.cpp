// `zembralokut serve`: the users' program. The web display does the serving; this file plugs the
// module into each session's worker: the database, the library and its entry windows.
#include <filesystem>
#include <string>
#include <vector>

#include "host/Commands.h"
#include "host/Login.h"
#include "host/ModuleLibrary.h"
#include "host/Setup.h"
#include "host/web/Serve.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/TRANSLATORCLASS.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "zembralokut/frame/Exports.h"

namespace host {

int ServeCommand(const std::vector<std::string>& args) {
    web::ServeHooks hooks;
    hooks.prepareDatabase = [](const std::string& db) {
        if (!HasDatabase(db)) CreateDatabase(db, true);
    };
    hooks.setupWorker = [](const std::string& db, web::SessionHooks& session) {
        // One library per worker process; it stays loaded until the worker ends.
        static ModuleLibrary* module = new ModuleLibrary(ModuleLibrary::BesideProgram());
        module->Init(nullptr, nullptr);
        module->InProdTranslator();
        session.procedures.exists = [](const std::string& name) {
            return module->Procedure(name) != nullptr;
        };
        session.procedures.run = [](const std::string& name) {
            if (const auto* p = module->Procedure(name)) p->Call({});
        };
        session.translate = [](std::string_view text) {
            auto* translator = FENTU::WindowTranslatorRef().load();
            return translator ? translator->Translate(text) : std::string(text);
        };
        session.applyLogin = [db](const web::LoginContext& c) {
            FillLoginGlobals(FENTU::Connection(), {c.login, c.site, c.entity, c.period}, db);
        };
    };
    return web::ServeCommand(args, hooks);
}

}  // namespace host
