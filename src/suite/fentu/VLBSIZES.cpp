// A browse list's settings: "[procedure]" sections with "<id>_SortColumn", "<id>_SortOrder"
// (A or D) and "<id>_Widths" entries, so two lists of one window, or one list id in two windows,
// never share a setting. Only a list that saves its format keeps any of them.
#include "suite/fentu/VLBSIZES.h"

#include <cassert>
#include <charconv>
#include <exception>

#include "suite/fentu/ERRORCLASS.h"
#include "suite/fentu/INICLASS.h"

namespace FENTU {

void VLBSIZES::Init(WINDOWMANAGER& wm, std::string_view procedureName, std::string_view id) {
    procName_ = std::string(procedureName.substr(0, 30));
    id_ = std::string(id.substr(0, 30));
    wm.AddItem(*this);
}

void VLBSIZES::SetList(int control) {
    assert(Manager() && "Init hands the list its window manager before SetList");
    assert(Win().Ctl(control).GetKind() == window::Kind::List);
    list_ = control;
}

window::Window& VLBSIZES::Win() const {
    assert(Manager());
    return Manager()->Win();
}

window::Control& VLBSIZES::List() const {
    assert(list_ != 0 && "SetList names the list control");
    return Win().Ctl(list_);
}

void VLBSIZES::SetColumnWidth(int column, int width) {
    window::Control& c = List();
    std::vector<window::ListColumn> columns = c.Columns();
    if (column < 1 || column > static_cast<int>(columns.size())) return;
    columns[static_cast<std::size_t>(column - 1)].width = width;
    c.SetFormat("");
    for (auto& col : columns) c.AddColumn(std::move(col));
}

std::vector<int> VLBSIZES::ColumnWidths() const {
    std::vector<int> out;
    for (const auto& col : List().Columns()) out.push_back(col.width);
    return out;
}

std::string VLBSIZES::Entry(std::string_view name) const { return id_ + "_" + std::string(name); }

void VLBSIZES::Write(std::string_view name, std::string_view value) {
    // A list that does not save its format keeps nothing: its sort would otherwise come back,
    // and lookups whose names agree in their first 30 characters would share it.
    if (!saveFormat_ || !settings_ || procName_.empty()) return;
    try {
        settings_->Update(procName_, Entry(name), value);
    } catch (const std::exception& e) {
        // A settings file that cannot be written costs the user his saved format, not the list.
        CurrentErrors().NoteError(90, e.what(), settings_->FileName());
    }
}

std::optional<VLBSIZES::SortSetting> VLBSIZES::SavedSort() const {
    if (!saveFormat_ || !settings_ || procName_.empty()) return std::nullopt;
    const std::string column = settings_->Fetch(procName_, Entry("SortColumn"));
    if (column.empty()) return std::nullopt;
    SortSetting s;
    auto [p, ec] = std::from_chars(column.data(), column.data() + column.size(), s.column);
    if (ec != std::errc() || p != column.data() + column.size() || s.column < 0)
        return std::nullopt;
    s.descending = settings_->Fetch(procName_, Entry("SortOrder")) == "D";
    return s;
}

void VLBSIZES::SaveSort(const SortSetting& s) {
    Write("SortColumn", std::to_string(s.column));
    Write("SortOrder", s.descending ? "D" : "A");
}

void VLBSIZES::RestoreWidths() {
    if (!saveFormat_ || !settings_ || procName_.empty()) return;
    const std::string text = settings_->Fetch(procName_, Entry("Widths"));
    std::vector<int> widths;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        std::string_view part = rest.substr(0, comma);
        int w = 0;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), w);
        if (ec != std::errc() || p != part.data() + part.size() || w < 0) return;  // not ours
        widths.push_back(w);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // A format saved for another layout of the list is left alone.
    if (widths.size() != List().Columns().size()) return;
    for (std::size_t i = 0; i < widths.size(); ++i)
        if (List().Columns()[i].width != widths[i])
            SetColumnWidth(static_cast<int>(i + 1), widths[i]);
}

void VLBSIZES::UpdateFormat() {
    if (auto sort = CurrentSort()) SaveSort(*sort);
    if (!saveFormat_) return;
    std::string text;
    for (int w : ColumnWidths()) text += (text.empty() ? "" : ",") + std::to_string(w);
    Write("Widths", text);
}

}  // namespace FENTU
