// The window of the product-receipt line form: its sheet, tabs and controls with their use names,
// pictures and bindings, and what is hidden or disabled before the form's opening steps run.
// What the controls do is fINProdResult.cpp's and fINProdResultFields.cpp's.
#include "platform/window/Window.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/itemconversion/fINProdResultForm.h"

namespace ZEMBRALOKUT::receipt {

using window::Kind;
namespace prop = window::prop;

void BuildWindow(window::Window& w, ResultForm& f) {
    auto prompt = [&](int id, const char* text, int parent) {
        w.Add(Kind::Prompt, id, {}, parent).SetText(text);
    };
    auto entry = [&](int id, const char* use, int parent) -> window::Control& {
        return w.Add(Kind::Entry, id, use, parent);
    };
    auto button = [&](int id, const char* use, const char* text, int parent) {
        w.Add(Kind::Button, id, use, parent).SetText(text);
    };
    w.Add(Kind::Sheet, CURRENTTAB, "?CURRENTTAB");
    w.Add(Kind::Tab, TAB1, "?TAB1", CURRENTTAB).SetText("General");
    prompt(PROMPT_ITEMID, "Item ID:", TAB1);
    entry(INT2_ITEMID, "?INT2:ITEMID", TAB1).SetPicture("@s30").Bind(INT2.ItemID);
    button(CALLLOOKUP, "?CALLLOOKUP", "...", TAB1);
    prompt(PROMPT_BARCODE, "Barcode:", TAB1);
    entry(INT2_BARCODE, "?INT2:BARCODE", TAB1).SetPicture("@s30").Bind(INT2.Barcode);
    button(CALLLOOKUP_BARCODE, "?CALLLOOKUP:BARCODE", "...", TAB1);
    w.Add(Kind::String, INT2_ITEMID_2, "?INT2:ITEMID:2", TAB1).SetPicture("@s30").Bind(INT2.ItemID);
    w.Add(Kind::Check, INT2_NEWLOT_, "?INT2:NEWLOT_", TAB1)
        .SetText("New Lot")
        .SetProp(prop::Tip, "Create new lot numbers, instead of using existing lot numbers")
        .Bind(INT2.NewLot_);
    prompt(PROMPT_LOCATIONID, "Location ID:", TAB1);
    entry(INT2_LOCATIONID, "?INT2:LOCATIONID", TAB1).SetPicture("@s10").Bind(INT2.LocationID);
    button(CALLLOOKUP_2, "?CALLLOOKUP:2", "...", TAB1);
    w.Add(Kind::String, INL_DESCRIPTION, "?INL:DESCRIPTION", TAB1)
        .SetPicture("@s50")
        .Bind(INL.Description);
    w.Add(Kind::Group, GROUPDESC, "?GROUPDESC", TAB1);
    prompt(PROMPT_DESCRIPTION, "Description:", GROUPDESC);
    // Unpictured: a text box takes the field's whole width.
    w.Add(Kind::Text, INT2_DESCRIPTION, "?INT2:DESCRIPTION", GROUPDESC).Bind(INT2.Description);
    w.Add(Kind::String, LOC_USERDEFINEDLABEL, "?LOC:USERDEFINEDLABEL", TAB1)
        .SetPicture("@s50")
        .Bind(f.UserDefinedLabel);
    w.Add(Kind::String, LOC_USERDEFINEDDESC, "?LOC:USERDEFINEDDESC", TAB1).Bind(f.UserDefinedDesc);
    prompt(PROMPT_QT, "Quantity:", TAB1);
    entry(INT2_QT, "?INT2:QT", TAB1).SetPicture("@n25.2").Bind(INT2.QT);
    w.Add(Kind::Group, GROUPUNIT, "?GROUPUNIT", TAB1);
    prompt(PROMPT_UNITID, "Unit ID:", GROUPUNIT);
    w.Add(Kind::DropList, INT2_UNITID, "?INT2:UNITID", GROUPUNIT)
        .SetFormat("20L(2)|M~Unit ID~@s5@")
        .Bind(INT2.UnitID);
    prompt(PROMPT_QTY, "Inv Qty:", TAB1);
    entry(INT2_QTY, "?INT2:QTY", TAB1)
        .SetPicture("@n25.2")
        .SetProp(prop::ReadOnly, 1)
        .SetProp(prop::Skip, 1)
        .Bind(INT2.QTY);
    w.Add(Kind::String, QTY_UNIT, "?QTY_UNIT", TAB1).SetPicture("@s10").Bind(f.QTY_UNIT);
    prompt(PROMPT_QTY2, "Secondary Qty:", TAB1);
    entry(INT2_QTY2, "?INT2:QTY2", TAB1).SetPicture("@n25.2").Bind(INT2.QTY2);
    w.Add(Kind::String, INI26_UNIT2, "?INI26:UNIT2", TAB1).SetPicture("@s10").Bind(INI26.Unit2);
    prompt(PROMPT_DISCPCT, "Percentage:", TAB1);
    entry(INT2_DISCPCT, "?INT2:DISCPCT", TAB1).SetPicture("@n10.4").Bind(INT2.DiscPct);
    button(CALCULATOR, "?CALCULATOR", "C&alculator", TAB1);
    w.Add(Kind::Group, GROUP1, "?GROUP1", TAB1).SetText("Group 1");
    prompt(PROMPT_UNITPRICE, "Unit Cost:", GROUP1);
    w.Add(Kind::String, INT4_CURRENCYID, "?INT4:CURRENCYID", GROUP1)
        .SetPicture("@s3")
        .Bind(INT4.CurrencyID);
    entry(INT2_UNITPRICE, "?INT2:UNITPRICE", GROUP1).SetPicture("@n-25.2").Bind(INT2.UnitPrice);
    prompt(PROMPT_GROSSAMT, "Gross Amount:", GROUP1);
    w.Add(Kind::String, INT4_CURRENCYID_2, "?INT4:CURRENCYID:2", GROUP1)
        .SetPicture("@s3")
        .Bind(INT4.CurrencyID);
    entry(INT2_GROSSAMT, "?INT2:GROSSAMT", GROUP1)
        .SetPicture("@n-25.2")
        .SetProp(prop::ReadOnly, 1)
        .SetProp(prop::Skip, 1)
        .Bind(INT2.GrossAmt);
    prompt(PROMPT_REMARKS, "Remarks:", TAB1);
    entry(INT2_REMARKS, "?INT2:REMARKS", TAB1).SetPicture("@s100").Bind(INT2.Remarks);

    w.Add(Kind::Tab, TAB_2, "?TAB:2", CURRENTTAB).SetText("Volume");
    prompt(PROMPT_LENGTH, "Length :", TAB_2);
    entry(INT2_LENGTH_, "?INT2:LENGTH_", TAB_2).SetPicture("@n-25.4").Bind(INT2.Length_);
    prompt(PROMPT_WIDTH, "Width :", TAB_2);
    entry(INT2_WIDTH_, "?INT2:WIDTH_", TAB_2).SetPicture("@n-25.4").Bind(INT2.Width_);
    prompt(PROMPT_HEIGHT, "Height:", TAB_2);
    entry(INT2_HEIGHT, "?INT2:HEIGHT", TAB_2).SetPicture("@n-25.4").Bind(INT2.Height);
    prompt(PROMPT_DIAMETER, "Diameter:", TAB_2);
    entry(INT2_DIAMETER, "?INT2:DIAMETER", TAB_2).SetPicture("@n-25.4").Bind(INT2.Diameter);
    w.Ctl(PROMPT_DIAMETER).Hide();
    w.Ctl(INT2_DIAMETER).Hide();

    struct LotTab {
        int tab, list, insGroup, ins, chgGroup, chg, delGroup, del, dtlGroup, dtlList, dtlIns,
            dtlChg, dtlDel;
        const char *tabUse, *listUse, *insGroupUse, *insUse, *chgGroupUse, *chgUse, *delGroupUse,
            *delUse, *dtlGroupUse, *dtlListUse, *dtlInsUse, *dtlChgUse, *dtlDelUse;
    };
    const LotTab lotTabs[] = {
        {TAB_3,       LIST,           GROUPINSLOT, INSERT,         GROUPCHGLOT, CHANGE,
         GROUPDELLOT, DELETE,         GROUPLOTDTL, LIST_4,         INSERT_2,    CHANGE_2,
         DELETE_2,    "?TAB:3",       "?LIST",     "?GROUPINSLOT", "?INSERT",   "?GROUPCHGLOT",
         "?CHANGE",   "?GROUPDELLOT", "?DELETE",   "?GROUPLOTDTL", "?LIST:4",   "?INSERT:2",
         "?CHANGE:2", "?DELETE:2"},
        {TAB_4,           LIST_2,          GROUPINSLOT1,    INSERT_3,     GROUPCHGLOT1,
         CHANGE_3,        GROUPDELLOT1,    DELETE_3,        GROUPLOTDTL2, LIST_5,
         INSERT_4,        CHANGE_4,        DELETE_4,        "?TAB:4",     "?LIST:2",
         "?GROUPINSLOT1", "?INSERT:3",     "?GROUPCHGLOT1", "?CHANGE:3",  "?GROUPDELLOT1",
         "?DELETE:3",     "?GROUPLOTDTL2", "?LIST:5",       "?INSERT:4",  "?CHANGE:4",
         "?DELETE:4"},
    };
    for (const LotTab& t : lotTabs) {
        w.Add(Kind::Tab, t.tab, t.tabUse, CURRENTTAB).SetText("Lot/Serialization");
        w.Add(Kind::List, t.list, t.listUse, t.tab).SetFormat(LotListFormat());
        w.Add(Kind::Group, t.insGroup, t.insGroupUse, t.tab);
        button(t.ins, t.insUse, "&ADD", t.insGroup);
        w.Add(Kind::Group, t.chgGroup, t.chgGroupUse, t.tab);
        button(t.chg, t.chgUse, "&Edit", t.chgGroup);
        w.Add(Kind::Group, t.delGroup, t.delGroupUse, t.tab);
        button(t.del, t.delUse, "&Delete", t.delGroup);
        w.Add(Kind::Group, t.dtlGroup, t.dtlGroupUse, t.tab);
        w.Add(Kind::List, t.dtlList, t.dtlListUse, t.dtlGroup)
            .SetFormat(LotDetailListFormat(t.tab == TAB_3 ? LotDetailFormat::ExistingLots
                                                          : LotDetailFormat::NewLots));
        button(t.dtlIns, t.dtlInsUse, "ADD", t.dtlGroup);
        button(t.dtlChg, t.dtlChgUse, "Edit", t.dtlGroup);
        button(t.dtlDel, t.dtlDelUse, "Delete", t.dtlGroup);
    }

    w.Add(Kind::Tab, TAB5, "?TAB5", CURRENTTAB).SetText("Extra Fields");
    w.Add(Kind::Group, GROUP4, "?GROUP4", TAB5).SetText("Group 4");
    struct Extra {
        int label, entry, lookup, description;
        const char *labelUse, *entryUse, *lookupUse, *descriptionUse;
        values::CString<81>* text;
        values::CString<256>* descriptionText;
    };
    const Extra texts[] = {
        {ZQS_DTL1NAME, INT2_STRING1, CALLLOOKUP_3, ZQD1_DESCRIPTION, "?ZQS:DTL1NAME",
         "?INT2:STRING1", "?CALLLOOKUP:3", "?ZQD1:DESCRIPTION", &INT2.String1, &ZQD1.Description},
        {ZQS_DTL3NAME, INT2_STRING2, CALLLOOKUP_4, ZQD3_DESCRIPTION, "?ZQS:DTL3NAME",
         "?INT2:STRING2", "?CALLLOOKUP:4", "?ZQD3:DESCRIPTION", &INT2.String2, &ZQD3.Description},
        {ZQS_DTL4NAME, INT2_STRING3, CALLLOOKUP_5, ZQD4_DESCRIPTION, "?ZQS:DTL4NAME",
         "?INT2:STRING3", "?CALLLOOKUP:5", "?ZQD4:DESCRIPTION", &INT2.String3, &ZQD4.Description},
        {ZQS_DTL5NAME, INT2_STRING4, CALLLOOKUP_6, ZQD5_DESCRIPTION, "?ZQS:DTL5NAME",
         "?INT2:STRING4", "?CALLLOOKUP:6", "?ZQD5:DESCRIPTION", &INT2.String4, &ZQD5.Description},
    };
    auto text = [&](const Extra& x) {
        w.Add(Kind::Prompt, x.label, x.labelUse, GROUP4);
        entry(x.entry, x.entryUse, GROUP4).SetPicture("@s80").Bind(*x.text);
        button(x.lookup, x.lookupUse, "...", GROUP4);
        w.Add(Kind::String, x.description, x.descriptionUse, GROUP4)
            .SetPicture("@s50")
            .Bind(*x.descriptionText);
    };
    text(texts[0]);
    w.Add(Kind::Prompt, ZQS_DTL2NAME, "?ZQS:DTL2NAME", GROUP4);
    entry(INT2_NUMERIC1, "?INT2:NUMERIC1", GROUP4).SetPicture("@n-25.4").Bind(INT2.Numeric1);
    for (int i = 1; i < 4; ++i) text(texts[i]);
    for (const Extra& x : texts) w.Ctl(x.entry).Hide();

    w.Add(Kind::Tab, TAB6, "?TAB6", CURRENTTAB).SetText("FIFO/LIFO Details");
    w.Add(Kind::List, LIST_3, "?LIST:3", TAB6).SetFormat(FifoListFormat(true));
    w.Add(Kind::Tab, TAB7, "?TAB7", CURRENTTAB).SetText("Additional Remarks");
    w.Add(Kind::List, LIST_6, "?LIST:6", TAB7).SetFormat(RemarksListFormat());
    button(INSERT_5, "?INSERT:5", "&ADD", TAB7);
    button(CHANGE_5, "?CHANGE:5", "&Edit", TAB7);
    button(DELETE_5, "?DELETE:5", "&Delete", TAB7);

    button(EDITEXTRA, "?EDITEXTRA", "&Edit Extra Fields", 0);
    button(OK, "?OK", "OK", 0);
    w.Ctl(OK).SetProp(prop::Default, 1);
    button(CANCEL, "?CANCEL", "Cancel", 0);

    // Hidden until the line or the mode asks for them.
    for (int c : {PROMPT_BARCODE, INT2_BARCODE, CALLLOOKUP_BARCODE, INT2_ITEMID_2, CALCULATOR,
                  EDITEXTRA, TAB_2, TAB_3, TAB_4, TAB6, GROUPLOTDTL, GROUPLOTDTL2, INT2_NEWLOT_})
        w.Ctl(c).Hide();
    w.Ctl(INT2_DISCPCT).Disable();
}

}  // namespace ZEMBRALOKUT::receipt
