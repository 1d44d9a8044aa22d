// The conversion calculator: a wanted unit cost of the receipt line in the INTRANSDTL buffer into
// the result percentage that gives it, asked of the database and accepted only within what the
// document's other receipt lines leave of 100. Storing the line is the line form's.
#include "zembralokut/itemconversion/IN_CalcItemConv.h"

#include <optional>
#include <string>

#include "platform/values/Strings.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/TOOLBARCLASS.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {
namespace {

using values::Decimal;
using window::Kind;

enum Controls {
    CALC_PROMPTS = 1,  // prompts, one id each from here
    CALC_LOC_CCY = 10,
    CALC_INT2_UNITPRICE,
    CALC_CALCULATE,
    CALC_INT2_DISCPCT,
    CALC_EXIT,
};

class ConversionCalculator final : public FENTU::WINDOWMANAGER {
  public:
    ConversionCalculator(window::Window& w, std::string_view currency) : WINDOWMANAGER(w) {
        ccy = currency;
    }

    values::String<3> ccy;

  protected:
    int InitFiles() override {
        AddItem(toolbar_);
        otherResultPct_ = Sum(StopChecks,
                              "select sum(isnull(DiscPct, 0)) from DBA.INTransDtl where SiteID = "
                              "? and Sys = ? and LineNo <> ? and TransCode = ?",
                              {values::Clip(INT2.SiteID.View()), std::int64_t{INT2.Sys},
                               std::int64_t{INT2.LineNo}, std::int64_t{tables::kProductReceipt}});
        openingUnitPrice_ = INT2.UnitPrice;
        openingDiscPct_ = INT2.DiscPct;
        return FENTU::GoOn;
    }

    int InitWindow() override {
        Win()
            .Ctl(CALC_INT2_UNITPRICE)
            .SetPicture(FENTU::GLO.PICTUREPRICE.Get() == 4 ? "@n-25.4" : "@n-25.2");
        return FENTU::GoOn;
    }

    int TakeAccepted() override {
        if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
        switch (Field()) {
            case CALC_CALCULATE:
                Calculate();
                break;
            case CALC_EXIT:
                Exit();
                break;
            default:
                break;
        }
        return FENTU::GoOn;
    }

  private:
    bool AnythingToCalculate() const {
        return INT2.UnitPrice.Sign() > 0 || INT2.DiscPct.Sign() > 0;
    }

    void Calculate() {
        Update();
        if (!AnythingToCalculate()) return;
        if (Take()) {
            Win().Select(CALC_EXIT);
            Win().Redisplay();
        }
    }

    void Exit() {
        Update();
        if (AnythingToCalculate() && !Take()) return;
        SetResponse(Request() == FENTU::SelectRecord ? FENTU::RequestCancelled
                                                     : FENTU::RequestCompleted);
        Win().Post(window::ev::CloseWindow);
    }

    // Asks for the percentage of the unit cost on the window and takes it when it fits; a
    // percentage beyond the limit puts back the values of the opening. False when not taken.
    bool Take() {
        const std::optional<Decimal> r = AskPercentage();
        if (!r) return false;
        if (*r <= Decimal::FromInt(100) - otherResultPct_) {
            INT2.DiscPct = *r;
            return true;
        }
        Win().Message("Total percentage has exceeded the limit", "Warning", window::Icon::Error);
        INT2.UnitPrice = openingUnitPrice_;
        INT2.DiscPct = openingDiscPct_;
        Win().Redisplay();
        Win().Select(CALC_INT2_UNITPRICE);
        return false;
    }

    // The database's answer with 4 decimals; none when the statement failed (shown already), so
    // a failure never turns into a percentage of 0.
    std::optional<Decimal> AskPercentage() const {
        if (Execute(DecimalCarrier(), StopChecks, "select DBA.IN_CalcPctItemConv(?, ?, ?, ?, ?, ?)",
                    {values::Clip(INT2.SiteID.View()), std::int64_t{INT2.Sys},
                     std::int64_t{INT2.LineNo}, Decimal(INT2.UnitPrice), Decimal(INT2.QTY),
                     values::Clip(INT2.UnitID.View())}) != 0)
            return std::nullopt;
        return Decimal(DUM.DecimalResult);
    }

    FENTU::TOOLBARCLASS toolbar_;
    Decimal otherResultPct_;
    Decimal openingUnitPrice_;
    Decimal openingDiscPct_;
};

}  // namespace

void IN_CalcItemConv(std::string_view currency) {
    window::Window w("Conversion Calculator", "IN_CalcItemConv");
    ConversionCalculator calc(w, currency);
    w.Add(Kind::Prompt, CALC_PROMPTS).SetText("Unit Cost:");
    w.Add(Kind::String, CALC_LOC_CCY, "?LOC:CCY").SetPicture("@s3").Bind(calc.ccy);
    w.Add(Kind::Entry, CALC_INT2_UNITPRICE, "?INT2:UNITPRICE").Bind(INT2.UnitPrice);
    w.Add(Kind::Button, CALC_CALCULATE, "?CALCULATE")
        .SetText("C&alculate")
        .SetProp(window::prop::Default, 1);
    w.Add(Kind::Prompt, CALC_PROMPTS + 1).SetText("Result Percentage:");
    w.Add(Kind::String, CALC_INT2_DISCPCT, "?INT2:DISCPCT").SetPicture("@n10.4").Bind(INT2.DiscPct);
    w.Add(Kind::Button, CALC_EXIT, "?EXIT").SetText("E&xit");
    RunWindow("IN_CalcItemConv", calc);
}

}  // namespace ZEMBRALOKUT
