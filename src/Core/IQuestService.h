#pragma once

#include <string>

/// What the subsystems below the quests ask of them. Provided by the quest sequencer.
class IQuestService {
public:
    virtual ~IQuestService() = default;

    /// The current chapter's quest identifier ("ChapterOne" ...); empty before one starts.
    virtual std::string CurrentQuestId() const = 0;
};
