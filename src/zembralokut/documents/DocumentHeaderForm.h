// Pieces a document header form shares with the header forms built like it (item conversion,
// cost simulation): the Remarks and Approval tabs and the controls under the sheet, the approver
// and remark lists and the drop list that follows the window. Not the forms' own fields, line
// lists or rules.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/values/Strings.h"
#include "platform/window/Window.h"
#include "suite/fentu/FILEDROPCLASS.h"
#include "suite/fentu/VLBSQL1.h"
#include "zembralokut/documents/HeaderFormControls.h"
#include "zembralokut/frame/RightsGuard.h"

namespace ZEMBRALOKUT {

// The ids of the controls HeaderTabRows lays out, each form's own numbers.
struct HeaderTabControls {
    int sheet;  // the header sheet the two tabs join
    int remarksTab, remarksList, insertRemark, changeRemark, deleteRemark;
    int approvalTab, approverList, characteristics, string28, string29, string30, approve;
    int entityPrompt, entity, entityDescription;
    int lineSheet, componentsTab, productsTab;  // under the header sheet
};

// The ids by the enumerator names of a kind's control enum `C`.
template <class C>
constexpr HeaderTabControls HeaderTabControlsOf() {
    return {C::SHEET1,        C::TAB10,
            C::LIST_3,        C::INSERT_2,
            C::CHANGE_2,      C::DELETE_2,
            C::TAB9,          C::LIST_2,
            C::GROUP3,        C::STRING28,
            C::STRING29,      C::STRING30,
            C::APPROVE,       C::INT4_ENTITYID_PROMPT,
            C::INT4_ENTITYID, C::ZQE_DESCRIPTION,
            C::SHEET2,        C::TAB6,
            C::TAB7};
}

// The Remarks tab, the Approval tab (bound to the three approval characteristics), then under
// the sheet the entity id with its description and the line sheet with its two tabs.
std::vector<ControlRow> HeaderTabRows(const HeaderTabControls& c, values::CString<61>& string28,
                                      values::CString<61>& string29, values::CString<61>& string30);

// A list request refused for want of a right: the caller sees a cancelled request.
int RefuseListRequestWithoutRight();

// The approver list (SQL16): an icon on approved lines.
class DocumentApproverList final : public FENTU::VLBSQL1 {
  public:
    void UpdateQueue(FENTU::BrowseQueue::Entry& entry) override;
};

// The remarks list (SQL13), edited through KORVELANTI's remark form; each request needs the
// form's right for it.
class DocumentRemarkList final : public FENTU::VLBSQL1 {
  public:
    DocumentRemarkList(const RightsGuard& rights, int insertRight, int changeRight, int deleteRight)
        : rights_(rights),
          insertRight_(insertRight),
          changeRight_(changeRight),
          deleteRight_(deleteRight) {}
    int Insert() override;
    int Change() override;
    int Delete() override;
    std::uint8_t CallUpdate(std::uint8_t action) override;

  private:
    const RightsGuard& rights_;
    int insertRight_, changeRight_, deleteRight_;
};

// A drop list whose view's range or filter follows the window's values: `before` sets them just
// before each read.
class DocumentDrop final : public FENTU::FILEDROPCLASS {
  public:
    std::function<void()> before;
    void ResetQueue(bool force) override {
        if (before) before();
        FILEDROPCLASS::ResetQueue(force);
    }
};

}  // namespace ZEMBRALOKUT
