// The class library's relation manager: one per table and thread, the door through which a
// window opens and closes a table and deletes its current row. The tables' relations are kept by
// the database (and by the routines that write children), so nothing cascades here.
#pragma once

#include "suite/fentu/FILEMANAGER.h"

namespace FENTU {

class RELATIONMANAGER {
  public:
    explicit RELATIONMANAGER(FILEMANAGER& file) : file_(file) {}

    FILEMANAGER& Me() const { return file_; }
    // Open failures go to the stop prompt (the file manager's Open); answers its result.
    int Open() { return file_.Open(); }
    void Close() { file_.Close(); }
    bool IsOpen() const { return file_.IsOpen(); }
    // Deletes the row in the buffer; a driver failure goes to the stop prompt.
    int Delete() { return file_.Delete(); }
    void SetErrors(ERRORCLASS* errors) { file_.SetErrors(errors); }

  private:
    FILEMANAGER& file_;
};

}  // namespace FENTU
