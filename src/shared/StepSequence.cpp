/*
 * Writes the error line for a search that WalkSteps gives up; it only logs, and ending the walk is
 * the caller's part.
 */
#include "shared/StepSequence.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/text/TextFormat.h"

namespace quillon::detail {

void LogStepsStalled(std::string_view progression, double value) {
    platform::Log::Error(std::string(progression) + " stops growing at " + platform::ToString(value) +
                         ": the search ends there. Check the authored steps.");
}

}  // namespace quillon::detail
