// The header fields both kinds handle alike: the date (inside the current period, then its rate
// period), the type (kept while the document has lines; its numbering, entity and project rule),
// the project (kept while the document has lines; open, and of the document's entity where the
// project is the location) and the rate period (one whose dates hold the document date). What a
// kind adds is a hook of HeaderForm; each ends at the kind's header-complete gate.
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/documents/DocumentLineTest.h"
#include "zembralokut/documents/HeaderForm.h"
#include "zembralokut/documents/HeaderFormRules.h"

namespace ZEMBRALOKUT {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;

bool HeaderForm::HasLines() const { return INDETAILS(INT4.SiteID.View(), INT4.Sys) == 1; }

void HeaderForm::FieldWarning(std::string_view text) {
    Win().Message(text, "Warning", kind_.warningIcon);
}

bool HeaderForm::RatePeriodToChoose() {
    return INT4.TrDate < ZQX3.Date1 || INT4.TrDate > ZQX3.Date2;
}

int HeaderForm::TrDateAccepted() {
    window::Window& w = Win();
    HeaderLocals& LOC = WindowValues();
    if (Read(ZQP, [](auto& r) { r.PeriodID = GLO.CURRENTPERIOD.Get(); })) {
        PeriodRead();
        std::optional<std::string> why = PeriodDateRefusal(INT4.TrDate, ZQP.StartDate, ZQP.EndDate);
        if (!why) why = DateRefusal();
        if (why) {
            FieldWarning(*why);
            INT4.TrDate = LOC.PrevTrDate;
            w.Redisplay(kind_.ids.trDate);
            w.Select(kind_.ids.trDate);
            return GoOn;
        }
        LOC.PrevTrDate = INT4.TrDate;
        INT4.TrDate2 = INT4.TrDate;
        INT4.TrDate3 = INT4.TrDate;
    }
    if (LOC.TRTYPE.Empty()) return GoOn;
    DateTaken();
    if (RatePeriodToChoose() && ChooseRatePeriod() == RateChoice::Changed && AnyLine()) {
        // Lines priced at the old period's rate are not repriced while the window is open.
        SetLineControls(false);
        w.Message("Changes will be refreshed after window is reopened", "Information",
                  window::Icon::Information);
        return GoOn;
    }
    CheckHeaderComplete();
    return GoOn;
}

int HeaderForm::TrTypeAccepted() {
    window::Window& w = Win();
    HeaderLocals& LOC = WindowValues();
    const HeaderFormControls& c = kind_.ids;
    if (HasLines() && !values::SameKey(INT4.TRType.SqlText(), LOC.PrevTRType.SqlText())) {
        FieldWarning("Transaction Type cannot be changed.");
        INT4.TRType = LOC.PrevTRType.SqlText();
        Reset(true);
        LOC.TRTYPE = ZQT.Description.View();  // the drop shows the type kept
        w.Redisplay();
        return Refused;
    }
    if (LOC.TRTYPE.Empty()) {
        w.Ctl(c.project).Enable();
        w.Ctl(c.projectLookup).Enable();
        return GoOn;
    }
    ReadType();
    w.Ctl(c.trNo).Disable(ZQT.Numbering.SqlText() != "1");
    LOC.PrevTRType = INT4.TRType.SqlText();
    const bool lines = AnyLine();
    if (LOC.ClearEntity != 1) {
        INT4.EntityID =
            ZQT.EntityID.Empty() ? GLO.CURRENTENTITYID.Get().View() : ZQT.EntityID.View();
        LOC.PrevEntityID = INT4.EntityID.View();
        Read(ZQE, [](auto& r) { r.EntityID = INT4.EntityID.View(); });
    }
    LOC.ProjectRequired = ZQT.ProjectRequired_;
    const bool project = LOC.ProjectRequired == 1;
    if (!project) INT4.ProjectID = "";
    for (int id : {c.projectPrompt, c.project, c.projectLookup, c.projectDescription})
        w.Ctl(id).Hide(!project);
    TypeTaken(lines);
    w.Redisplay();
    if (!INT4.TrDate.IsNull() && !lines) {
        ChooseRatePeriod();
        CheckHeaderComplete();
    }
    return GoOn;
}

int HeaderForm::ProjectAccepted() {
    window::Window& w = Win();
    HeaderLocals& LOC = WindowValues();
    auto readProject = [] {
        return Read(ZQP2, [](auto& r) { r.ProjectID = INT4.ProjectID.View(); });
    };
    auto putBack = [&] {
        INT4.ProjectID = LOC.PrevProjectID.View();
        readProject();
        w.Redisplay();
    };
    if (values::SameKey(INT4.ProjectID.View(), LOC.PrevProjectID.View())) {
        readProject();
        w.Redisplay();
        return GoOn;
    }
    if (HasLines()) {
        FieldWarning("It cannot be changed");
        putBack();
        return GoOn;
    }
    if (!readProject() || ZQP2.Closed != 0) {
        putBack();
        return GoOn;
    }
    if (GLO.LOCATIONID_IS_PROJECTID.Get() == 1) {
        // The project is also the location the document works at, so it must be one of its
        // entity's.
        const bool located = Read(INL, [](auto& r) { r.LocationID = INT4.ProjectID.View(); }) &&
                             Read(INW, [](auto& r) { r.ID = INL.WarehouseID.View(); }) &&
                             values::SameKey(INW.EntityID.View(), INT4.EntityID.View());
        if (!located) {
            putBack();
            return Refused;
        }
    }
    LOC.PrevProjectID = INT4.ProjectID.View();
    w.Redisplay();
    ProjectTaken();
    CheckHeaderComplete();
    return GoOn;
}

int HeaderForm::XRPeriodAccepted() {
    window::Window& w = Win();
    HeaderLocals& LOC = WindowValues();
    if (!InAcceptAllPass() && INT4.XRPeriod != LOC.PrevXRPeriod) {
        const bool fits = Read(ZQX3, [](auto& r) { r.XRPeriod = INT4.XRPeriod; }) &&
                          INT4.TrDate >= ZQX3.Date1 && INT4.TrDate <= ZQX3.Date2;
        if (!fits) {
            INT4.XRPeriod = LOC.PrevXRPeriod;
            Read(ZQX3, [](auto& r) { r.XRPeriod = INT4.XRPeriod; });
            w.Redisplay();
            w.Select(kind_.ids.xrPeriod);
            return GoOn;
        }
        LOC.PrevXRPeriod = INT4.XRPeriod;
        if (Read(ZQX4, [](auto& r) {
                r.XRPeriod = INT4.XRPeriod;
                r.Ccy1 = GLO.CCY1.Get().SqlText();
                r.Ccy2 = GLO.CCY2.Get().SqlText();
            }))
            LOC.STDRATECOM = ZQX4.Rate;
        w.Redisplay();
        RatePeriodTaken();
        CheckHeaderComplete();
    }
    return RatePeriodRule();
}

std::optional<int> HeaderForm::SharedFieldAccepted(int field) {
    const HeaderFormControls& c = kind_.ids;
    const bool pass = InAcceptAllPass();
    if (field == c.trDate) return pass ? GoOn : TrDateAccepted();
    if (field == c.trType) return pass ? GoOn : TrTypeAccepted();
    if (field == c.project) return pass ? GoOn : ProjectAccepted();
    if (field == c.xrPeriod) return XRPeriodAccepted();
    return std::nullopt;
}

}  // namespace ZEMBRALOKUT
