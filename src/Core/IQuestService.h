#pragma once

#include <string>

namespace mg {
class GameObject;
}

/// What the subsystems below the quests ask of them. Provided by the quest sequencer.
class IQuestService {
public:
    virtual ~IQuestService() = default;

    /// The current chapter's quest identifier ("ChapterOne" ...); empty before one starts.
    virtual std::string CurrentQuestId() const = 0;
    /// The hint button: point at what the current chapter wants found now.
    virtual void UseSecondSight() = 0;
    /// A restart of the whole game: every chapter's done-mark goes.
    virtual void ResetQuestsProgress() = 0;
    /// Second sight let go of one of chapter One's note halves.
    virtual void RemoveNote(mg::GameObject* /*note*/) {}
};
