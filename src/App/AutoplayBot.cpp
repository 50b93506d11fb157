#include "App/AutoplayBot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "App/GameRuntime.h"
#include "App/PlayScreenKeys.h"
#include "Enemy/EnemyController.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Navigation/NavMeshHit.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UISystem.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "QuestSystems/GameActions.h"
#include "QuestSystems/QuestSystem.h"
#include "UI/BookReadUIController.h"
#include "UI/GameOverScreenUIController.h"
#include "UI/InventoryItem.h"
#include "UI/InventoryUIController.h"
#include "UI/ItemDescriptionUIController.h"
#include "UI/NoteUIController.h"
#include "UI/Pointer.h"
#include "UI/PointersController.h"
#include "UI/TaskUIController.h"
#include "UI/UIController.h"
#include "UI/WinScreenUIController.h"
#include "World/CodeLock.h"
#include "World/InvolveCodeLockButton.h"
#include "World/InvolveComponent.h"
#include "World/InvolveDoor.h"
#include "World/PickUpComponent.h"

namespace {

// A walking thumb stays under the run threshold of the stick, so walking makes no noise.
constexpr float kWalk = 0.76f;
constexpr float kCornerReached = 0.35f;
// Within the interaction ray's reach with some to spare.
constexpr float kUseReach = 1.25f;
constexpr float kSafeDistance = 9.f;
// The look stops a little short of 35 degrees up or down.
constexpr float kMostPitch = 31.f;

float Yaw(const mg::Vector3& d) {
    return glm::degrees(std::atan2(d.x, d.z));
}

float Pitch(const mg::Vector3& d) {
    float l = glm::length(d);
    return l > 1e-6f ? -glm::degrees(std::asin(std::clamp(d.y / l, -1.f, 1.f))) : 0.f;
}

float Wrap(float a) {
    while (a > 180.f)
        a -= 360.f;
    while (a < -180.f)
        a += 360.f;
    return a;
}

float Flat(const mg::Vector3& a, const mg::Vector3& b) {
    return glm::length(mg::Vector2{a.x - b.x, a.z - b.z});
}

mg::GameObject* ObjectAtPath(const std::string& path) {
    mg::Engine* engine = mg::Engine::Current();
    auto colon = path.find(':');
    if (!engine || colon == std::string::npos) return nullptr;
    auto& scenes = engine->scenes();
    std::string scene = path.substr(0, colon);
    mg::Scene* s =
        scene == "DontDestroyOnLoad" ? &scenes.DontDestroyOnLoadScene() : scenes.GetSceneByName(scene);
    return s ? s->FindObject(path.substr(colon + 1)) : nullptr;
}

/// The widget a component holds in `field`, as the scene wires it.
mg::GameObject* Widget(mg::Component* component, const char* field) {
    if (!component) return nullptr;
    bool found = false;
    nlohmann::json value = mg::SceneLoader::ReadField(*component, field, found);
    return found && value.is_string() ? ObjectAtPath(value.get<std::string>()) : nullptr;
}

mg::Component* Live(const char* type) {
    mg::Engine* engine = mg::Engine::Current();
    return engine ? engine->FindFirstByTypeName(type) : nullptr;
}

bool Shown(const mg::GameObject* o) {
    return o && o->activeInHierarchy();
}

bool Shown(const mg::Button* b) {
    return b && b->gameObject().activeInHierarchy();
}

/// Everything a window shows in writing, top to bottom as the scene lists it.
std::string TextsUnder(const mg::GameObject& root) {
    std::string out;
    for (auto* text : root.GetComponentsInChildren<mg::Text>())
        if (text->gameObject().activeInHierarchy() && !text->text.empty()) out += text->text + "\n";
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines)
        out += (out.empty() ? "" : " | ") + l;
    return out;
}

}  // namespace

AutoplayBot::AutoplayBot(AutoplayOptions options) : _options(options), _rng(options.seed) {}

AutoplayBot::~AutoplayBot() {
    Detach();
}

void AutoplayBot::Attach(GameRuntime& runtime) {
    _runtime = &runtime;
    runtime.RefuseDriverWrites(true);
    runtime.SetBeforeFrame([this] { Step(); });
    Say(std::string("plays") + (_options.ghost ? " in Ghost mode" : ""));
}

void AutoplayBot::Detach() {
    if (!_runtime) return;
    _fingers.ReleaseAll();
    _runtime->SetBeforeFrame(nullptr);
    _runtime->RefuseDriverWrites(false);
    _runtime = nullptr;
}

void AutoplayBot::Say(const std::string& text) {
    mg::Log::Info("Autoplay: " + text);
}

void AutoplayBot::Goal(const std::string& text) {
    if (text == _lastGoal) return;
    _lastGoal = text;
    _goals.push_back(text);
    Say(text);
}

void AutoplayBot::Step() {
    if (_finished) return;
    _seconds += mg::Time::unscaledDeltaTime() > 0.f ? mg::Time::unscaledDeltaTime() : 1.f / 60.f;
    if (_seconds < _waitUntil) return;
    if (Screens()) return;
    Play();
}

bool AutoplayBot::MenuButton(const char* type, const char* field) {
    mg::GameObject* w = Widget(Live(type), field);
    if (!Shown(w) || !_fingers.TapWidget(*w)) return false;
    _waitUntil = _seconds + 0.4;
    return true;
}

// Windows and menus first: whatever covers the play is answered before playing on.
bool AutoplayBot::Screens() {
    if (MenuButton("PrivatePolicyPopup", "gotIt")) return Goal("accept the privacy notice"), true;
    if (MenuButton("FearWardFirstPopup", "gotItBtn")) return Goal("close the fear-ward notice"), true;
    if (MenuButton("RateUsPopup", "_cancelBtn")) return Goal("decline to rate the game"), true;
    if (MenuButton("StoryController", "_cancelBtn")) return Goal("skip the story"), true;
    if (MenuButton("LodingScreenUIController", "_continueBtn")) return Goal("enter the house"), true;
    if (auto* over = Live("GameOverScreenUIController"); over && Shown(Widget(over, "_screen"))) {
        mg::Engine* engine = mg::Engine::Current();
        // The restart button is the window's own; its field is a stump, so it is found by its name.
        for (auto* b : engine->FindAll<mg::Button>())
            if (b->gameObject().name() == "RestartChapter" && _fingers.TapWidget(b->gameObject())) {
                ++_deaths;
                _fingers.ReleaseAll();
                Goal("died (" + std::to_string(_deaths) + "): restart the chapter");
                _waitUntil = _seconds + 1.0;
                ResetPlay();
                return true;
            }
        return true;
    }
    if (auto* win = Live("WinScreenUIController"); win && Shown(Widget(win, "_screen"))) {
        Goal("won the game");
        _finished = true;
        return true;
    }
    if (auto* progress = Live("Progress"); progress && progress->gameObject().activeInHierarchy()) {
        if (_options.ghost) {
            if (MenuButton("Progress", "_ghostModeBtn")) return Goal("start Ghost mode"), true;
        } else if (auto* cont = ObjectAtPath("SC_MainMenu:ChapterSelect/Window/Chapters/Continue/Enabled");
                   Shown(cont) && _fingers.TapWidget(*cont)) {
            _waitUntil = _seconds + 0.4;
            return Goal("continue the game"), true;
        } else if (MenuButton("Progress", "_newGameBtn")) {
            return Goal("start a new game"), true;
        }
        return true;
    }
    if (MenuButton("MainMenuUIController", "_startButton")) return Goal("open the chapters"), true;
    return false;
}

void AutoplayBot::ResetPlay() {
    _phase = Phase::Start;
    _targets.clear();
    _target.Reset();
    _hide.Reset();
    _hidesIn.clear();
    _cooldown.clear();
    _tries.clear();
    _done.clear();
    _typing.clear();
    _aimedSince = -1.0;
}

int AutoplayBot::Progress() const {
    // What a player counts as getting on: things carried, lines of the task list, doors open.
    int n = 0;
    if (auto* hub = UIController::Instance()) {
        if (auto* inv = hub->inventory()) n += static_cast<int>(inv->Items().size()) * 100;
        if (auto* tasks = hub->taskList()) n += static_cast<int>(tasks->Lines().size()) * 10000;
    }
    if (mg::Engine* engine = mg::Engine::Current())
        for (auto* door : engine->FindAll<InvolveDoor>())
            if (door->IsOpened()) ++n;
    return n;
}

void AutoplayBot::Play() {
    PlayerController* player = PlayerController::Instance();
    if (!player || mg::Time::timeScale() == 0.f) {
        ReadWindows();
        return;
    }
    if (_player != player) {
        _player = player;
        ResetPlay();
        _fingers.ReleaseAll();
    }
    if (GameActions::Instance() && GameActions::Instance()->PlayerDriven()) {
        _fingers.ReleaseAll();
        return Goal("wait while the scene plays");
    }
    if (auto* quests = QuestSystem::Instance()) {
        std::string id = quests->CurrentQuestId();
        if (_chapter.empty()) {
            _chapter = id;
            _chapterStart = _seconds;
            _deathsAtChapterStart = _deaths;
        }
        // The chapter that was current is over, whether or not another one follows it.
        if (id != _chapter) {
            ++_chaptersDone;
            _chapterDeaths.push_back(_deaths - _deathsAtChapterStart);
            _chapterSeconds.push_back(_seconds - _chapterStart);
            _deathsAtChapterStart = _deaths;
            _chapterStart = _seconds;
            Goal("finished " + _chapter);
            _chapter = id;
            ResetPlay();
            if (_options.chapters > 0 && _chaptersDone >= _options.chapters) {
                _finished = true;
                _fingers.ReleaseAll();
                return;
            }
        }
    }
    WatchTheMaulgrim();
    switch (_phase) {
        case Phase::Start:
        case Phase::OpenTasks:
            _fingers.ReleaseAll();
            // A thing just carried is looked at first: a code written on it may be gone with it.
            if (ReadNewItem()) return;
            if (mg::Button* tasks = PlayScreenKeys::TaskButton();
                Shown(tasks) && _fingers.TapWidget(tasks->gameObject())) {
                _phase = Phase::ReadTasks;
                _phaseSince = _seconds;
            }
            return;
        case Phase::Choose:
            return ChooseTarget();
        case Phase::Walk:
            if (WalkStep()) {
                _fingers.ReleaseStick();
                _phase = _hide ? Phase::Hide : Phase::Aim;
                _phaseSince = _seconds;
                _aimedSince = -1.0;
            }
            return;
        case Phase::Aim: {
            mg::GameObject* t = _target.Get();
            if (!t || !t->activeInHierarchy()) {
                _phase = Phase::OpenTasks;
                return;
            }
            mg::GameObject* keypad = Keypad(*t);
            KeepLookingDistance(AimPoint(*t));
            bool aimed = AimAt(AimPoint(*t), keypad ? 4.f : 1.5f);
            if (!aimed) {
                if (_seconds - _phaseSince > 6.0) {
                    mg::Vector3 at = AimPoint(*t), me = mg::Camera::main()->transform().position();
                    Say("cannot turn to " + t->name() + " (" + std::to_string(at.x - me.x) + ", " +
                        std::to_string(at.y - me.y) + ", " + std::to_string(at.z - me.z) + "), pitch " +
                        std::to_string(Pitch(mg::Camera::main()->transform().forward())));
                    Cooldown(t, 15.0);
                    _phase = Phase::Choose;
                }
                return;
            }
            if (keypad) {
                _fingers.LiftLook();
                if (_codes.empty()) {
                    Goal("look through my things for a code");
                    _phase = Phase::ReadItems;
                    return;
                }
                _typing = _codes.back();
                _typed = 0;
                Goal("type the code " + _typing + " on the keypad");
                _phase = Phase::Type;
                _phaseSince = _seconds;
                return;
            }
            if (PlayScreenKeys::ContextButton() && Shown(PlayScreenKeys::ContextButton())) {
                _fingers.LiftLook();
                _progressAtUse = Progress();
                TapContext();
                _phase = Phase::Used;
                _phaseSince = _seconds;
                return;
            }
            if (_aimedSince < 0) _aimedSince = _seconds;
            if (_seconds - _aimedSince > 0.8) {
                // Nothing to press from here: one step nearer, then another side.
                if (++_aimTries > 4) {
                    Say("nothing to press at " + t->name());
                    Cooldown(t, 20.0);
                    _aimTries = 0;
                    _phase = Phase::Choose;
                    return;
                }
                StartWalk(AimPoint(*t), 0.6f);
            }
            return;
        }
        case Phase::Used:
            if (_seconds - _phaseSince < 0.6) return;
            if (Progress() == _progressAtUse && _target) {
                // Refused, most likely for want of something: another goal first.
                if (++_tries[_target.Get()] >= 2) Cooldown(_target.Get(), 25.0);
            } else if (_target) {
                // It did its work; a mark left on it (a door's lock until the next step) is not
                // used again, which would only swing the door shut.
                _done.insert(_target.Get());
            }
            _phase = Phase::OpenTasks;
            return;
        case Phase::ReadItems: {
            auto* hub = UIController::Instance();
            auto* inv = hub ? hub->inventory() : nullptr;
            if (inv && ReadNewItem()) return;
            if (_codes.empty()) {
                Goal("no code read yet: look for it elsewhere");
                if (_target) Cooldown(_target.Get(), 30.0);
                _phase = Phase::Choose;
            } else {
                _phase = Phase::Aim;
                _phaseSince = _seconds;
            }
            return;
        }
        case Phase::Type:
            return TypeStep();
        case Phase::Hide:
            if (auto* hide = _hide.Get()) {
                mg::Vector3 at = AimPoint(hide->gameObject());
                KeepLookingDistance(at);
                if (AimAt(at, 3.f) && Shown(PlayScreenKeys::ContextButton())) {
                    _fingers.LiftLook();
                    _fingers.ReleaseStick();
                    TapContext();
                    _phase = Phase::Hidden;
                    _phaseSince = _seconds;
                    _safeSince = -1.0;
                } else if (_seconds - _phaseSince > 5.0) {
                    Say("cannot get into " + hide->gameObject().name());
                    _hide.Reset();
                    _phase = Phase::OpenTasks;
                }
            } else {
                _phase = Phase::OpenTasks;
            }
            return;
        case Phase::Hidden:
            return;
        case Phase::ReadTasks:
            // The task window should have paused the play by now; the tap went astray.
            if (_seconds - _phaseSince > 2.0) {
                Say("the task window did not open");
                _phase = Phase::OpenTasks;
            }
            return;
    }
}

void AutoplayBot::WatchTheMaulgrim() {
    EnemyController* enemy = EnemyController::Instance();
    PlayerController* player = PlayerController::Instance();
    if (!enemy || !player) return;
    if (_phase == Phase::Hidden) {
        auto* hide = _hide.Get();
        if (!hide || !hide->HidedSome()) {
            if (_seconds - _phaseSince > 1.0) {
                _hide.Reset();
                _phase = Phase::OpenTasks;
            }
            return;
        }
        // Peeking out: it is gone far, or out of sight of where the bot comes out and going
        // away. Its patrol passing by again and again is waited out, not run into.
        mg::Transform* out = hide->HideOutPoint();
        mg::Vector3 at = out ? out->position() : player->transform().position();
        float d = Flat(at, enemy->transform().position());
        if (_seconds - _enemyDistanceAt > 0.5) {
            _receding = d > _enemyDistance + 0.05f;
            _enemyDistance = d;
            _enemyDistanceAt = _seconds;
        }
        // A patrol that never goes far is slipped past sooner or later: the longer in hiding,
        // the less the bot waits for.
        const double hidden = _seconds - _phaseSince;
        bool unseen = !InSight(at, *enemy);
        bool safe = !enemy->IsDetectPlayer() && !enemy->IsSearching() &&
                    (d > kSafeDistance + 3.f || (d > 7.f && _receding && unseen) ||
                     (hidden > 40.0 && d > 6.f && unseen) || (hidden > 90.0 && d > 5.f && _receding));
        if (!safe) {
            _safeSince = -1.0;
            return;
        }
        if (_safeSince < 0) _safeSince = _seconds;
        // Quiet for a while, not a blink at the turn of its patrol; a few seconds more or less
        // each time, so one unlucky timing is not met again and again.
        if (_seconds - _safeSince > _quietFor) {
            _quietFor = Rand(2.5f, 7.f);
            Goal("leave the hiding place: it is quiet");
            TapContext();
            _phaseSince = _seconds;
        }
        return;
    }
    // A Maulgrim standing frozen is no hunt, whatever it has seen.
    if (_phase == Phase::Hide || _phase == Phase::Type || !enemy->IsDetectPlayer() || enemy->IsFreezed())
        return;
    // Already on the run to a hiding place: a new plan every frame would never notice being stuck.
    if (_phase == Phase::Walk && _hide) return;
    // Hunted: the nearest hiding place along the mesh whose way does not pass the Maulgrim, at a run.
    HideComponent* best = nullptr;
    float bestDistance = 1e9f;
    mg::Vector3 me = player->transform().position();
    mg::Vector3 it = enemy->transform().position();
    mg::NavMeshHit from;
    if (!mg::Navigation::SamplePosition(me, 1.5f, from)) return;
    for (auto* hide : mg::Engine::Current()->FindAll<HideComponent>()) {
        mg::Transform* out = hide->HideOutPoint();
        mg::NavMeshHit to;
        mg::NavMeshPath path;
        if (!out || !mg::Navigation::SamplePosition(out->position(), 1.5f, to) ||
            !mg::Navigation::CalculatePath(from.position, to.position, path) || path.corners().empty())
            continue;
        float length = 0.f, nearest = 1e9f;
        mg::Vector3 at = me;
        for (const mg::Vector3& c : path.corners()) {
            length += mg::Math::Distance(at, c);
            for (int k = 1; k <= 4; ++k)
                nearest = std::min(nearest, mg::Math::Distance(at + (c - at) * (k / 4.f), it));
            at = c;
        }
        if (nearest < 3.f) length += 40.f;
        // A place it was found out of again and again lies on the patrol: another one is tried.
        length += 12.f * static_cast<float>(_hidesIn[hide]);
        if (length < bestDistance) bestDistance = length, best = hide;
    }
    if (!best || bestDistance > 40.f + 12.f * static_cast<float>(_hidesIn[best])) return;
    ++_hidesIn[best];
    Goal("hide from the Maulgrim in " + best->gameObject().name());
    _hide.Reset(best);
    _run = true;
    StartWalk(best->HideOutPoint()->position(), 0.5f);
}

bool AutoplayBot::InSight(const mg::Vector3& from, EnemyController& enemy) const {
    // Eye to eye: anything else the look meets first stands between.
    mg::Vector3 eye = from + mg::Vector3{0.f, 1.5f, 0.f};
    mg::Vector3 to = enemy.transform().position() + mg::Vector3{0.f, 1.5f, 0.f};
    float d = mg::Math::Distance(eye, to);
    if (d < 1e-3f) return true;
    mg::RaycastHit hit;
    if (!mg::Physics::Raycast(eye, (to - eye) / d, d, mg::Physics::kDefaultRaycastLayers, hit) ||
        !hit.gameObject)
        return true;
    if (hit.gameObject->GetComponentInParent<EnemyController>()) return true;
    return mg::Math::Distance(eye, hit.point) > d - 0.4f;
}

void AutoplayBot::ReadWindows() {
    auto* hub = UIController::Instance();
    if (!hub) return;
    if (_phase == Phase::ReadTasks) {
        TaskUIController* tasks = hub->taskList();
        if (!tasks || !tasks->IsOpen()) {
            if (_seconds - _phaseSince > 2.0) _phase = Phase::OpenTasks;
            return;
        }
        std::vector<std::string> lines;
        for (auto* t : tasks->Lines())
            lines.push_back(t->text);
        Goal("tasks: " + Joined(lines));
        mg::GameObject* sight = Widget(tasks, "_secondSightButton");
        if (Shown(sight) && _fingers.TapWidget(*sight)) {
            _phase = Phase::Choose;
            _waitUntil = _seconds + 0.1;
        } else if (mg::GameObject* back = Widget(tasks, "_backButton");
                   Shown(back) && _fingers.TapWidget(*back)) {
            _phase = Phase::Choose;
        }
        return;
    }
    if (auto* note = hub->note(); note && note->IsOpen()) {
        ReadText(TextsUnder(note->gameObject()));
        if (note->ExitButton()) _fingers.TapWidget(note->ExitButton()->gameObject());
        return;
    }
    if (auto* inv = hub->inventory()) {
        if (auto* d = inv->Description(); d && Shown(d->CancelButton())) {
            ReadText(TextsUnder(d->gameObject()));
            _fingers.TapWidget(d->CancelButton()->gameObject());
            return;
        }
    }
    if (auto* book = hub->bookWindow(); book && book->gameObject().activeInHierarchy()) {
        for (const char* f : {"_backBtn1", "_backBtn2"})
            if (mg::GameObject* b = Widget(book, f); Shown(b) && _fingers.TapWidget(*b)) return;
    }
    if (auto* tasks = hub->taskList(); tasks && tasks->IsOpen())
        if (mg::GameObject* back = Widget(tasks, "_backButton"); Shown(back)) _fingers.TapWidget(*back);
}

bool AutoplayBot::ReadNewItem() {
    auto* hub = UIController::Instance();
    auto* inv = hub ? hub->inventory() : nullptr;
    if (!inv) return false;
    for (auto* icon : inv->Items()) {
        std::string id =
            icon->GetItem().Name() + "#" + std::to_string(reinterpret_cast<std::uintptr_t>(icon));
        if (_readItems.count(id)) continue;
        // Read once it is opened; an icon out of reach now is tried again later.
        if (_fingers.TapWidget(icon->gameObject())) {
            _readItems.insert(id);
            Goal("read " + icon->GetItem().Name());
            _waitUntil = _seconds + 0.3;
            return true;
        }
    }
    return false;
}

void AutoplayBot::ReadText(const std::string& text) {
    // A code is a run of digits as long as a keypad takes; the longest run on the page is it.
    std::string best, run;
    for (char c : text + " ") {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            run += c;
        } else {
            if (run.size() > best.size()) best = run;
            run.clear();
        }
    }
    if (best.size() < 3) return;
    if (std::find(_codes.begin(), _codes.end(), best) != _codes.end()) return;
    _codes.push_back(best);
    Goal("read the code " + best);
}

void AutoplayBot::ChooseTarget() {
    // A new goal is no run to a hiding place any more.
    _hide.Reset();
    _targets.clear();
    if (auto* pointers = PointersController::Instance())
        for (auto& p : pointers->Pointers())
            if (p && p->Target() && p->Target()->activeInHierarchy()) _targets.emplace_back(p->Target());
    PlayerController* player = PlayerController::Instance();
    mg::GameObject* best = nullptr;
    float bestLength = 1e9f;
    for (auto& ref : _targets) {
        mg::GameObject* t = ref.Get();
        if (!t || OnCooldown(t) || _done.count(t)) continue;
        float d = mg::Math::Distance(AimPoint(*t), player->transform().position());
        if (d < bestLength) bestLength = d, best = t;
    }
    bool typeSomewhere = false;
    if (auto* hub = UIController::Instance(); hub && hub->taskList())
        for (auto* line : hub->taskList()->Lines()) {
            std::string t = line->text;
            std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
            typeSomewhere |= t.find("type") != std::string::npos;
        }
    if (!best && typeSomewhere) {
        // No mark, but a task line says to type a code and a keypad in the house is shut: the
        // code in hand (or on a thing carried, read at the keypad) is typed there.
        for (auto* lock : mg::Engine::Current()->FindAll<CodeLock>()) {
            mg::GameObject* pad = &lock->gameObject();
            if (lock->IsOpen() || !pad->activeInHierarchy() || OnCooldown(pad) || _done.count(pad)) continue;
            float d = mg::Math::Distance(AimPoint(*pad), player->transform().position());
            if (d < bestLength) bestLength = d, best = pad;
        }
    }
    if (!best) {
        // No mark to follow: walk to some door or object and look again from there.
        std::vector<mg::GameObject*> places;
        for (auto* involve : mg::Engine::Current()->FindAll<InvolveComponent>())
            places.push_back(&involve->gameObject());
        if (places.empty()) return;
        mg::GameObject* p = places[static_cast<std::size_t>(Rand(0.f, float(places.size()) - 0.01f))];
        Goal("no mark to follow: look around by " + p->name());
        _target.Reset();
        _run = false;
        StartWalk(p->transform().position(), 1.5f);
        return;
    }
    _target.Reset(best);
    _aimTries = 0;
    Goal(std::string(Keypad(*best) ? "go to the keypad " : "go to ") + best->name());
    _run = false;
    StartWalk(AimPoint(*best), kUseReach);
}

void AutoplayBot::StartWalk(const mg::Vector3& to, float reach) {
    PlayerController* player = PlayerController::Instance();
    _goal = to;
    _reach = reach;
    _corner = 0;
    _stuck = 0;
    _lastMoveCheck = _seconds;
    _lastPos = player->transform().position();
    _phase = Phase::Walk;
    _phaseSince = _seconds;
    mg::NavMeshHit from, dest;
    _path = mg::NavMeshPath();
    _goalFloor = player->transform().position().y;
    if (mg::Navigation::SamplePosition(to, 2.5f, dest)) _goalFloor = dest.position.y;
    if (mg::Navigation::SamplePosition(player->transform().position(), 1.5f, from) && dest.hit)
        mg::Navigation::CalculatePath(from.position, dest.position, _path);
    if (_path.status() != mg::NavMeshPathStatus::PathPartial) return;
    // The way ends short: a shut door stands between (or a row of them). Walk to the near side
    // of the one that brings the goal nearest and open it first.
    // Short by a storey counts far more than by a few steps: under the goal is not near it.
    auto apart = [](const mg::Vector3& a, const mg::Vector3& b) {
        return Flat(a, b) + 4.f * std::abs(a.y - b.y);
    };
    const float shortBy =
        apart(_path.corners().empty() ? from.position : _path.corners().back(), dest.position);
    mg::GameObject* best = nullptr;
    mg::Vector3 bestNear{};
    float bestLength = 1e9f;
    for (auto* door : mg::Engine::Current()->FindAll<InvolveDoor>()) {
        mg::GameObject& o = door->gameObject();
        if (door->IsOpened() || !o.activeInHierarchy() || OnCooldown(&o) || &o == _target.Get()) continue;
        mg::Vector3 c = AimPoint(o);
        const mg::Vector3 sides[] = {
            {0.9f, 0.f, 0.f}, {-0.9f, 0.f, 0.f}, {0.f, 0.f, 0.9f}, {0.f, 0.f, -0.9f}};
        for (const mg::Vector3& a : sides) {
            mg::NavMeshHit near, far;
            mg::NavMeshPath toNear, fromFar;
            if (!mg::Navigation::SamplePosition(c + a, 1.4f, near) ||
                !mg::Navigation::SamplePosition(c - a, 1.4f, far) ||
                !mg::Navigation::CalculatePath(from.position, near.position, toNear) ||
                toNear.status() != mg::NavMeshPathStatus::PathComplete ||
                !mg::Navigation::CalculatePath(far.position, dest.position, fromFar) ||
                fromFar.corners().empty())
                continue;
            float left = apart(fromFar.corners().back(), dest.position);
            if (left > shortBy - 1.f) continue;
            float length = toNear.length() + fromFar.length() + 10.f * left;
            if (length < bestLength) bestLength = length, best = &o, bestNear = near.position;
        }
    }
    if (!best) return;
    Goal("open " + best->name() + " on the way");
    _target.Reset(best);
    _aimTries = 0;
    _goal = bestNear;
    _reach = kUseReach;
    _goalFloor = bestNear.y;
    _path = mg::NavMeshPath();
    mg::Navigation::CalculatePath(from.position, bestNear, _path);
}

bool AutoplayBot::WalkStep() {
    PlayerController* player = PlayerController::Instance();
    mg::Transform& body = player->transform();
    mg::Vector3 pos = body.position();
    // Under or over the goal is not at it: the floor it stands on must be the goal's too.
    if (Flat(pos, _goal) < _reach && std::abs(pos.y - _goalFloor) < 1.2f) return true;
    const auto& corners = _path.corners();
    while (_corner < corners.size() && Flat(pos, corners[_corner]) < kCornerReached)
        ++_corner;
    mg::Vector3 next = _corner < corners.size() ? corners[_corner] : _goal;
    if (_corner >= corners.size() && !corners.empty() && Flat(pos, corners.back()) < 0.5f) return true;
    mg::Vector3 d = next - pos;
    d.y = 0.f;
    if (glm::length(d) < 1e-4f) return true;
    d = glm::normalize(d);
    // Stuck against something: a door in the way is opened, else a step aside.
    if (_seconds - _lastMoveCheck > 1.5) {
        if (mg::Math::Distance(pos, _lastPos) < 0.25f) {
            ++_stuck;
            if (Shown(PlayScreenKeys::ContextButton()) && !OpenDoorInView()) {
                Goal("open what is in the way");
                TapContext();
            } else {
                // A step to one side, as a person shuffles past a jamb; every third try a step back
                // and a hop over whatever edge the feet are caught on.
                _strafe = _stuck % 3 == 0 ? 180.f : Rand(0.f, 1.f) < 0.5f ? -90.f : 90.f;
                _strafeUntil = _seconds + 0.6;
                if (_stuck % 3 == 0) _fingers.Jump(true);
            }
            if (_stuck > 16) {
                Say("stuck on the way");
                if (_target) Cooldown(_target.Get(), 20.0);
                _fingers.ReleaseStick();
                _phase = Phase::Choose;
                return false;
            }
            // A fresh way from here, keeping the time of the whole walk: it still ends in time.
            if (_stuck % 2 == 0) {
                int stuck = _stuck;
                double since = _phaseSince;
                StartWalk(_goal, _reach);
                _stuck = stuck;
                _phaseSince = since;
            }
        }
        _lastPos = pos;
        _lastMoveCheck = _seconds;
    }
    if (_seconds > 60.0 + _phaseSince) {
        Say("the way takes too long (" + std::to_string(Flat(pos, _goal)) + " m short, " +
            std::to_string(pos.y - _goalFloor) + " m above)");
        if (_target) Cooldown(_target.Get(), 20.0);
        _phase = Phase::Choose;
        return false;
    }
    if (_seconds > _lastMoveCheck + 0.2) _fingers.Jump(false);
    // Turn toward the way ahead while the thumb pushes along it.
    AimAt(pos + d * 4.f + mg::Vector3{0.f, 1.6f, 0.f}, 360.f);
    mg::Vector3 f = body.forward(), r = body.right();
    float speed = _run ? 1.f : kWalk;
    float h = glm::dot(d, r) * speed, v = glm::dot(d, f) * speed;
    if (_seconds < _strafeUntil) {
        float a = glm::radians(_strafe);
        mg::Vector3 slant{d.x * std::cos(a) + d.z * std::sin(a), 0.f, -d.x * std::sin(a) + d.z * std::cos(a)};
        h = glm::dot(slant, r);
        v = glm::dot(slant, f);
    }
    _fingers.Stick(h, v);
    return false;
}

bool AutoplayBot::AimAt(const mg::Vector3& point, float tolerance) {
    mg::Camera* camera = mg::Camera::main();
    PlayerController* player = PlayerController::Instance();
    if (!camera || !player) return false;
    mg::Transform& eye = camera->transform();
    mg::Vector3 want = point - eye.position();
    float yaw = Yaw(player->transform().forward());
    float pitch = Pitch(eye.forward());
    // Learn how far a pixel turns the view from the last drag.
    if (std::abs(_lastDx) > 2.f) {
        float seen = Wrap(yaw - _lastYaw) / _lastDx;
        if (seen > 0.005f && seen < 5.f) _degPerPixel = 0.7f * _degPerPixel + 0.3f * seen;
    }
    float ey = Wrap(Yaw(want) - yaw);
    float ep = Pitch(want) - pitch;
    _lastYaw = yaw;
    _lastPitch = pitch;
    bool aimed = std::abs(ey) < tolerance && std::abs(ep) < tolerance;
    float dx = std::clamp(ey * 0.6f / _degPerPixel, -40.f, 40.f);
    float dy = std::clamp(-ep * 0.6f / _degPerPixel, -40.f, 40.f);
    if (std::abs(ey) < 0.3f) dx = 0.f;
    if (std::abs(ep) < 0.3f) dy = 0.f;
    _lastDx = dx;
    _lastDy = dy;
    _fingers.Drag(dx, dy);
    return aimed;
}

void AutoplayBot::KeepLookingDistance(const mg::Vector3& point) {
    // The neck bends only so far: for a thing low and near, a step back brings it into view.
    mg::Camera* camera = mg::Camera::main();
    PlayerController* player = PlayerController::Instance();
    if (!camera || !player) return;
    mg::Vector3 eye = camera->transform().position();
    if (Pitch(point - eye) < kMostPitch) {
        _fingers.ReleaseStick();
        return;
    }
    mg::Vector3 away = eye - point;
    away.y = 0.f;
    if (glm::length(away) < 1e-4f) away = -player->transform().forward();
    away = glm::normalize(away);
    const mg::Transform& body = player->transform();
    _fingers.Stick(glm::dot(away, body.right()) * 0.5f, glm::dot(away, body.forward()) * 0.5f);
}

bool AutoplayBot::OpenDoorInView() const {
    // A door seen standing open is left so; closing it would only block the way again.
    mg::Camera* camera = mg::Camera::main();
    if (!camera) return false;
    mg::RaycastHit hit;
    const mg::Transform& eye = camera->transform();
    if (!mg::Physics::Raycast(eye.position(), eye.forward(), 2.5f, mg::Physics::kDefaultRaycastLayers, hit) ||
        !hit.gameObject)
        return false;
    auto* door = hit.gameObject->GetComponentInParent<InvolveDoor>();
    return door && door->IsOpened();
}

void AutoplayBot::TapContext() {
    if (mg::Button* b = PlayScreenKeys::ContextButton()) _fingers.TapWidget(b->gameObject());
}

void AutoplayBot::TypeStep() {
    mg::GameObject* t = _target.Get();
    mg::GameObject* keypad = t ? Keypad(*t) : nullptr;
    auto* lock = keypad ? keypad->GetComponentInChildren<CodeLock>() : nullptr;
    if (!lock) {
        _phase = Phase::OpenTasks;
        return;
    }
    if (_typed >= _typing.size()) {
        if (_seconds - _phaseSince < 1.5) return;
        if (lock->IsOpen() || Progress() != _progressAtUse) {
            Goal("the keypad took the code");
            _done.insert(t);
        } else {
            Goal("the keypad refused " + _typing);
            _codes.erase(std::remove(_codes.begin(), _codes.end(), _typing), _codes.end());
            Cooldown(t, 30.0);
        }
        _phase = Phase::OpenTasks;
        return;
    }
    if (_typed == 0 && _seconds - _phaseSince < 0.05) _progressAtUse = Progress();
    if (_seconds - _phaseSince < 0.25) return;
    std::string want(1, _typing[_typed]);
    for (auto* key : keypad->GetComponentsInChildren<InvolveCodeLockButton>()) {
        if (key->buttonText.ToString() != want) continue;
        // The look area takes taps on the glass, so each key is aimed at and pressed with the
        // context button, as the task line says.
        if (!AimAt(AimPoint(key->gameObject()), 0.5f)) {
            if (_seconds - _phaseSince > 8.0) break;
            return;
        }
        if (!Shown(PlayScreenKeys::ContextButton())) {
            if (_seconds - _phaseSince > 8.0) break;
            return;
        }
        _fingers.LiftLook();
        TapContext();
        ++_typed;
        _phaseSince = _seconds;
        return;
    }
    Goal("cannot find the key " + want);
    Cooldown(t, 30.0);
    _phase = Phase::OpenTasks;
}

void AutoplayBot::Cooldown(mg::GameObject* target, double seconds) {
    if (target) _cooldown[target] = _seconds + seconds;
}

bool AutoplayBot::OnCooldown(mg::GameObject* target) const {
    auto it = _cooldown.find(target);
    return it != _cooldown.end() && it->second > _seconds;
}

mg::Vector3 AutoplayBot::AimPoint(mg::GameObject& target) const {
    if (auto* collider = target.GetComponent<mg::Collider>()) return collider->bounds().center;
    // A door's own object is its hinge on the floor; what shows and takes the touch is the leaf.
    for (auto* collider : target.GetComponentsInChildren<mg::Collider>())
        if (!collider->isTrigger()) return collider->bounds().center;
    return target.transform().position();
}

mg::GameObject* AutoplayBot::Keypad(mg::GameObject& target) const {
    if (target.GetComponentInChildren<CodeLock>() || target.GetComponentInChildren<InvolveCodeLockButton>())
        return &target;
    return nullptr;
}
