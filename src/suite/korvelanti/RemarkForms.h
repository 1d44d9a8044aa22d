// KORVELANTI's remark forms: one numbered remark line of a document (ZQADDITIONALREMARKS) or of
// a document line (ZQADDITIONALREMARKSDETAIL), under the key the caller hands over in GLO:SITEID,
// GLO:SYS, GLO:LINENO and GLO:APP. The lists of remarks are the callers'.
#pragma once

#include <cstdint>
#include <string_view>

namespace KORVELANTI {

// The number a new remark line takes: the greatest of the document (or line) plus one, 1 for
// the first. Reads the calling thread's connection.
std::int32_t NextRemarkNumber(std::string_view site, std::int32_t sys, std::string_view app);
std::int32_t NextLineRemarkNumber(std::string_view site, std::int32_t sys, std::int32_t lineNo,
                                  std::string_view app);

// The remark form of a document: GLOBALREQUEST 1 inserts a remark with the next number, 2
// changes and 3 deletes the remark the caller left in the ZQAR buffer (which must be one of the
// handed-over document's), 6 shows it. GLOBALRESPONSE: 1 saved, 2 not.
void FINADDREMARKS();
// The same for a line, over the ZQAD buffer, with GLO:LINENO naming the line.
void FINADDREMARKSDTL();

// Use names: ZQAR:NUMBER and ZQAR:REMARKS on the document's form, ZQAD:NUMBER and ZQAD:REMARKS
// on the line's; OK and CANCEL on both.
enum RemarkFormControls {
    REM_NUMBER = 1,  // the remark's number (shown)
    REM_REMARKS,     // the remark text, required
    REM_OK,
    REM_CANCEL,
    REM_PROMPTS,
};

}  // namespace KORVELANTI
