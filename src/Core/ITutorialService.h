#pragma once

/// The first-play help, above the interface that ends the cut scenes. Provided by the tutorial.
class ITutorialService {
public:
    virtual ~ITutorialService() = default;

    /// A cut scene ended: the help steps begin, once per profile.
    virtual void StartTutorial() = 0;
};
