#include "platform/content/AssetIssues.h"

#include "platform/content/ContentReader.h"
#include "platform/log/Log.h"

namespace quillon::platform {

void AssetIssues::Report(std::string_view field, std::string_view message) {
    ++count_;
    Log::Error(ContentReader::Describe(file_, field, message));
}

}  // namespace quillon::platform
