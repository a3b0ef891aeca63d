// The --notes list of velmora-render: "key:velocity:start:duration" items, comma-separated,
// times in seconds. Parsed on the main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "TimedMessage.h"

// Note-on and note-off messages on MIDI channel 1, ordered by time; at equal times note-offs
// come first, so a key struck again where its previous note ends sounds anew. `endSeconds`
// is when the last note ends. False with a reason when an item is malformed or out of range.
bool parseNoteList(std::string_view list, std::vector<TimedMessage>& messages, double& endSeconds,
                   std::string& error);
