// The locator manager of a browse: turns the text typed into a list's locator into the value the
// list searches its sort column for, read as that column's kind. Where the list goes with the
// value is VLBSQL1's; the locator entry and its window are the window's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/data/Description.h"
#include "platform/sql/Value.h"
#include "platform/values/Picture.h"

namespace FENTU {

class VLBLOCMANAGER {
  public:
    // The value to search for in a column described by `field`: a text as typed without its
    // trailing blanks (quotes, '%' and '_' are ordinary characters: it is bound, never pasted);
    // a number as a number ("1,250.5"); a date through `datePicture` (or as YYYY-MM-DD). Nullopt
    // when the text is not a value of the column, with the reason in `why`.
    std::optional<sql::Value> Value(std::string_view typed, const data::FieldDesc& field,
                                    const values::Picture* datePicture, std::string& why) const;

    // The text the list was last positioned by (empty: none), so an unchanged locator does not
    // move the list again.
    const std::string& LastText() const { return last_; }
    void SetLastText(std::string_view text) { last_ = std::string(text); }

  private:
    std::string last_;
};

}  // namespace FENTU
