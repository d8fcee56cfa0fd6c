#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/navigation/NavPath.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/level/PatrolPoint.h"
#include "game/player/IKillable.h"
#include "game/security/IState.h"
#include "game/security/SecurityAgent.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

class Animator;
class ArcFOV;
class Collider;
class NavAgent;
class ParticleSystem;
class Player;
struct GuardSetData;

// The walking enemy of a stage. It patrols its route and watches at stop
// points; once the stage is alerted it fires at the hero while it sees him
// and can walk to him, chases him while another watcher sees him, and
// investigates where he was last seen before going back to patrol. Its view
// cone (ArcFOV) writes IsPlayerInSight; every 0.2 s in a stage a path query
// decides whether it can reach the hero at all (sameRoomWithPlayer), and a
// guard that cannot keeps its state whatever it sees.
//
// Pooled: Active() only marks it in use (the SecurityManager shows it when
// the stage starts), Inactive() also stops its routines.
class Guard : public SecurityAgent, public IKillable {
 public:
  // Seconds between two reachability checks while in a stage.
  static constexpr float kPathCheckInterval = 0.2f;
  // Seconds a dead guard lies before going back to its pool.
  static constexpr float kDisappearTime = 3;
  // Firing one bullet: the draw before the shot and the recovery after it.
  static constexpr float kFireDrawTime = 0.2f;
  static constexpr float kFireRecoverTime = 0.3f;

  // ---- authored ----
  Ref<Animator> anim;              // "Idle", "Walk", "Run", "Fire", "Die"
  Ref<Entity> bulletStartTransf;   // where bullets leave the gun
  Ref<Entity> hitRegTransf;        // where the hit effect plays on death
  Ref<NavAgent> nma;               // moves the guard (on its root)
  Ref<ArcFOV> fov;                 // the guard's view cone
  const Prefab* bullet = nullptr;  // root carries a Projectile
  float attackSpeed = 1.25f;       // shots per second
  float firingArc = 20;            // degrees: fires only with the aim within half of it
  Ref<Entity> fovObj;              // the view cone's entity, hidden on death
  Ref<ParticleSystem> leavesPS;    // leaves falling while the guard stands in a bush
  // The route, set by the level builder: at least one point.
  std::vector<Ref<PatrolPoint>> points;
  float speed = 2;            // walking, units per second
  float speedRunning = 4.5f;  // running
  float speedSteering = 240;  // degrees per second, turning to aim
  float speedTurning = 70;    // degrees per second, watch and look-around sweeps
  Ref<ParticleSystem> shoutParticle;

  // ---- state ----
  std::string stateName;            // class name of the current state
  Ref<Entity> BushObject;           // the bush the guard stands in, or none
  bool initiated = false;           // runs its per-frame behaviour only while set
  float elapsedTime = 0;            // seconds since the last reachability check
  NavPath path;                     // the last reachability check
  bool sameRoomWithPlayer = false;  // that check found a complete path to the hero
  bool IsInAlertState = false;      // alerted; keeps the stage's alert up

  // ---- PoolObject ----
  void Active() override;
  void Inactive() override;

  // ---- SecurityAgent ----
  // Resets the guard and chooses its first state from its route.
  void StartStage() override;

  // ---- IKillable ----
  Transform* Transf() const override { return &GetTransform(); }
  bool IsDead() const override { return isDead; }
  void Die() override;

  void ChangeState(std::unique_ptr<IState> newState);
  // The current state is of class S.
  template <typename S>
  bool InState() const {
    return dynamic_cast<const S*>(currentState.get()) != nullptr;
  }
  const IState* CurrentState() const { return currentState.get(); }

  // Alerted from headquarters: only a guard that can reach the hero takes it.
  void GetAlertFromHQ();
  void HideAlertObj();
  // The shout effect (not in level-design mode).
  void Shout();
  // Navigation destination (position.x, the guard's height, position.z).
  void MoveTo(const Vector3& position);
  // Faces the start rotation of the template's guard.
  void SetParams(const GuardSetData& set);

  // ---- used by the states ----
  int PointCount() const { return static_cast<int>(points.size()); }
  PatrolPoint* PointAt(int index) const;
  // Arrived at the navigation destination: within the stopping distance and
  // either without a path or standing still.
  bool Arrived() const;
  void ClearPath();
  void SetAgentSpeed(float agentSpeed);
  // The guard's yaw in [0, 360).
  float Yaw() const;
  void SetYaw(float yaw);
  void PlayAnim(std::string_view state);
  // Back to the route: PatrolState(0), or StasisState for a guard without points.
  void ReturnToPatrol();
  // Restores the animation of the current state after a shot.
  void PlayStateAnim();
  void FireOneBullet();

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  Routine IFireOneBullet();
  Routine IDisappear();

 private:
  // The figure's round shadow, cast while the guard stands.
  void ShowShadow(bool shown);
  // The first state of a stage, from the route (InitState).
  void InitState();
  void WarpTo(const Vector3& point);
  void ApplyTransitions(bool heroSeenByAnyone);
  void CheckPathToHero(const Player& hero);

  bool isDead = false;
  std::unique_ptr<IState> currentState;
  // States replaced while one of them may still be running; released after
  // the frame's Execute.
  std::vector<std::unique_ptr<IState>> retiredStates;
};

}  // namespace hb
