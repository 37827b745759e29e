#pragma once

#include "platform/object/Behaviour.h"

namespace quillon {

// The attack state of an enemy: what it does when it has reached its target.
class BaseAttackAI : public platform::Behaviour {
public:
    virtual void Attack() = 0;
};

}  // namespace quillon
