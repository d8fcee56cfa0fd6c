#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/QueryGrid.h"
#include "engine/physics/TriggerContacts.h"
#include "engine/scene/Entity.h"

namespace hb {
namespace {

// Bullet filter groups. Triggers are never in the Bullet world: the contact
// pass tests them itself.
constexpr int kDynamicGroup = 1;
constexpr int kStaticGroup = 2;
constexpr int kKinematicGroup = 4;
constexpr float kMinMass = 0.001f;
const Vector3 kDefaultGravity{0, -9.81f, 0};
// Solid changes remembered for SolidsChangedSince: a busy stage changes a few
// dozen a step, so this covers many steps before a caller must assume a change.
constexpr size_t kChangeLogSize = 4096;
// A dynamic body slower than these (units and radians per second) for Bullet's
// deactivation time (2 s) falls asleep: Bullet leaves it out of the step until
// something touches it, a static collider near it moves, or it is given a
// speed. Bullet's own defaults (0.8 and 1) would stop a slowly swinging door.
constexpr float kSleepSpeed = 0.05f;
constexpr float kSleepTurnSpeed = 0.05f;
// How near a moved or removed static collider wakes a sleeping body (units).
constexpr float kWakeMargin = 0.1f;

// Bullet scales velocity by (1 - damping)^step; the fields mean a loss of
// drag × step per fixed step.
float DampingFor(float drag) {
  const float kept = Math::Clamp(1 - drag * Time::kFixedDeltaTime, 0, 1);
  return Math::Clamp(1 - std::pow(kept, 1 / Time::kFixedDeltaTime), 0, 1);
}

float VolumeOf(const ShapeSize& size) {
  const float sphere = 4.0f / 3.0f * Math::kPi * size.radius * size.radius * size.radius;
  switch (size.type) {
    case ShapeType::Box: return 8 * size.halfExtents.x * size.halfExtents.y * size.halfExtents.z;
    case ShapeType::Sphere: return sphere;
    case ShapeType::Capsule: return sphere + Math::kPi * size.radius * size.radius * 2 * size.halfSegment;
  }
  return 0;
}

// Placement of `transform` relative to its ancestor `ancestor` (exclusive),
// composed from local values only so it does not drift as the ancestor moves.
BodyPose RelativePose(const Transform& transform, const Transform& ancestor) {
  if (&transform == &ancestor) return BodyPose{};
  BodyPose pose{transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
  for (const Transform* parent = transform.Parent(); parent != nullptr && parent != &ancestor;
       parent = parent->Parent()) {
    pose.position = parent->LocalPosition() + parent->LocalRotation() * (parent->LocalScale() * pose.position);
    pose.rotation = parent->LocalRotation() * pose.rotation;
    pose.scale = parent->LocalScale() * pose.scale;
  }
  return pose;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] &&
         a.getBasis()[2] == b.getBasis()[2];
}

struct TouchTest : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0) touching = true;
    return 0;
  }
};

struct SweepTest : btCollisionWorld::ConvexResultCallback {
  bool hit = false;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
    hit = true;
    return result.m_hitFraction;
  }
};

BodySettings SettingsOf(const Rigidbody& rb) {
  return {std::max(rb.mass, kMinMass), rb.isKinematic,     rb.useGravity,      rb.drag,         rb.angularDrag,
          rb.freezeRotationX,          rb.freezeRotationY, rb.freezeRotationZ, rb.centerOfMass, rb.continuousCollision};
}

// Bullet's pools of contact manifolds and collision algorithms hold 4096 of
// each by default, 4.4 MB written through at start; a whole run of the
// missions keeps at most 17 manifolds. Past a pool, Bullet allocates each
// extra one on the heap, so a bigger scene only costs a little more time.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeBulletShape(const ShapeSize& size) {
  constexpr float kMinRadius = 1e-4f;
  const float radius = std::max(size.radius, kMinRadius);
  switch (size.type) {
    case ShapeType::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(size.halfExtents));
      // The default margin rounds the box's edges; keep it within thin boxes.
      const float thinnest = std::min({size.halfExtents.x, size.halfExtents.y, size.halfExtents.z});
      box->setMargin(std::min(box->getMargin(), thinnest * 0.5f));
      return box;
    }
    case ShapeType::Sphere: return std::make_unique<btSphereShape>(radius);
    case ShapeType::Capsule:
      if (size.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, 2 * size.halfSegment);
      if (size.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, 2 * size.halfSegment);
      return std::make_unique<btCapsuleShape>(radius, 2 * size.halfSegment);
  }
  return nullptr;
}

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration{PoolSizes()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  QueryGrid grid;
  TriggerContacts contacts;
  std::vector<Collider*> colliders;  // in joining order
  std::vector<Rigidbody*> bodies;
  std::vector<HingeJoint*> joints;
  std::vector<std::pair<const Entity*, Rigidbody*>> bodyByEntity;  // sorted by entity, for FindBody
  std::uint64_t bodiesVersion = 1;                                 // counts rebuilds of bodyByEntity
  // Joined since the last sync: their fields are read again before the next
  // query, so a collider added and sized in the same frame is seen sized.
  std::vector<Collider*> fresh;
  std::uint64_t nextSerial = 1;
  std::uint64_t contactPass = 0;  // contact passes begun

  // Where solid colliders changed (moved, resized, joined, left, changed layer
  // or role), newest last, for SolidsChangedSince. Only the last
  // kChangeLogSize changes are kept; an older stamp is answered "changed".
  struct SolidChange {
    Aabb bounds;       // old and new bounds together
    LayerMask layers;  // old and new layers together
    std::uint64_t stamp;
  };
  std::vector<SolidChange> changeLog;  // a ring of kChangeLogSize once full
  size_t changeLogNext = 0;            // where the next change goes once full
  // Stamps run on across worlds, and each world skips one at its start, so a
  // stamp kept from an earlier world always reads as "changed" here.
  static inline std::uint64_t lastStampOfAnyWorld = 0;
  std::uint64_t changeStamp = ++lastStampOfAnyWorld;  // stamp of the newest change

  std::vector<int> candidates;
  std::vector<TriggerPair> touching;
  std::vector<QueryGrid::RayHit> rayHits;
  std::vector<std::pair<std::uint64_t, Collider*>> overlaps;

  Impl() {
    world.setGravity(ToBt(kDefaultGravity));
    // Static colliders move only through Refresh, which updates their bounds itself.
    world.setForceUpdateAllAabbs(false);
  }

  // ---- colliders ----

  // Solid colliders only: queries without hitTriggers (sight, the fans) never see triggers.
  void NoteChange(const QueryGrid::Entry& entry) {
    if (entry.isTrigger) return;
    NoteChange(entry.bounds, entry.layerBit);
  }
  void NoteChange(const Aabb& bounds, LayerMask layers) {
    changeStamp = ++lastStampOfAnyWorld;
    const SolidChange change{bounds, layers, changeStamp};
    if (changeLog.size() < kChangeLogSize) {
      changeLog.push_back(change);
    } else {
      changeLog[changeLogNext] = change;
      changeLogNext = (changeLogNext + 1) % kChangeLogSize;
    }
  }

  bool SolidsChangedSince(std::uint64_t stamp, const Aabb& box, LayerMask mask) const {
    if (stamp >= changeStamp) return false;
    const size_t count = changeLog.size();
    if (count == 0) return true;  // a stamp of an earlier world
    // Changes after the stamp were dropped from the log (or made in an earlier world).
    const SolidChange& oldest = changeLog[count < kChangeLogSize ? 0 : changeLogNext];
    if (oldest.stamp > stamp + 1) return true;
    for (size_t k = 0; k < count; ++k) {
      const SolidChange& change = changeLog[(changeLogNext + count - 1 - k) % count];
      if (change.stamp <= stamp) break;
      if ((change.layers & mask) != 0 && change.bounds.Overlaps(box)) return true;
    }
    return false;
  }

  Rigidbody* FindBody(const Collider& collider) const {
    if (bodyByEntity.empty()) return nullptr;
    for (const Entity* e = &collider.GetEntity(); e != nullptr; e = e->Parent()) {
      auto it = std::lower_bound(bodyByEntity.begin(), bodyByEntity.end(), e,
                                 [](const auto& entry, const Entity* key) { return entry.first < key; });
      if (it != bodyByEntity.end() && it->first == e) return it->second;
    }
    return nullptr;
  }

  QueryGrid::Entry GridEntryOf(Collider& collider) const {
    const ColliderState& s = *collider.state_;
    return {s.world, BoundsOf(s.world), LayerBit(s.layer), s.isTrigger, &collider};
  }

  void Place(Collider& collider, const BodyPose& pose) {
    ColliderState& s = *collider.state_;
    s.pose = pose;
    s.center = collider.center;
    s.world = PlaceShape(s.size, pose.TransformPoint(collider.center), pose.rotation);
    s.object.setWorldTransform(ToBt(pose.rotation, s.world.center));
  }

  // Its placement in its body's frame, from local values up to the body's entity.
  btTransform InBodyOf(const Collider& collider, const Rigidbody& rb) const {
    const BodyPose relative = RelativePose(collider.GetTransform(), rb.GetTransform());
    const Vector3 bodyScale = WorldPose(rb.GetTransform()).scale;
    return ToBt(relative.rotation, bodyScale * relative.TransformPoint(collider.center));
  }

  void InsertByJoining(std::vector<Collider*>& list, Collider& collider) {
    const std::uint64_t serial = collider.state_->serial;
    auto it = std::lower_bound(list.begin(), list.end(), serial,
                               [](const Collider* c, std::uint64_t key) { return c->state_->serial < key; });
    list.insert(it, &collider);
  }

  // Puts a collider where its role says: into its body, or the Bullet world as static.
  void Attach(Collider& collider) {
    ColliderState& s = *collider.state_;
    if (s.body != nullptr) {
      InsertByJoining(s.body->state_->colliders, collider);
      if (!s.isTrigger) {
        s.inBody = InBodyOf(collider, *s.body);
        RebuildBody(*s.body);
      }
    } else if (!s.isTrigger) {
      world.addCollisionObject(&s.object, kStaticGroup, kDynamicGroup);
      // Asleep, Bullet leaves its bounds alone each step (Refresh updates them
      // when it moves); the bodies that meet it never sleep, so its pairs stay.
      s.object.forceActivationState(ISLAND_SLEEPING);
      s.inWorld = true;
    }
  }

  // Wakes the dynamic bodies whose bounds meet `bounds`: a static collider
  // moved or left there, and what rested on it must feel that.
  void WakeBodiesAt(const Aabb& bounds) {
    for (Rigidbody* rb : bodies) {
      btRigidBody& body = *rb->state_->body;
      if (rb->state_->applied.isKinematic || body.isActive()) continue;
      btVector3 low, high;
      body.getAabb(low, high);
      const Aabb box{ToVector3(low) - Vector3(kWakeMargin), ToVector3(high) + Vector3(kWakeMargin)};
      if (box.Overlaps(bounds)) body.activate(true);
    }
  }

  void Detach(Collider& collider) {
    ColliderState& s = *collider.state_;
    if (s.inWorld) WakeBodiesAt(BoundsOf(s.world));
    if (s.body != nullptr) {
      std::vector<Collider*>& list = s.body->state_->colliders;
      list.erase(std::find(list.begin(), list.end(), &collider));
      if (!s.isTrigger) RebuildBody(*s.body);
    } else if (s.inWorld) {
      world.removeCollisionObject(&s.object);
      s.object.forceActivationState(DISABLE_DEACTIVATION);
      s.inWorld = false;
    }
  }

  // Whether no transform from the collider's entity up, and no body, changed
  // since its placement was last read. A transform keeps its parent while its
  // version holds, so the stored chain is still the chain up to the first change.
  bool SamePlacement(const ColliderState& s) const {
    if (s.chainLength == 0 || s.bodiesVersion != bodiesVersion) return false;
    for (int i = 0; i < s.chainLength; ++i)
      if (s.chain[i].first->Version() != s.chain[i].second) return false;
    return true;
  }

  void RecordPlacement(ColliderState& s, const Transform& transform) const {
    s.chainLength = 0;
    for (const Transform* t = &transform; t != nullptr; t = t->Parent()) {
      if (s.chainLength == ColliderState::kChainCapacity) {
        s.chainLength = 0;  // too deep to keep: read again each step
        return;
      }
      s.chain[s.chainLength++] = {t, t->Version()};
    }
    s.bodiesVersion = bodiesVersion;
  }

  // Reads the collider's fields, layer and transform and updates the world where they changed.
  void Refresh(Collider& collider) {
    ColliderState& s = *collider.state_;
    // Most colliders stand still: their pose and body are the ones last read.
    const bool placed = SamePlacement(s);
    const BodyPose pose = placed ? s.pose : WorldPose(collider.GetTransform());
    Rigidbody* body = placed ? s.body : FindBody(collider);
    if (!placed) RecordPlacement(s, collider.GetTransform());
    const ShapeSize size = collider.SizeFor(pose.scale);
    const bool roleChanged = body != s.body || collider.isTrigger != s.isTrigger;
    const bool shapeChanged = !(size == s.size);
    const bool moved = shapeChanged || !(pose == s.pose) || collider.center != s.center;
    const bool layerChanged = collider.GetEntity().Layer() != s.layer;
    const bool frictionChanged = collider.friction != s.friction;
    if (!roleChanged && !moved && !layerChanged && !frictionChanged) return;

    // Out of Bullet while its shape changes; a body's compound may point at the
    // old shape until the body is rebuilt, so that shape lives to the end.
    const bool reattach = roleChanged || (s.inWorld && shapeChanged);
    if (reattach) Detach(collider);
    std::unique_ptr<btCollisionShape> oldShape;
    if (shapeChanged) {
      s.size = size;
      oldShape = std::exchange(s.shape, MakeBulletShape(size));
      s.object.setCollisionShape(s.shape.get());
    }
    if (moved) Place(collider, pose);
    if (moved || roleChanged) s.changedInPass = contactPass;
    s.layer = collider.GetEntity().Layer();
    s.friction = collider.friction;
    s.object.setFriction(s.friction);
    s.body = body;
    s.isTrigger = collider.isTrigger;
    const QueryGrid::Entry before = grid.Get(s.gridId);
    const QueryGrid::Entry after = GridEntryOf(collider);
    if (moved || layerChanged || roleChanged) {
      NoteChange(before);
      NoteChange(after);
    }
    if (moved && body == nullptr && !collider.isTrigger) WakeBodiesAt(before.bounds.Merged(after.bounds));
    grid.Update(s.gridId, after);

    if (reattach) {
      Attach(collider);
    } else if (s.inWorld && moved) {
      world.updateSingleAabb(&s.object);
    } else if (s.body != nullptr && !s.isTrigger) {
      const btTransform inBody = InBodyOf(collider, *s.body);
      if (shapeChanged || frictionChanged || !SameTransform(inBody, s.inBody)) {
        s.inBody = inBody;
        RebuildBody(*s.body);
      }
    }
  }

  void RefreshFresh() {
    for (size_t i = 0; i < fresh.size(); ++i) Refresh(*fresh[i]);
    fresh.clear();
  }

  // ---- bodies ----

  void PlaceBody(BodyState& bs, const BodyPose& pose) {
    const btTransform t = ToBt(pose.rotation, pose.position + pose.rotation * bs.comOffset);
    bs.body->setWorldTransform(t);
    bs.body->setInterpolationWorldTransform(t);
    bs.motion.setWorldTransform(t);
    bs.pose = pose;
    bs.placed = t;
  }

  // Remakes the Bullet body from the Rigidbody's fields and its solid colliders.
  void RebuildBody(Rigidbody& rb) {
    BodyState& bs = *rb.state_;
    if (bs.inWorld) world.removeRigidBody(bs.body.get());
    const BodySettings settings = SettingsOf(rb);
    const BodyPose pose = WorldPose(rb.GetTransform());

    std::vector<const ColliderState*> solids;
    for (const Collider* c : bs.colliders)
      if (!c->state_->isTrigger) solids.push_back(c->state_.get());

    Vector3 com{0, 0, 0};
    if (settings.centerOfMass) {
      com = pose.scale * *settings.centerOfMass;
    } else {
      float volume = 0;
      for (const ColliderState* s : solids) {
        const float v = VolumeOf(s->size);
        com += ToVector3(s->inBody.getOrigin()) * v;
        volume += v;
      }
      if (volume > 0) com /= volume;
    }
    bs.comOffset = com;

    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
    float friction = 0;
    for (const ColliderState* s : solids) {
      btTransform child = s->inBody;
      child.setOrigin(child.getOrigin() - ToBt(com));
      compound->addChildShape(child, s->shape.get());
      friction += s->friction;
    }
    const float mass = settings.isKinematic ? 0 : settings.mass;
    btVector3 inertia(0, 0, 0);
    if (!settings.isKinematic) {
      if (solids.empty()) {
        inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a half-unit ball's, for a body with no volume
      } else {
        compound->calculateLocalInertia(mass, inertia);
      }
    }
    // One collider centred on the centre of mass needs no compound, and Bullet
    // sweeps only convex bodies (continuousCollision).
    btCollisionShape* shape = compound.get();
    if (solids.empty()) {
      shape = &bs.emptyShape;
    } else if (solids.size() == 1 && compound->getChildTransform(0) == btTransform::getIdentity()) {
      shape = solids[0]->shape.get();
    }
    bs.body->setCollisionShape(shape);
    bs.compound = std::move(compound);

    bs.body->setMassProps(mass, inertia);
    bs.body->updateInertiaTensor();
    int flags = bs.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (settings.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    bs.body->setCollisionFlags(flags);
    if (settings.isKinematic) {
      bs.body->forceActivationState(DISABLE_DEACTIVATION);  // Bullet reads its motion state each step
    } else {
      bs.body->forceActivationState(ACTIVE_TAG);
      bs.body->setDeactivationTime(0);
      bs.body->setSleepingThresholds(kSleepSpeed, kSleepTurnSpeed);
    }
    bs.body->setDamping(DampingFor(settings.drag), DampingFor(settings.angularDrag));
    bs.body->setAngularFactor(btVector3(settings.freezeRotationX ? 0 : 1, settings.freezeRotationY ? 0 : 1,
                                        settings.freezeRotationZ ? 0 : 1));
    bs.body->setFriction(solids.empty() ? 0.5f : friction / static_cast<float>(solids.size()));
    int bodyFlags = bs.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!settings.useGravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    bs.body->setFlags(bodyFlags);
    if (settings.continuousCollision && !solids.empty()) {
      btVector3 low, high;
      shape->getAabb(btTransform::getIdentity(), low, high);
      const btVector3 extent = high - low;
      const float thinnest = std::min({extent.x(), extent.y(), extent.z()});
      bs.body->setCcdMotionThreshold(thinnest * 0.5f);
      bs.body->setCcdSweptSphereRadius(thinnest * 0.4f);
    } else {
      bs.body->setCcdMotionThreshold(0);
      bs.body->setCcdSweptSphereRadius(0);
    }
    PlaceBody(bs, pose);

    // A body without volume collides with nothing but still moves.
    const int group = settings.isKinematic ? kKinematicGroup : kDynamicGroup;
    const int mask = solids.empty()         ? 0
                     : settings.isKinematic ? kDynamicGroup
                                            : kDynamicGroup | kStaticGroup | kKinematicGroup;
    world.addRigidBody(bs.body.get(), group, mask);
    if (!settings.useGravity) bs.body->setGravity(btVector3(0, 0, 0));
    bs.applied = settings;
    bs.inWorld = true;
    ++bs.version;
  }

  void IndexBodies() {
    ++bodiesVersion;
    bodyByEntity.clear();
    for (Rigidbody* rb : bodies) bodyByEntity.emplace_back(&rb->GetEntity(), rb);
    // The first body on an entity wins.
    std::stable_sort(bodyByEntity.begin(), bodyByEntity.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    bodyByEntity.erase(std::unique(bodyByEntity.begin(), bodyByEntity.end(),
                                   [](const auto& x, const auto& y) { return x.first == y.first; }),
                       bodyByEntity.end());
  }

  // Colliders in `root`'s subtree whose body may have changed.
  void ReattachSubtree(Entity& root) {
    std::vector<Collider*> found;
    root.GetComponentsInChildren(found);
    for (Collider* c : found) {
      if (!c->state_) continue;
      Rigidbody* body = FindBody(*c);
      if (body == c->state_->body) continue;
      Detach(*c);
      c->state_->body = body;
      Attach(*c);
    }
  }

  void SyncBodies() {
    for (Rigidbody* rb : bodies) {
      BodyState& bs = *rb->state_;
      if (!(SettingsOf(*rb) == bs.applied)) RebuildBody(*rb);
      const BodyPose pose = WorldPose(rb->GetTransform());
      if (bs.applied.isKinematic) {
        // Bullet reads the motion state and derives the velocity that pushes dynamic bodies.
        bs.motion.setWorldTransform(ToBt(pose.rotation, pose.position + pose.rotation * bs.comOffset));
        bs.pose = pose;
        continue;
      }
      if (!(pose == bs.pose)) {
        PlaceBody(bs, pose);  // moved through its transform: a teleport
        bs.body->activate(true);
      }
      const btVector3 factor = bs.body->getAngularFactor();
      bs.body->setLinearVelocity(ToBt(rb->velocity));
      bs.body->setAngularVelocity(ToBt(rb->angularVelocity) * factor);
      // A sleeping body's velocities are zero: one given a speed wakes up.
      // (Waking an awake one would restart its count towards sleep.)
      const bool given = rb->velocity != Vector3(0) || rb->angularVelocity != Vector3(0);
      if (given && !bs.body->isActive()) bs.body->activate();
    }
  }

  void WriteBack() {
    for (Rigidbody* rb : bodies) {
      BodyState& bs = *rb->state_;
      if (bs.applied.isKinematic) continue;
      const btTransform& t = bs.body->getWorldTransform();
      const Quaternion rotation = ToQuaternion(t.getRotation());
      Transform& transform = rb->GetTransform();
      rb->velocity = ToVector3(bs.body->getLinearVelocity());
      rb->angularVelocity = ToVector3(bs.body->getAngularVelocity());
      // A body that Bullet left where it was placed or last written (at rest,
      // asleep) keeps its transform untouched, so neither it nor its
      // colliders read as moved.
      if (SameTransform(t, bs.placed)) continue;
      bs.placed = t;
      transform.SetPosition(ToVector3(t.getOrigin()) - rotation * bs.comOffset);
      // A fully locked body keeps its authored rotation exactly.
      if (!(bs.applied.freezeRotationX && bs.applied.freezeRotationY && bs.applied.freezeRotationZ))
        transform.SetRotation(rotation);
      bs.pose = WorldPose(transform);
      for (size_t i = 0; i < bs.colliders.size(); ++i) Refresh(*bs.colliders[i]);
    }
  }

  // ---- joints ----

  void RemoveConstraint(JointState& js) {
    if (!js.constraint) return;
    world.removeConstraint(js.constraint.get());
    js.constraint.reset();
  }

  static void ApplyLimits(btHingeConstraint& constraint, const JointSettings& settings) {
    if (settings.useLimits) {
      constraint.setLimit(settings.limits.min * Math::kDeg2Rad, settings.limits.max * Math::kDeg2Rad);
    } else {
      constraint.setLimit(1, -1);  // lower above upper: free
    }
  }

  btTransform OtherFrame(const JointState& js, const JointSettings& settings) const {
    if (settings.other == nullptr) return ToBt(*js.otherFrame, settings.connectedAnchor);
    const BodyState& b = *settings.other->state_;
    return ToBt(*js.otherFrame, b.pose.scale * settings.connectedAnchor - b.comOffset);
  }

  void MakeConstraint(JointState& js, const JointSettings& settings) {
    RemoveConstraint(js);
    BodyState& a = *const_cast<Rigidbody*>(settings.own)->state_;
    const Vector3 axis = glm::length(settings.axis) > 0 ? glm::normalize(settings.axis) : kRight;
    // Bullet hinges about the frames' z axes.
    const Quaternion hingeInA = Math::LookRotation(axis, std::abs(axis.y) < 0.99f ? kUp : kForward);
    const btTransform frameA = ToBt(hingeInA, a.pose.scale * settings.anchor - a.comOffset);
    const bool sameSides =
        js.applied.own == settings.own && js.applied.other == settings.other && js.applied.axis == settings.axis;
    if (!js.otherFrame || !sameSides) {
      const Quaternion world = a.pose.rotation * hingeInA;
      js.otherFrame = settings.other == nullptr ? world : glm::inverse(settings.other->state_->pose.rotation) * world;
    }
    btRigidBody& other = settings.other == nullptr ? btTypedConstraint::getFixedBody() : *settings.other->state_->body;
    js.constraint = std::make_unique<btHingeConstraint>(*a.body, other, frameA, OtherFrame(js, settings), false);
    ApplyLimits(*js.constraint, settings);
    world.addConstraint(js.constraint.get(), true);
  }

  // Puts the connected anchor where the anchor stands now, so the body starts at rest.
  static void ConfigureConnectedAnchor(HingeJoint& joint, const Rigidbody* other) {
    const Vector3 worldAnchor = WorldPose(joint.GetTransform()).TransformPoint(joint.anchor);
    if (other == nullptr) {
      joint.connectedAnchor = worldAnchor;
      return;
    }
    const BodyPose pose = WorldPose(other->GetTransform());
    joint.connectedAnchor = glm::inverse(pose.rotation) * (worldAnchor - pose.position) / pose.scale;
  }

  void SyncJoints() {
    for (HingeJoint* joint : joints) {
      JointState& js = *joint->state_;
      Rigidbody* own = joint->GetComponent<Rigidbody>();
      Rigidbody* other = joint->connectedBody.Get();
      if (own == nullptr && !js.reportedMissingBody) {
        Log::Error("HingeJoint on '{}' needs a Rigidbody on the same entity", joint->GetEntity().Path());
        js.reportedMissingBody = true;
      }
      if (own == nullptr || !own->state_ || (other != nullptr && !other->state_) || other == own) {
        RemoveConstraint(js);
        continue;
      }
      if (joint->autoConfigureConnectedAnchor && !js.anchorConfigured) ConfigureConnectedAnchor(*joint, other);
      js.anchorConfigured = true;
      const JointSettings settings{joint->anchor,
                                   joint->axis,
                                   joint->connectedAnchor,
                                   joint->useLimits,
                                   joint->limits,
                                   own,
                                   other,
                                   own->state_->version,
                                   other != nullptr ? other->state_->version : -1};
      if (js.constraint && settings == js.applied) continue;
      own->state_->body->activate(true);
      if (other != nullptr) other->state_->body->activate(true);
      JointSettings structural = settings;
      structural.connectedAnchor = js.applied.connectedAnchor;
      structural.useLimits = js.applied.useLimits;
      structural.limits = js.applied.limits;
      if (!js.constraint || !(structural == js.applied)) {
        MakeConstraint(js, settings);
      } else {
        js.constraint->setFrames(js.constraint->getFrameOffsetA(), OtherFrame(js, settings));
        ApplyLimits(*js.constraint, settings);
      }
      js.applied = settings;
    }
  }

  // ---- steps ----

  void SyncScene() {
    fresh.clear();
    for (size_t i = 0; i < colliders.size(); ++i) Refresh(*colliders[i]);
    SyncBodies();
    SyncJoints();
  }

  bool Touching(ColliderState& trigger, ColliderState& other) {
    TouchTest test;
    world.contactPairTest(&trigger.object, &other.object, test);
    return test.touching;
  }

  bool SweptInto(ColliderState& trigger, ColliderState& other) {
    SweepTest test;
    btCollisionWorld::objectQuerySingle(static_cast<const btConvexShape*>(trigger.shape.get()), trigger.sweepStart,
                                        trigger.object.getWorldTransform(), &other.object, other.shape.get(),
                                        other.object.getWorldTransform(), test, 0);
    return test.hit;
  }

  TriggerPair PairOf(Collider& x, Collider& y) const {
    Collider* a = x.state_->serial < y.state_->serial ? &x : &y;
    Collider* b = a == &x ? &y : &x;
    auto bodyEntity = [](const Collider& c) -> Entity* {
      const Rigidbody* body = c.state_->body;
      return body != nullptr && &body->GetEntity() != &c.GetEntity() ? &body->GetEntity() : nullptr;
    };
    return {a->state_->serial,
            b->state_->serial,
            Ref<Collider>(a),
            Ref<Collider>(b),
            Ref<Entity>(bodyEntity(*a)),
            Ref<Entity>(bodyEntity(*b)),
            false};
  }

  // Whether two colliders may pair at all: never with themselves, their own
  // entity or their own body.
  static bool MayPair(const Collider& x, const Collider& y) {
    if (&x == &y || &x.GetEntity() == &y.GetEntity()) return false;
    return x.state_->body == nullptr || x.state_->body != y.state_->body;
  }

  // Each step's touching pairs. A pair whose two colliders are unchanged since
  // the last pass keeps its result, so only the colliders that moved or
  // joined (few: the hero, bullets, a swinging door) are tested: a moved
  // trigger against what its bounds (swept, for a continuous body) overlap,
  // and any moved collider against the unchanged triggers its bounds overlap.
  // The rest are the last pass's pairs between unchanged colliders.
  void FindTouching() {
    touching.clear();
    const std::uint64_t previousPass = contactPass++;
    const auto changed = [previousPass](const ColliderState& c) { return c.changedInPass >= previousPass; };
    for (const TriggerPair& pair : contacts.Current()) {
      Collider* a = pair.a.Get();
      Collider* b = pair.b.Get();
      if (a != nullptr && b != nullptr && !changed(*a->state_) && !changed(*b->state_))
        touching.push_back(PairOf(*a, *b));
    }
    for (Collider* collider : colliders) {
      ColliderState& s = *collider->state_;
      if (!changed(s)) continue;
      const Aabb bounds = BoundsOf(s.world);
      if (s.isTrigger) {
        const bool sweep = s.body != nullptr && s.body->state_->applied.continuousCollision && s.hasSweepStart &&
                           !SameTransform(s.sweepStart, s.object.getWorldTransform());
        grid.QueryBounds(sweep ? bounds.Merged(s.sweepStartBounds) : bounds, candidates);
        for (int id : candidates) {
          Collider* other = grid.Get(id).collider;
          if (!MayPair(*collider, *other)) continue;
          if (Touching(s, *other->state_) || (sweep && SweptInto(s, *other->state_)))
            touching.push_back(PairOf(*collider, *other));
        }
      }
      grid.QueryBounds(bounds, candidates);
      for (int id : candidates) {
        Collider* trigger = grid.Get(id).collider;
        ColliderState& t = *trigger->state_;
        if (!t.isTrigger || changed(t) || !MayPair(*collider, *trigger)) continue;
        if (Touching(t, s)) touching.push_back(PairOf(*trigger, *collider));
      }
    }
    for (Collider* trigger : colliders) {
      ColliderState& s = *trigger->state_;
      if (!s.isTrigger) continue;
      s.sweepStart = s.object.getWorldTransform();
      s.sweepStartBounds = BoundsOf(s.world);
      s.hasSweepStart = true;
    }
    std::sort(touching.begin(), touching.end(), [](const TriggerPair& x, const TriggerPair& y) {
      return x.first != y.first ? x.first < y.first : x.second < y.second;
    });
    // Two triggers find each other twice.
    touching.erase(std::unique(touching.begin(), touching.end(),
                               [](const TriggerPair& x, const TriggerPair& y) {
                                 return x.first == y.first && x.second == y.second;
                               }),
                   touching.end());
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  assert(current_ == nullptr && "one PhysicsWorld at a time");
  current_ = this;
}

PhysicsWorld::~PhysicsWorld() {
  // Normally empty: scenes die before systems. Anything left lets go of Bullet here.
  while (!impl_->joints.empty()) Unregister(*impl_->joints.back());
  while (!impl_->bodies.empty()) Unregister(*impl_->bodies.back());
  while (!impl_->colliders.empty()) Unregister(*impl_->colliders.back());
  current_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Ensure() {
  if (current_ == nullptr) Engine::Current().AddSystem(std::make_unique<PhysicsWorld>());
  return *current_;
}

void PhysicsWorld::FixedStep(float seconds) {
  Impl& w = *impl_;
  w.SyncScene();
  if (!w.bodies.empty()) w.world.stepSimulation(seconds, 0);
  w.WriteBack();
  w.FindTouching();
  w.contacts.Update(w.touching);
}

void PhysicsWorld::SyncTransforms() { impl_->SyncScene(); }

Vector3 PhysicsWorld::Gravity() const { return ToVector3(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  impl_->world.setGravity(ToBt(gravity));
  // Bodies take the world's gravity when added; those without gravity keep none.
  for (Rigidbody* rb : impl_->bodies) {
    if (rb->state_->applied.useGravity) rb->state_->body->setGravity(ToBt(gravity));
    rb->state_->body->activate(true);
  }
}

// ---- registration ----

void PhysicsWorld::Register(Collider& collider) {
  Impl& w = *impl_;
  collider.state_ = std::make_unique<ColliderState>();
  ColliderState& s = *collider.state_;
  s.serial = w.nextSerial++;
  const BodyPose pose = WorldPose(collider.GetTransform());
  s.size = collider.SizeFor(pose.scale);
  s.shape = MakeBulletShape(s.size);
  s.object.setCollisionShape(s.shape.get());
  s.object.setUserPointer(&collider);
  // Bullet skips pairs of two inactive objects, and the trigger tests pair static ones too.
  s.object.setActivationState(DISABLE_DEACTIVATION);
  s.object.setCollisionFlags(s.object.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
  w.Place(collider, pose);
  s.layer = collider.GetEntity().Layer();
  s.isTrigger = collider.isTrigger;
  s.friction = collider.friction;
  s.object.setFriction(s.friction);
  if (LayerBit(s.layer) == kNoLayers)
    Log::Error("Collider on '{}' is on layer {}, outside 0..31: no query will see it", collider.GetEntity().Path(),
               s.layer);
  s.gridId = w.grid.Add(w.GridEntryOf(collider));
  w.NoteChange(w.grid.Get(s.gridId));
  s.changedInPass = w.contactPass;
  w.colliders.push_back(&collider);
  w.fresh.push_back(&collider);
  s.body = w.FindBody(collider);
  w.Attach(collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
  Impl& w = *impl_;
  ColliderState& s = *collider.state_;
  w.contacts.Forget(s.serial);
  w.Detach(collider);
  w.NoteChange(w.grid.Get(s.gridId));
  w.grid.Remove(s.gridId);
  w.colliders.erase(std::find(w.colliders.begin(), w.colliders.end(), &collider));
  if (auto it = std::find(w.fresh.begin(), w.fresh.end(), &collider); it != w.fresh.end()) w.fresh.erase(it);
  collider.state_.reset();
}

void PhysicsWorld::Register(Rigidbody& rb) {
  Impl& w = *impl_;
  rb.state_ = std::make_unique<BodyState>();
  BodyState& bs = *rb.state_;
  bs.serial = w.nextSerial++;
  btRigidBody::btRigidBodyConstructionInfo info(1, &bs.motion, &bs.emptyShape, btVector3(1, 1, 1));
  bs.body = std::make_unique<btRigidBody>(info);
  bs.body->setUserPointer(&rb);
  w.bodies.push_back(&rb);
  w.IndexBodies();
  w.RebuildBody(rb);
  w.ReattachSubtree(rb.GetEntity());
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  Impl& w = *impl_;
  for (HingeJoint* joint : w.joints)
    if (joint->state_->applied.own == &rb || joint->state_->applied.other == &rb) {
      w.RemoveConstraint(*joint->state_);
      joint->state_->applied = JointSettings{};
    }
  BodyState& bs = *rb.state_;
  if (bs.inWorld) w.world.removeRigidBody(bs.body.get());
  bs.inWorld = false;
  w.bodies.erase(std::find(w.bodies.begin(), w.bodies.end(), &rb));
  w.IndexBodies();
  // Its colliders become static or join the next body up.
  const std::vector<Collider*> moving = bs.colliders;
  for (Collider* c : moving) {
    c->state_->body = w.FindBody(*c);
    w.Attach(*c);
  }
  rb.state_.reset();
}

void PhysicsWorld::Register(HingeJoint& joint) {
  joint.state_ = std::make_unique<JointState>();
  impl_->joints.push_back(&joint);
}

void PhysicsWorld::Unregister(HingeJoint& joint) {
  impl_->RemoveConstraint(*joint.state_);
  impl_->joints.erase(std::find(impl_->joints.begin(), impl_->joints.end(), &joint));
  joint.state_.reset();
}

// ---- queries ----

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           LayerMask mask, bool hitTriggers) {
  Impl& w = *impl_;
  const float length = glm::length(direction);
  if (!(length > 0) || !std::isfinite(length) || !(maxDistance >= 0) || !std::isfinite(origin.x + origin.y + origin.z))
    return false;
  if (!w.fresh.empty()) w.RefreshFresh();
  const Vector3 unit = direction / length;
  QueryGrid::RayHit found;
  if (!w.grid.Raycast(origin, unit, maxDistance, mask, hitTriggers, found)) return false;
  if (hit != nullptr)
    *hit = {origin + unit * found.contact.distance, found.contact.normal, found.contact.distance,
            w.grid.Get(found.entry).collider};
  return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                              bool hitTriggers, std::vector<RaycastHit>& hits) {
  Impl& w = *impl_;
  hits.clear();
  const float length = glm::length(direction);
  if (!(length > 0) || !std::isfinite(length) || !(maxDistance >= 0) || !std::isfinite(origin.x + origin.y + origin.z))
    return;
  if (!w.fresh.empty()) w.RefreshFresh();
  const Vector3 unit = direction / length;
  w.grid.RaycastAll(origin, unit, maxDistance, mask, hitTriggers, w.rayHits);
  for (const QueryGrid::RayHit& found : w.rayHits)
    hits.push_back({origin + unit * found.contact.distance, found.contact.normal, found.contact.distance,
                    w.grid.Get(found.entry).collider});
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask, bool hitTriggers,
                                 std::vector<Collider*>& results) {
  Impl& w = *impl_;
  results.clear();
  if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(center.x + center.y + center.z)) return;
  if (!w.fresh.empty()) w.RefreshFresh();
  w.grid.QueryBounds({center - Vector3(radius), center + Vector3(radius)}, w.candidates);
  w.overlaps.clear();
  for (int id : w.candidates) {
    const QueryGrid::Entry& entry = w.grid.Get(id);
    if ((entry.layerBit & mask) == 0 || (entry.isTrigger && !hitTriggers)) continue;
    if (SphereOverlapsShape(center, radius, entry.shape))
      w.overlaps.emplace_back(entry.collider->state_->serial, entry.collider);
  }
  std::sort(w.overlaps.begin(), w.overlaps.end());
  for (const auto& [serial, collider] : w.overlaps) results.push_back(collider);
}

void PhysicsWorld::ForEachSolidIn(const Aabb& box, LayerMask mask,
                                  const std::function<void(const WorldShape& shape, const Aabb& bounds)>& visit) {
  Impl& w = *impl_;
  if (!w.fresh.empty()) w.RefreshFresh();
  w.grid.QueryBounds(box, w.candidates);
  for (int id : w.candidates) {
    const QueryGrid::Entry& entry = w.grid.Get(id);
    if ((entry.layerBit & mask) != 0 && !entry.isTrigger) visit(entry.shape, entry.bounds);
  }
}

std::uint64_t PhysicsWorld::SolidsStamp() {
  Impl& w = *impl_;
  if (!w.fresh.empty()) w.RefreshFresh();
  return w.changeStamp;
}

bool PhysicsWorld::SolidsChangedSince(std::uint64_t stamp, const Vector3& center, float reach, LayerMask mask) {
  Impl& w = *impl_;
  if (!w.fresh.empty()) w.RefreshFresh();
  const Vector3 half(std::max(reach, 0.0f));
  return w.SolidsChangedSince(stamp, {center - half, center + half}, mask);
}

}  // namespace hb
