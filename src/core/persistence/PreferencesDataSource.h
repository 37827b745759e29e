#pragma once

#include "core/persistence/IDataSource.h"

namespace quillon {

// The data source over the game's preferences store (platform::PlayerPrefs). It holds no state;
// every user makes its own.
class PreferencesDataSource final : public IDataSource {
public:
    bool HasValue(std::string_view key) const override;
    std::string GetValue(std::string_view key) const override;
    void SetValue(std::string_view key, std::string_view data) override;
    void Flush() override;
};

}  // namespace quillon
