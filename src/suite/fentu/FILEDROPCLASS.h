// A drop list fed from a view: its entries show one field of each row and carry another as the
// value its control's field takes; choosing an entry also puts the row into the view's buffers
// and copies further fields into their targets. Windows override ResetQueue to set the view's
// range or filter before it reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/RowBinding.h"
#include "suite/fentu/VIEWMANAGER.h"
#include "suite/fentu/WINDOWMANAGER.h"

namespace FENTU {

class FILEDROPCLASS : public ListObject {
  public:
    // Entries show `displayField` and carry `valueField` (labels of the view's fields, "ZQT:
    // Description", "ZQTU:TrType"). The window adds the drop list to its manager as well.
    void Init(int control, VIEWMANAGER& view, std::string_view displayField,
              std::string_view valueField);
    // Choosing an entry copies the row's `sourceField` into `targetField` of `target`.
    void AddTarget(std::string_view sourceField, data::RecordRef target,
                   std::string_view targetField);

    int Control() const override { return control_; }
    void Reset(bool force) override;  // ResetQueue when forced or never filled
    int TakeFieldEvent(int field, int event) override;

    // Reads the view into the entries. A failed read shows the driver's message in a "File
    // Error" box and leaves the list empty.
    virtual void ResetQueue(bool force);

    VIEWMANAGER& View() const { return *view_; }
    int Fills() const { return fills_; }
    // The row behind the current entry, -1 for none (no entry chosen, or one the window added).
    int CurrentRow() const;

  protected:
    // An entry the window adds itself (an "all" entry); it has no row.
    void AddEntry(std::string_view text, std::string_view value);

  private:
    window::Control& Ctl() const;

    struct Target {
        std::string source;
        data::RecordRef target;
        int field;
    };
    int control_ = 0;
    VIEWMANAGER* view_ = nullptr;
    std::string display_;
    std::string value_;
    std::vector<Target> targets_;
    std::vector<int> entryRows_;  // per entry: its row of the view, -1 for the window's own
    bool filled_ = false;
    int fills_ = 0;
};

}  // namespace FENTU
