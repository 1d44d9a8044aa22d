// The one loop that builds a window from its control table.
#include "zembralokut/documents/HeaderFormControls.h"

#include <iterator>

namespace ZEMBRALOKUT {

// Turns a table of rows into live controls in one pass, finishing each control before the next
// row; a null text, picture, format or bind leaves that setting as Add made it. Append joins
// tables.
void BuildControls(window::Window& w, std::span<const ControlRow> rows) {
    for (const ControlRow& row : rows) {
        window::Control& c = w.Add(row.kind, row.id, row.use, row.parent);
        if (row.text) c.SetText(row.text);
        if (row.picture) c.SetPicture(row.picture);
        if (row.format) c.SetFormat(row.format);
        // Bound keeps a reference and bind() runs only now, so the bound variable must outlive the
        // table.
        if (row.bind) c.SetBinding(row.bind());
        for (const auto& [text, value] : row.entries) c.AddEntry(text, value);
        if (row.start == Start::Hidden) c.Hide();
        if (row.start == Start::Disabled) c.Disable();
        if (row.start == Start::DefaultButton) c.SetProp(window::prop::Default, 1);
    }
}

void Append(std::vector<ControlRow>& rows, std::vector<ControlRow> more) {
    rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                std::make_move_iterator(more.end()));
}

}  // namespace ZEMBRALOKUT
