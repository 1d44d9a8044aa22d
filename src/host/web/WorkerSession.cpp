// The worker's side of a session: requests read, checked and answered; the window thread started
// once the login context is set. The thread's database connection is its own (FENTU::Connection).
#include "host/web/WorkerSession.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/web/Workers.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/TRANSLATORCLASS.h"
#include "suite/fentu/ZQ_CRPREVIEWPRINT.h"
#include "suite/rights/Rights.h"

namespace host::web {
namespace {

using nlohmann::json;

// Upper bound on the wait a request may ask for: "wait": 60000 is held to 10000, and a negative
// one to 0.
constexpr int kMaxWaitMs = 10000;

// The compact dump keeps the body on one line, since line breaks inside strings come out escaped;
// a worker's replies are split at newlines. Bytes that are not valid UTF-8 are replaced, where the
// default handler would throw.
WorkerReply Reply(int status, const json& body) {
    return {status, body.dump(-1, ' ', false, json::error_handler_t::replace)};
}
WorkerReply Error(int status, const std::string& message) {
    return Reply(status, {{"error", message}});
}

// A negative, fractional or text "since" counts as absent, the same as leaving it out.
std::optional<std::uint64_t> SinceOf(const json& request) {
    const auto held = request.find("since");
    if (held != request.end() && held->is_number_unsigned()) return held->get<std::uint64_t>();
    return std::nullopt;
}

// The number is clamped as 64 bits before it is narrowed: 4294967297 gives 10000, where a plain
// cast to int would give 1. A "wait" that is missing or not an integer gives `fallback`.
std::chrono::milliseconds WaitOf(const json& request, int fallback) {
    int ms = fallback;
    const auto it = request.find("wait");
    if (it != request.end() && it->is_number_integer())
        ms = static_cast<int>(std::clamp<std::int64_t>(it->get<std::int64_t>(), 0, kMaxWaitMs));
    return std::chrono::milliseconds(ms);
}

}  // namespace

// display_ is built from hooks_, not from the moved-from parameter, so hooks_ must stay declared
// before display_ in the class.
WorkerSession::WorkerSession(std::string login, SessionHooks hooks)
    : login_(rights::NormalLogin(login)), hooks_(std::move(hooks)), display_(hooks_.translate) {}

// The display ends before the join, because a window thread still waiting for input would keep the
// join waiting. The join comes before any member is destroyed, as that thread uses display_,
// hooks_ and login_. Without a context no thread was started and there is nothing to join.
WorkerSession::~WorkerSession() {
    display_.End();
    if (windows_.joinable()) windows_.join();
}

WorkerReply WorkerSession::Handle(const json& request) {
    WorkerReply out;
    Handle(request, [&](WorkerReply reply) { out = std::move(reply); });
    return out;
}

// `sent` is raised before the reply is handed over, so an exception thrown during or after sending
// brings no second answer. Replies are matched to requests by order alone, and an extra one would
// be taken for the next request's.
void WorkerSession::Handle(const json& request, const ReplySender& send) {
    bool sent = false;
    try {
        const auto op = request.is_object() ? request.find("op") : request.end();
        if (op == request.end() || !op->is_string())
            return send(Error(400, "a request names its op"));
        const std::string name = op->get<std::string>();
        // Only the ops that may wait for the window thread send for themselves.
        auto once = [&](WorkerReply reply) {
            sent = true;
            send(std::move(reply));
        };
        if (name == "state") return State(request, once);
        if (name == "input") return Input(request, once);
        if (name == "context") return Context(request, once);
        if (name == "choices") return send(Choices());
        if (name == "report") return send(ReportOf(request));
        return send(Error(404, "no request " + name));
    } catch (const std::exception& e) {
        if (!sent) send(Error(500, e.what()));
    }
}

// The choices are read once and kept for the session, so Context checks a pick against the same
// list the page was given.
WorkerReply WorkerSession::Choices() {
    if (!choices_) choices_ = ChoicesFor(FENTU::Connection(), login_);
    json body = ChoicesJson(*choices_);
    body["login"] = login_;
    return Reply(200, std::move(body));
}

// context_ is filled only after every check and the login globals have succeeded. A refused pick
// (400 or 403) therefore leaves the session without a context, and the page can send another.
void WorkerSession::Context(const json& request, const ReplySender& send) {
    // The login globals are the process's: once windows run on them they stay as they are.
    if (context_) return send(Error(409, "The session's site, entity and period are set already."));
    if (!choices_) choices_ = ChoicesFor(FENTU::Connection(), login_);
    LoginContext context;
    context.login = login_;
    if (auto why = ReadContext(request, *choices_, context)) return send(Error(400, *why));
    const auto user = rights::FindUser(FENTU::Connection(), login_);
    if (!user || !user->active) return send(Error(403, "The login is not an active user."));
    // The group comes from the user's record, not from the request.
    context.group = user->group;

    FENTU::SetUserLanguage(user->language == rights::Language::Indonesian
                               ? FENTU::Language::Indonesian
                               : FENTU::Language::English);
    rights::SetCurrentUser(login_);
    try {
        if (hooks_.applyLogin)
            hooks_.applyLogin(context);
        else
            ApplyLoginGlobals(context);
    } catch (const std::invalid_argument& e) {
        return send(Error(400, e.what()));  // a choice the host's login rules refuse
    }
    context_ = context;
    // StateFields reads context_, so this follows its assignment, and it precedes the thread so
    // that the first state already carries the fields.
    display_.SetStateFields(StateFields());
    // The reports this session's windows write reach its page.
    FENTU::SetReportOutputHandler(
        [](const std::filesystem::path& pdf, std::string_view title, bool print) {
            if (auto* display = dynamic_cast<WebDisplay*>(window::CurrentDisplay()))
                display->Report(pdf, title, print);
        });

    // Both catches are needed: an exception leaving a thread's function terminates the process.
    // SessionEnded is the ordinary way out when the display ends. However the menu finishes, the
    // display is ended and this thread's own connection is closed, which has to happen on this
    // thread.
    windows_ = std::thread([this] {
        window::ScopedDisplay scope(display_);
        try {
            RunMenu(hooks_.procedures);
        } catch (const SessionEnded&) {
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zembralokut serve: session of %s: %s\n", login_.c_str(),
                         e.what());
        }
        display_.End();
        FENTU::CloseConnection();
    });
    DisplayState(request, send);
}

json WorkerSession::StateFields() const {
    json body = json::object();
    body["stage"] = "windows";
    body["login"] = login_;
    if (context_) {
        body["context"] = {
            {"site", context_->site}, {"entity", context_->entity}, {"period", context_->period}};
    }
    body["language"] =
        FENTU::UserLanguage() == FENTU::Language::Indonesian ? "indonesian" : "english";
    return body;
}

// Shared by Context, State and Input: each answers with the display's state, waiting 2000 ms
// unless the request says otherwise.
void WorkerSession::DisplayState(const json& request, const ReplySender& send) {
    display_.SendAtWait(
        WaitOf(request, 2000), json::object(),
        [&](std::string text) {
            send(WorkerReply{200, std::move(text)});
        },
        SinceOf(request));
}

void WorkerSession::UseInbox(Inbox& inbox, ReplySender send) {
    // Stored before the display gets the inbox, since the callback answers through it from the
    // window thread.
    inboxSend_ = std::move(send);
    display_.UseInbox(inbox, [this](const std::string& line) { return TakeOnWindowThread(line); });
}

// False passes the line on to the request thread, malformed lines included. Once the op is input
// the result is true even on failure, because an error has been sent and a second handling would
// answer twice.
bool WorkerSession::TakeOnWindowThread(const std::string& line) {
    // The window thread runs only once the context is set, and the context stays as it is.
    const json request = RequestOfLine(line);
    const auto op = request.is_object() ? request.find("op") : request.end();
    if (op == request.end() || *op != "input") return false;
    try {
        const ReplySender& send = inboxSend_;
        auto why = display_.PostAndAnswer(
            request, json::object(), SinceOf(request),
            [&send](std::string text) {
                send(WorkerReply{200, std::move(text)});
            },
            WaitOf(request, 2000));
        if (why) send(Error(409, *why));
    } catch (const std::exception& e) {
        inboxSend_(Error(500, e.what()));
    }
    return true;
}

void WorkerSession::State(const json& request, const ReplySender& send) {
    // With no context there is no window thread to wait for, so this answers at once and ignores
    // "wait".
    if (!context_) return send(Reply(200, {{"stage", "context"}, {"login", login_}}));
    DisplayState(request, send);
}

WorkerReply WorkerSession::ReportOf(const json& request) {
    const auto id = request.find("id");
    const auto report = id != request.end() && id->is_number_integer()
                            ? display_.ReportFile(id->get<std::int64_t>())
                            : std::nullopt;
    if (!report) return Error(404, "No such report in this session.");
    std::ifstream in(report->pdf, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A failed open shows here as well: 404 means the id is unknown to the session, 410 that the
    // id is known but its file cannot be read.
    if (!in) return Error(410, "The report file " + report->pdf.string() + " is gone.");
    const std::string pdf = bytes.str();
    // The encoded length counts a closing NUL: 5 bytes need 8 characters plus 1, so 9 are
    // allocated and the last is dropped below.
    std::string base64(sodium_base64_ENCODED_LEN(pdf.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(base64.data(), base64.size(),
                      reinterpret_cast<const unsigned char*>(pdf.data()), pdf.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    base64.resize(base64.size() - 1);  // the terminator
    return Reply(200, {{"title", report->title},
                       {"print", report->print},
                       {"name", report->pdf.filename().string()},
                       {"pdf", std::move(base64)}});
}

void WorkerSession::Input(const json& request, const ReplySender& send) {
    if (!context_) return send(Error(409, "Choose the site, entity and period first."));
    // Refused input is answered with its reason straight away, without waiting for the windows.
    if (auto why = display_.Post(request)) return send(Error(409, *why));
    DisplayState(request, send);
}

}  // namespace host::web
