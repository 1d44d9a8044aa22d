// Line generation of the item-conversion header form: a document's lines from the bill of
// materials of an item, from an approved cost simulation, or from a conversion-order line. The
// database routines do the inserting; this file chooses their arguments, guards stock and lot
// numbering, numbers the lines and reports what was left out. The form's controls are not here:
// each routine answers what happened and the form enables, hides and resets accordingly.
#pragma once

#include "zembralokut/documents/GenerationExplosion.h"

namespace ZEMBRALOKUT {

// What a routine did, for the form to follow up.
enum class GenerationResult {
    NotRun,     // a precondition failed; nothing was written or shown
    Refused,    // stock or lot numbering refused the run (boxes shown); no line inserted
    Generated,  // lines were asked for (a failing insert was shown and the run went on)
};

struct GenerationOutcome {
    GenerationResult result = GenerationResult::NotRun;
    // A stock refusal: the form selects ?LOC:QUANTITY.
    bool selectQuantity = false;
    // Refusals of DownloadConversionOrder end the routine without a window reset; every other
    // outcome of ExplodeBOMToLines and DownloadConversionOrder ends with a forced reset.
    bool resetWindow = false;
};

// Method Use BOM of tab "Detail Entries". Runs only for a document that is not void, with a rate
// chosen, the project rule met, method 1 with all inputs set and conversion-order mode 0. Shows
// every short component (or the short item to disassemble) and the lot-numbering refusal as
// "Warning" boxes, inserts the rows and the item's line numbered after the document's last line,
// then shows the serialized-item and weighting-factor notes. BOMLIST rows of the run are deleted.
// On Generated the form reads its line totals again, enables the line list with its buttons and
// ?OK, and (method 1) disables ?AUTOPOPULATE, hides and disables ?GROUP4, hides ?CREATEITEM_.
GenerationOutcome ExplodeBOMToLines(const LineGenerationInputs& in, window::Window* owner);

// Method Copy From Cost Simulation: the approved cost simulation INT4.InvoiceNo is copied through
// IN_IC_Download_CS; the notes on skipped and quantity-less lines follow in one "Warning" box.
// NotRun when the document is void, no rate is chosen, the project is required but empty (or
// not required), the method is not 2, no number is given or the other location is missing.
// On Generated the form reads its line totals again, enables the line list with its buttons and
// ?OK, and disables ?AUTOPOPULATE and ?COPYFROMSIMULATION:GROUP.
GenerationOutcome CopyFromCostSimulation(const LineGenerationInputs& in, window::Window* owner);

// Button "&Process": the conversion-order line INT4.OrderNo / INT4.CounterCOAID becomes the
// document's lines: with method 1 by its bill of materials (the first short component refuses),
// with method 0 as one product line numbered 1. On Generated the form disables ?AUTOPOPULATE2,
// ?PROCESS, ?INT4:ORDERNO and ?CALLLOOKUP:10, hides and disables ?GROUPBOM and ?GROUPQTY,
// enables the line list with its buttons and ?OK, reads its line totals and the order line
// (VSOCONVERSION by FK_ORDERDTL) again and resets the window twice.
GenerationOutcome DownloadConversionOrder(const LineGenerationInputs& in, window::Window* owner);

// Whether ?PROCESS is enabled: a rate, an order line, the project rule, method 0 or method 1
// with item, location and unit set (and the other location when flagged; the quantity is not
// tested) and conversion-order mode 1.
bool EnableProcessButton(const LineGenerationInputs& in);

}  // namespace ZEMBRALOKUT
