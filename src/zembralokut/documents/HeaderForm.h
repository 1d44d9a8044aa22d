// The document header form both document kinds are built on (item conversion, cost simulation):
// the window values they share, the lists, lookups and buttons every header has, and the shared
// road of opening, saving with its numbering, approving from the approver list, refreshing the
// rights and cleaning up a document that was never saved. What a kind does differently is data
// (HeaderFormKind) or one of the named hooks below; the kind's own fields and rules are its own.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/values/Date.h"
#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"
#include "platform/values/Text.h"
#include "platform/window/Prompts.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/TOOLBARCLASS.h"
#include "suite/fentu/VIEWMANAGER.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWRESIZECLASS.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/documents/DocumentHeaderForm.h"
#include "zembralokut/documents/GenerationExplosion.h"
#include "zembralokut/documents/HeaderFormControls.h"
#include "zembralokut/documents/HeaderFormLookups.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {

// The window values (LOC:...) every header form keeps; a kind's own values extend them.
struct HeaderLocals {
    std::int16_t FormRequest = 0;
    std::int16_t ComponentTab = 1;  // 1: the sheet shows the components, 0 the products
    std::int64_t EnforceServerDate = 0;
    std::int16_t ClearEntity = 0;
    std::int16_t IMMEDIATEAPPROVE = 0;
    double STDRATECOM = 0;
    std::int16_t MyApproverNo = 0;
    std::uint8_t MyGroupNo = 0;
    std::int16_t Sequential = 0;
    std::int16_t Group = 0;
    std::uint8_t OnSaveGroup = 0;  // ApproveOnSave's own group flag
    values::Date PrevTrDate;
    values::String<5> PrevTRType;
    values::CString<11> PrevProjectID;
    values::CString<11> PrevEntityID;
    std::int32_t PrevXRPeriod = 0;
    std::uint8_t ProjectRequired = 0;
    values::CString<51> TRTYPE;
    // Approval characteristics.
    values::CString<61> STRING28;
    values::CString<61> STRING29;
    values::CString<61> STRING30;
    // The bill-of-materials inputs (HeaderBomRows).
    std::uint8_t CREATEITEM_ = 1;
    std::int16_t COMPLOCFLAG_ = 0;
    values::CString<11> LOCATIONID2;
    values::String<50> BOM;
    values::String<20> LOCATIONID;
    values::DecimalOf<10, 4> QUANTITY;
    values::String<5> UNITID;
    values::CString<6> UnitSetID;
};

// One header row fetched into its buffer by `key` after `setKey` has put the key in; a row that
// is not there leaves the buffer cleared but for that key.
template <class Rec, class SetKey>
bool Read(Rec& rec, SetKey setKey, std::string_view key = "KEY1") {
    rec.Clear();
    setKey(rec);
    return FENTU::Access(rec).TryFetch(key) == FENTU::Level_Benign;
}

// The ids of the controls the shared road uses, each kind's own numbers.
struct HeaderFormControls {
    int trTime, trNo, trType, entity, xrPeriod, xrPeriodLookup, ok;
    int lineList, insertLine, changeLine, deleteLine;
    int insertRemark, changeRemark, deleteRemark;
    int approverList, approve, remarkList;
    int issuedInsert, issuedUpdate, issuedDelete, receiptInsert, receiptUpdate, receiptDelete;
    int approvalGroup;  // the approval characteristics' group
    int trDate, project, projectLookup, projectPrompt, projectDescription;
    int cancel;
};

// The positions in a kind's right list that the shared road asks for.
struct HeaderFormRights {
    int insertRemarks, changeRemarks, deleteRemarks, price, trTime;
    int insertIssue, changeIssue, deleteIssue, insertReceipt, changeReceipt, deleteReceipt;
};

// The other controls both kinds' right lists govern alike, each kind's own numbers, and the
// positions of their rights.
struct HeaderGovernedControls {
    int amount, amountPrompt, extraFields, extra1, extra2, extra3, extra4, extra5, calculation,
        extraField6, remarksTab;
    int entityPrompt, entityDescription, immediateApprove;
};
struct HeaderGovernedRights {
    int extraField, extra1, extra2, extra3, extra4, extra5, calculation, extraField6, remarks,
        entityId, immediate;
};

// What tells one kind's header form from the other's.
struct HeaderFormKind {
    const char* formName;   // rights, captions and the lists' definitions are filed under it
    const char* rightList;  // the right names by position
    HeaderFormControls ids;
    HeaderFormRights rights;
    // The tables whose rows belong to one document alone, cleared with it (SiteID, Sys).
    std::vector<const char*> documentRows;
    int priceColumnWidth;  // the unit price column's width while the right "Price" is held
    HeaderGovernedControls governed;
    HeaderGovernedRights governedRights;
    // The line list's amount column and the order fields its rows carry besides (SQL6).
    const char* lineAmountField;
    std::vector<const char*> lineOrderFields;
    // The type drop's filter of the types of this kind (SQL, before its login and site terms).
    const char* typeFilter;
    // The rate period of a date: its first, by XRType and period, whose dates hold the date.
    const char* ratePeriodSql;
    // The kind's own controls hidden while a right is missing (besides the shared ones).
    std::vector<std::pair<int, int>> moreHiddenByRight;
    // A view disables these too (the kind's own buttons that would write).
    std::vector<int> viewDisables;
    bool viewOpensLines;         // a view keeps the line list and Change to look at a line
    bool marksSavedOnNumber;     // a new document is marked saved as its number is drawn
    bool stampsChangedOnDelete;  // a delete stamps Changed_by on the header before it goes
    window::Icon warningIcon;    // the icon of the header fields' warnings
};

// The shared ids and right positions of a kind, by the enumerator names its control enum `C`
// and right enum `R` both use.
template <class C>
constexpr HeaderFormControls HeaderControlsOf() {
    return {C::INT4_TRTIME,
            C::INT4_TRNO,
            C::LOC_TRTYPE,
            C::INT4_ENTITYID,
            C::INT4_XRPERIOD,
            C::CALLLOOKUP_7,
            C::OK,
            C::LIST,
            C::INSERT,
            C::CHANGE,
            C::DELETE,
            C::INSERT_2,
            C::CHANGE_2,
            C::DELETE_2,
            C::LIST_2,
            C::APPROVE,
            C::LIST_3,
            C::ISSUEDCOMPONENTINSERT,
            C::ISSUEDCOMPONENTUPDATE,
            C::ISSUEDCOMPONENTDELETE,
            C::PRODUCTRECEIPTINSERT,
            C::PRODUCTRECEIPTUPDATE,
            C::PRODUCTRECEIPTDELETE,
            C::GROUP3,
            C::INT4_TRDATE,
            C::INT4_PROJECTID,
            C::CALLLOOKUP,
            C::INT4_PROJECTID_PROMPT,
            C::ZQP2_DESCRIPTION,
            C::CANCEL};
}
template <class C>
constexpr HeaderGovernedControls HeaderGovernedOf(int amount, int amountPrompt, int extraField6) {
    return {amount,
            amountPrompt,
            C::GROUPEXT,
            C::GROUPEXTRA1,
            C::GROUPEXTRA2,
            C::GROUPEXTRA3,
            C::GROUPEXTRA4,
            C::GROUPEXTRA5,
            C::GROUPCALC,
            extraField6,
            C::TAB10,
            C::INT4_ENTITYID_PROMPT,
            C::ZQE_DESCRIPTION,
            C::LOC_IMMEDIATEAPPROVE};
}
template <class R>
constexpr HeaderFormRights HeaderRightsOf() {
    return {R::InsertRemarks, R::ChangeRemarks, R::DeleteRemarks, R::Price,
            R::TrTime,        R::InsertIssue,   R::ChangeIssue,   R::DeleteIssue,
            R::InsertReceipt, R::ChangeReceipt, R::DeleteReceipt};
}
template <class R>
constexpr HeaderGovernedRights HeaderGovernedRightsOf() {
    return {R::ExtraField,  R::ExtraField1, R::ExtraField2, R::ExtraField3,
            R::ExtraField4, R::ExtraField5, R::Calculation, R::ExtraField6,
            R::Remarks,     R::EntityID,    R::Immediate};
}
// The line list, its columns each kind's, and its buttons.
template <class C>
std::vector<ControlRow> HeaderLineRows(const char* columns) {
    using window::Kind;
    return {
        {Kind::List, C::LIST, "?LIST", 0, nullptr, nullptr, nullptr, Start::Disabled, {}, columns},
        {Kind::Button, C::INSERT, "?INSERT", 0, "&Insert", nullptr, nullptr, Start::Disabled},
        {Kind::Button, C::CHANGE, "?CHANGE", 0, "&Change", nullptr, nullptr, Start::Disabled},
        {Kind::Button, C::DELETE, "?DELETE", 0, "&Delete", nullptr, nullptr, Start::Disabled},
    };
}
// The last rows: immediate approval, the holders of the line rights and the window's buttons.
template <class C>
std::vector<ControlRow> HeaderButtonRows(HeaderLocals& LOC) {
    using window::Kind;
    return {
        {Kind::Check, C::LOC_IMMEDIATEAPPROVE, "?LOC:IMMEDIATEAPPROVE", 0, "Immediate Approve",
         nullptr, Bound(LOC.IMMEDIATEAPPROVE)},
        {Kind::Group, C::ISSUEDCOMPONENTINSERT, "?ISSUEDCOMPONENTINSERT"},
        {Kind::Group, C::ISSUEDCOMPONENTUPDATE, "?ISSUEDCOMPONENTUPDATE"},
        {Kind::Group, C::ISSUEDCOMPONENTDELETE, "?ISSUEDCOMPONENTDELETE"},
        {Kind::Group, C::PRODUCTRECEIPTINSERT, "?PRODUCTRECEIPTINSERT"},
        {Kind::Group, C::PRODUCTRECEIPTUPDATE, "?PRODUCTRECEIPTUPDATE"},
        {Kind::Group, C::PRODUCTRECEIPTDELETE, "?PRODUCTRECEIPTDELETE"},
        {Kind::Button, C::OK, "?OK", 0, "OK", nullptr, nullptr, Start::DefaultButton},
        {Kind::Button, C::CANCEL, "?CANCEL", 0, "Cancel"},
    };
}
// The first rows of the ID tab: date, time, type, number, project and references; the type
// drop's picture and the two reference prompts are each kind's.
struct HeaderIdCaptions {
    const char* typePicture;
    const char* manualRef;
    const char* otherRef;
};
template <class C>
std::vector<ControlRow> HeaderIdRows(HeaderLocals& LOC, const HeaderIdCaptions& k) {
    using window::Kind;
    return {
        {Kind::Sheet, C::SHEET1, "?SHEET1"},
        {Kind::Tab, C::TAB_ID, "?TAB1", C::SHEET1, "&ID"},
        {Kind::Prompt, C::INT4_TRDATE_PROMPT, "?INT4:TRDATE:PROMPT", C::TAB_ID, "Date:"},
        {Kind::Entry, C::INT4_TRDATE, "?INT4:TRDATE", C::TAB_ID, nullptr, "@d6-",
         Bound(INT4.TrDate)},
        {Kind::Prompt, C::INT4_TRTIME_PROMPT, "?INT4:TRTIME:PROMPT", C::TAB_ID, "Time:"},
        {Kind::Entry, C::INT4_TRTIME, "?INT4:TRTIME", C::TAB_ID, nullptr, "@t4",
         Bound(INT4.TrTime)},
        {Kind::Prompt, C::LOC_TRTYPE_PROMPT, "?LOC:TRTYPE:PROMPT", C::TAB_ID, "Type:"},
        {Kind::DropList, C::LOC_TRTYPE, "?LOC:TRTYPE", C::TAB_ID, nullptr, k.typePicture,
         Bound(LOC.TRTYPE)},
        {Kind::Prompt, C::INT4_TRNO_PROMPT, "?INT4:TRNO:PROMPT", C::TAB_ID, "No:"},
        {Kind::Entry, C::INT4_TRNO, "?INT4:TRNO", C::TAB_ID, nullptr, "@s15", Bound(INT4.TrNo)},
        {Kind::Prompt, C::INT4_PROJECTID_PROMPT, "?INT4:PROJECTID:PROMPT", C::TAB_ID,
         "Project ID:"},
        {Kind::Entry, C::INT4_PROJECTID, "?INT4:PROJECTID", C::TAB_ID, nullptr, "@s10",
         Bound(INT4.ProjectID)},
        {Kind::Button, C::CALLLOOKUP, "?CALLLOOKUP", C::TAB_ID, "..."},
        {Kind::String, C::ZQP2_DESCRIPTION, "?ZQP2:DESCRIPTION", C::TAB_ID, nullptr, "@s50",
         Bound(ZQP2.Description)},
        {Kind::Prompt, C::INT4_TRMANUALREF_PROMPT, "?INT4:TRMANUALREF:PROMPT", C::TAB_ID,
         k.manualRef},
        {Kind::Entry, C::INT4_TRMANUALREF, "?INT4:TRMANUALREF", C::TAB_ID, nullptr, "@s25",
         Bound(INT4.TrManualRef)},
        {Kind::Prompt, C::INT4_TRMANUALREF2_PROMPT, "?INT4:TRMANUALREF2:PROMPT", C::TAB_ID,
         k.otherRef},
        {Kind::Entry, C::INT4_TRMANUALREF2, "?INT4:TRMANUALREF2", C::TAB_ID, nullptr, "@s25",
         Bound(INT4.TrManualRef2)},
    };
}

// The bill-of-materials inputs (the group GROUP4 under `parent`): direction, the other location,
// the item to assemble, the location and the quantity; the unit drop that ends the group and
// two pictures are each kind's.
template <class C>
std::vector<ControlRow> HeaderBomRows(HeaderLocals& LOC, int parent, const char* bomPicture,
                                      const char* locationPicture) {
    using window::Kind;
    return {
        {Kind::Group, C::GROUP4, "?GROUP4", parent},
        {Kind::DropList,
         C::CREATEITEM_,
         "?CREATEITEM_",
         C::GROUP4,
         nullptr,
         nullptr,
         Bound(LOC.CREATEITEM_),
         Start::Shown,
         {{"Assemble", "1"}, {"Disassemble", "2"}}},
        {Kind::Check, C::COMPLOCFLAG_, "?COMPLOCFLAG_", C::GROUP4,
         "Use other location for component", nullptr, Bound(LOC.COMPLOCFLAG_)},
        {Kind::Entry, C::LOC_LOCATIONID2, "?LOC:LOCATIONID2", C::GROUP4, nullptr, "@s10",
         Bound(LOC.LOCATIONID2), Start::Hidden},
        {Kind::Button, C::CALLLOOKUP_6, "?CALLLOOKUP:6", C::GROUP4, "...", nullptr, nullptr,
         Start::Hidden},
        {Kind::String, C::STRING13, "?STRING13", C::GROUP4, "Item to Assemble"},
        {Kind::Entry, C::LOC_BOM, "?LOC:BOM", C::GROUP4, nullptr, bomPicture, Bound(LOC.BOM)},
        {Kind::Button, C::CALLLOOKUP_8, "?CALLLOOKUP:8", C::GROUP4, "..."},
        {Kind::String, C::STRING15, "?STRING15", C::GROUP4, "Location:"},
        {Kind::Entry, C::LOC_LOCATIONID, "?LOC:LOCATIONID", C::GROUP4, nullptr, locationPicture,
         Bound(LOC.LOCATIONID)},
        {Kind::Button, C::CALLLOOKUP_9, "?CALLLOOKUP:9", C::GROUP4, "..."},
        {Kind::String, C::STRING14, "?STRING14", C::GROUP4, "Quantity:"},
        {Kind::Entry, C::LOC_QUANTITY, "?LOC:QUANTITY", C::GROUP4, nullptr, "@n25.4",
         Bound(LOC.QUANTITY)},
        {Kind::String, C::STRING16, "?STRING16", C::GROUP4, "Unit ID:"},
    };
}

// The bill-of-materials inputs of that group (and the header's rate and project rule) as a line
// generation takes them; the method and a kind's further inputs are the kind's.
inline LineGenerationInputs HeaderBomInputs(const HeaderLocals& LOC) {
    LineGenerationInputs in;
    in.bom = values::Clip(LOC.BOM.View());
    in.locationId = values::Clip(LOC.LOCATIONID.View());
    in.quantity = LOC.QUANTITY;
    in.unitId = values::Clip(LOC.UNITID.View());
    in.compLocFlag = LOC.COMPLOCFLAG_;
    in.locationId2 = values::Clip(LOC.LOCATIONID2.View());
    in.createItem = LOC.CREATEITEM_;
    in.stdRateCom = LOC.STDRATECOM;
    in.projectRequired = LOC.ProjectRequired;
    return in;
}

// A rate (a REAL window value) shown through a number picture: typed in where a kind lets it
// be, else only read from the rate tables.
BindingMaker RateBinding(double& v, bool typed);

// The exchange-rate tab: the rate period with its lookup, the period's dates and type, and the
// standard and currency rates (bound as each kind shows them). A kind that shows prompts beside
// the period and the rates passes their ids.
struct HeaderRatePrompts {
    int period, standardRate, currencyRate;
};
template <class C>
std::vector<ControlRow> HeaderRateRows(const HeaderRatePrompts* prompts, BindingMaker standardRate,
                                       BindingMaker currencyRate) {
    using window::Kind;
    std::vector<ControlRow> rows = {{Kind::Tab, C::TAB_XR, "?TAB2", C::SHEET1, "&Exchange Rate"}};
    if (prompts)
        rows.push_back({Kind::Prompt, prompts->period, "?INT4:XRPERIOD:PROMPT", C::TAB_XR,
                        "Exchange Rate ID:"});
    Append(rows, {
                     {Kind::Entry, C::INT4_XRPERIOD, "?INT4:XRPERIOD", C::TAB_XR, nullptr, "@n-14",
                      Bound(INT4.XRPeriod)},
                     {Kind::Button, C::CALLLOOKUP_7, "?CALLLOOKUP:7", C::TAB_XR, "..."},
                     {Kind::String, C::ZQX3_DATE1, "?ZQX3:DATE1", C::TAB_XR, nullptr, "@d6-",
                      Bound(ZQX3.Date1)},
                     {Kind::String, C::ZQX3_DATE2, "?ZQX3:DATE2", C::TAB_XR, nullptr, "@d6-",
                      Bound(ZQX3.Date2)},
                     {Kind::String, C::ZQX3_XRTYPE, "?ZQX3:XRTYPE", C::TAB_XR, nullptr, "@s5",
                      Bound(ZQX3.XRType)},
                 });
    if (prompts)
        rows.push_back({Kind::Prompt, prompts->standardRate, "?LOC:STDRATECOM:PROMPT", C::TAB_XR,
                        "Standard Exchange Rate:"});
    rows.push_back({Kind::String, C::LOC_STDRATECOM, "?LOC:STDRATECOM", C::TAB_XR, nullptr,
                    "@n21.2", std::move(standardRate)});
    if (prompts)
        rows.push_back({Kind::Prompt, prompts->currencyRate, "?LOC:CURRRATECOM:PROMPT", C::TAB_XR,
                        "Currency Rate:"});
    rows.push_back({Kind::String, C::LOC_CURRRATECOM, "?LOC:CURRRATECOM", C::TAB_XR, nullptr,
                    "@n21.2", std::move(currencyRate)});
    return rows;
}

// The note tabs of the header sheet.
template <class C>
std::vector<ControlRow> HeaderNoteRows() {
    using window::Kind;
    return {
        {Kind::Tab, C::TAB_HEADERNOTE, "?TAB3", C::SHEET1, "&Header Note"},
        {Kind::Text, C::INT4_HEADERNOTE, "?INT4:HEADERNOTE", C::TAB_HEADERNOTE, nullptr, nullptr,
         Bound(INT4.HeaderNote)},
        {Kind::Tab, C::TAB_FOOTERNOTE, "?TAB4", C::SHEET1, "&Footer Note"},
        {Kind::Text, C::INT4_FOOTERNOTE, "?INT4:FOOTERNOTE", C::TAB_FOOTERNOTE, nullptr, nullptr,
         Bound(INT4.FooterNote)},
    };
}

// The extra-fields tab: the four coded fields with their lookup buttons, the numeric and the date
// field. A kind that shows the setup's names and the codes' descriptions beside them passes
// their ids; the last group's id and use are each kind's.
struct HeaderExtraCaptions {
    int name[6];         // the setup's names of fields 1-4, the numeric and the date field
    int description[4];  // the descriptions of the codes of fields 1-4
};
template <class C>
std::vector<ControlRow> HeaderExtraFieldRows(int dateGroup, const char* dateGroupUse,
                                             const HeaderExtraCaptions* captions) {
    using window::Kind;
    struct Coded {
        int group;
        const char* groupUse;
        const char* nameUse;
        BindingMaker name;
        int entry;
        const char* entryUse;
        BindingMaker value;
        int button;
        const char* buttonUse;
        const char* descriptionUse;
        BindingMaker description;
    };
    const Coded coded[4] = {
        {C::GROUPEXTRA1, "?GROUPEXTRA1", "?ZQS:HDR1NAME", Bound(ZQS.Hdr1Name), C::INT4_STRING1,
         "?INT4:STRING1", Bound(INT4.String1), C::CALLLOOKUP_2, "?CALLLOOKUP:2", "?ZQH:DESCRIPTION",
         Bound(ZQH.Description)},
        {C::GROUPEXTRA2, "?GROUPEXTRA2", "?ZQS:HDR2NAME", Bound(ZQS.Hdr2Name), C::INT4_STRING2,
         "?INT4:STRING2", Bound(INT4.String2), C::CALLLOOKUP_3, "?CALLLOOKUP:3",
         "?ZQH2:DESCRIPTION", Bound(ZQH2.Description)},
        {C::GROUPEXTRA3, "?GROUPEXTRA3", "?ZQS:HDR3NAME", Bound(ZQS.Hdr3Name), C::INT4_STRING3,
         "?INT4:STRING3", Bound(INT4.String3), C::CALLLOOKUP_4, "?CALLLOOKUP:4",
         "?ZQH3:DESCRIPTION", Bound(ZQH3.Description)},
        {C::GROUPEXTRA4, "?GROUPEXTRA4", "?ZQS:HDR4NAME", Bound(ZQS.Hdr4Name), C::INT4_STRING4,
         "?INT4:STRING4", Bound(INT4.String4), C::CALLLOOKUP_5, "?CALLLOOKUP:5",
         "?ZQH4:DESCRIPTION", Bound(ZQH4.Description)},
    };
    std::vector<ControlRow> rows = {
        {Kind::Tab, C::TAB8, "?TAB8", C::SHEET1, "E&xtra Fields"},
        {Kind::Group, C::GROUPEXT, "?GROUPEXT", C::TAB8},
    };
    auto name = [&](int n, int group, const char* use, BindingMaker bind) {
        if (captions)
            rows.push_back({Kind::String, captions->name[n], use, group, nullptr, "@s25", bind});
    };
    for (int n = 0; n < 4; ++n) {
        const Coded& f = coded[n];
        rows.push_back({Kind::Group, f.group, f.groupUse, C::GROUPEXT});
        name(n, f.group, f.nameUse, f.name);
        rows.push_back({Kind::Entry, f.entry, f.entryUse, f.group, nullptr, "@s80", f.value});
        rows.push_back({Kind::Button, f.button, f.buttonUse, f.group, "..."});
        if (captions)
            rows.push_back({Kind::String, captions->description[n], f.descriptionUse, f.group,
                            nullptr, "@s100", f.description});
    }
    rows.push_back({Kind::Group, C::GROUPEXTRA5, "?GROUPEXTRA5", C::GROUPEXT});
    name(4, C::GROUPEXTRA5, "?ZQS:HDR5NAME", Bound(ZQS.Hdr5Name));
    rows.push_back({Kind::Entry, C::INT4_NUMERIC1, "?INT4:NUMERIC1", C::GROUPEXTRA5, nullptr,
                    "@n-25.4", Bound(INT4.Numeric1)});
    rows.push_back({Kind::Group, dateGroup, dateGroupUse, C::GROUPEXT});
    name(5, dateGroup, "?ZQS:HDRDATE1", Bound(ZQS.HdrDate1));
    rows.push_back(
        {Kind::Entry, C::INT4_DATE1, "?INT4:DATE1", dateGroup, nullptr, "@d6-", Bound(INT4.Date1)});
    return rows;
}

class HeaderForm : public GuardedWindow {
  public:
    HeaderForm(window::Window& w, const HeaderFormKind& kind);
    ~HeaderForm() override;  // a run that ends unclosed takes its primed document along

    int Ask() override;
    int Run() override;
    int Run(int number, int request) override;
    void PrimeFields() override;
    int PrimeUpdate() override;
    int TakeCompleted() override;
    int TakeFieldEvent() override;
    int TakeWindowEvent() override;
    int TakeAccepted() override;

    bool Has(int position) const { return rights.HasRight(position); }
    bool Supervisor() const { return rights.IsSupervisor(); }
    bool Inserting() const { return Request() == FENTU::InsertRecord; }
    void SetLineControls(bool enabled);
    // The right a line request (insert, change, delete) needs on the tab the sheet shows.
    int LineRight(int action) const;
    bool ReadType();  // the document's type into ZQT
    // The rights read again and applied to the controls.
    void RefreshRights();
    // The approval characteristics of the document's type shown in their group (or the group
    // hidden where the type has none).
    void ShowApprovalCharacteristics();
    // The document has a line (INDETAILS).
    bool HasLines() const;

  protected:
    int PreviewEvent() override;

    // --- Hooks: what a kind does its own way ----------------------------------------------------
    // The kind's window values (its LOC).
    virtual HeaderLocals& WindowValues() = 0;
    // The controls the rights govern given back before the rights apply again.
    virtual void EnableRightControls() = 0;
    // Whether a document's approval has begun; a state that cannot be read counts as begun.
    virtual bool ApprovalBegun() const = 0;
    // After a new document's first save: the creator's own approver line approved at once.
    virtual void ApproveOwnLineOnSave() = 0;
    // The quick form: the window's lists and defaults for the next new document.
    virtual void PrimeNextDocument() = 0;
    // The Approve button is open to the approver (or the supervisor, to unapprove) when this holds.
    virtual bool ApproveOpen(bool approved) const = 0;
    // The accepted event of a field: the number, the entity and OK are the shared road's; before
    // the standard handling the kind's own fields, after it (and after the lookup roads) all of
    // the kind's handlers.
    virtual int TrNoAccepted() = 0;
    virtual int EntityAccepted() = 0;
    virtual int OkBefore() = 0;
    virtual int OkAfter() = 0;
    virtual int FieldBefore(int) { return FENTU::GoOn; }
    virtual int TakeAcceptedAfter(int field) = 0;
    // The rights' own test, run after the rights apply.
    virtual void ApplyRightExtras() = 0;
    // The window regains the focus: before the standard handling and after it.
    virtual void GainingFocus() {}
    virtual void GainedFocus() { RefreshRights(); }

    // --- Hooks of the shared header-field handlers ----------------------------------------------
    // The gate: a complete header opens the lines and OK, an incomplete one shuts them.
    virtual void CheckHeaderComplete() = 0;
    // Whether the document has lines where the date and the type ask again whether the rate
    // period may still change: the cached test, or the table itself where a kind asks it.
    virtual bool AnyLine() const { return HasLines(); }
    // The date: the current period just read (ZQP), the kind's own refusal of a date inside it,
    // what a kind does once the date is taken and a type is chosen, and whether the date asks
    // for its rate period again (a kind may read there what the choice needs).
    virtual void PeriodRead() {}
    virtual std::optional<std::string> DateRefusal() { return std::nullopt; }
    virtual void DateTaken() {}
    virtual bool RatePeriodToChoose();
    // The type taken (ZQT read, the entity and the project's rules applied): the kind's own rules
    // of the type; `lines`, whether the document has lines.
    virtual void TypeTaken(bool lines) = 0;
    // A project taken, before the gate.
    virtual void ProjectTaken() {}
    // A rate period taken, its standard rate shown, before the gate.
    virtual void RatePeriodTaken() {}
    // The kind's own rule of the rate period field, unless a period that does not fit was put
    // back.
    virtual int RatePeriodRule() { return FENTU::GoOn; }

    // --- Shared header-field handlers (HeaderFormFields.cpp) ------------------------------------
    int TrDateAccepted();
    int TrTypeAccepted();
    int ProjectAccepted();
    int XRPeriodAccepted();
    // The date, type, project and rate period fields' accepted events (none for another field).
    std::optional<int> SharedFieldAccepted(int field);
    void FieldWarning(std::string_view text);  // with the kind's warning icon

    // --- Shared steps ---------------------------------------------------------------------------
    // The header's update file, its Cancel and OK buttons and the tables the window reads; a
    // view keeps the window manager's view settings, any other request confirms a cancel.
    void OpenHeaderFiles(std::initializer_list<const char*> tables);
    // The quantity and price pictures the setup asks for (two or four decimals) on the line list
    // and the bill-of-materials quantity; whether quantities take four.
    bool SetQuantityPictures(int quantityEntry);
    // A new header's keys: the login's site, period and default type, a new entry of an item
    // conversion's transaction code, created by the login.
    void PrimeHeaderKeys();
    // A new document is dated and timed as the database sees the day (TrDate2 and TrDate3
    // follow the date).
    void DateFromServer();
    void TimeFromServer();
    // The right list's governed controls and the kind's own test.
    void BuildRights();
    // The line list (SQL6): the lines of the tab the sheet shows.
    void SetupLineList(FENTU::VLBSQL1& l);
    // The approver (SQL16) and remark (SQL13) lists of the document.
    void SetupApproverList();
    void SetupRemarkList();
    // The type drop (the login's types of this kind) and the entity drop.
    void SetupTypeAndEntityDrops();
    // The rate period of the document date, chosen again: none, the one it had, or another one
    // (whose standard rate is then shown).
    enum class RateChoice { None, Unchanged, Changed };
    RateChoice ChooseRatePeriod();
    // The standard rate of the document's period, base to second currency.
    void ShowStandardRate();
    // Opening: the line, approver and remark lists take their buttons and first order.
    void StartLists(FENTU::VLBSQL1& lines);
    // A view shows the document and changes nothing.
    void LockForView();
    // The rights' hidden controls, the time entry, the price columns and the line buttons of the
    // tab the sheet shows (`components`).
    void ApplySharedRights(FENTU::VLBSQL1& lines, bool components);
    void GiveBackSharedRights(FENTU::VLBSQL1& lines);
    void DeleteDocumentRows(const std::string& site, std::int32_t sys);

    const HeaderFormKind& kind_;
    // Controls hidden while a right is missing; the rights touch only their hidden state, so
    // giving a right back never re-enables what the document's state keeps shut.
    std::vector<std::pair<int, int>> hiddenByRight_;
    bool savedOne_ = false;  // a quick-form sequence saved a document
    bool stayOpen_ = false;  // the next close event is the completion's of a quick-form insert
    NumberedLookups lookups_;
    std::vector<LookupRoad> roads_;
    DocumentApproverList approverList_;
    DocumentRemarkList remarkList_;
    FENTU::BrowseQueue lineQueue_, approverQueue_, remarkQueue_;
    std::unique_ptr<FENTU::VIEWMANAGER> typeView_, entityView_;
    DocumentDrop typeDrop_, entityDrop_;
    FENTU::TOOLBARCLASS toolbar_;
    FENTU::WINDOWRESIZECLASS resizer_;
};

}  // namespace ZEMBRALOKUT
