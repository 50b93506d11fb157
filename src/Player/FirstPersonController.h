#pragma once

#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "Platform/Physics/CollisionFlags.h"
#include "Player/CurveControlledBob.h"
#include "Player/FOVKick.h"
#include "Player/LerpControlledBob.h"

namespace mg {
class AudioSource;
class Camera;
class CharacterController;
}  // namespace mg

/// The first-person mover on the character capsule: joystick walking and running, gravity,
/// jumping, footsteps, head bob and the field-of-view kick. Looking is PlayerRotate's job.
class FirstPersonController : public mg::Component {
    MG_COMPONENT(FirstPersonController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    /// The joystick is at full deflection: the player runs and makes noise.
    bool IsMaxSpeed() const { return m_isMaxSpeed; }
    void SetMaxSpeed(bool value) { m_isMaxSpeed = value; }
    bool IsWalking() const { return m_IsWalking; }
    bool Jumping() const { return m_Jumping; }
    /// The move input kept inside the unit circle, as a stick's travel is: a keyboard's W+D reads
    /// (1, 1) and would run diagonally at twice the speed. A runaway axis (NaN, infinite, 1e30)
    /// counts as no travel or full travel, never as a move that poisons the body's position.
    static mg::Vector2 ClampMoveInput(mg::Vector2 input);
    float RunSpeed() const { return m_RunSpeed; }
    void SetRunSpeed(float speed) { m_RunSpeed = speed; }
    float StepCycle() const { return m_StepCycle; }
    int FootstepCount() const { return _footstepCount; }
    mg::Vector3 MoveDir() const { return m_MoveDir; }

private:
    void PlayFootStepAudio();
    void ProgressStepCycle(float speed, float dt);
    void UpdateCameraPosition(float speed, float dt);
    mg::Vector3 GroundNormal() const;
    void PlayClip(const mg::AudioClipHandle& clip);

    bool m_IsWalking = true;
    bool m_isMaxSpeed = false;
    float m_WalkSpeed = 1.5f;
    float m_RunSpeed = 3.f;
    float m_RunstepLenghten = 0.7f;
    float m_JumpSpeed = 4.f;
    float m_StickToGroundForce = 10.f;
    float m_GravityMultiplier = 2.f;
    bool m_UseFovKick = true;
    FOVKick m_FovKick;
    bool m_UseHeadBob = true;
    CurveControlledBob m_HeadBob;
    LerpControlledBob m_JumpBob;
    float m_StepInterval = 5.f;
    std::vector<mg::AudioClipHandle> m_FootstepSounds;
    mg::AudioClipHandle m_JumpSound;
    mg::AudioClipHandle m_LandSound;
    mg::Ref<mg::Camera> m_Camera;
    bool m_Jump = false;
    float m_YRotation = 0.f;
    mg::Vector2 m_Input{0.f};
    mg::Vector3 m_MoveDir{0.f};
    mg::Ref<mg::CharacterController> m_CharacterController;
    mg::CollisionFlags m_CollisionFlags = mg::CollisionFlags::None;
    bool m_PreviouslyGrounded = true;
    mg::Vector3 m_OriginalCameraPosition{0.f};
    float m_StepCycle = 0.f;
    float m_NextStep = 0.f;
    bool m_Jumping = false;
    mg::Ref<mg::AudioSource> m_AudioSource;
    int prevN = -1;

    mg::RoutineId _fovRoutine = 0;
    int _footstepCount = 0;
};
