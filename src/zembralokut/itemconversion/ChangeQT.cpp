// The change-quantity dialog: its window, the budget figures it shows, and the rules for a typed
// quantity and a typed secondary quantity. What the component form does afterwards is the
// form's.
#include "zembralokut/itemconversion/ChangeQT.h"

#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/TOOLBARCLASS.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/documents/LineQuantities.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {

using values::Decimal;

// Lets the user replace the quantity of the line in the INT2 buffer while seeing the open budget.
// ChangeQT freezes the caller's arguments into one ChangeQtyTerms, builds the window and runs the
// dialog, which hands typed values to TakeChangedQT and TakeChangedQTY2. Both rules work on the
// shared INT2 buffer and answer a warning text when the stock is exceeded; the dialog shows it.
// The budget is only displayed, never compared with the entry. BudgetInEntryUnit supplies the
// figure in the entry unit once, as the window opens.
Decimal BudgetInEntryUnit(const ChangeQtyTerms& t, const Decimal& budget) {
    if (t.volumeItem) {
        const Decimal volume = t.length * t.width * t.height;
        // Tested before the division: one zero dimension makes the whole product zero.
        if (volume.IsZero()) return Decimal::FromInt(0);
        // The quotient is stored with four decimals. A budget of 10 over 2 x 1.5 x 1 = 3 gives
        // 3.3333.
        values::DecimalOf<10, 4> out;
        out = budget / volume;
        return out;
    }
    // ConvertQty takes the target unit first and the source unit second; the calls in
    // TakeChangedQT have the two reversed because they go the other way.
    return ConvertQty(t.unitID, t.qtyUnit, t.unitSet, budget);
}

namespace {

std::string Refusal(const ChangeQtyTerms& t) { return StockShortMessage(t.stock, t.qtyUnit); }

}  // namespace

// Reads QT from INT2 and leaves the results there, so the caller only has to redisplay. An empty
// answer means the quantity stands.
std::optional<std::string> TakeChangedQT(const ChangeQtyTerms& t) {
    const Decimal qt = INT2.QT;
    if (t.volumeItem) {
        INT2.QTY = VolumeQty(qt, t.length, t.width, t.height);
    } else if (t.secondaryUnitMode == 2) {
        const Decimal converted = ConvertQty(t.qtyUnit, t.unitID, t.unitSet, qt);
        // RoundToStock also needs the conversion of one entry unit less: for QT 5 the two figures
        // passed are those of 5 and 4.
        const Decimal oneLess =
            ConvertQty(t.qtyUnit, t.unitID, t.unitSet, qt - Decimal::FromInt(1));
        INT2.QTY2 = RoundToStock(converted, oneLess, t.stock);
        INT2.QTY = INT2.QTY2;
    } else {
        INT2.QTY = ConvertQty(t.qtyUnit, t.unitID, t.unitSet, qt);
    }
    // The test is on the inventory quantity, after conversion. A quantity equal to the stock
    // passes.
    if (INT2.QTY > t.stock && !t.allowMinus) {
        INT2.QTY = 0;
        INT2.QTY2 = 0;
        INT2.QT = 0;
        return Refusal(t);
    }
    return std::nullopt;
}

std::optional<std::string> TakeChangedQTY2(const ChangeQtyTerms& t) {
    std::optional<std::string> warning;
    // Cleared first, so a mark set by an earlier, larger entry does not survive a smaller one.
    INT2.Minus_ = 0;
    if (INT2.QTY2 > t.stock) {
        if (t.allowMinus) {
            INT2.Minus_ = 1;
        } else {
            warning = Refusal(t);
            // With stock 10 and 12 typed, both quantities end at 10 here; where negative stock is
            // allowed they stay 12 and Minus_ is 1.
            INT2.QTY2 = t.stock;
        }
    }
    // Must follow the cut above, or QTY would keep the amount beyond the stock.
    INT2.QTY = INT2.QTY2;
    return warning;
}

namespace {

using FENTU::GoOn;
namespace ev = window::ev;
using window::Kind;

class ChangeQtDialog final : public FENTU::WINDOWMANAGER {
  public:
    ChangeQtDialog(window::Window& w, ChangeQtyTerms terms, const Decimal& budget)
        : WINDOWMANAGER(w), terms_(std::move(terms)) {
        QTY_BUDGETOS = budget;
        AddItem(toolbar_);
    }

    // Public because ChangeQT binds the window's strings to these two fields; QTY_BUDGETOS feeds
    // two controls.
    values::DecimalOf<10, 4> QTY_BUDGETOS;
    values::DecimalOf<10, 4> QT_BUDGETOS;

  protected:
    int InitWindow() override {
        window::Window& w = Win();
        // Worked out before the redisplay below, which brings the bound figure to the screen.
        QT_BUDGETOS = BudgetInEntryUnit(terms_, QTY_BUDGETOS);
        w.Ctl(CQ_LOC_UNITID).SetText(terms_.unitID);
        w.Ctl(CQ_LOC_QTYUNIT).SetText(terms_.qtyUnit);
        w.Ctl(CQ_LOC_QTYUNIT_2).SetText(terms_.qtyUnit);
        // The secondary row means something only where the secondary unit is the inventory unit.
        const bool secondRow = terms_.secondaryUnitMode == 2;
        for (int c : {CQ_PROMPT_QTY2, CQ_QTY_BUDGETOS_2, CQ_INT2_QTY2, CQ_LOC_QTYUNIT_2})
            w.Ctl(c).Hide(!secondRow);
        // With equal units there is nothing to convert, so the secondary quantity is left to
        // follow QT.
        if (secondRow && SameUnit(terms_.unitID, terms_.qtyUnit)) w.Ctl(CQ_INT2_QTY2).Disable();
        const char* picture =
            FENTU::GETCONFIG("2", "G", "G", "IN_QtyFormat7") == "4" ? "@n25.4" : "@n25.2";
        for (int c : {CQ_QT_BUDGETOS, CQ_QTY_BUDGETOS, CQ_QTY_BUDGETOS_2, CQ_INT2_QT, CQ_INT2_QTY,
                      CQ_INT2_QTY2})
            w.Ctl(c).SetPicture(picture);
        w.Redisplay();
        return GoOn;
    }

    int TakeAccepted() override {
        window::Window& w = Win();
        switch (Field()) {
            case CQ_INT2_QT:
                if (auto warning = TakeChangedQT(terms_)) {
                    // The refusal has already zeroed the buffer; this shows the zeros behind the
                    // message box.
                    w.Redisplay();
                    w.Message(*warning, "Warning", window::Icon::Information);
                    w.Select(CQ_INT2_QT);
                }
                w.Redisplay();
                break;
            case CQ_INT2_QTY2:
                // On an accept-all pass the value is not taken again, so neither the warning nor
                // the change of Minus_ and QTY is repeated.
                if (!InAcceptAllPass()) {
                    if (auto warning = TakeChangedQTY2(terms_))
                        w.Message(*warning, "Warning", window::Icon::Information);
                    w.Redisplay();
                }
                break;
            case CQ_EXIT:
                // Only the answer to the caller differs by request; the quantities in INT2 stay as
                // typed in both cases.
                SetResponse(Request() == FENTU::SelectRecord ? FENTU::RequestCancelled
                                                             : FENTU::RequestCompleted);
                w.Post(ev::CloseWindow);
                break;
            default:
                break;
        }
        return WINDOWMANAGER::TakeAccepted();
    }

  private:
    ChangeQtyTerms terms_;
    FENTU::TOOLBARCLASS toolbar_;
};

}  // namespace

void ChangeQT(const Decimal& budgetOS, const Decimal& stock, std::string_view qtyUnit,
              std::string_view unitID, std::string_view unitSet, const Decimal& length,
              const Decimal& width, const Decimal& height, std::int16_t volumeItem,
              std::int16_t allowMinus, std::int16_t secondaryUnitMode) {
    const auto clip = [](std::string_view s) { return std::string(values::ClipRight(s)); };
    // The caller's quantities as its columns hold them: four decimals.
    const auto column = [](const Decimal& v) {
        Decimal out(10, 4);
        out.Assign(v);
        return out;
    };
    // Positional, so the order must match the members of ChangeQtyTerms. Only the value 1 turns a
    // flag on.
    ChangeQtyTerms terms{column(stock),   clip(qtyUnit),    clip(unitID),   clip(unitSet),
                         column(length),  column(width),    column(height), volumeItem == 1,
                         allowMinus == 1, secondaryUnitMode};
    window::Window w("Change QT", "ChangeQT");
    w.SetProp(window::prop::Icon, "quz-gear.ico");
    w.SetProp(window::prop::FontName, "MS Sans Serif");
    // Built before the controls because they bind to its fields. The terms are moved from here on
    // and must not be read again.
    ChangeQtDialog dialog(w, std::move(terms), budgetOS);
    w.Add(Kind::Prompt, CQ_PROMPT_QT).SetText("Quantity:");
    w.Add(Kind::Prompt, CQ_PROMPT_QTY).SetText("Inventory Qty:");
    w.Add(Kind::Prompt, CQ_PROMPT_QTY2).SetText("Secondary Qty:");
    w.Add(Kind::Group, CQ_GROUP_BUDGET).SetText("  Budget OutStanding ");
    w.Add(Kind::String, CQ_QT_BUDGETOS, "?QT:BUDGETOS", CQ_GROUP_BUDGET).Bind(dialog.QT_BUDGETOS);
    w.Add(Kind::String, CQ_QTY_BUDGETOS, "?QTY:BUDGETOS", CQ_GROUP_BUDGET)
        .Bind(dialog.QTY_BUDGETOS);
    w.Add(Kind::String, CQ_QTY_BUDGETOS_2, "?QTY:BUDGETOS:2", CQ_GROUP_BUDGET)
        .Bind(dialog.QTY_BUDGETOS);
    w.Add(Kind::Group, CQ_GROUP_NEW).SetText("  New Value  ");
    w.Add(Kind::Entry, CQ_INT2_QT, "?INT2:QT", CQ_GROUP_NEW).Bind(INT2.QT);
    // Read-only and skipped: this quantity changes only through the two rules above.
    w.Add(Kind::Entry, CQ_INT2_QTY, "?INT2:QTY", CQ_GROUP_NEW)
        .Bind(INT2.QTY)
        .SetProp(window::prop::ReadOnly, 1)
        .SetProp(window::prop::Skip, 1);
    w.Add(Kind::Entry, CQ_INT2_QTY2, "?INT2:QTY2", CQ_GROUP_NEW).Bind(INT2.QTY2);
    w.Add(Kind::String, CQ_LOC_UNITID, "?LOC:UNITID");
    w.Add(Kind::String, CQ_LOC_QTYUNIT, "?LOC:QTYUNIT");
    w.Add(Kind::String, CQ_LOC_QTYUNIT_2, "?LOC:QTYUNIT:2");
    w.Add(Kind::Button, CQ_EXIT, "?EXIT").SetText("E&xit");
    // Comes after every control is added, since InitWindow looks them up by number.
    RunWindow("ChangeQT", dialog);
}

}  // namespace ZEMBRALOKUT
