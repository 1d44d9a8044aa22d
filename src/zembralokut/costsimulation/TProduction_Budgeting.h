// The cost-simulation document browse, the entry window of cost simulation, and the rule that
// sets its action buttons for the selected document (the item-conversion rule with Close and
// Copy CS added and a period that only has to exist).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "zembralokut/documents/BrowseActions.h"

namespace ZEMBRALOKUT {

void TProduction_Budgeting();

// The header form the browse calls after setting GLOBALREQUEST: fProduction_Budgeting(). A test
// may put its own in place on its thread; empty restores the form.
void SetTProduction_BudgetingForm(std::function<void()> form);

// What the cost-simulation rule reads beyond the item-conversion one. In `document`,
// periodOpen means the current period has a row (its status is not looked at).
struct SelectedCostSimulation {
    SelectedDocument document;
    bool closed = false;  // RO_ is 1
};

struct CostSimulationButtons {
    BrowseButtons common;             // an empty member is left as it is
    std::optional<bool> copy, close;  // enabled
};

CostSimulationButtons DecideCostSimulationButtons(const SelectedCostSimulation& s);

}  // namespace ZEMBRALOKUT
