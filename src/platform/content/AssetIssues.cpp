/*
 * Counts each report, then passes it to ContentReader with the stored file name.
 */
#include "platform/content/AssetIssues.h"

#include "platform/content/ContentReader.h"

namespace quillon::platform {

void AssetIssues::Report(std::string_view field, std::string_view message) {
    ++count_;
    ContentReader::Report(file_, field, message);
}

}  // namespace quillon::platform
