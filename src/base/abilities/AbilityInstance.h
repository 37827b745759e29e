#pragma once

#include <memory>

namespace quillon {

class AbilityModel;

// An ability a character holds (its starting abilities).
class AbilityInstance {
public:
    static std::shared_ptr<AbilityInstance> Create(AbilityModel* model) {
        auto instance = std::make_shared<AbilityInstance>();
        instance->Model = model;
        return instance;
    }

    AbilityModel* Model = nullptr;
};

}  // namespace quillon
