#pragma once

#include <memory>

namespace mg {
class AudioClip;
}

/// What the interface and the world ask of the player, who sits above them. Provided by the player.
class IPlayerService {
public:
    virtual ~IPlayerService() = default;

    /// The interaction button.
    virtual void Interact() = 0;
    /// The lamp button.
    virtual void SwitchLampState() = 0;
    /// A music zone's theme while the player is inside it, and back to the game music.
    virtual void ChangeGameMusic(const std::shared_ptr<const mg::AudioClip>& music) = 0;
    virtual void ResetGameMusic() = 0;
    /// A new theme for the rest of the game.
    virtual void GlobalThemeChange(const std::shared_ptr<const mg::AudioClip>& music) = 0;
};
