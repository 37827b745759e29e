/*
 * Writes the save record as indented JSON and reads it back, handing out a record only when the
 * read succeeds.
 */
#include "core/session/SavingItems.h"

namespace quillon {

using platform::Json;

std::string SavingItems::ToJson() const { return Json::Serialize(*this, platform::JsonFormat::Indented); }

std::optional<SavingItems> SavingItems::FromJson(std::string_view text, std::string* error) {
    // A text without LastLogin ends up with the moment of this read.
    SavingItems record;
    platform::JsonError jsonError;
    if (!Json::Deserialize(text, record, platform::JsonReadMode::Lenient, &jsonError)) {
        if (error) *error = jsonError.ToString();
        return std::nullopt;
    }
    return record;
}

}  // namespace quillon
