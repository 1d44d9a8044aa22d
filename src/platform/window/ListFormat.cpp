// Reading list formats as the window structures write them: per column a width, an alignment and
// its indent, flags, "~header~" with its own alignment, and "@picture@"; "[...]" groups columns
// under a shared header. Flags that only concern drawing are read and dropped.
#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/window/Control.h"

namespace window {
namespace {

class FormatReader {
  public:
    explicit FormatReader(std::string_view f) : f_(f) {}

    std::vector<ListColumn> Read() {
        std::vector<ListColumn> columns;
        std::vector<std::size_t> groups;
        while (i_ < f_.size()) {
            const char c = f_[i_];
            if (c == '[') {
                groups.push_back(columns.size());
                ++i_;
                continue;
            }
            if (c == ']') {
                if (groups.empty()) Fail("']' without '['");
                ++i_;
                SkipFlags();
                std::string header;
                if (ReadHeader(header)) {
                    Align ignored;
                    if (ReadAlign(ignored)) SkipParen();
                }
                for (std::size_t k = groups.back(); k < columns.size(); ++k)
                    columns[k].group = header;
                groups.pop_back();
                SkipFlags();
                continue;
            }
            columns.push_back(ReadColumn());
        }
        if (!groups.empty()) Fail("'[' without ']'");
        return columns;
    }

  private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw std::invalid_argument("List format \"" + std::string(f_) + "\": " + why +
                                    " at position " + std::to_string(i_ + 1));
    }
    bool More() const { return i_ < f_.size(); }
    bool ColumnEnds() const {
        return !More() || std::isdigit(static_cast<unsigned char>(f_[i_])) || f_[i_] == '[' ||
               f_[i_] == ']';
    }

    ListColumn ReadColumn() {
        ListColumn col;
        if (!std::isdigit(static_cast<unsigned char>(f_[i_]))) Fail("a column width expected");
        while (More() && std::isdigit(static_cast<unsigned char>(f_[i_])))
            col.width = col.width * 10 + (f_[i_++] - '0');
        if (!ReadAlign(col.align)) Fail("L, R, C or D expected");
        SkipParen();
        SkipFlags(&col);
        if (ReadHeader(col.header)) {
            if (ReadAlign(col.headerAlign)) SkipParen();
        } else {
            col.headerAlign = col.align;
        }
        SkipFlags(&col);
        if (More() && f_[i_] == '@') {
            const std::size_t end = f_.find('@', i_ + 1);
            if (end == std::string_view::npos) Fail("picture without its closing '@'");
            col.picture.emplace(f_.substr(i_, end - i_));
            i_ = end + 1;
        }
        SkipFlags(&col);
        return col;
    }

    bool ReadAlign(Align& a) {
        if (!More()) return false;
        switch (f_[i_]) {
            case 'L':
                a = Align::Left;
                break;
            case 'R':
                a = Align::Right;
                break;
            case 'C':
                a = Align::Center;
                break;
            case 'D':
                a = Align::Decimal;
                break;
            default:
                return false;
        }
        ++i_;
        return true;
    }

    void SkipParen() {
        if (!More() || f_[i_] != '(') return;
        const std::size_t end = f_.find(')', i_);
        if (end == std::string_view::npos) Fail("'(' without ')'");
        i_ = end + 1;
    }

    bool ReadHeader(std::string& out) {
        if (!More() || f_[i_] != '~') return false;
        const std::size_t end = f_.find('~', i_ + 1);
        if (end == std::string_view::npos) Fail("header without its closing '~'");
        out = std::string(f_.substr(i_ + 1, end - i_ - 1));
        i_ = end + 1;
        return true;
    }

    // Flags up to the header, the picture or the next column: I marks an icon column, M a
    // resizable one; "#n#" (field number) and "(...)" arguments are skipped.
    void SkipFlags(ListColumn* col = nullptr) {
        while (!ColumnEnds() && f_[i_] != '~' && f_[i_] != '@') {
            const char flag = f_[i_++];
            if (flag == '#') {
                const std::size_t end = f_.find('#', i_);
                if (end == std::string_view::npos) Fail("'#' without its closing '#'");
                i_ = end + 1;
                continue;
            }
            if (col && flag == 'I') col->icon = true;
            if (col && flag == 'M') col->resizable = true;
            SkipParen();
        }
    }

    std::string_view f_;
    std::size_t i_ = 0;
};

}  // namespace

// A window's list is given the same format each time the window opens: each thread keeps the
// columns of the formats it read (a malformed one throws each time, as it is never kept).
std::shared_ptr<const std::vector<ListColumn>> SharedListFormat(std::string_view format) {
    constexpr std::size_t kKept = 256;
    using Columns = std::shared_ptr<const std::vector<ListColumn>>;
    thread_local std::map<std::string, Columns, std::less<>> read;
    // A window opening again names the format it had last: compared before the map is searched.
    thread_local const std::pair<const std::string, Columns>* last = nullptr;
    if (last && last->first == format) return last->second;
    auto it = read.find(format);
    if (it == read.end()) {
        Columns columns =
            std::make_shared<const std::vector<ListColumn>>(FormatReader(format).Read());
        if (read.size() >= kKept) {
            read.clear();
            last = nullptr;
        }
        it = read.emplace(std::string(format), std::move(columns)).first;
    }
    last = &*it;  // a map's elements stay where they are until it is cleared
    return it->second;
}

std::vector<ListColumn> ParseListFormat(std::string_view format) {
    return *SharedListFormat(format);
}

}  // namespace window
