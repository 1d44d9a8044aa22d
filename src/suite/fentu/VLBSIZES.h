// The sizes and saved format of a browse-kit list: the list control it fills, the names under
// which it keeps its settings, how many rows a page holds, its column widths, and reading and
// writing its sort and widths in the settings file. Rows and SQL are VLBSQL1's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/Control.h"
#include "platform/window/Window.h"
#include "suite/fentu/WINDOWMANAGER.h"

namespace FENTU {

class INICLASS;

class VLBSIZES : public ListObject {
  public:
    static constexpr int kDefaultRows = 20;

    // The window's procedure name and the list's own id ("SQL1", "SQL6"): its settings are kept
    // under both. Adds the list to the window manager, which then resets and updates it.
    void Init(WINDOWMANAGER& wm, std::string_view procedureName, std::string_view id);
    const std::string& ProcName() const { return procName_; }
    const std::string& ListId() const { return id_; }

    // The settings file (the module's CurrentSettings); null keeps nothing.
    void SetSettings(INICLASS* settings) { settings_ = settings; }
    INICLASS* Settings() const { return settings_; }
    // Whether the list keeps its sort and column widths in the settings; off keeps nothing.
    void SaveBrowseFormat(bool on) { saveFormat_ = on; }

    void SetList(int control);
    int Control() const override { return list_; }
    window::Window& Win() const;
    window::Control& List() const;

    // Rows of one page: the list's visible height.
    void SetVisibleRows(int rows) { visibleRows_ = rows > 0 ? rows : 1; }
    int VisibleRows() const { return visibleRows_; }

    void SetColumnWidth(int column, int width);  // 1-based
    std::vector<int> ColumnWidths() const;

    // Writes the sort and the column widths into the settings, when SaveBrowseFormat is on.
    // The window calls it when it closes.
    void UpdateFormat();

  protected:
    struct SortSetting {
        int column = 0;  // list column; 0: the order of the first select field's key
        bool descending = false;
    };
    std::optional<SortSetting> SavedSort() const;
    void SaveSort(const SortSetting& s);
    // Column widths kept in the settings, when SaveBrowseFormat is on.
    void RestoreWidths();
    // Nothing when the list is sorted by a field that no column shows.
    virtual std::optional<SortSetting> CurrentSort() const = 0;

  private:
    std::string Entry(std::string_view name) const;
    void Write(std::string_view name, std::string_view value);

    std::string procName_;
    std::string id_;
    INICLASS* settings_ = nullptr;
    bool saveFormat_ = false;
    int list_ = 0;
    int visibleRows_ = kDefaultRows;
};

}  // namespace FENTU
