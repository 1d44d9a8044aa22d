// The window of the product-receipt line form as a control table: its sheet, tabs and controls
// with their use names, pictures and bindings, and what is hidden or disabled before the form's
// opening steps run. What the controls do is fINProdResult.cpp's and fINProdResultFields.cpp's.
#include "platform/window/Window.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/documents/LineWindow.h"
#include "zembralokut/itemconversion/fINProdResultForm.h"

namespace ZEMBRALOKUT::receipt {

using window::Kind;

namespace {

// The braced ids are the remarks tab, its list and its insert, change and delete buttons, in that
// order. They are matched by position, so the order matters, not the names.
constexpr LineWindowIds kIds =
    SharedLineIds<Controls>(TAB1, TAB1, 0, 0, {TAB7, LIST_6, INSERT_5, CHANGE_5, DELETE_5});

// Captions by position for INSERT_5, CHANGE_5 and DELETE_5; the array goes to AddReceiptRemarksTab
// together with the ids in kIds.
constexpr std::string_view kRemarkButtonTexts[] = {"&ADD", "&Edit", "&Delete"};

// The two lot tabs, existing and new lot numbers, each with its lots and the selected lot's
// details.
void AddLotTabs(LineControls& rows) {
    // Each entry lists thirteen ids and then thirteen use names in the same order, filled by
    // position. All ids are plain ints, so two swapped ones still compile and give a control
    // another one's name. For example, the sixth id of the second entry is CHANGE_3 and its sixth
    // name is "?CHANGE:3".
    const struct {
        int tab, list, insGroup, ins, chgGroup, chg, delGroup, del, dtlGroup, dtlList, dtlIns,
            dtlChg, dtlDel;
        const char *tabUse, *listUse, *insGroupUse, *insUse, *chgGroupUse, *chgUse, *delGroupUse,
            *delUse, *dtlGroupUse, *dtlListUse, *dtlInsUse, *dtlChgUse, *dtlDelUse;
        LotDetailFormat details;
    } lotTabs[] = {
        {TAB_3,          LIST,           GROUPINSLOT,
         INSERT,         GROUPCHGLOT,    CHANGE,
         GROUPDELLOT,    DELETE,         GROUPLOTDTL,
         LIST_4,         INSERT_2,       CHANGE_2,
         DELETE_2,       "?TAB:3",       "?LIST",
         "?GROUPINSLOT", "?INSERT",      "?GROUPCHGLOT",
         "?CHANGE",      "?GROUPDELLOT", "?DELETE",
         "?GROUPLOTDTL", "?LIST:4",      "?INSERT:2",
         "?CHANGE:2",    "?DELETE:2",    LotDetailFormat::ExistingLots},
        {TAB_4,           LIST_2,          GROUPINSLOT1,
         INSERT_3,        GROUPCHGLOT1,    CHANGE_3,
         GROUPDELLOT1,    DELETE_3,        GROUPLOTDTL2,
         LIST_5,          INSERT_4,        CHANGE_4,
         DELETE_4,        "?TAB:4",        "?LIST:2",
         "?GROUPINSLOT1", "?INSERT:3",     "?GROUPCHGLOT1",
         "?CHANGE:3",     "?GROUPDELLOT1", "?DELETE:3",
         "?GROUPLOTDTL2", "?LIST:5",       "?INSERT:4",
         "?CHANGE:4",     "?DELETE:4",     LotDetailFormat::NewLots},
    };
    for (const auto& t : lotTabs) {
        // Both lot tabs carry the same caption, so a user could not tell them apart if both were
        // shown. They start hidden, which leaves it to the form to unhide the one that fits the
        // line.
        rows.push_back(
            {Kind::Tab, t.tab, t.tabUse, CURRENTTAB, "Lot/Serialization", {}, {}, kHidden});
        rows.push_back({Kind::List, t.list, t.listUse, t.tab, {}, LotListFormat()});
        rows.push_back({Kind::Group, t.insGroup, t.insGroupUse, t.tab});
        rows.push_back({Kind::Button, t.ins, t.insUse, t.insGroup, "&ADD"});
        rows.push_back({Kind::Group, t.chgGroup, t.chgGroupUse, t.tab});
        rows.push_back({Kind::Button, t.chg, t.chgUse, t.chgGroup, "&Edit"});
        rows.push_back({Kind::Group, t.delGroup, t.delGroupUse, t.tab});
        rows.push_back({Kind::Button, t.del, t.delUse, t.delGroup, "&Delete"});
        // The details group is hidden separately from its tab, so unhiding the tab alone shows the
        // lots without the details. The detail list and its three buttons hang under this group
        // and appear with it.
        rows.push_back({Kind::Group, t.dtlGroup, t.dtlGroupUse, t.tab, {}, {}, {}, kHidden});
        rows.push_back(
            {Kind::List, t.dtlList, t.dtlListUse, t.dtlGroup, {}, LotDetailListFormat(t.details)});
        rows.push_back({Kind::Button, t.dtlIns, t.dtlInsUse, t.dtlGroup, "ADD"});
        rows.push_back({Kind::Button, t.dtlChg, t.dtlChgUse, t.dtlGroup, "Edit"});
        rows.push_back({Kind::Button, t.dtlDel, t.dtlDelUse, t.dtlGroup, "Delete"});
    }
}

}  // namespace

// Works in two passes: the builders first append the rows in tab order, then single rows are
// adjusted through RowOf by their id. An adjustment has to follow the builder that adds its row.
LineControls WindowControls(ResultForm& f) {
    LineControls rows = {{Kind::Sheet, CURRENTTAB, "?CURRENTTAB"},
                         {Kind::Tab, TAB1, "?TAB1", CURRENTTAB, "General"}};
    AddItemRows(rows, kIds);
    // The check is bound straight to the NewLot_ field of the line record, so a click changes the
    // record buffer without a copy in the form.
    rows.push_back({Kind::Check,
                    INT2_NEWLOT_,
                    "?INT2:NEWLOT_",
                    TAB1,
                    "New Lot",
                    {},
                    Bound(INT2.NewLot_),
                    kHidden,
                    {},
                    "Create new lot numbers, instead of using existing lot numbers"});
    AddLocationRows(rows, kIds);
    AddDescriptionRows(rows, kIds, true);
    AddUserDefinedRows(rows, TAB1, LOC_USERDEFINEDLABEL, LOC_USERDEFINEDDESC, f.UserDefinedLabel,
                       f.UserDefinedDesc, "@s50");
    AddQuantityRows(rows, kIds);
    AddInventoryQtyRows(rows, kIds, "Inv Qty:", f.QTY_UNIT);
    AddSecondaryQtyRows(rows, kIds);
    AddPercentageRows(rows, TAB1, PROMPT_DISCPCT, INT2_DISCPCT, "@n10.4");
    rows.push_back({Kind::Button, CALCULATOR, "?CALCULATOR", TAB1, "C&alculator", {}, {}, kHidden});
    AddPriceRows(rows, kIds, "Unit Cost:");
    AddRemarksRow(rows, kIds);
    AddVolumeTab(rows, kIds, kReceiptVolumePrompts);
    AddLotTabs(rows);
    AddReceiptExtraFieldsTab<Controls>(rows, "Group 4");
    rows.push_back({Kind::Tab, TAB6, "?TAB6", CURRENTTAB, "FIFO/LIFO Details", {}, {}, kHidden});
    rows.push_back({Kind::List, LIST_3, "?LIST:3", TAB6, {}, FifoListFormat(true)});
    AddReceiptRemarksTab(rows, kIds, kRemarkButtonTexts);
    AddClosingButtons(rows, kIds);

    // What the receipt line shows otherwise than the shared rows.
    for (int c : {PROMPT_BARCODE, INT2_BARCODE, CALLLOOKUP_BARCODE, INT2_ITEMID_2, TAB_2,
                  PROMPT_DIAMETER, INT2_DIAMETER})
        RowOf(rows, c).flags |= kHidden;
    // The flag is added with an or, which keeps the flags the shared builder already gave the row.
    for (const ExtraTextIds& x : kReceiptExtraTexts<Controls>)
        RowOf(rows, x.entry).flags |= kHidden;
    // Runs after AddQuantityRows and AddInventoryQtyRows, whose rows it changes. The picture has
    // two decimals here, before the form's opening steps run.
    SetReceiptQuantityRows<Controls>(rows, "@n25.2");
    for (int c : {INT4_CURRENCYID, INT4_CURRENCYID_2}) RowOf(rows, c).picture = "@s3";
    RowOf(rows, INT2_UNITPRICE).picture = "@n-25.2";
    // The gross amount becomes an entry but is read-only: it looks like the unit cost beside it,
    // yet the user cannot type into it.
    RowOf(rows, INT2_GROSSAMT).kind = Kind::Entry;
    RowOf(rows, INT2_GROSSAMT).flags |= kReadOnly;
    return rows;
}

}  // namespace ZEMBRALOKUT::receipt
