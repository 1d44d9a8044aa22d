// The web tests' database and browser.
#include "WebTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cctype>

#include "platform/values/Date.h"
#include "suite/database/Demo.h"
#include "suite/database/Fixture.h"
#include "suite/rights/Rights.h"

namespace host::web::testing {

// A reply without "base" is whole already and comes back untouched. Otherwise each window with
// "from" starts as a copy of the held window at that zero-based index, and "set" and "changed" are
// laid over it. For example {"from":0,"set":{"focus":5},"changed":[[2,{"value":"7"}]]} gives held
// window 0 with focus 5 and "7" as the value of its third control.
nlohmann::json Whole(nlohmann::json reply, const nlohmann::json& held) {
    if (!reply.contains("base")) return reply;
    // The indexes below count in the held state, so they mean something only when the reply was
    // made from that same state. A mismatch is recorded and the rebuilding goes on.
    EXPECT_EQ(reply["base"], held["seq"]);
    for (nlohmann::json& d : reply["windows"]) {
        if (!d.contains("from")) continue;
        // This is a copy, so the held state stays as it was; at() throws when the index is past
        // its end.
        nlohmann::json w = held["windows"].at(d["from"].get<std::size_t>());
        for (auto& [k, v] : d["set"].items()) w[k] = v;
        for (const nlohmann::json& change : d["changed"]) {
            nlohmann::json& c = w["controls"].at(change[0].get<std::size_t>());
            for (auto& [k, v] : change[1].items()) c[k] = v;
        }
        // The entry is a reference into the reply, so the whole window takes the place of its
        // changes there.
        d = std::move(w);
    }
    reply.erase("base");
    // What the answer leaves out is as the page holds it.
    for (const auto& [k, v] : held.items())
        if (!reply.contains(k)) reply[k] = v;
    return reply;
}

using nlohmann::json;

TestDatabase::TestDatabase() {
    static std::atomic<int> count{0};
    // The process id keeps test programs running side by side apart, and the counter keeps several
    // databases of one program apart.
    path_ = (std::filesystem::temp_directory_path() /
             ("zk_web_" + std::to_string(::getpid()) + "_" + std::to_string(count++) + ".db"))
                .string();
    std::filesystem::remove(path_);
    scratch_ = std::make_unique<sql::ScratchDatabase>(path_);
    // From here on the path is the address the scratch database gives; the fixture, Open() and the
    // destructor all use that one.
    path_ = scratch_->Address();
    database::Fixture f(path_);
    const values::Date today = values::Date::Today();
    period_ = database::PeriodOf(today);
    // The current period runs from the first of this month to today, so on the first of a month
    // both dates are the same day.
    const values::Date first = values::Date::FromYmd(today.Year(), today.Month(), 1);
    f.Period(period_ - 1, 1);
    f.Period(period_, 0, {{"StartDate", first}, {"EndDate", today}});
    f.Site("S1", "E1").Site("S2", "E2");
    for (auto [login, site] : {std::pair{"ADMIN", "S1"}, {"ADMIN", "S2"}, {"CLERK", "S1"}})
        f.Insert("LOGINSITES", {{"LoginID", login}, {"SiteID", site}});
    for (auto [login, entity] : {std::pair{"ADMIN", "E1"}, {"ADMIN", "E2"}, {"CLERK", "E1"}})
        f.Insert("LOGINENTITIES", {{"LoginID", login}, {"EntityID", entity}});
    // This comes before the CreateUser calls, so the setting is already in force when they take
    // their passwords.
    rights::SetHashStrength(rights::HashStrength::Minimum);
    rights::CreateSchema(f.Conn());
    rights::CreateUser(f.Conn(), "ADMIN", "admin-pass", 3, "ADMIN", rights::Language::Indonesian);
    rights::CreateUser(f.Conn(), "CLERK", "clerk-pass", 1, "CLERK");
    rights::CreateUser(f.Conn(), "GONE", "gone-pass", 1, "CLERK");
    // GONE has a password like the others but is inactive, and it has no site or entity rows.
    rights::SetActive(f.Conn(), "GONE", false);
}

TestDatabase::~TestDatabase() {
    std::error_code ec;
    // The error_code form does not throw, as a destructor must not, when the file cannot be
    // removed.
    std::filesystem::remove(path_, ec);
}

// A request without an answer fails the test here and yields status 0 with a null body.
Reply Browser::Take(const httplib::Result& r) {
    Reply out;
    if (!r) {
        ADD_FAILURE() << "no answer: " << httplib::to_string(r.error());
        return out;
    }
    out.status = r->status;
    out.setCookie = r->get_header_value("Set-Cookie");
    // With exceptions off, a body that is not JSON becomes a discarded value, so the caller can
    // still check the status.
    out.body = json::parse(r->body, nullptr, false);
    return out;
}

// A cookie already held is sent along. Only a 200 replaces the cookie and the token; a refused
// sign-in leaves the earlier session's values in place.
Reply Browser::SignIn(const std::string& login, const std::string& password) {
    httplib::Headers h;
    if (!cookie.empty()) h.emplace("Cookie", cookie);
    Reply r =
        Take(client_.Post("/api/signin", h, json{{"login", login}, {"password", password}}.dump(),
                          "application/json"));
    if (r.status == 200) {
        // Only the name and value are sent back: "zk_session=abc; Path=/" is kept as
        // "zk_session=abc". Without a semicolon the whole header is kept.
        cookie = r.setCookie.substr(0, r.setCookie.find(';'));
        csrf = r.body["csrf"];
    }
    return r;
}

Reply Browser::Get(const std::string& path) {
    httplib::Headers h;
    if (!cookie.empty()) h.emplace("Cookie", cookie);
    return Take(client_.Get(path.c_str(), h));
}

// The body goes out exactly as given, so it need not be JSON. Post() comes through here with the
// token from the last sign-in.
Reply Browser::PostWith(const std::string& path, const std::string& body, const std::string& token,
                        const std::string& contentType) {
    httplib::Headers h;
    if (!cookie.empty()) h.emplace("Cookie", cookie);
    if (!token.empty()) h.emplace("X-CSRF-Token", token);
    return Take(client_.Post(path.c_str(), h, body, contentType.c_str()));
}

Reply Browser::Post(const std::string& path, const json& body) {
    return PostWith(path, body.dump(), csrf);
}

// The posted "seq" is the one just read, which ties the input to that state. The state must hold
// "seq", because reading a missing key of a const json is not allowed.
Reply Browser::Act(const json& actions) {
    const Reply state = Get("/api/state?wait=5000");
    return Post("/api/input", {{"seq", state.body["seq"]}, {"actions", actions}, {"wait", 5000}});
}

Reply Browser::Answer(int button) {
    const Reply state = Get("/api/state?wait=5000");
    return Post("/api/input", {{"seq", state.body["seq"]}, {"answer", button}, {"wait", 5000}});
}

// The top window is the last of the array. Both names are lowered in copies, and the first control
// that matches is returned, also as a copy.
json TopControl(const json& state, const std::string& use) {
    if (!state.contains("windows") || state["windows"].empty()) return nullptr;
    auto same = [](std::string a, std::string b) {
        for (auto& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (auto& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return a == b;
    };
    for (const auto& c : state["windows"].back()["controls"])
        if (same(c["use"], use)) return c;
    return nullptr;
}

}  // namespace host::web::testing
