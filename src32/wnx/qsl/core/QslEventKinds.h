// The kind codes scripts use for events ("Event.Kind" and the kind
// constants) and their translation to and from the song's event types.
#pragma once

namespace qsl {

// Type to kind and back along the table; a value not in the table passes
// through unchanged.
int EventTypeToQslKind(int type);
int QslKindToEventType(int kind);
// Whether a kind names an event type of the table.
bool IsQslEventKind(int kind);
// The kind's name ("NOTE", "WAVE", ...); "Unknown!" for any other value.
const char* QslEventKindName(int kind);

} // namespace qsl
