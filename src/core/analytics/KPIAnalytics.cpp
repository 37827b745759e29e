/*
 * Keeps a day-by-day record in the preferences of whether the player came back, and reports it to
 * the analytics hub. Awake does the date arithmetic and the storing and leaves its result in
 * _retention and _changed. Start reads only these two, so it depends on Awake having run first. On
 * a first start Awake returns before it touches the list, so Start then sends nothing.
 */
#include "core/analytics/KPIAnalytics.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "core/analytics/Analytics.h"
#include "platform/storage/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/text/TextFormat.h"

namespace quillon {

using platform::DateTime;
using platform::Log;
using platform::PlayerPrefs;
using platform::TimeSpan;

namespace {

// The stored retention list; missing, empty or unreadable text counts as an empty list.
std::vector<bool> ReadRetention() {
    const std::string text = PlayerPrefs::GetString(KPIAnalytics::RETENTION_KEY);
    std::vector<bool> list;
    if (text.empty()) return list;
    platform::JsonError error;
    if (!platform::Json::Deserialize(text, list, platform::JsonReadMode::Strict, &error)) {
        Log::Warning("Stored retention list could not be read (" + error.ToString() + "); counting it as empty");
        // Entries read before the failure must not count as days.
        list.clear();
    }
    return list;
}

}  // namespace

void KPIAnalytics::Awake() {
    const std::optional<DateTime> stored =
        platform::ParseTickText(PlayerPrefs::GetString(FIRST_LOGIN_KEY), platform::DateTimeKind::Utc);
    if (!stored) {
        _firstLogin = DateTime::UtcNow();
        PlayerPrefs::SetString(FIRST_LOGIN_KEY, platform::ToTickText(_firstLogin));
        PlayerPrefs::Save();
        if (Logs) Log::Info("First Player Login");
        Analytics::RegisterThirdPartyEvent("FIRST_OPEN", std::nullopt, Analytics::Platforms::All);
        return;
    }

    _firstLogin = *stored;
    if (Logs) Log::Info(platform::Format("First Login: {0}", _firstLogin.ToString()));
    _retention = ReadRetention();

    const TimeSpan elapsed = DateTime::UtcNow() - _firstLogin;
    // Less than a day after the first start an empty list has nothing to record, so nothing is
    // written.
    if (_retention.empty() && elapsed < TimeSpan::FromDays(1)) return;

    if (Logs) Log::Info(platform::Format("Time since last login: {0}", elapsed.ToString()));
    const std::size_t length = _retention.size();
    // The sign test comes first: a clock set back can make the day count negative, and the cast
    // would turn that into a huge number.
    if (elapsed.Days() > 0 && static_cast<std::size_t>(elapsed.Days()) > length) {
        // Example: 3.5 days with one entry gives floor(2.5) = 2, so one false for the missed day
        // and one true for today, 3 entries in all. The condition above keeps n at 1 or more, so n
        // - 1 cannot wrap.
        const auto n = static_cast<std::size_t>(std::floor(elapsed.TotalDays() - static_cast<double>(length)));
        _retention.insert(_retention.end(), n - 1, false);
        _retention.push_back(true);
        _changed = true;
    }

    const std::string json = platform::Json::Serialize(_retention);
    PlayerPrefs::SetString(RETENTION_KEY, json);
    Log::Info("More than a day has passed.");
    Log::Info("Retention: " + json);
    PlayerPrefs::Save();
}

void KPIAnalytics::Start() {
    if (!_changed) return;
    const std::size_t n = _retention.size();
    // The exact length counts: a player who goes from 4 entries straight to 8 sends nothing for
    // day 7.
    if (n == 1 || n == 2 || n == 3 || n == 4 || n == 7) {
        Analytics::RegisterThirdPartyEvent("retention_" + std::to_string(n), std::nullopt, Analytics::Platforms::All);
    }
}

}  // namespace quillon
