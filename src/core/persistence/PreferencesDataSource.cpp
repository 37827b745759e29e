/*
 * Forwards each data source call to one call on the static preferences store, so separate
 * instances work on the same values.
 */
#include "core/persistence/PreferencesDataSource.h"

#include "platform/storage/PlayerPrefs.h"

namespace quillon {

using platform::PlayerPrefs;

bool PreferencesDataSource::HasValue(std::string_view key) const { return PlayerPrefs::HasKey(key); }

std::string PreferencesDataSource::GetValue(std::string_view key) const { return PlayerPrefs::GetString(key); }

void PreferencesDataSource::SetValue(std::string_view key, std::string_view data) { PlayerPrefs::SetString(key, data); }

// Values set through other instances are saved too.
void PreferencesDataSource::Flush() { PlayerPrefs::Save(); }

}  // namespace quillon
