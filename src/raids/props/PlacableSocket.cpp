/*
 * Registers the socket's accepted groups under their field name.
 */
#include "raids/props/PlacableSocket.h"

namespace quillon {

void PlacableSocket::Reflect(platform::Reflection<PlacableSocket>& r) { r.Field("AcceptedGroups", &PlacableSocket::AcceptedGroups); }

}  // namespace quillon
