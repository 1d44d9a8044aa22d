// One signed-in user's session as its worker runs it: the login context (picked once), the window
// thread with its WebDisplay and menu, and the requests the server forwards, each a JSON object
// answered with an HTTP status and a JSON body (a WorkerReply). Processes and sockets are
// Workers.h's; it runs the same in a test's own process.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "host/web/LoginContext.h"
#include "host/web/Menu.h"
#include "host/web/WebDisplay.h"

namespace host::web {

// An answer to a request: an HTTP status and the body's JSON text, which the server sends on to
// the browser as it is.
struct WorkerReply {
    int status = 500;
    std::string body;
};

struct SessionHooks {
    ProcedureHooks procedures;
    Translator translate;
    // Fills the login globals from the picked context; null: ApplyLoginGlobals.
    std::function<void(const LoginContext&)> applyLogin;
};

class WorkerSession {
  public:
    // `login` has signed in already (the server checked the password).
    WorkerSession(std::string login, SessionHooks hooks);
    // Ends the display and waits for the window thread to unwind.
    ~WorkerSession();
    WorkerSession(const WorkerSession&) = delete;
    WorkerSession& operator=(const WorkerSession&) = delete;

    // Requests ("op"):
    //   choices                         the login's sites, entities, periods
    //   context {site, entity, period}  sets the login globals once and opens the menu
    //   state {wait}                    the display's state, after waiting up to `wait` ms for
    //                                   the window thread to wait for input
    //   input {seq, actions|answer, wait}  hands input to the window thread, then as state
    //   report {id}                     a PDF the session was offered: {title, print, name,
    //                                   pdf (base64)}
    // Requests arrive one at a time (the worker reads them in order).
    WorkerReply Handle(const nlohmann::json& request);
    // The same answer handed to `send`, once, before this returns; a state that waits for the
    // window thread is sent by that thread the moment it waits.
    using ReplySender = std::function<void(WorkerReply)>;
    void Handle(const nlohmann::json& request, const ReplySender& send);

    WebDisplay& Display() { return display_; }

    // Requests read from `inbox` (a worker's socket), their answers handed to `send`: the
    // window thread reads and answers input itself while it waits; NextRequest gives the
    // request thread the rest, each to Handle. Before the first request.
    void UseInbox(Inbox& inbox, ReplySender send);
    bool NextRequest(std::string& line) { return display_.NextRequest(line); }

  private:
    WorkerReply Choices();
    void Context(const nlohmann::json& request, const ReplySender& send);
    void State(const nlohmann::json& request, const ReplySender& send);
    void Input(const nlohmann::json& request, const ReplySender& send);
    WorkerReply ReportOf(const nlohmann::json& request);
    void DisplayState(const nlohmann::json& request, const ReplySender& send);
    // Window thread: input it read itself, carried out there. False: the line is another op.
    bool TakeOnWindowThread(const std::string& line);
    // The session's own fields of every state (stage, login, context, language).
    nlohmann::json StateFields() const;

    std::string login_;
    SessionHooks hooks_;
    WebDisplay display_;
    std::optional<LoginChoices> choices_;
    std::optional<LoginContext> context_;
    ReplySender inboxSend_;
    std::thread windows_;
};

}  // namespace host::web
