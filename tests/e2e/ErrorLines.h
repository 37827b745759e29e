#pragma once

#include <string>

#include "platform/log/Log.h"

namespace quillon::testing {

// Every error and exception line the capture holds, one a line (for failure messages).
inline std::string ErrorLines(const platform::LogCapture& logs) {
    std::string text;
    for (const auto& e : logs.Entries()) {
        if (e.level >= platform::LogLevel::Error) text += e.message + "\n";
    }
    return text;
}

}  // namespace quillon::testing
