// The lookup roads of a document header form: a table that names, for each field filled from a
// lookup, its entry, its "..." button, the lookup that lists the rows and how the key travels,
// and the one handler that serves the entry's and the button's events. Not the lookups
// themselves (lookups/) nor the checks a field's own handler makes of what was chosen.
#pragma once

#include <functional>
#include <span>

#include "suite/fentu/WINDOWMANAGER.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {

// One field and its lookup. The key travels as a LookupField's does (`key.toLookup` into the
// lookup's buffer, `key.fromLookup` back); the entry is served by the road only when `found` is
// set, else the field's own handler takes its accepted event.
struct LookupRoad {
    int entry = 0;
    int button = 0;  // 0: the entry has no button of its own
    int lookup = 0;  // the form's numbered lookup
    LookupField key = {};
    // The entry's typed key names a row (and takes along what that row brings).
    std::function<bool()> found = nullptr;
    // The entry holds no key; unset: the entry control's own emptiness.
    std::function<bool()> empty = nullptr;
    // The entry is left without a row.
    std::function<void()> refused = nullptr;
    bool entryInPass = false;         // the entry looks its key up during the accept-all pass too
    bool entryForcesReset = true;     // the entry's reset after its lookup is forced
    bool buttonAcceptsFirst = false;  // the button posts its entry's accepted before it looks up
    bool buttonAcceptsAfter = true;   // ... or after the lookup
    int then = 0;  // outside the pass, the accepted event posted after the road is followed
    std::function<void()> after = nullptr;  // outside the pass, the last step
};

// The header's project and rate period: their own handlers check what the button chose.
LookupRoad HeaderProjectRoad(int entry, int button, int lookup);
LookupRoad HeaderRatePeriodRoad(int entry, int button, int lookup);

// The road whose entry (served by the road) or button `field` is; null when there is none.
const LookupRoad* FindLookupRoad(std::span<const LookupRoad> roads, int field);

// Follows the road for `field`, its entry's or its button's event; answers what the handler
// answers (Refused when the entry is left without a row).
int FollowLookupRoad(FENTU::WINDOWMANAGER& form, const LookupRoad& road, int field);

}  // namespace ZEMBRALOKUT
