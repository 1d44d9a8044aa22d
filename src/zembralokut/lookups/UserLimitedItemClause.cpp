// The item-access rule as bound SQL: the switch and the login never enter the text, so a login
// with a quote in it matches itself and nothing else.
#include "zembralokut/lookups/UserLimitedItemClause.h"

#include <cctype>
#include <charconv>
#include <string>

#include "platform/values/Text.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"

namespace ZEMBRALOKUT {
namespace {

std::string_view Trimmed(std::string_view s) { return values::TrimBlanks(s); }

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The group's entities that the login holds; ING is the list's joined INGLGROUP. An item
// without a group, or whose group is missing, has no ING."ID" and so never passes under 1.
constexpr const char* kClause =
    "(? = 0 OR (? = 1 AND EXISTS (SELECT 1 FROM DBA.INGLGroupDtl INGD "
    "JOIN DBA.LoginEntities LGE ON LGE.\"EntityID\" = INGD.\"EntityID\" "
    "WHERE INGD.\"ID\" = ING.\"ID\" AND LGE.\"LoginID\" = ?)))";

}  // namespace

std::optional<sql::Value> UserLimitedValue(std::string_view configText) {
    std::string_view t = Trimmed(configText);
    std::string_view body = t;
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) body.remove_prefix(1);
    const std::size_t point = body.find('.');
    const std::string_view whole = body.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : body.substr(point + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (!AllDigits(whole) || !AllDigits(fraction)) return std::nullopt;

    // Whole values compare as whole numbers ("1.00" is 1); others as reals, which are never 0
    // or 1.
    const bool integral = fraction.find_first_not_of('0') == std::string_view::npos;
    if (integral && whole.size() <= 18) {
        std::int64_t v = 0;
        if (!whole.empty()) std::from_chars(whole.data(), whole.data() + whole.size(), v);
        return sql::Value(t.front() == '-' ? -v : v);
    }
    double v = 0;
    const std::string text(t.front() == '+' ? t.substr(1) : t);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return sql::Value(v);
}

FENTU::BrowseCondition UserLimitedItemClause(std::string_view configText, std::string_view login) {
    // A text that is no number is bound as null: it equals neither 0 nor 1.
    const sql::Value v = UserLimitedValue(configText).value_or(sql::Value(sql::Null{}));
    while (!login.empty() && login.back() == ' ') login.remove_suffix(1);
    return {kClause, {v, v, std::string(login)}};
}

FENTU::BrowseCondition UserLimitedItemClause() {
    const values::String<12> login = FENTU::GLO.CURRENTLOGIN;
    return UserLimitedItemClause(FENTU::GETCONFIG(0, "G", "G", "EOP_Item_UserLimited"),
                                 login.SqlText());
}

}  // namespace ZEMBRALOKUT
