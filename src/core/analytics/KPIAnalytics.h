#pragma once

#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/time/DateTime.h"
#include "platform/content/ContentFields.h"

namespace quillon {

// First-open and retention reports.
//
// "first_login" holds the first start's UTC tick count. "retention_meter" holds a JSON array of
// booleans, one per whole day since that start, true for the days on which the game was opened.
// The first start sends "FIRST_OPEN"; a start that opens a new day sends "retention_N" when the
// list then has N = 1, 2, 3, 4 or 7 entries.
class KPIAnalytics : public platform::Behaviour {
    QUILLON_COMPONENT(KPIAnalytics)

public:
    static constexpr const char* FIRST_LOGIN_KEY = "first_login";
    static constexpr const char* RETENTION_KEY = "retention_meter";

    // Enables the optional log lines.
    bool Logs = false;

    void Awake() override;
    void Start() override;

    platform::DateTime FirstLogin() const { return _firstLogin; }
    const std::vector<bool>& Retention() const { return _retention; }
    bool Changed() const { return _changed; }

private:
    platform::DateTime _firstLogin;
    std::vector<bool> _retention;
    bool _changed = false;

public:
    QUILLON_FIELDS(KPIAnalytics, Logs)
};

}  // namespace quillon
