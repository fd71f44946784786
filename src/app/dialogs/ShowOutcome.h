// Where the results of the layers below reach the user: a failed result is shown in a message
// box, its reason on a second line, with the error icon; a done one with a word to say, with
// the information icon.
#pragma once

#include "platform/Result.h"

// Shows o when it has something to say (a cancel says nothing); true when o is done, so a
// caller can go on with `if (!ShowOutcome(...)) return;`.
bool ShowOutcome(const Outcome& o);
