// The buttons a browse-kit list serves: Select and Exit of a lookup, Insert, Change and Delete of
// a list that calls its update form, and the request protocol of that call (CallUpdate). Which
// rows there are and how they reach the buffers is VLBSQL1's.
#pragma once

#include <cstdint>
#include <functional>

#include "suite/fentu/VLBSIZES.h"

namespace FENTU {

class VLBBUTTONS : public VLBSIZES {
  public:
    // The window procedure of the update form: it reads GLOBALREQUEST and sets GLOBALRESPONSE.
    using UpdateProcedure = std::function<void()>;

    // Select is shown only while the window serves the select request (4); pressing it, or Enter
    // on the list, puts the current row into the buffers and completes the window (response 1).
    void InitSelect(int button);
    // Exit closes the window cancelled (response 2); the buffers keep what they held.
    void InitClose(int button);
    // 0 for a button the list does not have.
    void InitUpdate(int insertButton, int changeButton, int deleteButton);
    void SetUpdateProcedure(UpdateProcedure form) { form_ = std::move(form); }

    // The window chooses a row through this list: the buffers are written only when the row is
    // chosen, so Exit leaves them as they were.
    bool Selecting() const;

    // Calls the update form with an action (1 insert, 2 change, 3 delete): GLOBALREQUEST := the
    // action, the form runs, and after a completed change the list is read again with the same
    // row selected at the same place. Answers GLOBALRESPONSE (2 when there is no form).
    virtual std::uint8_t CallUpdate(std::uint8_t action);
    // The kit's operations behind the buttons (and the Insert and Delete keys): Change and
    // Delete leave the current row in the buffers for the form; a completed insert or delete
    // reads the list again from its first row. Answer a window-operation answer (0, or 5 after
    // a refusal of an override).
    virtual int Insert();
    virtual int Change();
    virtual int Delete();

  protected:
    // The accepted event of one of its buttons (or Enter on the list): handled, true.
    bool TakeButton(int field);
    bool IsUpdateButtonUsable(int action) const;

    virtual int CurrentRow() const = 0;
    virtual void PutRow(int row) = 0;  // the row's queue fields into their buffers
    virtual void RefillKeepingPosition() = 0;
    virtual void RefillFromTop() = 0;

  private:
    int select_ = 0;
    int close_ = 0;
    int update_[3] = {0, 0, 0};
    UpdateProcedure form_;
};

}  // namespace FENTU
