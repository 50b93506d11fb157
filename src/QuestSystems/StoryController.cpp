/*
 * Plays an intro clip over the hidden menu and tells the caller when it is over. PlayStory swaps
 * the menu for the story canvas, starts the clip for the current language and sets a timer; the
 * timer and the cancel button both lead to StopStory, which undoes all this. The timer's id in
 * `_delay` doubles as the sign that a story is playing.
 */
#include "QuestSystems/StoryController.h"

#include "Core/Localization.h"
#include "Core/MonoHelper.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/Video/VideoPlayer.h"

void StoryController::Visit(mg::FieldVisitor& v) {
    v("_videoPlayer", _videoPlayer);
    v("_videoRu", _videoRu);
    v("_videoEn", _videoEn);
    v("_audioSoure", _audioSoure);
    v("_mainMenuUIController", _mainMenuUIController);
    v("_canvas", _canvas);
    v("_cancelBtn", _cancelBtn);
}

void StoryController::Awake() {
    if (auto* cancel = _cancelBtn.Get()) _cancelClick = cancel->onClick.Subscribe([this] { StopStory(); });
}

void StoryController::OnDestroy() {
    _cancelClick = {};
}

void StoryController::PlayStory(std::function<void()> callback) {
    if (!mg::Preferences::HasKey(kStoryWatchedKey)) mg::Preferences::SetInt(kStoryWatchedKey, 0);
    if (auto* menu = _mainMenuUIController.Get()) menu->SetActive(false);
    if (auto* canvas = _canvas.Get()) canvas->SetActive(true);

    const bool english = Localization::IsEnglish();
    double length = 0.0;
    if (auto* video = _videoPlayer.Get()) {
        video->clip = english ? _videoEn : _videoRu;
        video->audioOutputMode = mg::VideoAudioOutputMode::AudioSource;
        video->controlledAudioTrackCount = 1;
        video->SetTargetAudioSource(0, _audioSoure.Get());
        if (auto* source = _audioSoure.Get()) source->volume = 1.f;
        // The player hands its sound track to the source and starts both together.
        video->Play();
        length = video->length();
    } else {
        mg::Log::Error("StoryController on '" + gameObject().name() + "' has no video player");
    }
    _callback = std::move(callback);
    // Ends on the story's own clock, a little after the clip, also when the clip failed to open.
    StopRoutine(_delay);
    // An English clip of 60 s closes after 61 s, a Russian one after 61.5 s. Without a video
    // player `length` stays 0, so only the margin is waited and the callback still comes.
    _delay = StartRoutine(MonoHelper::Delay([this] { StopStory(); },
                                            float(length + (english ? kEnglishMargin : kRussianMargin))));
}

void StoryController::StopStory() {
    // Taken first, so a callback that ends the story again cannot run twice.
    std::function<void()> callback = std::move(_callback);
    // A moved-from std::function has an unspecified content, so it is emptied explicitly.
    _callback = nullptr;
    // Runs before the menu is restored and the timer id cleared, so a callback called during a
    // story still sees Playing() as true.
    if (callback) callback();
    StopRoutine(_delay);
    _delay = 0;
    if (auto* menu = _mainMenuUIController.Get()) menu->SetActive(true);
    if (auto* video = _videoPlayer.Get()) video->Stop();
    if (auto* canvas = _canvas.Get()) canvas->SetActive(false);
    if (auto* source = _audioSoure.Get()) source->Stop();
}
