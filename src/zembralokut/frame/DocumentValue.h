// The document's values after its lines change: the database values the lines and the header's
// net amount (IN_ValueDocumentLine, or IN_ValueDocument for all lines), and the header buffer takes
// the new net amount, so that the header form's next write keeps it. Windows read values; they
// never compute costs.
#pragma once

namespace ZEMBRALOKUT {

// For the document in the INT4 buffer after the line in the INT2 buffer changed; a failure shows
// the driver's message in a "File Error" box and leaves the values as they were.
void FollowDocumentValue();

}  // namespace ZEMBRALOKUT
