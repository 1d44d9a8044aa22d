// TProduction: the window "Item Conversion", the shared document browse run by its spec (rights,
// list, reports, closed-period rule, approval kind, posting) and the calls of the header form.
// Posting is TProductionActions.cpp's; the approval kind is ProductionApproval's.
#include "zembralokut/itemconversion/TProduction.h"

#include "suite/fentu/Managers.h"
#include "suite/tables/CoreTables.h"
#include "zembralokut/documents/BrowseWindow.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/itemconversion/ProductionApproval.h"
#include "zembralokut/itemconversion/fProduction.h"

namespace ZEMBRALOKUT {
namespace {

void OpenHeaderForm() { fProduction(0); }
using HeaderForm = HeaderFormSeam<OpenHeaderForm>;

// Positions in the right list.
enum Right {
    R_INSERT = 2,
    R_CHANGE = 3,
    R_DELETE = 4,
    R_POST = 5,
    R_PRINT = 7,
    R_RESTRICT_CHANGENO = 8,
    R_VOID = 9,
    R_PRICE = 10,
    R_APPROVE = 12,
    R_PRINT2 = 13,
    R_REPRINT = 17,
    R_PREVIEW = 18,
};

// The status columns show an icon number (1 "~Yes3.ico", 2 "~print.ico", 3 "~wizcncl.ico") from
// a copy of the flag; the flag itself travels hidden into the header buffer.
const DocumentBrowseSpec kSpec{
    "Item Conversion",
    "TProduction",
    "TItemConversion",
    "Access|Insert|Change|Delete|Post/Unpost||Print|Restrict ChangeNo|Void|Price||Approve|"
    "Print2|Print3|Print4|Print5|Reprint|Preview||||||||||||||",
    {TPR_SEARCHPROMPT,  TPR_LOCATOR,     TPR_BUTTONLOCATORCLEAR,
     TPR_VLBSORTPROMPT, TPR_SORTLIST,    TPR_SORTBUTTON,
     TPR_SHEET,         TPR_TAB_GENERAL, TPR_LIST,
     TPR_PREVIEW,       TPR_APPROVE,     TPR_GROUP1,
     TPR_PRINT,         TPR_POST,        TPR_EXIT,
     TPR_GROUP3,        TPR_PRINT2,      TPR_VOID,
     TPR_CHANGETRNO,    TPR_INSERT,      TPR_CHANGE,
     TPR_DELETE,        TPR_SELECT},
    {R_INSERT, R_CHANGE, R_DELETE, R_POST, R_PRINT, R_RESTRICT_CHANGENO, R_VOID, R_PRICE, R_APPROVE,
     R_PRINT2, R_REPRINT, R_PREVIEW},
    {},
    "",
    " ",
    "10C(2)|MI~V~@n-7@10C(2)|MI~P~@n-7@20C(2)|MI~Pr~@n-7@10C(2)|MI~A~@n-7@"
    "35L(2)|M~Entity ID~@s10@30L(2)|M~Site ID~@s10@45L(2)|M~Date~@d6-@70L(2)|M~No~@s15@"
    "70L(2)|M~Manual Ref~@s25@70L(2)|M~Other Ref.~@s25@20L(2)|M~Ccy~@s3@"
    "70D(12)|M~Net Amount~L@n-25.4@45L(2)|M~Project ID~@s10@",
    DocumentSortEntries(true),
    "OtherRef_IN_ItemConversion",
    10,
    12,
    "4500001",
    {"4500008", "4500009", "4500010", "4500011"},
    DocumentBrowse::ItemConversion,
    {{"INT4:Void_", 3}, {"INT4:Posted", 1}, {"INT4:Printed", 2}, {"INT4:Approved", 1}},
    {},
    R"(coalesce(ZQT."Budget_", 0) <> 1)",
    true,
    HeaderForm::Call,
    &kItemConversionApproval,
    true,
    PostOrUnpostDocument,
};

}  // namespace

void SetTProductionForm(std::function<void()> form) { HeaderForm::replacement = std::move(form); }

void TProduction() { RunDocumentBrowse(kSpec); }

}  // namespace ZEMBRALOKUT
