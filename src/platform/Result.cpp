/*
 * Joins message and reason through WithReason for display.
 */
#include "platform/Result.h"

#include "platform/FileError.h"

std::string Outcome::Text() const { return WithReason(message, reason); }
