#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "App/BotFingers.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "Platform/Navigation/NavMeshPath.h"

class GameRuntime;
class EnemyController;
class HideComponent;

namespace mg {
class Component;
class GameObject;
}  // namespace mg

struct AutoplayOptions {
    /// Start the chapters in Ghost mode from the chapter window.
    bool ghost = false;
    /// Stop after this many chapters were finished (0: play until the game is won).
    int chapters = 0;
    std::uint32_t seed = 1;
};

/// A bot that plays as a person would: it reads what the screen shows (task lines, the second
/// sight's marks, the texts of opened notes and items, the context button) and answers with the
/// stick, the look finger and taps. It may plan a route on the navigation mesh, as a player
/// plans one in their head; it never moves, turns or uses anything except through input.
class AutoplayBot {
public:
    explicit AutoplayBot(AutoplayOptions options);
    ~AutoplayBot();

    /// Plays every frame of `runtime` from now on; a script driving it may read but not write.
    void Attach(GameRuntime& runtime);
    void Detach();
    /// One frame's look at the screen and the inputs for it.
    void Step();

    bool finished() const { return _finished; }
    int deaths() const { return _deaths; }
    int chaptersDone() const { return _chaptersDone; }
    /// Deaths and seconds of play of each chapter finished, in play order.
    const std::vector<int>& chapterDeaths() const { return _chapterDeaths; }
    const std::vector<double>& chapterSeconds() const { return _chapterSeconds; }
    /// Seconds of play since the bot started, unscaled (paused windows count).
    double playSeconds() const { return _seconds; }
    /// Codes read on notes and items, in the order read.
    const std::vector<std::string>& codesRead() const { return _codes; }
    /// One line per goal, as logged.
    const std::vector<std::string>& goals() const { return _goals; }

private:
    enum class Phase { Start, OpenTasks, ReadTasks, Choose, Walk, Aim, Used, ReadItems, Type, Hide, Hidden };

    void Goal(const std::string& text);
    void Say(const std::string& text);
    bool Screens();
    bool MenuButton(const char* type, const char* field);
    void Play();
    void ResetPlay();
    void ChooseTarget();
    void StartWalk(const mg::Vector3& to, float reach);
    bool WalkStep();
    bool AimAt(const mg::Vector3& point, float tolerance);
    void TapContext();
    bool OpenDoorInView() const;
    void KeepLookingDistance(const mg::Vector3& point);
    void ReadWindows();
    void ReadText(const std::string& text);
    /// Opens the first thing carried not yet read; false when all are read.
    bool ReadNewItem();
    void TypeStep();
    void WatchTheMaulgrim();
    /// Whether the Maulgrim could be seen from someone standing at `from`.
    bool InSight(const mg::Vector3& from, EnemyController& enemy) const;
    void Cooldown(mg::GameObject* target, double seconds);
    bool OnCooldown(mg::GameObject* target) const;
    mg::Vector3 AimPoint(mg::GameObject& target) const;
    mg::GameObject* Keypad(mg::GameObject& target) const;
    int Progress() const;
    float Rand(float a, float b) { return std::uniform_real_distribution<float>(a, b)(_rng); }

    AutoplayOptions _options;
    GameRuntime* _runtime = nullptr;
    BotFingers _fingers;
    std::mt19937 _rng;
    double _seconds = 0.0;
    double _phaseSince = 0.0;
    double _waitUntil = 0.0;
    bool _finished = false;
    int _deaths = 0;
    int _chaptersDone = 0;
    int _deathsAtChapterStart = 0;
    double _chapterStart = 0.0;
    std::vector<int> _chapterDeaths;
    std::vector<double> _chapterSeconds;
    std::string _chapter;
    std::vector<std::string> _goals;
    std::string _lastGoal;
    std::vector<std::string> _codes;
    std::set<std::string> _readItems;

    // The current scene's play.
    Phase _phase = Phase::Start;
    const void* _player = nullptr;
    std::vector<mg::Ref<mg::GameObject>> _targets;
    mg::Ref<mg::GameObject> _target;
    mg::Ref<HideComponent> _hide;
    std::map<const mg::GameObject*, double> _cooldown;
    std::map<const mg::GameObject*, int> _tries;
    /// Marks that stay after their work is done (an opened keypad keeps its mark).
    std::set<const mg::GameObject*> _done;
    mg::NavMeshPath _path;
    std::size_t _corner = 0;
    mg::Vector3 _goal{};
    float _reach = 1.f;
    /// The height of the mesh under the goal.
    float _goalFloor = 0.f;
    bool _run = false;
    mg::Vector3 _lastPos{};
    double _lastMoveCheck = 0.0;
    int _stuck = 0;
    double _strafeUntil = 0.0;
    /// Degrees off the way while shuffling free.
    float _strafe = 0.f;
    float _degPerPixel = 0.15f;
    float _lastYaw = 0.f, _lastPitch = 0.f, _lastDx = 0.f, _lastDy = 0.f;
    double _aimedSince = -1.0;
    int _aimTries = 0;
    int _progressAtUse = 0;
    std::string _typing;
    std::size_t _typed = 0;
    std::size_t _displayBefore = 0;
    double _safeSince = -1.0;
    /// The Maulgrim's distance from the way out of hiding, looked at twice a second.
    float _enemyDistance = 0.f;
    double _enemyDistanceAt = 0.0;
    bool _receding = false;
    /// How often the bot ran to each hiding place this chapter.
    std::map<const HideComponent*, int> _hidesIn;
    /// How long it must stay quiet before the bot comes out.
    double _quietFor = 3.0;
};
