#include "combat/enemies/Enemy.h"

#include "platform/content/Reflection.h"

namespace quillon {

void Enemy::Reflect(platform::Reflection<Enemy>& r) {
    r.Field("Name", &Enemy::Name)
        .Field("Description", &Enemy::Description)
        .Field("_elite", &Enemy::_elite)
        .Field("EliteName", &Enemy::EliteName);
}

}  // namespace quillon
