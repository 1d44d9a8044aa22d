// The registry joins the group files' lists into one and keeps the binding order of the
// module's tables. Descriptions themselves live in the group files.
#include "suite/tables/Registry.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "suite/tables/TableLists.h"

namespace tables {
namespace {

// Builds one list of table entries on first use and answers every lookup from it. Entries() joins
// the group lists; AllTables() takes just the description pointers from them, and FindTable() and
// FindPrefix() scan those with this case-blind comparison. ThreadBuffer() goes back to the entry
// by the description's address. The function-local statics are filled once, even when threads
// race, and stay unchanged, so returned references and pointers remain valid. Initialisers may
// only call downwards, from BoundTables() to AllTables() to Entries(); a call back up would
// re-enter an unfinished static.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast keeps characters above 127 from reaching tolower as negative values, for
               // which its behaviour is undefined.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const std::vector<detail::Entry>& Entries() {
    static const std::vector<detail::Entry> all = [] {
        std::vector<detail::Entry> out;
        // The groups are held by pointer because an initializer list cannot hold references and
        // copying the vectors would be waste. Their order here is the order of AllTables(), and so
        // decides which entry a scan meets first.
        for (const auto* group :
             {&detail::DocumentTables(), &detail::CountTables(), &detail::MasterTables(),
              &detail::CoreTables(), &detail::LedgerTables(), &detail::TradeTables(),
              &detail::Views(), &detail::WorkTables()})
            out.insert(out.end(), group->begin(), group->end());
        return out;
    }();
    return all;
}

const detail::Entry* FindEntry(const data::TableDesc& table) {
    // Compares addresses, not names: a copy of a description is not found. Pointers from
    // AllTables(), FindTable() and FindPrefix() do match, as they are the entries' own.
    for (const auto& e : Entries())
        if (e.desc == &table) return &e;
    return nullptr;
}

}  // namespace

const std::vector<const data::TableDesc*>& AllTables() {
    static const std::vector<const data::TableDesc*> all = [] {
        std::vector<const data::TableDesc*> out;
        for (const auto& e : Entries()) out.push_back(e.desc);
        return out;
    }();
    return all;
}

const data::TableDesc* FindTable(std::string_view declaredName) {
    // A linear scan that stops at the first match, so if two descriptions shared a name, the one
    // from the earlier group would win.
    for (const auto* t : AllTables())
        if (SameName(t->name, declaredName)) return t;
    return nullptr;
}

const data::TableDesc* FindPrefix(std::string_view prefix) {
    for (const auto* t : AllTables())
        if (SameName(t->prefix, prefix)) return t;
    return nullptr;
}

const std::vector<std::string_view>& BoundTables() {
    static const std::vector<std::string_view> bound = [] {
        // The position in this list is the binding order, from INTRANSSQ first to COSTSIMULATION
        // last, so a new name must be placed deliberately, not sorted in. The views hold pointers
        // to string literals, which live as long as the program.
        std::vector<std::string_view> names{
            "INTRANSSQ",
            "INLOTAUTONUMBER",
            "INCOUNTRESULTLOT",
            "ZQDETAIL4",
            "VINTRANSDTLQTYCALC",
            "ZQADDITIONALREMARKS",
            "INTRANSLOTDTL",
            "INRP_CONTRAACCLIST",
            "ZQCONFIG",
            "VSTOCKNET",
            "VPO_AVAILABLE",
            "VBUDGET_ITEM",
            "BOMLIST",
            "VSUMINTRANSDTL2",
            "VSO_AVAILABLE",
            "VSO_OUTSTANDING",
            "VINITEMBALANCE",
            "VSUMINTRANSLOT",
            "INBOM",
            "LOGINENTITIES",
            "VSOCONVERSION",
            "INTAXDETAIL",
            "INTRANSDTL",
            "ZQTRTYPE",
            "PSTRANSDTL",
            "ZQCURRENCY",
            "ZQXRPERIOD",
            "ZQXRATE",
            "ZQYEAR",
            "ZQAPPROVALSET",
            "ARCUSTOMER",
            "ZQAPPROVALSETDTL",
            "INUNIT",
            "ZQSETUP",
            "ARGLGROUP",
            "ZQFORWARDER",
            "PSTRANSHDR",
            "GLCOSTCENTERNAMES",
            "GLJOURNALTYPE",
            "INUNITSET",
            "INUNITSETDTL",
            "INPRICELIST",
            "DUMMYTOTALS",
            "GLBATCHUSERS",
            "GLJOURNALTYPEUSERS",
            "ZQTRTYPEUSERS",
            "INITEMCATEGORY1",
            "INITEMBRAND",
            "INITEMMODEL",
            "APGROUPA3",
            "ZQDETAIL2",
            "ZQDETAIL3",
            "ZQ_PRINTBUTTONPARAMETER",
            "ZQENTITY",
            "VINCOUNTRESULT_LOT",
            "ARSALESMGR",
            "ARSALESSPV",
            "INITEMGROUP",
            "INITEMCATEGORY",
            "INABCCLASS",
            "INTRANSLOT",
            "ZQADDITIONALREMARKSDETAIL",
            "INCOUNTRESULT",
            "INTRANSFIFODTL",
            "INGLGROUP",
            "ZQHEADER2",
            "ZQHEADER3",
            "ZQHEADER4",
            "ZQDETAIL1",
            "ARSALESREP",
            "ZQHEADER1",
            "ZQTOPID",
            "INCOUNTORDER",
            "INFIFOBALANCE",
            "VSO_OUTSTANDING2",
            "INTRANSHDRAPPROVAL",
            "ARAREAE",
            "INITEM",
            "INITEMBALANCE",
            "INLOCATION",
            "INLOT",
            "INPRICEMASTER",
            "GLCOA",
            "INWAREHOUSE",
            "INWAREHOUSEGROUP",
            "ZQCOUNTRY",
            "VBUDGETPROD_OUTSTANDING",
            "GLCOSTCENTER",
            "ZQPERIOD",
            "ZQPROJECTS",
            "ZQPROJECTSGROUP",
            "RPTRANSHDR",
            "INTAXGROUP",
            "INTRANSHDR",
            "ZQTAXTYPE",
            "INTABLENAMES",
            "VPROJECTITEMS",
            "GLBATCH",
            "GLCFGROUP2",
            "GLCASHFLOW",
            "VSQ_OUTSTANDING",
            "VINLOT",
            "GLTRHDR",
            "COSTSIMULATIONDTL",
            "COSTSIMULATION",
        };
        // Adding or removing a name means changing this count too.
        assert(names.size() == 105);
        // The list is in capitals while a declared name may be mixed, as "DummyTotals" is, so this
        // check relies on FindTable() ignoring case. Without asserts `n` is unused, hence the
        // attribute.
        for ([[maybe_unused]] auto n : names) assert(FindTable(n) && "bound table not described");
        return names;
    }();
    return bound;
}

data::RecordRef ThreadBuffer(const data::TableDesc& table) {
    const detail::Entry* e = FindEntry(table);
    assert(e && "table not registered");
    // The accessor names a thread_local record and runs on the calling thread, so the same table
    // yields a different buffer on each thread. Fetch the reference on the thread that uses it
    // instead of handing it to another.
    return e->buffer();
}

}  // namespace tables
