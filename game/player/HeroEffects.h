#pragma once

#include "engine/scene/Prefab.h"

namespace hb {

class Entity;
class PlayerEffectStore;

// Adds the PlayerEffectStore to the hero's root with its effects, built in
// code in the game's low-poly look (children of the root, all at rest):
//   Effects/InvisiblePuff   a mist puff as he fades out
//   Effects/ReviveBurst     a fountain of gold as he gets up
//   Effects/SpeedTrail      pale gold motes left at his heels (HermesSandals)
//   Effects/Leaves          leaves flying while he pushes through a bush
//   Effects/SkinConfetti    confetti at a skin change
//   Stonks                  a gold coin with a rising green arrow over the head (MoneyX3)
//   BulletBlock             the armour's glassy shell, Layer0 sparkles on it and
//                           Layer1 motes rising round it (the second layer goes first)
//   UndetectedPoint         where the undetection reward's effect shows
PlayerEffectStore& AddPlayerEffects(Entity& root);

// The undetection reward's pooled effect: a PoolParticle of green and gold
// sparkles. Built once, kept for the run.
const Prefab& UndetectedEffectPrefab();

}  // namespace hb
