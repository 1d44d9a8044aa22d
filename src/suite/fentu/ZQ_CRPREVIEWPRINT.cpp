// The preview/print procedure: the report's rows laid out as fixed-width text lines (group
// bands, detail columns, exact totals) and painted into a PDF with cairo, written beside its
// final name and then moved there, so a display never opens half a file.
#include "suite/fentu/ZQ_CRPREVIEWPRINT.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>

#include "platform/expr/Value.h"
#include "platform/values/Picture.h"
#include "platform/values/Text.h"
#include "platform/window/Display.h"
#include "platform/window/Prompts.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"

namespace FENTU {

namespace fs = std::filesystem;

namespace {

// Runs the loaded report's query, turns the rows into a flat list of styled text lines and paints
// those lines page by page into a PDF. ZQ_CRPREVIEWPRINT drives the steps: LayOutReport builds the
// lines with a Layout, which ties field names to row positions, and WriteReportPdf picks
// orientation, type size and page breaks. Columns line up because cells are padded to a count of
// characters and shown in a monospace font. A failure before the file has its final name shows a
// message and answers false; marking the document and calling outputHandler come after that.
Global<ReportOutputHandler> outputHandler;
std::atomic<unsigned> outputSerial{0};

// --- Text of fixed width ----------------------------------------------------------------------

// Length of a code point starting with `lead`, 0 when `lead` cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could start nothing but overlong forms,
    // and bytes from 0xF5 up would lie beyond the last code point, so all of these fall through to
    // 0.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Database texts are taken as UTF-8; a byte that does not fit shows as '?', so the font engine
// never refuses a line. Control characters show as blanks.
std::string CleanText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = SequenceLength(c);
        // The length test guards the loop below: a sequence cut off by the end of the text is
        // rejected before its missing bytes are read.
        bool valid = n > 0 && i + n <= s.size();
        for (std::size_t k = 1; valid && k < n; ++k)
            valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            // One byte is skipped, not the whole expected sequence, so the bytes after it are
            // tried afresh: 0xE9 followed by "ab" gives "?ab" and keeps both letters.
            out += '?';
            ++i;
            continue;
        }
        if (n == 1 && (c < 0x20 || c == 0x7F))
            out += ' ';
        else
            out.append(s.substr(i, n));
        // A tab or line break has become one blank by now, so a cell stays on one line and its
        // character count does not change.
        i += n;
    }
    return out;
}

// Counts characters by leaving out continuation bytes (10xxxxxx), so a two-byte letter takes one
// column. It relies on CleanText having replaced stray bytes, which would otherwise be miscounted.
std::size_t Length(std::string_view clean) {
    std::size_t n = 0;
    for (unsigned char c : clean)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The first `chars` characters of a clean text.
std::string Cut(std::string_view clean, std::size_t chars) {
    std::size_t n = 0, i = 0;
    for (; i < clean.size(); ++i) {
        if ((static_cast<unsigned char>(clean[i]) & 0xC0) != 0x80) {
            // The stop comes at the first byte of the character after the last wanted one, so the
            // last one keeps all its continuation bytes.
            if (n == chars) break;
            ++n;
        }
    }
    return std::string(clean.substr(0, i));
}

// Gives exactly `width` characters: "abcdef" at width 4 becomes "abcd", and "7" set right becomes
// three blanks and "7". Cut runs first, so the padding count cannot drop below zero. The width
// must not be negative, because it is converted to an unsigned count.
std::string Fit(std::string_view text, int width, bool right) {
    std::string clean = Cut(CleanText(text), static_cast<std::size_t>(width));
    std::string pad(static_cast<std::size_t>(width) - Length(clean), ' ');
    return right ? pad + clean : clean + pad;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// --- Cells ------------------------------------------------------------------------------------

bool IsNumber(const sql::Value& v) {
    return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v) ||
           std::holds_alternative<values::Decimal>(v);
}

// Accepts a date, ISO text or a whole number. Other kinds give no date, and CellText then shows
// the value's plain text.
std::optional<values::Date> DateOfValue(const sql::Value& v) {
    if (auto d = std::get_if<values::Date>(&v)) return *d;
    if (auto s = std::get_if<std::string>(&v)) return values::Date::FromIso(*s);
    if (auto i = std::get_if<std::int64_t>(&v)) return values::Date(static_cast<std::int32_t>(*i));
    return std::nullopt;
}

struct CellFormat {
    std::optional<values::Picture> picture;
    // Decides the alignment in Detail. With a picture its kind alone counts, so text under a
    // number picture still stands right; without one the type of the single value counts.
    bool Number(const sql::Value& v) const {
        return picture ? picture->GetKind() == values::Picture::Kind::Number : IsNumber(v);
    }
};

CellFormat FormatOf(const std::string& picture) {
    CellFormat f;
    if (!picture.empty()) f.picture.emplace(picture);
    return f;
}

// Null gives an empty cell whatever the picture is. A value that does not suit a date or number
// picture falls back to its plain text, so one odd value does not stop the report.
std::string CellText(const sql::Value& v, const CellFormat& f) {
    if (sql::IsNull(v)) return {};
    if (!f.picture) return sql::AsText(v);
    const values::Picture& p = *f.picture;
    switch (p.GetKind()) {
        case values::Picture::Kind::Date:
            if (auto d = DateOfValue(v)) return p.Format(*d);
            return sql::AsText(v);
        case values::Picture::Kind::Time:
            return p.Format(sql::AsTime(v));
        case values::Picture::Kind::Number:
            if (auto i = std::get_if<std::int64_t>(&v)) return p.Format(*i);
            if (auto d = std::get_if<values::Decimal>(&v)) return p.Format(*d);
            if (auto r = std::get_if<double>(&v)) return p.Format(*r);
            return sql::AsText(v);
        case values::Picture::Kind::Text:
            return p.Format(sql::AsText(v));
    }
    return sql::AsText(v);
}

// --- Layout -----------------------------------------------------------------------------------

struct Layout {
    // Definition and rows are held by reference and must outlive the Layout. The three column
    // vectors run parallel to def.columns and the two group vectors to def.groups, so one index
    // serves in all of them.
    const ReportDefinition& def;
    const ReportRows& rows;
    std::vector<std::size_t> columnIndex;
    std::vector<CellFormat> columnFormat;
    std::vector<bool> isTotal;
    std::vector<std::size_t> groupIndex;
    std::vector<CellFormat> groupFormat;

    Layout(const ReportDefinition& d, const ReportRows& r) : def(d), rows(r) {
        for (const ReportColumn& c : def.columns) {
            columnIndex.push_back(Index(c.field));
            columnFormat.push_back(FormatOf(c.picture));
            bool total = false;
            // Totals are matched by position in the query's row, not by spelling. A total on a
            // field that no column shows marks nothing, and Totals then has a label but no sums.
            for (const std::string& t : def.totals) total = total || Index(t) == columnIndex.back();
            isTotal.push_back(total);
        }
        for (const ReportGroupLine& g : def.groups) {
            groupIndex.push_back(Index(g.field));
            groupFormat.push_back(FormatOf(g.picture));
        }
    }

    std::size_t Index(const std::string& field) const {
        auto i = rows.Column(field);
        // Thrown while the Layout is built, before any line exists, so a wrong field name leaves
        // no partial output.
        if (!i)
            throw ReportError("The field \"" + field + "\" is not a column of the report's query.");
        return *i;
    }

    std::string Header() const {
        std::string line;
        for (std::size_t i = 0; i < def.columns.size(); ++i) {
            if (i) line += ' ';
            // A header has no value whose type could decide its side, so it goes right for a
            // number picture or a totalled column and left otherwise.
            bool right = columnFormat[i].picture &&
                         columnFormat[i].picture->GetKind() == values::Picture::Kind::Number;
            line += Fit(def.columns[i].header, def.columns[i].width, right || isTotal[i]);
        }
        return TrimRight(line);
    }
    // Widths 5 and 3 give "----- ---". Header, detail and total lines are built from the same
    // widths and are no longer than this, so the rule sets the table's width when the page is
    // measured.
    std::string Rule() const {
        std::string line;
        for (std::size_t i = 0; i < def.columns.size(); ++i) {
            if (i) line += ' ';
            line += std::string(static_cast<std::size_t>(def.columns[i].width), '-');
        }
        return line;
    }
    std::string Detail(const sql::Row& row) const {
        std::string line;
        for (std::size_t i = 0; i < def.columns.size(); ++i) {
            if (i) line += ' ';
            // Columns are shown in the definition's order, which may differ from the query's,
            // hence the lookup through columnIndex.
            const sql::Value& v = row[columnIndex[i]];
            line +=
                Fit(CellText(v, columnFormat[i]), def.columns[i].width, columnFormat[i].Number(v));
        }
        return TrimRight(line);
    }
    // The label spans the columns before the first total; the sums stand under their columns.
    std::string Totals(std::string_view label, const std::vector<values::Decimal>& sums) const {
        std::size_t first = 0;
        while (first < def.columns.size() && !isTotal[first]) ++first;
        std::string line;
        // When the first column is itself a total there is no room for a label, and the line holds
        // sums alone.
        if (first > 0) {
            // The span includes the blanks between the columns it covers: two columns of 10 and 8
            // before the first total give 1 + 10 + 8 = 19. The separator added below then puts the
            // sum exactly where Detail puts the values.
            int span = static_cast<int>(first) - 1;
            for (std::size_t i = 0; i < first; ++i) span += def.columns[i].width;
            // A label that does not fit is replaced: "Grand Total" has 11 characters, so a span of
            // 8 shows "Total".
            line = Fit(static_cast<int>(label.size()) <= span ? label : "Total", span, false);
        }
        for (std::size_t i = first; i < def.columns.size(); ++i) {
            if (i) line += ' ';
            const int width = def.columns[i].width;
            if (!isTotal[i]) {
                // Later columns without a total are filled with blanks, or the sums after them
                // would slide left.
                line += std::string(static_cast<std::size_t>(width), ' ');
                continue;
            }
            const CellFormat& f = columnFormat[i];
            // A totalled column may have no picture or one of another kind; its sum is then
            // written as plain digits.
            const bool number = f.picture && f.picture->GetKind() == values::Picture::Kind::Number;
            line +=
                Fit(number ? f.picture->Format(sums[i]) : expr::PlainText(sums[i]), width, true);
        }
        return TrimRight(line);
    }
    // Looks at the shown columns alone. A row that has values just in its group fields or in
    // unshown fields counts as blank.
    bool Blank(const sql::Row& row) const {
        return std::all_of(columnIndex.begin(), columnIndex.end(),
                           [&](std::size_t i) { return sql::IsNull(row[i]); });
    }
    // Uses the raw values, not the pictured texts, so two values that a picture shows alike still
    // open separate groups.
    std::vector<std::string> GroupKey(const sql::Row& row) const {
        std::vector<std::string> key;
        for (std::size_t i : groupIndex) key.push_back(sql::AsText(row[i]));
        return key;
    }
};

values::Decimal Zero() { return values::Decimal::Wide(4); }

// --- Output -----------------------------------------------------------------------------------

std::string FileStem(std::string_view title) {
    // Runs of other characters become one underscore, with none at either end: " Sales / 2nd half
    // " gives "Sales_2nd_half". No slash or dot from a title gets through, so the title cannot
    // change the folder or the extension.
    std::string stem;
    for (char c : title) {
        unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u))
            stem += c;
        else if (!stem.empty() && stem.back() != '_')
            stem += '_';
    }
    while (!stem.empty() && stem.back() == '_') stem.pop_back();
    if (stem.size() > 60) stem.resize(60);
    return stem.empty() ? "report" : stem;
}

// The output folder, made if missing, and kept the user's own: a folder that another account
// owns, or a link, is refused rather than written into.
void PrivateFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A folder that exists already is no error here; its owner and mode are examined next.
    if (ec)
        throw ReportError("The report output folder " + folder.string() +
                          " cannot be created: " + ec.message());
    struct stat st {};
    // lstat describes a link itself, where stat would describe the folder it points to and let the
    // link pass.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw ReportError("The report output folder " + folder.string() +
                          " is not a folder of this user's own.");
    // Rights of group or others are taken away when there are any: mode 0755 leaves 055 under the
    // mask and is changed, 0700 leaves 0 and is not touched.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        throw ReportError("The report output folder " + folder.string() +
                          " cannot be made private.");
}

fs::path NewOutputPath(std::string_view title) {
    fs::path folder = ReportOutputFolder();
    PrivateFolder(folder);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The stamp is exact to the second, so the process id and the serial keep apart reports of the
    // same title made within one second. fetch_add answers the old value, hence the + 1 to start
    // at 1.
    return folder / fmt::format("{}_{}_{}-{}.pdf", FileStem(title), stamp, ::getpid(),
                                outputSerial.fetch_add(1) + 1);
}

std::string FooterDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d-%m-%Y %H:%M", &local);
    return text;
}

void MarkPrinted(std::string_view site, std::int32_t sys) {
    // Both keys are bound as parameters in the order of the question marks, so a quote in the site
    // cannot alter the statement.
    Connection().Execute("update DBA.INTransHdr set Printed = 1 where SiteID = ? and Sys = ?",
                         {sql::Value(std::string(site)), sql::Value(std::int64_t{sys})});
}

std::string TrimBoth(std::string_view s) { return std::string(values::TrimBlanks(s)); }

}  // namespace

void SetReportOutputHandler(ReportOutputHandler handler) { outputHandler = std::move(handler); }

// Goes through the rows once, comparing each group key with the one before and keeping group and
// grand sums side by side. The lines carry styles but no page breaks; WriteReportPdf decides those
// and uses the styles to repeat column headers.
std::vector<ReportLine> LayOutReport(const CRYSTALRPT& report, const ReportRows& rows,
                                     std::string_view title, bool preview) {
    using Style = ReportLine::Style;
    const ReportDefinition& def = report.Definition();
    Layout layout(def, rows);
    std::vector<ReportLine> lines;
    auto add = [&](Style style, std::string text) { lines.push_back({style, std::move(text)}); };

    add(Style::Title, std::string(title));
    if (!def.title.empty() && def.title != title) add(Style::Heading, def.title);
    if (preview) add(Style::Heading, "PREVIEW");
    if (!report.Parameters().empty()) {
        add(Style::Text, "");
        for (const ReportParameter& p : report.Parameters())
            add(Style::Text, p.name + ": " + p.DisplayText());
    }
    add(Style::Text, "");

    const bool totals = !def.totals.empty();
    // One sum per column, so that Totals can use the column's own index; the places of columns
    // without a total stay zero.
    std::vector<values::Decimal> groupSums(def.columns.size(), Zero());
    std::vector<values::Decimal> grandSums(def.columns.size(), Zero());
    // Empty until the first group opens. That tells the first row from a change of group, and in a
    // report without groups it stays empty, so closeGroup does not run.
    std::optional<std::vector<std::string>> group;
    int groups = 0;
    auto closeGroup = [&] {
        if (totals) add(Style::Total, layout.Totals("Total", groupSums));
        // Cleared after the total is written and before the next group's first row is added, or
        // sums would carry over.
        std::fill(groupSums.begin(), groupSums.end(), Zero());
    };
    auto columnHeader = [&] {
        add(Style::ColumnHeader, layout.Header());
        add(Style::Rule, layout.Rule());
    };

    if (def.groups.empty()) columnHeader();
    for (const sql::Row& row : rows.rows) {
        if (!def.groups.empty()) {
            auto key = layout.GroupKey(row);
            // The comparison is with the preceding group only, so the query has to deliver rows
            // sorted by the group fields. Keys A, B, A would give three bands and a count of 3.
            if (!group || *group != key) {
                if (group) {
                    closeGroup();
                    add(Style::Text, "");
                }
                group = key;
                ++groups;
                for (std::size_t g = 0; g < def.groups.size(); ++g)
                    add(Style::Text,
                        def.groups[g].label + ": " +
                            CellText(row[layout.groupIndex[g]], layout.groupFormat[g]));
                add(Style::Text, "");
                columnHeader();
            }
        }
        // A header row of a left join without lines shows its band only.
        if (layout.Blank(row)) continue;
        add(Style::Detail, layout.Detail(row));
        for (std::size_t i = 0; i < def.columns.size(); ++i) {
            if (!layout.isTotal[i]) continue;
            const sql::Value& v = row[layout.columnIndex[i]];
            // A null adds nothing to the sums, though its row is still printed.
            if (sql::IsNull(v)) continue;
            // The sums take the value itself, not the pictured text, so rounding done by a picture
            // does not build up over the rows.
            values::Decimal d = sql::AsDecimal(v, 16, 4);
            groupSums[i] += d;
            grandSums[i] += d;
        }
    }
    if (rows.rows.empty()) {
        // With groups the column header comes with the first band, and here there was none;
        // without groups it stands above already.
        if (!def.groups.empty()) columnHeader();
        add(Style::Text, "No rows.");
    } else if (group) {
        // Inside the loop a group is closed by the start of the next one, so the last group has to
        // be closed here.
        closeGroup();
    }
    // With a single group the grand total would repeat the group's own, so it is left out. A
    // report without groups gets its one total line here, with zero sums if there were no rows.
    if (totals && (def.groups.empty() || groups > 1)) {
        add(Style::Rule, layout.Rule());
        add(Style::Total, layout.Totals(def.groups.empty() ? "Total" : "Grand Total", grandSums));
    }
    return lines;
}

void WriteReportPdf(const fs::path& file, const std::vector<ReportLine>& lines,
                    std::string_view title) {
    using Style = ReportLine::Style;
    // kAdvance belongs to the monospace face chosen in `font` below: orientation and type size are
    // both worked out from it, so another face needs another number.
    constexpr double kMargin = 40, kAdvance = 0.602;  // monospace advance per point of size
    // Starts at 1 because it is a divisor below. The title is not measured, as it has a size of
    // its own and a long one would otherwise shrink the rows.
    std::size_t widest = 1;
    for (const ReportLine& l : lines)
        if (l.style != Style::Title) widest = std::max(widest, Length(CleanText(l.text)));
    // A4 upright, in points.
    double width = 595.276, height = 841.89;
    // Upright leaves 515.276 points between the margins. A character at 9 points takes 5.418, so
    // up to 95 characters stay upright and a wider report turns the page.
    if (widest * kAdvance * 9 > width - 2 * kMargin) std::swap(width, height);
    // On the turned page 761.89 points are usable: 140 characters still get 9 points, 200 get
    // about 6.3, and 316 are the most that fit at the lower limit of 4.
    const double size = std::clamp((width - 2 * kMargin) / (widest * kAdvance), 4.0, 9.0);
    const double lineHeight = size * 1.35;
    const double bottom = height - kMargin - 2 * lineHeight;  // the footer lies below

    fs::path part = file;
    // The suffix goes after the full name, so both names lie in the same folder and the later
    // rename does not cross file systems.
    part += ".part";
    // Readable by the user only, from its first byte.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // O_EXCL makes the call fail when the name is taken, so an existing file is reported here and
    // not overwritten.
    if (fd < 0)
        throw ReportError("The report could not be written to " + part.string() + ": " +
                          std::strerror(errno));
    // Closes the descriptor on every way out, exceptions included. It is declared before the
    // surface so that it is destroyed after it, since a surface may still write while it is being
    // destroyed. The heap copy also gives cairo a steady address for the stream's closure.
    std::unique_ptr<int, void (*)(int*)> closing(new int(fd), [](int* f) {
        ::close(*f);
        delete f;
    });
    auto writeAll = [](void* closure, const unsigned char* data, unsigned int length) {
        const int out = *static_cast<int*>(closure);
        while (length > 0) {
            // write may take fewer bytes than asked, so the rest is offered again; an interrupted
            // call is simply repeated. Any other failure is returned to cairo, which keeps it in
            // the surface's status.
            const ssize_t n = ::write(out, data, length);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return CAIRO_STATUS_WRITE_ERROR;
            data += n;
            length -= static_cast<unsigned int>(n);
        }
        return CAIRO_STATUS_SUCCESS;
    };
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_pdf_surface_create_for_stream(writeAll, closing.get(), width, height),
        &cairo_surface_destroy);
    const std::string cleanTitle = CleanText(title);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, cleanTitle.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "ZEMBRALOKUT");
    // Declared after the surface, so the drawing context is released first if an exception leaves
    // the function.
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                          &cairo_destroy);
    cairo_t* c = cr.get();
    auto font = [&](double points, bool bold) {
        cairo_select_font_face(c, "monospace", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(c, points);
    };
    auto show = [&](double x, double y, const std::string& text) {
        cairo_move_to(c, x, y);
        cairo_show_text(c, text.c_str());
    };
    // Read once, so all pages carry the same time even if the minute changes while painting.
    const std::string printedAt = FooterDate();
    int page = 1;
    auto footer = [&] {
        // The font has to be set before the page number is measured, since the extents follow the
        // current font and place the number against the right margin.
        font(size, false);
        const double y = height - kMargin;
        show(kMargin, y, printedAt);
        std::string number = fmt::format("Page {}", page);
        cairo_text_extents_t ext;
        cairo_text_extents(c, number.c_str(), &ext);
        show(width - kMargin - ext.x_advance, y, number);
    };

    cairo_set_source_rgb(c, 0, 0, 0);
    double y = kMargin;
    // Both pointers lead into `lines`, which does not change while it is painted.
    const ReportLine* header = nullptr;  // the column header the current rows stand under
    const ReportLine* rule = nullptr;
    auto place = [&](const ReportLine& l) {
        const bool heading = l.style == Style::Title || l.style == Style::Heading;
        const double points = l.style == Style::Title ? std::max(size, 14.0)
                              : heading               ? size + 2
                                                      : size;
        // y is the baseline of the line last shown, so it moves down before the next text is
        // drawn.
        y += heading ? points * 1.4 : lineHeight;
        font(points, heading || l.style == Style::ColumnHeader || l.style == Style::Total);
        show(kMargin, y, CleanText(l.text));
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ReportLine& l = lines[i];
        // Noted before the page check, so that a new header replaces the one of the group before
        // it.
        if (l.style == Style::ColumnHeader) {
            header = &l;
            rule =
                i + 1 < lines.size() && lines[i + 1].style == Style::Rule ? &lines[i + 1] : nullptr;
        }
        // Upright at 9 points a line takes 12.15 and the limit lies at 777.59, so a following page
        // holds 60 lines, repeated header and rule included.
        if (y + lineHeight > bottom) {
            // The footer goes in before the page is sent and before the number is raised, or it
            // would show the next page's number.
            footer();
            cairo_show_page(c);
            ++page;
            y = kMargin;
            // Rows and totals that open a page get the column header repeated. The rule directly
            // under a header is excepted, while the one above the grand total is not. Group labels
            // and blank lines start a page without a header.
            const bool underHeader = l.style == Style::Detail || l.style == Style::Total ||
                                     (l.style == Style::Rule && header && &l != rule);
            if (underHeader && header) {
                place(*header);
                if (rule) place(*rule);
            }
        }
        place(l);
    }
    footer();
    // The loop sends a page when the next line needs room, so the last page is sent here, even if
    // `lines` was empty.
    cairo_show_page(c);
    cr.reset();
    // Finishing writes the rest of the PDF through writeAll, so a write error may show up as late
    // as this. The status is therefore read after it, and before the surface is released.
    cairo_surface_finish(surface.get());
    cairo_status_t status = cairo_surface_status(surface.get());
    surface.reset();
    // The descriptor is closed once cairo has no more use for it and before the file is removed or
    // renamed.
    closing.reset();
    std::error_code ec;
    if (status != CAIRO_STATUS_SUCCESS) {
        fs::remove(part, ec);
        throw ReportError(std::string("The report could not be written: ") +
                          cairo_status_to_string(status));
    }
    fs::rename(part, file, ec);
    if (ec) {
        fs::remove(part, ec);
        throw ReportError("The report could not be written: " + ec.message());
    }
}

// Needs a loaded report and answers false without a message if there is none. A permission of 1
// counts as printing, and other values add the PREVIEW line. The answer is true once the PDF has
// its final name, whatever happens to the printed mark.
bool ZQ_CRPREVIEWPRINT(std::int32_t mode, std::string_view keyText, std::string_view app,
                       std::string_view title, std::int32_t number, std::int32_t permission) {
    (void)mode;  // preview or direct print end in the same PDF
    CRYSTALRPT& report = CRYSTALREPORT;
    if (!report.Loaded()) return false;
    const bool print = permission == 1;
    auto failed = [](const std::string& text) {
        window::CurrentPrompter().Message(text, "Report Error", window::Icon::Error,
                                          window::BUTTON_OK, window::BUTTON_OK);
    };
    fs::path out;
    try {
        ReportRows rows = report.RunQuery();
        auto lines = LayOutReport(report, rows, title, !print);
        out = NewOutputPath(title);
        WriteReportPdf(out, lines, title);
    } catch (const std::exception& e) {
        failed(e.what());
        return false;
    }
    // Reached when the file is in place, so a failed run does not record an output here.
    report.SetLastOutput(out);
    // Where the file is, for a display that shows no files and for the user who looks for it.
    if (window::Display* d = window::CurrentDisplay())
        d->Note("report \"" + std::string(title) + "\" written to " + out.string());
    // Marking follows the writing, so a document whose report failed is not marked. Previews,
    // other values of `app` and a number of 0 are left out.
    if (print && TrimBoth(app) == "IN" && number != 0) {
        try {
            MarkPrinted(TrimBoth(keyText), number);
        } catch (const std::exception& e) {
            // The PDF exists by now, so this failure is shown but does not change the answer.
            failed(std::string("The document could not be marked printed: ") + e.what());
        }
    }
    // Called for previews and prints alike, with the flag to tell them apart. It stands outside
    // the try blocks, so an exception from the handler reaches the caller.
    if (ReportOutputHandler handler = outputHandler.Get()) handler(out, title, print);
    return true;
}

}  // namespace FENTU
