#pragma once

#include <functional>
#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class AudioSource;
class Button;
class GameObject;
class VideoPlayer;
}  // namespace mg

/// The intro story of the main menu: the clip in the player's language over the hidden menu,
/// until it has played out or the player skips it.
class StoryController : public mg::Component {
    MG_COMPONENT(StoryController)
public:
    /// Present once the story has been offered; an interrupted story is not offered again.
    static constexpr const char* kStoryWatchedKey = "StoryWatched";
    /// Waited past the end of the clip before the story closes, English and Russian. [s]
    static constexpr double kEnglishMargin = 1.0;
    static constexpr double kRussianMargin = 1.5;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// Plays the story; `callback` (may be empty) runs once when it ends or is skipped.
    void PlayStory(std::function<void()> callback);
    /// Ends the story: the callback, then the menu comes back. Does nothing harmful when idle.
    void StopStory();

    /// True from PlayStory until the story ends.
    bool Playing() const { return _delay != 0; }

private:
    mg::Ref<mg::VideoPlayer> _videoPlayer;
    std::string _videoRu;
    std::string _videoEn;
    mg::Ref<mg::AudioSource> _audioSoure;
    /// The menu's root object, hidden while the story plays.
    mg::Ref<mg::GameObject> _mainMenuUIController;
    mg::Ref<mg::GameObject> _canvas;
    mg::Ref<mg::Button> _cancelBtn;
    std::function<void()> _callback;

    mg::RoutineId _delay = 0;
    mg::Subscription _cancelClick;
};
