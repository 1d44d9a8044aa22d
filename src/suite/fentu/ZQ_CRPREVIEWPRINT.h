// ZQ_CRPREVIEWPRINT: previews or prints the report loaded in the calling thread's CRYSTALREPORT
// by running its query, laying out the title, the parameter values and the rows, and writing
// them to a PDF in the report output folder. Loading the report and its parameters is
// CRYSTALRPT's; which report a button prints is the caller's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/fentu/CRYSTALRPT.h"

namespace FENTU {

// Arguments as the callers pass them:
//   mode        0 (preview, from which the user may print); a PDF is the same for every mode
//   keyText     the document's site, or "0" for a form that belongs to no document
//   app         "IN" for a document of the inventory module, "None" for a form
//   title       the heading of the output
//   number      the document's `Sys`, or 0
//   permission  1: the output is a print, and for an "IN" document with a number the document
//               (INTransHdr by site and Sys) is marked printed; anything else: a preview only,
//               headed "PREVIEW", and nothing is marked
// Answers whether an output was written, and notes its path to the thread's display. Nothing
// loaded: nothing happens. A query or file
// failure shows a "Report Error" box with the reason and writes nothing.
bool ZQ_CRPREVIEWPRINT(std::int32_t mode, std::string_view keyText, std::string_view app,
                       std::string_view title, std::int32_t number, std::int32_t permission);

// Called after each output is written, with its path, its title and whether it is a print (else
// a preview): the interactive display hands the file to the user. Process-wide; empty by default.
using ReportOutputHandler =
    std::function<void(const std::filesystem::path& pdf, std::string_view title, bool print)>;
void SetReportOutputHandler(ReportOutputHandler handler);

// The output as lines of text in a fixed-width font; the PDF paints them page by page, repeating
// the column header on each page.
struct ReportLine {
    enum class Style { Title, Heading, Text, ColumnHeader, Rule, Detail, Total };
    Style style = Style::Text;
    std::string text;
};
std::vector<ReportLine> LayOutReport(const CRYSTALRPT& report, const ReportRows& rows,
                                     std::string_view title, bool preview);

// Paints the lines on A4 pages (landscape when the widest line needs it). Throws ReportError.
void WriteReportPdf(const std::filesystem::path& file, const std::vector<ReportLine>& lines,
                    std::string_view title);

}  // namespace FENTU
