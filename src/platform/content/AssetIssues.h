#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace quillon::platform {

// Where an asset's Validate reports the content mistakes it sees at load. Each report is logged
// at once as an error naming the file and the field:
//   Content file 'assets/Arenas/Arena1.json': field 'Blocks': <message>
class AssetIssues {
public:
    explicit AssetIssues(std::string file) : file_(std::move(file)) {}

    // `message` says what is wrong, what the game does with it and what to change.
    void Report(std::string_view field, std::string_view message);
    int Count() const { return count_; }
    const std::string& File() const { return file_; }

private:
    std::string file_;
    int count_ = 0;
};

}  // namespace quillon::platform
