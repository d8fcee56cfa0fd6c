#pragma once

namespace hb {

class Entity;

// The merchant of a stage: a hooded trader with a big pack on his back,
// standing behind a small stall with an awning and a few wares. Feet at the
// root, facing +z (the stall in front of him, towards the path); one merged
// mesh with no collider, so the hero walks up to the stall's trigger freely.
void BuildMerchantModel(Entity& root);

}  // namespace hb
