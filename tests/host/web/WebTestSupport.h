// Shared by the web tests: a database file with two logins (ADMIN: sites S1, S2, entities E1, E2,
// Indonesian; CLERK: S1, E1) and the current period, and a browser-like HTTP session that keeps
// its cookie and CSRF token.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/sql/Connection.h"
#include "platform/sql/ScratchDatabase.h"

namespace host::web::testing {

// The state an answer to input stands for, made from the state the page holds as the page
// makes it: an answer that names a "base" carries each window whole or as the fields that
// changed, and of its other fields those that changed.
nlohmann::json Whole(nlohmann::json reply, const nlohmann::json& held);

class TestDatabase {
  public:
    TestDatabase();   // a new file under the temporary folder
    ~TestDatabase();  // removes it
    const std::string& Path() const { return path_; }
    std::unique_ptr<sql::Connection> Open() const { return sql::Open(path_); }
    std::int32_t CurrentPeriod() const { return period_; }

  private:
    std::unique_ptr<sql::ScratchDatabase> scratch_;
    std::string path_;
    std::int32_t period_ = 0;
};

struct Reply {
    int status = 0;
    nlohmann::json body;
    std::string setCookie;
};

class Browser {
  public:
    explicit Browser(int port) : client_("127.0.0.1", port) {
        client_.set_read_timeout(std::chrono::seconds(30));
    }
    Reply SignIn(const std::string& login, const std::string& password);
    Reply Get(const std::string& path);
    Reply Post(const std::string& path, const nlohmann::json& body);
    // Posts with the given token header (empty: none) and content type.
    Reply PostWith(const std::string& path, const std::string& body, const std::string& csrf,
                   const std::string& contentType = "application/json");
    // Input to the wait showing now: reads the state, then posts the actions.
    Reply Act(const nlohmann::json& actions);
    Reply Answer(int button);

    std::string cookie;  // "zk_session=..."
    std::string csrf;

  private:
    Reply Take(const httplib::Result& r);
    httplib::Client client_;
};

// The control of the top window with this use name (any case); null when none.
nlohmann::json TopControl(const nlohmann::json& state, const std::string& use);

}  // namespace host::web::testing
