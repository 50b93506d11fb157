/*
 * Moves the player's capsule from the input axes and drives the sounds and camera effects that
 * follow from the movement. Update runs per frame: it latches the jump button and detects landing
 * and leaving the ground. FixedUpdate does the physics step: it builds m_MoveDir, moves the
 * capsule, then advances footsteps and head bob. The two share m_Jump, m_Jumping and m_MoveDir.
 */
#include "Player/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace {
// Earth's pull; how strongly it acts on the player is m_GravityMultiplier.
const mg::Vector3 kGravity{0.f, -9.81f, 0.f};
}  // namespace

void FirstPersonController::Visit(mg::FieldVisitor& v) {
    v("m_WalkSpeed", m_WalkSpeed);
    v("m_RunSpeed", m_RunSpeed);
    v("m_RunstepLenghten", m_RunstepLenghten);
    v("m_JumpSpeed", m_JumpSpeed);
    v("m_StickToGroundForce", m_StickToGroundForce);
    v("m_GravityMultiplier", m_GravityMultiplier);
    v("m_UseFovKick", m_UseFovKick);
    v("m_FovKick", m_FovKick);
    v("m_UseHeadBob", m_UseHeadBob);
    v("m_HeadBob", m_HeadBob);
    v("m_JumpBob", m_JumpBob);
    v("m_StepInterval", m_StepInterval);
    v("m_FootstepSounds", m_FootstepSounds);
    v("m_JumpSound", m_JumpSound);
    v("m_LandSound", m_LandSound);
    v("m_Camera", m_Camera);
    v.State("m_IsWalking", m_IsWalking);
    v.State("m_isMaxSpeed", m_isMaxSpeed);
    v.State("m_Jumping", m_Jumping);
    v.State("m_StepCycle", m_StepCycle);
    v.State("m_MoveDir", m_MoveDir);
}

void FirstPersonController::Awake() {
    m_CharacterController.Reset(gameObject().GetComponent<mg::CharacterController>());
    if (!m_CharacterController)
        m_CharacterController.Reset(gameObject().GetComponentInChildren<mg::CharacterController>(true));
    m_AudioSource.Reset(gameObject().GetComponent<mg::AudioSource>());
    // A camera already assigned is kept; the search through the children is only a fallback.
    if (!m_Camera) m_Camera.Reset(gameObject().GetComponentInChildren<mg::Camera>(true));
}

void FirstPersonController::Start() {
    if (!m_CharacterController)
        mg::Log::Error("FirstPersonController on " + gameObject().name() + " has no CharacterController");
    if (auto* camera = m_Camera.Get()) {
        m_OriginalCameraPosition = camera->transform().localPosition();
        m_FovKick.Setup(camera);
    }
    // Must follow the camera block, which records the rest position that the bob sways around.
    m_HeadBob.Setup(m_OriginalCameraPosition, m_StepInterval);
    m_StepCycle = 0.f;
    // This gives 0, so the first bit of progress already exceeds it and a footstep sounds as soon
    // as the player sets off.
    m_NextStep = m_StepCycle / 2.f;
    m_Jumping = false;
}

void FirstPersonController::Update() {
    auto* cc = m_CharacterController.Get();
    if (!cc) return;
    // A press is reported for one frame, and a frame may contain no physics step at all. The latch
    // holds it until a grounded FixedUpdate uses it.
    if (!m_Jump) m_Jump = mg::Input::GetButtonDown("Jump");

    const bool grounded = cc->isGrounded();
    if (!m_PreviouslyGrounded && grounded) {
        StartRoutine(m_JumpBob.DoBobCycle());
        PlayClip(m_LandSound);
        m_MoveDir.y = 0.f;
        m_Jumping = false;
    }
    // Walking off an edge leaves the downward stick force in m_MoveDir.y. Clearing it lets the
    // fall start from rest; a jump is excluded so that it keeps its upward speed.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0.f;
    m_PreviouslyGrounded = grounded;
}

// Probes downwards from the capsule's centre and falls back to straight up when nothing is hit.
// The controller is not checked for null here, so callers must have done that.
mg::Vector3 FirstPersonController::GroundNormal() const {
    auto* cc = m_CharacterController.Get();
    mg::RaycastHit hit;
    const mg::Vector3 origin = cc->transform().TransformPoint(cc->center());
    if (mg::Physics::SphereCast(origin, cc->radius(), {0.f, -1.f, 0.f}, hit, cc->height() / 2.f,
                                mg::Physics::kAllLayers, false, cc))
        return hit.normal;
    return {0.f, 1.f, 0.f};
}

mg::Vector2 FirstPersonController::ClampMoveInput(mg::Vector2 input) {
    // NaN is tested first because std::clamp would pass it through. For (1, 1) the squared length
    // is 2, so the result is about (0.71, 0.71).
    for (int i = 0; i < 2; ++i)
        input[i] = std::isnan(input[i]) ? 0.f : std::clamp(input[i], -1.f, 1.f);
    const float s = input.x * input.x + input.y * input.y;
    return s > 1.f ? input / std::sqrt(s) : input;
}

void FirstPersonController::FixedUpdate() {
    auto* cc = m_CharacterController.Get();
    if (!cc) return;
    const float dt = mg::Time::fixedDeltaTime();

    m_Input = ClampMoveInput({mg::Input::GetAxis("Horizontal"), mg::Input::GetAxis("Vertical")});
    const float s = m_Input.x * m_Input.x + m_Input.y * m_Input.y;
    // Walking speed is not used: on a phone the stick's travel is the speed control.
    const float speed = m_RunSpeed * s;
    const bool wasWalking = m_IsWalking;
    // The limit applies to the squared value, so walking ends at a deflection of about 0.77.
    m_IsWalking = s < 0.6f;
    m_isMaxSpeed = std::sqrt(s) > 0.99f;
    const bool moving = glm::length(cc->velocity()) > 0.f;
    if (m_IsWalking != wasWalking && m_UseFovKick && moving) {
        // The opposite kick may still be running and would fight over the same field of view.
        StopRoutine(_fovRoutine);
        _fovRoutine = StartRoutine(!m_IsWalking ? m_FovKick.FOVKickUp() : m_FovKick.FOVKickDown());
    }

    const mg::Transform& body = transform();
    mg::Vector3 desired = body.forward() * m_Input.y + body.right() * m_Input.x;
    const mg::Vector3 normal = GroundNormal();
    // Removes the part pointing into or out of the ground, so the direction follows the slope. The
    // length check below avoids normalising a zero vector, which would put NaN into the move.
    desired = desired - normal * glm::dot(desired, normal);
    if (glm::length(desired) > 1e-6f) desired = glm::normalize(desired);
    m_MoveDir.x = desired.x * speed;
    m_MoveDir.z = desired.z * speed;

    if (cc->isGrounded()) {
        // A constant downward push keeps the capsule on the ground over slopes and small steps; a
        // jump replaces it in the same step.
        m_MoveDir.y = -m_StickToGroundForce;
        if (m_Jump) {
            m_MoveDir.y = m_JumpSpeed;
            PlayClip(m_JumpSound);
            m_Jump = false;
            m_Jumping = true;
        }
    } else {
        // Gravity accumulates as velocity and is multiplied by dt again in Move. With a multiplier
        // of 2 and a step of 0.02 s, each step adds about -0.39 to the vertical speed.
        m_MoveDir += kGravity * m_GravityMultiplier * dt;
    }
    m_CollisionFlags = cc->Move(m_MoveDir * dt);

    ProgressStepCycle(speed, dt);
    UpdateCameraPosition(speed, dt);
}

void FirstPersonController::ProgressStepCycle(float speed, float dt) {
    auto* cc = m_CharacterController.Get();
    const float velocity = glm::length(cc->velocity());
    // Progress needs both real movement and input, so neither pushing against a wall nor being
    // carried along makes steps. Running at 3 with a factor of 0.7 adds 5.1 per second, about one
    // step a second at an interval of 5.
    if (velocity > 0.f && (m_Input.x != 0.f || m_Input.y != 0.f))
        m_StepCycle += (velocity + speed * (m_IsWalking ? 1.f : m_RunstepLenghten)) * dt;
    if (!(m_StepCycle > m_NextStep)) return;
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

void FirstPersonController::PlayFootStepAudio() {
    auto* cc = m_CharacterController.Get();
    if (!cc->isGrounded() || m_FootstepSounds.empty()) return;
    const int count = static_cast<int>(m_FootstepSounds.size());
    int n = mg::Random::Range(0, count);
    // One redraw keeps the same step from sounding twice in a row most of the time.
    if (n == prevN) n = mg::Random::Range(0, count);
    prevN = n;
    // Counted before the source is checked, so a step registers even when no sound can play.
    ++_footstepCount;
    if (auto* source = m_AudioSource.Get(); source && m_FootstepSounds[static_cast<std::size_t>(n)])
        source->PlayOneShot(m_FootstepSounds[static_cast<std::size_t>(n)]);
}

void FirstPersonController::UpdateCameraPosition(float speed, float dt) {
    auto* camera = m_Camera.Get();
    if (!m_UseHeadBob || !camera) return;
    auto* cc = m_CharacterController.Get();
    mg::Transform& t = camera->transform();
    const float velocity = glm::length(cc->velocity());
    mg::Vector3 position;
    if (velocity > 0.f && cc->isGrounded()) {
        position = m_HeadBob.DoHeadBob(velocity + speed * (m_IsWalking ? 1.f : m_RunstepLenghten), dt);
        position.y -= m_JumpBob.Offset();
    } else {
        // When still or airborne, the sideways offset stays where it was, while the height returns
        // to rest less the landing dip.
        position = t.localPosition();
        position.y = m_OriginalCameraPosition.y - m_JumpBob.Offset();
    }
    t.SetLocalPosition(position);
}

void FirstPersonController::PlayClip(const mg::AudioClipHandle& clip) {
    auto* source = m_AudioSource.Get();
    if (!source || !clip) return;
    // Takes over the source's clip, unlike footsteps, which go through PlayOneShot and leave it
    // alone.
    source->clip = clip;
    source->Play();
}
