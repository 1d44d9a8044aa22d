// What a key press in the browser costs until the window shows the new page, beside a bare fetch
// of the same page. The key goes as the page sends it (POST /api/input with the list's current
// row and PgDn) through the web server to the session's own worker process, which pages the
// list and answers what changed in the window since the state the page holds, which the client
// applies to that state as the page does. The bare side is the least any web page pays for the
// same rows: one HTTP GET to a plain server in this process that runs the list's own statement
// with the values bound by hand and answers the rows as JSON. Both sides send their requests
// through one kind of client, which writes each as a browser does. Both run in turns within one
// loop; the ratio is that of the medians. With ZK_TEST_DB set the database is a schema of that
// PostgreSQL server, as the tests make theirs.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ItemLookupWindow.h"
#include "Median.h"
#include "host/web/Serve.h"
#include "host/web/WebServer.h"
#include "host/web/Workers.h"
#include "platform/sql/Connection.h"
#include "platform/sql/ScratchDatabase.h"
#include "platform/window/Window.h"
#include "suite/database/Demo.h"
#include "suite/database/Fixture.h"
#include "suite/database/Rows.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/rights/Rights.h"
#include "suite/tables/MasterTables.h"

namespace {

using nlohmann::json;

constexpr int kItems = 200'000;
constexpr const char* kLogin = "CLERK";
constexpr const char* kPassword = "clerk-pass";

std::string Padded(const std::string& n, int width) {
    const std::string zeros = "'" + std::string(static_cast<std::size_t>(width), '0') + "'";
    return "substr(" + zeros + " || (" + n + "), length(" + zeros + " || (" + n + ")) - " +
           std::to_string(width - 1) + ")";
}

// The items, a login that may sign in, and its site, entity and period.
std::int32_t BuildDatabase(const std::string& address) {
    database::Fixture f(address);
    sql::Connection& c = f.Conn();
    const values::Date today = values::Date::Today();
    const std::int32_t period = database::PeriodOf(today);
    f.Period(
        period, 0,
        {{"StartDate", values::Date::FromYmd(today.Year(), today.Month(), 1)}, {"EndDate", today}});
    f.Site("S1", "E1");
    f.Insert("LOGINSITES", {{"LoginID", kLogin}, {"SiteID", "S1"}});
    f.Insert("LOGINENTITIES", {{"LoginID", kLogin}, {"EntityID", "E1"}});
    rights::SetHashStrength(rights::HashStrength::Minimum);
    rights::CreateSchema(c);
    rights::CreateUser(c, kLogin, kPassword, 1, kLogin);
    c.Execute(database::detail::InsertSelect(
        "INITEMGROUP", {{"ItemGroupID", "n"}, {"Description", "'Group ' || n"}}, "FROM seq",
        "WITH RECURSIVE seq(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM seq WHERE n < 49)"));
    c.Execute(database::detail::InsertSelect(
        "INITEM",
        {{"ItemID", "'I' || " + Padded("n", 7)},
         {"Description", "'Item ' || " + Padded("(CAST(n AS BIGINT) * 7919) % 50000", 6)},
         {"Blocked", "CASE WHEN n % 10 = 0 THEN 1 ELSE 0 END"},
         {"ItemGroupID", "n % 50"}},
        "FROM seq",
        "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < " +
            std::to_string(kItems) + ")"));
    // Without statistics of the items just loaded a server sorts the whole table for each page,
    // on both sides, until its autovacuum happens to look (about ten seconds in): it plans from
    // the first turn as it would on a database in use.
    if (c.Backend() == "postgresql") c.Execute("ANALYZE INItem, INItemGroup");
    return period;
}

// --- The window: an item list sorted by description, as the lookups set one up ---------------

using bench::kPage;
using bench::LIST;
using ListParts = bench::ItemLookupParts;

class ItemList : private ListParts, public FENTU::WINDOWMANAGER {
  public:
    ItemList() : WINDOWMANAGER(*window) {}
    ~ItemList() override { Kill(); }
    FENTU::VLBSQL1& Browse() { return browse; }

  protected:
    int InitWindow() override { return bench::SetUpItemLookup(*this, *this, 2); }
};

// The menu's stocktake entry opens the list in the worker.
void ListHooks(const std::string&, host::web::SessionHooks& hooks) {
    hooks.procedures.exists = [](const std::string& p) { return p == "TStockTake"; };
    hooks.procedures.run = [](const std::string&) {
        ItemList wm;
        FENTU::GLOBALREQUEST = FENTU::SelectRecord;
        wm.Run();
    };
}

// The statement the list sends for the page after a row (Description, ItemID), taken from a
// list opened once on this process's connection.
std::string NextPageStatement() {
    ItemList wm;
    FENTU::GLOBALREQUEST = FENTU::SelectRecord;
    if (wm.Init() != FENTU::GoOn) std::abort();
    const sql::Value at[] = {std::string("Item 000001"), std::string("I0000001")};
    const FENTU::BrowseStatement next = wm.Browse().Query().Page(FENTU::Seek::After, at, kPage);
    if (next.params != std::vector<sql::Value>{std::int64_t{0}, at[0], at[0], at[1]}) {
        std::fprintf(stderr, "the list binds its keyset otherwise than the bare fetch\n");
        std::abort();
    }
    return next.text;
}

template <class Step>
double Micros(Step&& step) {
    const auto t0 = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// --- A browser's connection -------------------------------------------------------------------

// One keep-alive HTTP/1.1 connection, as a browser holds one to a server: a request leaves in
// one write, its body with its headers (a browser merges a small body into the header packet),
// and the answer is read as far as its Content-Length. The connection is opened again when the
// server closed it after an answer. Both sides of the benchmark go through one of these.
class Connection {
  public:
    explicit Connection(int port) : port_(port), host_("127.0.0.1:" + std::to_string(port)) {
        out_.reserve(1024);
        in_.resize(64 * 1024);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }

    struct Answer {
        int status = 0;
        std::string setCookie;
        std::string_view body;  // valid until the next request
    };

    // `headers` are whole header lines, each ending in CRLF.
    Answer Request(std::string_view method, std::string_view target, std::string_view headers,
                   std::string_view body = {}, std::string_view type = {}) {
        out_.clear();
        out_.append(method).append(" ").append(target).append(" HTTP/1.1\r\nHost: ");
        out_.append(host_).append("\r\nAccept: */*\r\n").append(headers);
        if (!type.empty()) out_.append("Content-Type: ").append(type).append("\r\n");
        if (!body.empty() || method == "POST")
            out_.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
        out_.append("\r\n").append(body);
        const bool reused = fd_ >= 0;
        if (!reused) Open();
        if (!(Send() && Receive())) {
            // A connection the server closed while it idled: once more on a new one, as a
            // browser does.
            if (!reused) Fail("the connection broke");
            Close();
            Open();
            if (!Send() || !Receive()) Fail("the connection broke");
        }
        if (closeAfter_) {
            Close();
            closeAfter_ = false;
        }
        return answer_;
    }

  private:
    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "web round trip: %s\n", why.c_str());
        std::abort();
    }
    void Open() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) Fail("no socket");
        const int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // as browsers do
        const timeval timeout{30, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
            Fail("no connection to port " + std::to_string(port_));
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool Send() {
        return ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(out_.size());
    }
    // The answer's head, then its body as far as the head's Content-Length.
    bool Receive() {
        std::size_t have = 0, head = std::string_view::npos;
        std::size_t length = 0;
        for (;;) {
            if (have == in_.size()) in_.resize(in_.size() * 2);
            const ssize_t n = ::recv(fd_, in_.data() + have, in_.size() - have, 0);
            if (n <= 0) {
                if (have == 0) return false;
                Fail("the answer broke off");
            }
            have += static_cast<std::size_t>(n);
            if (head == std::string_view::npos) {
                head = std::string_view(in_.data(), have).find("\r\n\r\n");
                if (head == std::string_view::npos) continue;
                head += 4;
                length = Head(std::string_view(in_.data(), head));
            }
            if (have >= head + length) break;
        }
        if (have != head + length) Fail("more than the answer came");
        answer_.body = std::string_view(in_.data() + head, length);
        return true;
    }
    // The status and the headers the benchmark needs; the length of the body.
    std::size_t Head(std::string_view head) {
        if (head.size() < 12 || head.substr(0, 9) != "HTTP/1.1 ") Fail("not an HTTP answer");
        answer_.status = std::atoi(std::string(head.substr(9, 3)).c_str());
        answer_.setCookie.clear();
        std::optional<std::size_t> length;
        bool close = false;
        for (std::size_t at = head.find("\r\n") + 2; at + 2 < head.size();) {
            const std::size_t end = head.find("\r\n", at);
            const std::string_view line = head.substr(at, end - at);
            at = end + 2;
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) Fail("a header without a colon");
            std::string name(line.substr(0, colon));
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            if (name == "content-length")
                length = std::stoul(std::string(value));
            else if (name == "transfer-encoding")
                Fail("an answer without a length");
            else if (name == "connection")
                close = value == "close";
            else if (name == "set-cookie")
                answer_.setCookie = value;
        }
        if (!length) Fail("an answer without a length");
        if (close) closeAfter_ = true;
        return *length;
    }

    int port_;
    std::string host_;
    int fd_ = -1;
    bool closeAfter_ = false;
    std::string out_, in_;
    Answer answer_;
};

// A value in a URL's query, each byte but a letter, a digit and -_.!~*'() written as %XX.
void AppendQueryValue(std::string& to, std::string_view value) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || std::strchr("-_.!~*'()", c) != nullptr) {
            to += c;
        } else {
            to += '%';
            to += kHex[u >> 4];
            to += kHex[u & 15];
        }
    }
}

// --- A browser's session ----------------------------------------------------------------------

class Page {
  public:
    explicit Page(int port) : connection_(port) {}
    json Post(const std::string& path, const json& body) {
        std::string text = body.dump();
        sentAt = std::chrono::steady_clock::now();
        return Take(connection_.Request("POST", path, headers_, text, "application/json"));
    }
    // How long the last answer took to parse: the part of a key that is the stand-in for the
    // browser's JSON.parse rather than the server's.
    double lastParseUs = 0;
    // When the last request was written and went out: what came before it is the stand-in for
    // the page's own script.
    std::chrono::steady_clock::time_point sentAt;
    void SignIn() {
        const Connection::Answer r = connection_.Request(
            "POST", "/api/signin", {}, json{{"login", kLogin}, {"password", kPassword}}.dump(),
            "application/json");
        if (r.status != 200) Fail("sign-in refused");
        const std::string cookie = r.setCookie.substr(0, r.setCookie.find(';'));
        const std::string csrf = json::parse(r.body)["csrf"];
        headers_ = "Cookie: " + cookie + "\r\n" + host::web::kCsrfHeader + ": " + csrf + "\r\n";
    }

  private:
    static void Fail(const std::string& why) {
        std::fprintf(stderr, "web round trip: %s\n", why.c_str());
        std::abort();
    }
    json Take(const Connection::Answer& r) {
        if (r.status != 200)
            Fail("status " + std::to_string(r.status) + ": " + std::string(r.body));
        json body;
        lastParseUs = Micros([&] { body = json::parse(r.body); });
        return body;
    }
    Connection connection_;
    std::string headers_;  // the session's cookie and its CSRF token
};

// The state an answer stands for, made as the page makes it from the state it holds (which it
// leaves to be dropped): an answer that names a base carries what changed since. What the
// changes replace goes to `replaced`, dropped with the held state after the turn, as a browser
// collects the page's old objects later.
json Whole(json reply, json& held, std::vector<json>& replaced) {
    const auto base = reply.find("base");
    if (base == reply.end()) return reply;
    if (*base != held["seq"]) {
        std::fprintf(stderr, "an answer changes a state the page does not hold\n");
        std::abort();
    }
    json& heldWindows = held["windows"];
    for (json& d : reply["windows"]) {
        const auto from = d.find("from");
        if (from == d.end()) continue;
        json w = std::move(heldWindows[from->get<std::size_t>()]);
        for (auto& [k, v] : d["set"].items()) w[k].swap(v);
        json& controls = w["controls"];
        for (json& change : d["changed"]) {
            json& c = controls[change[0].get<std::size_t>()];
            for (auto& [k, v] : change[1].items()) c[k].swap(v);
        }
        d.swap(w);
        replaced.push_back(std::move(w));
    }
    reply.erase(base);
    // What the answer leaves out is as the page holds it: the held state, which is dropped,
    // takes the answer's fields.
    for (auto it = reply.begin(); it != reply.end(); ++it) held[it.key()].swap(*it);
    replaced.push_back(std::move(reply));
    return std::move(held);
}

const json& ControlOf(const json& state, const std::string& kind) {
    for (const json& c : state["windows"].back()["controls"]) {
        const auto k = c.find("kind");
        if (k != c.end() && k->is_string() && k->get_ref<const std::string&>() == kind) return c;
    }
    std::fprintf(stderr, "no %s in the window\n", kind.c_str());
    std::abort();
}

// --- The run ------------------------------------------------------------------------------------

struct Setup {
    std::unique_ptr<sql::ScratchDatabase> scratch;
    std::unique_ptr<host::web::WorkerSpawner> spawner;
    std::unique_ptr<sql::Connection> signIns;
    std::unique_ptr<host::web::WebServer> server;
    std::int32_t period = 0;
    int port = 0;
};
Setup* setup = nullptr;

void BM_Turns_KeyPress(benchmark::State& state) {
    // The bare server: the list's statement, the values of the row the page ended on.
    const std::string statement = NextPageStatement();
    sql::Connection& conn = FENTU::Connection();
    httplib::Server bareServer;
    bareServer.set_tcp_nodelay(true);
    bareServer.Get("/page", [&](const httplib::Request& q, httplib::Response& res) {
        const std::vector<sql::Value> params{std::int64_t{0}, q.get_param_value("d"),
                                             q.get_param_value("d"), q.get_param_value("id")};
        json rows = json::array();
        for (const sql::Row& r : conn.Execute(statement, params).rows) {
            json row = json::array();
            for (const sql::Value& v : r) row.push_back(sql::AsText(v));
            rows.push_back(std::move(row));
        }
        res.set_content(rows.dump(), "application/json");
    });
    const int barePort = bareServer.bind_to_any_port("127.0.0.1");
    std::thread bareThread([&] { bareServer.listen_after_bind(); });
    Connection bare(barePort);
    std::string target;

    Page page(setup->port);
    page.SignIn();
    json s =
        page.Post("/api/context",
                  {{"site", "S1"}, {"entity", "E1"}, {"period", setup->period}, {"wait", 5000}});
    json menuButton;
    for (const json& c : s["windows"].back()["controls"])
        if (c["use"] == "TStockTake") menuButton = c;
    s = page.Post("/api/input",
                  {{"seq", s["seq"]},
                   {"actions", json::array({{{"type", "press"}, {"control", menuButton["id"]}}})},
                   {"wait", 5000}});
    const int list = ControlOf(s, "list")["id"];
    std::string lastDescription = "Item 000000", lastId = "I0000000";
    std::vector<double> keyParses, bareParses, keyScripts;
    // The answers each side replaces: freed after its turn is timed, as a browser collects the
    // page's old objects later.
    json oldState, bareRows;
    std::vector<json> replaced;
    auto keyPress = [&] {
        const auto start = std::chrono::steady_clock::now();
        const json& l = ControlOf(s, "list");
        // Built key by key: the library's nested initializer lists build each object twice.
        json select = json::object(), key = json::object(), request = json::object();
        select["type"] = "select";
        select["control"] = list;
        select["row"] = l["current"];
        key["type"] = "key";
        key["key"] = "PgDn";
        request["seq"] = s["seq"];
        request["since"] = s["seq"];
        request["actions"] = json::array();
        request["actions"].push_back(std::move(select));
        request["actions"].push_back(std::move(key));
        request["wait"] = 5000;
        oldState = std::move(s);
        json reply = page.Post("/api/input", request);
        const double apply = Micros([&] { s = Whole(std::move(reply), oldState, replaced); });
        keyParses.push_back(page.lastParseUs);
        keyScripts.push_back(
            apply + std::chrono::duration<double, std::micro>(page.sentAt - start).count());
    };
    auto bareFetch = [&] {
        target = "/page?d=";
        AppendQueryValue(target, lastDescription);
        target += "&id=";
        AppendQueryValue(target, lastId);
        const Connection::Answer r = bare.Request("GET", target, {});
        if (r.status != 200) std::abort();
        bareParses.push_back(Micros([&] { bareRows = json::parse(r.body); }));
        if (bareRows.size() != kPage) std::abort();
        lastId = bareRows.back()[0];
        lastDescription = bareRows.back()[1];
    };
    std::vector<double> keys, bares;
    bool keyFirst = true;
    for (auto _ : state) {
        if (keyFirst) {
            keys.push_back(Micros(keyPress));
            bares.push_back(Micros(bareFetch));
        } else {
            bares.push_back(Micros(bareFetch));
            keys.push_back(Micros(keyPress));
        }
        keyFirst = !keyFirst;
        oldState = json();
        replaced.clear();
        bareRows = json();
    }
    if (ControlOf(s, "list")["rows"].size() != kPage) std::abort();

    bareServer.stop();
    bareThread.join();
    if (std::getenv("ZK_WEB_TRACE")) {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] > 10000 || bares[i] > 10000)
                std::fprintf(stderr, "turn %zu key %.0f bare %.0f\n", i, keys[i], bares[i]);
    }
    const double k = Median(keys), b = Median(bares);
    state.counters["key_us"] = k;
    state.counters["bare_us"] = b;
    state.counters["ratio"] = b > 0 ? k / b : 0;
    state.counters["key_parse_us"] = Median(keyParses);
    state.counters["bare_parse_us"] = Median(bareParses);
    // The same without what the benchmark's client spends parsing: the server's side alone.
    const double kp = k - Median(keyParses), bp = b - Median(bareParses);
    state.counters["ratio_unparsed"] = bp > 0 ? kp / bp : 0;
    // The client's own work besides the parse (the request built, the changes applied), which a
    // page's script does for the key and the bare fetch's caller does not.
    state.counters["key_script_us"] = Median(keyScripts);
}
BENCHMARK(BM_Turns_KeyPress)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::signal(SIGPIPE, SIG_IGN);
    Setup s;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zk_web_bench_" + std::to_string(::getpid()) + ".db"))
                                 .string();
    std::filesystem::remove(path);
    s.scratch = std::make_unique<sql::ScratchDatabase>(path);
    const std::string address = s.scratch->Address();
    s.period = BuildDatabase(address);
    // Forked before any thread exists, as serve does.
    s.spawner = std::make_unique<host::web::WorkerSpawner>(
        host::web::DatabaseWorkerSetup(address, &ListHooks));
    FENTU::UseConnection(database::OpenSuiteDatabase(address));
    s.signIns = sql::Open(address);
    host::web::ServerOptions o;
    o.port = 0;
    o.webRoot = std::filesystem::path(ZK_SOURCE_DIR) / "web";
    o.signIn = [&s](const std::string& login, const std::string& password) {
        return rights::SignIn(*s.signIns, login, password);
    };
    o.startWorker = [&s](const std::string& login) { return s.spawner->Start(login); };
    s.server = std::make_unique<host::web::WebServer>(o);
    s.port = s.server->Start();
    setup = &s;
    benchmark::RunSpecifiedBenchmarks();
    s.server.reset();
    s.spawner.reset();
    FENTU::CloseConnection();
    s.signIns.reset();
    s.scratch.reset();
    if (!sql::TestServer().size()) std::filesystem::remove(path);
    benchmark::Shutdown();
    return 0;
}
