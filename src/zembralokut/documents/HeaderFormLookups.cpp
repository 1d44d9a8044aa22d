// The one handler of a header form's lookup roads: the button's way (update, the key into the
// lookup, the choice back, a forced reset) and the entry's (a key that names no row opens the
// lookup; no choice leaves the entry selected and refused).
#include "zembralokut/documents/HeaderFormLookups.h"

#include "platform/window/Window.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"

namespace ZEMBRALOKUT {

LookupRoad HeaderProjectRoad(int entry, int button, int lookup) {
    return {entry, button, lookup,
            KeyField(entry, data::Ref(INT4), "ProjectID", FENTU::Access(ZQP2), "ProjectID")};
}

LookupRoad HeaderRatePeriodRoad(int entry, int button, int lookup) {
    return {entry, button, lookup,
            KeyField(entry, data::Ref(INT4), "XRPeriod", FENTU::Access(ZQX3), "XRPeriod")};
}

const LookupRoad* FindLookupRoad(std::span<const LookupRoad> roads, int field) {
    for (const LookupRoad& road : roads)
        if ((road.button != 0 && road.button == field) || (road.found && road.entry == field))
            return &road;
    return nullptr;
}

int FollowLookupRoad(FENTU::WINDOWMANAGER& form, const LookupRoad& road, int field) {
    window::Window& w = form.Win();
    const bool pass = form.InAcceptAllPass();
    if (field == road.button) {
        form.Update();
        if (!pass && road.buttonAcceptsFirst) w.Post(window::ev::Accepted, road.entry);
        if (road.key.toLookup) road.key.toLookup();
        if (form.Run(road.lookup, FENTU::SelectRecord) == FENTU::RequestCompleted &&
            road.key.fromLookup)
            road.key.fromLookup();
        form.Reset(true);
        if (!pass && road.buttonAcceptsAfter) w.Post(window::ev::Accepted, road.entry);
    } else {
        const window::Control& entry = w.Ctl(road.entry);
        const bool empty = road.empty ? road.empty() : entry.IsEmpty();
        if ((road.entryInPass || !pass) && (!empty || entry.Required()) && !road.found()) {
            if (road.key.toLookup) road.key.toLookup();
            if (form.Run(road.lookup, FENTU::SelectRecord) != FENTU::RequestCompleted) {
                if (road.refused) road.refused();
                w.Select(road.entry);
                return FENTU::Refused;
            }
            if (road.key.fromLookup) road.key.fromLookup();
        }
        form.Reset(road.entryForcesReset);
    }
    if (!pass) {
        if (road.then != 0) w.Post(window::ev::Accepted, road.then);
        if (road.after) road.after();
    }
    return FENTU::GoOn;
}

}  // namespace ZEMBRALOKUT
