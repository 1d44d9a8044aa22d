// Record layouts of the suite's core tables: transaction types and their users, periods,
// projects, entities, currencies, exchange rates, setup and extra-field code lists, approval
// sets, print-button parameters, configuration and the logins' entities and sites.
#pragma once

#include "platform/data/Record.h"

// --- Transaction types ------------------------------------------------------------------------
#define ZQTRTYPE_FIELDS(F)        \
    F(TrType, CSTRING, 6)         \
    F(SiteID, CSTRING, 11)        \
    F(Description, CSTRING, 41)   \
    F(Numbering, STRING, 1)       \
    F(TransCode, SHORT)           \
    F(ApprovalSetID, CSTRING, 11) \
    F(XRType, STRING, 5)          \
    F(OrderMode_, SHORT)          \
    F(Budget_, SHORT)             \
    F(ProjectRequired_, BYTE)     \
    F(EntityID, CSTRING, 11)
#define ZQTRTYPE_KEYS(K) K(KEY1, true, "TrType") K(FK_TRANSCODE, false, "TransCode")
ZK_RECORD(ZQTRTYPE, ZQTRTYPE_FIELDS)

#define ZQTRTYPEUSERS_FIELDS(F) F(TrType, CSTRING, 6) F(LoginID, CSTRING, 13)
#define ZQTRTYPEUSERS_KEYS(K) K(PK, true, "TrType,LoginID") K(TRTYPE_, false, "TrType")
ZK_RECORD(ZQTRTYPEUSERS, ZQTRTYPEUSERS_FIELDS)

// --- Periods, years, projects, entities -------------------------------------------------------
#define ZQPERIOD_FIELDS(F)      \
    F(PeriodID, LONG)           \
    F(Description, CSTRING, 26) \
    F(StartDate, DATE)          \
    F(EndDate, DATE)            \
    F(INStatus, SHORT)          \
    F(GL_Status, SHORT)
#define ZQPERIOD_KEYS(K) K(KEY1, true, "PeriodID")
ZK_RECORD(ZQPERIOD, ZQPERIOD_FIELDS)

#define ZQYEAR_FIELDS(F) F(YearID, LONG) F(StartDate, DATE) F(EndDate, DATE)
#define ZQYEAR_KEYS(K) K(KEY1, true, "YearID")
ZK_RECORD(ZQYEAR, ZQYEAR_FIELDS)

#define ZQPROJECTS_FIELDS(F)    \
    F(ProjectID, CSTRING, 11)   \
    F(Description, CSTRING, 51) \
    F(GroupID, CSTRING, 11)     \
    F(Use_Budget, SHORT)        \
    F(Closed, SHORT)            \
    F(CustID, CSTRING, 11)      \
    F(CC_No, LONG)              \
    F(CC_ID, CSTRING, 11)
#define ZQPROJECTS_KEYS(K) \
    K(KEY1, true, "ProjectID") K(FK_ZQPROJECTS_REF_ZQPROJECTSGROUP, false, "GroupID")
ZK_RECORD(ZQPROJECTS, ZQPROJECTS_FIELDS)

#define ZQPROJECTSGROUP_FIELDS(F) F(GroupID, CSTRING, 11) F(Description, CSTRING, 26)
#define ZQPROJECTSGROUP_KEYS(K) K(KEY1, true, "GroupID")
ZK_RECORD(ZQPROJECTSGROUP, ZQPROJECTSGROUP_FIELDS)

// `ErrorCOAID`: the entity's system error account, without which posting is refused.
// `Ccy1` and `Ccy2`: the entity's base and second currency, in which its stock is valued.
#define ZQENTITY_FIELDS(F)   \
    F(EntityID, CSTRING, 11) \
    F(Description, CSTRING, 51) F(ErrorCOAID, LONG) F(Ccy1, STRING, 3) F(Ccy2, STRING, 3)
#define ZQENTITY_KEYS(K) K(KEY1, true, "EntityID")
ZK_RECORD(ZQENTITY, ZQENTITY_FIELDS)

// --- Currencies, terms of payment, exchange rates ---------------------------------------------
#define ZQCURRENCY_FIELDS(F) F(CurrencyID, STRING, 3) F(Description, CSTRING, 31)
#define ZQCURRENCY_KEYS(K) K(KEY1, true, "CurrencyID")
ZK_RECORD(ZQCURRENCY, ZQCURRENCY_FIELDS)

#define ZQTOPID_FIELDS(F) F(TOP_ID, CSTRING, 11) F(Description, CSTRING, 51)
#define ZQTOPID_KEYS(K) K(ZQTOPID, true, "TOP_ID")
ZK_RECORD(ZQTOPID, ZQTOPID_FIELDS)

#define ZQXRPERIOD_FIELDS(F) F(XRPeriod, LONG) F(Date1, DATE) F(Date2, DATE) F(XRType, STRING, 5)
#define ZQXRPERIOD_KEYS(K) K(KEY1, true, "XRPeriod") K(FK_ZQXRPERIOD_REF_ZQXRTYPE, false, "XRType")
ZK_RECORD(ZQXRPERIOD, ZQXRPERIOD_FIELDS)

// `Rate`: the value of one `Ccy2` in `Ccy1` for the period.
#define ZQXRATE_FIELDS(F) F(XRPeriod, LONG) F(Ccy1, STRING, 3) F(Ccy2, STRING, 3) F(Rate, REAL)
#define ZQXRATE_KEYS(K) K(KEY1, true, "XRPeriod,Ccy1,Ccy2")
ZK_RECORD(ZQXRATE, ZQXRATE_FIELDS)

// --- Setup and extra fields -------------------------------------------------------------------
// The one row `ID` 1: captions of the header and line extra fields (empty = hidden), their
// code-list switches, and the captions of a lot's two unique ids.
#define ZQSETUP_FIELDS(F)       \
    F(ID, LONG)                 \
    F(Hdr1Name, CSTRING, 26)    \
    F(Hdr2Name, CSTRING, 26)    \
    F(Hdr3Name, CSTRING, 26)    \
    F(Hdr4Name, CSTRING, 26)    \
    F(Hdr5Name, CSTRING, 26)    \
    F(HdrDate1, CSTRING, 26)    \
    F(lookup1, SHORT)           \
    F(lookup2, SHORT)           \
    F(lookup3, SHORT)           \
    F(lookup4, SHORT)           \
    F(Dtl1Name, CSTRING, 26)    \
    F(Dtl2Name, CSTRING, 26)    \
    F(Dtl3Name, CSTRING, 26)    \
    F(Dtl4Name, CSTRING, 26)    \
    F(Dtl5Name, CSTRING, 26)    \
    F(DtlLookup1, SHORT)        \
    F(DtlLookup3, SHORT)        \
    F(DtlLookup4, SHORT)        \
    F(DtlLookup5, SHORT)        \
    F(Unique1Name, CSTRING, 26) \
    F(Unique2Name, CSTRING, 26)
#define ZQSETUP_KEYS(K) K(KEY1, true, "ID")
ZK_RECORD(ZQSETUP, ZQSETUP_FIELDS)

// Which extra fields a document kind shows: `ID` "HT1".."DHT" / "DT1".."DT5", `Transcode` the
// kind's text ("Item Conversion", "Cost Simulation").
#define ZK_EXTRA_FIELD_SWITCH_FIELDS(F) F(ID, CSTRING, 11) F(Transcode, CSTRING, 51)
#define ZQHEADERTRANSACTION_FIELDS(F) ZK_EXTRA_FIELD_SWITCH_FIELDS(F)
#define ZQHEADERTRANSACTION_KEYS(K) K(KEY1, true, "ID,Transcode")
ZK_RECORD(ZQHEADERTRANSACTION, ZQHEADERTRANSACTION_FIELDS)
#define ZQDETAILTRANSACTION_FIELDS(F) ZK_EXTRA_FIELD_SWITCH_FIELDS(F)
#define ZQDETAILTRANSACTION_KEYS(K) K(KEY1, true, "ID,Transcode")
ZK_RECORD(ZQDETAILTRANSACTION, ZQDETAILTRANSACTION_FIELDS)

// Code lists of the header text fields 1-4 and the line text fields 1-4: a code, its
// description, and `Blocked` 1 when the code may no longer be chosen.
#define ZK_CODE_LIST_FIELDS(F) F(ID, CSTRING, 81) F(Description, CSTRING, 256) F(Blocked, BYTE)
#define ZK_CODE_LIST_KEYS(K) K(KEY1, true, "ID")
#define ZQHEADER1_FIELDS(F) ZK_CODE_LIST_FIELDS(F)
#define ZQHEADER2_FIELDS(F) ZK_CODE_LIST_FIELDS(F)
#define ZQHEADER3_FIELDS(F) ZK_CODE_LIST_FIELDS(F)
#define ZQHEADER4_FIELDS(F) ZK_CODE_LIST_FIELDS(F)
#define ZQDETAIL1_FIELDS(F) ZK_CODE_LIST_FIELDS(F)
#define ZQDETAIL2_FIELDS(F) ZK_CODE_LIST_FIELDS(F)
#define ZQDETAIL3_FIELDS(F) ZK_CODE_LIST_FIELDS(F)
#define ZQDETAIL4_FIELDS(F) ZK_CODE_LIST_FIELDS(F)
ZK_RECORD(ZQHEADER1, ZQHEADER1_FIELDS)
ZK_RECORD(ZQHEADER2, ZQHEADER2_FIELDS)
ZK_RECORD(ZQHEADER3, ZQHEADER3_FIELDS)
ZK_RECORD(ZQHEADER4, ZQHEADER4_FIELDS)
ZK_RECORD(ZQDETAIL1, ZQDETAIL1_FIELDS)
ZK_RECORD(ZQDETAIL2, ZQDETAIL2_FIELDS)
ZK_RECORD(ZQDETAIL3, ZQDETAIL3_FIELDS)
ZK_RECORD(ZQDETAIL4, ZQDETAIL4_FIELDS)

// --- Approval sets ----------------------------------------------------------------------------
#define ZQAPPROVALSET_FIELDS(F) F(ID, CSTRING, 11) F(Description, CSTRING, 41)
#define ZQAPPROVALSET_KEYS(K) K(KEY1, true, "ID")
ZK_RECORD(ZQAPPROVALSET, ZQAPPROVALSET_FIELDS)

// One row per approval set (`ID`) and amount band (`FromAmount` .. `ToAmount`, base currency):
// the database's approval routines find a document's row (`PK_`) by its type's set and amount.
#define ZQAPPROVALSETDTL_FIELDS(F) \
    F(PK_, LONG)                   \
    F(ID, CSTRING, 11)             \
    F(FromAmount, DECIMAL, 10, 4)  \
    F(ToAmount, DECIMAL, 10, 4)    \
    F(Sequential, SHORT)           \
    F(Partial, SHORT)              \
    F(Minimal, LONG)               \
    F(Group, SHORT)
#define ZQAPPROVALSETDTL_KEYS(K) K(PK_, true, "PK_")
ZK_RECORD(ZQAPPROVALSETDTL, ZQAPPROVALSETDTL_FIELDS)

// Who approves under a detail row (`PK_`): approver numbers in approval order, each a login with
// its group. The database copies them into a document's approver lines.
#define ZQAPPROVALSETUSER_FIELDS(F) \
    F(PK_, LONG)                    \
    F(ApproverNo, SHORT)            \
    F(ApproverID, CSTRING, 13)      \
    F(GroupNo, BYTE)
#define ZQAPPROVALSETUSER_KEYS(K) K(KEY1, true, "PK_,ApproverNo")
ZK_RECORD(ZQAPPROVALSETUSER, ZQAPPROVALSETUSER_FIELDS)

// The database's logs, numbered by `LogID` in the order written: approvals undone by a supervisor
// or a user (`Code`, text and where it happened), and documents deleted or voided (by whom,
// when).
#define ZQEXCEPTIONLOG_FIELDS(F) \
    F(LogID, LONG)               \
    F(LogDate, DATE)             \
    F(LogTime, TIME)             \
    F(Code, LONG)                \
    F(Text, CSTRING, 256)        \
    F(App, CSTRING, 6)           \
    F(Module, CSTRING, 31)       \
    F(Action, CSTRING, 31)
#define ZQEXCEPTIONLOG_KEYS(K) K(KEY1, true, "LogID") K(KEY2, false, "App,LogDate")
ZK_RECORD(ZQEXCEPTIONLOG, ZQEXCEPTIONLOG_FIELDS)

#define ZQEDITDELETELOG_FIELDS(F) \
    F(LogID, LONG)                \
    F(LogDate, DATE)              \
    F(LogTime, TIME)              \
    F(App, CSTRING, 6)            \
    F(TransCode, SHORT)           \
    F(TrType, CSTRING, 6)         \
    F(TrNo, CSTRING, 16)          \
    F(LoginID, CSTRING, 13)       \
    F(Action, CSTRING, 11)
#define ZQEDITDELETELOG_KEYS(K) K(KEY1, true, "LogID") K(KEY2, false, "App,TrNo")
ZK_RECORD(ZQEDITDELETELOG, ZQEDITDELETELOG_FIELDS)

// --- Print-button parameters ------------------------------------------------------------------
// `ParameterKind`: "S" a keyword of the login, "E" an expression, "U" a value as typed.
#define ZQ_PRINTBUTTONPARAMETER_FIELDS(F) \
    F(ReportID, CSTRING, 11)              \
    F(ParameterName, CSTRING, 21)         \
    F(ParameterType, CSTRING, 11)         \
    F(ParameterKind, CSTRING, 2)          \
    F(ParameterValue, CSTRING, 256)
#define ZQ_PRINTBUTTONPARAMETER_KEYS(K) K(FK_ZQ_PRINTBUTTONREPORTFILE, false, "ReportID")
ZK_RECORD(ZQ_PRINTBUTTONPARAMETER, ZQ_PRINTBUTTONPARAMETER_FIELDS)

// --- Configuration and further core lists (bound by the module, read by the suite) ------------
// A configuration value by scope and key, as the suite's configuration reader looks it up.
#define ZQCONFIG_FIELDS(F)    \
    F(Scope1, CSTRING, 3)     \
    F(Scope2, CSTRING, 3)     \
    F(ConfigKey, CSTRING, 51) \
    F(ConfigValue, CSTRING, 256)
#define ZQCONFIG_KEYS(K) K(KEY1, true, "Scope1,Scope2,ConfigKey")
ZK_RECORD(ZQCONFIG, ZQCONFIG_FIELDS)

// Per-login remembered choices ("Preserved" entries), read by the configuration reader.
#define ZQPRESERVED_FIELDS(F) \
    F(LoginID, CSTRING, 13)   \
    F(App, CSTRING, 6)        \
    F(Section, CSTRING, 31)   \
    F(Entry, CSTRING, 51)     \
    F(PreservedValue, CSTRING, 256)
#define ZQPRESERVED_KEYS(K) K(KEY1, true, "LoginID,App,Section,Entry")
ZK_RECORD(ZQPRESERVED, ZQPRESERVED_FIELDS)

// Last document number handed out per numbering stem (transaction type and month).
#define ZQTRNOCOUNTER_FIELDS(F) F(Stem, CSTRING, 16) F(LastNo, LONG)
#define ZQTRNOCOUNTER_KEYS(K) K(KEY1, true, "Stem")
ZK_RECORD(ZQTRNOCOUNTER, ZQTRNOCOUNTER_FIELDS)

// Report identifiers of the print buttons: `ReportFile` is the report definition in the report
// folder, `Label` the button's text (the browse keeps 12 characters), `Permission` 1 when the
// report may be printed, 0 preview only. An "R" identifier carries only the reprint label.
#define ZQ_REPORTID_FIELDS(F)   \
    F(ReportID, CSTRING, 11)    \
    F(ReportFile, CSTRING, 256) \
    F(Label, CSTRING, 31)       \
    F(Permission, SHORT)
#define ZQ_REPORTID_KEYS(K) K(KEY1, true, "ReportID")
ZK_RECORD(ZQ_REPORTID, ZQ_REPORTID_FIELDS)

#define ZQCOUNTRY_FIELDS(F) F(CountryID, CSTRING, 11) F(Description, CSTRING, 51)
#define ZQCOUNTRY_KEYS(K) K(KEY1, true, "CountryID")
ZK_RECORD(ZQCOUNTRY, ZQCOUNTRY_FIELDS)

#define ZQFORWARDER_FIELDS(F) F(ForwarderID, CSTRING, 11) F(Description, CSTRING, 51)
#define ZQFORWARDER_KEYS(K) K(KEY1, true, "ForwarderID")
ZK_RECORD(ZQFORWARDER, ZQFORWARDER_FIELDS)

#define ZQTAXTYPE_FIELDS(F) F(TaxTypeID, CSTRING, 11) F(Description, CSTRING, 51)
#define ZQTAXTYPE_KEYS(K) K(KEY1, true, "TaxTypeID")
ZK_RECORD(ZQTAXTYPE, ZQTAXTYPE_FIELDS)

// --- Logins' entities and sites ---------------------------------------------------------------
#define LOGINENTITIES_FIELDS(F) F(LoginID, CSTRING, 13) F(EntityID, CSTRING, 11)
#define LOGINENTITIES_KEYS(K) K(LOGINENTITIES, true, "LoginID,EntityID")
ZK_RECORD(LOGINENTITIES, LOGINENTITIES_FIELDS)

#define LOGINSITES_FIELDS(F) F(LoginID, CSTRING, 13) F(SiteID, CSTRING, 11)
#define LOGINSITES_KEYS(K) K(KEY1, true, "LoginID,SiteID")
ZK_RECORD(LOGINSITES, LOGINSITES_FIELDS)

extern thread_local ZQTRTYPE_Record ZQT;
extern thread_local ZQTRTYPEUSERS_Record ZQTU;
extern thread_local ZQPERIOD_Record ZQP;
extern thread_local ZQYEAR_Record ZQY;
extern thread_local ZQPROJECTS_Record ZQP2;
extern thread_local ZQPROJECTSGROUP_Record ZQP3;
extern thread_local ZQENTITY_Record ZQE;
extern thread_local ZQCURRENCY_Record ZQC;
extern thread_local ZQTOPID_Record ZQTP;
extern thread_local ZQXRPERIOD_Record ZQX3;
extern thread_local ZQXRATE_Record ZQX4;
extern thread_local ZQSETUP_Record ZQS;
extern thread_local ZQHEADERTRANSACTION_Record ZQHT;
extern thread_local ZQDETAILTRANSACTION_Record ZQDT;
extern thread_local ZQHEADER1_Record ZQH;
extern thread_local ZQHEADER2_Record ZQH2;
extern thread_local ZQHEADER3_Record ZQH3;
extern thread_local ZQHEADER4_Record ZQH4;
extern thread_local ZQDETAIL1_Record ZQD1;
extern thread_local ZQDETAIL2_Record ZQD3;
extern thread_local ZQDETAIL3_Record ZQD4;
extern thread_local ZQDETAIL4_Record ZQD5;
extern thread_local ZQAPPROVALSET_Record ZQA;
extern thread_local ZQAPPROVALSETDTL_Record ZQA2;
extern thread_local ZQAPPROVALSETUSER_Record ZQA3;
extern thread_local ZQEXCEPTIONLOG_Record ZQEL;
extern thread_local ZQEDITDELETELOG_Record ZQEDL;
extern thread_local ZQ_PRINTBUTTONPARAMETER_Record ZQPBP;
extern thread_local ZQCONFIG_Record ZQCF;
extern thread_local ZQPRESERVED_Record ZQPR;
extern thread_local ZQTRNOCOUNTER_Record ZQTNC;
extern thread_local ZQ_REPORTID_Record ZQRID;
extern thread_local ZQCOUNTRY_Record ZQCO;
extern thread_local ZQFORWARDER_Record ZQF;
extern thread_local ZQTAXTYPE_Record ZQTT;
extern thread_local LOGINENTITIES_Record LGE;
extern thread_local LOGINSITES_Record LGS;
