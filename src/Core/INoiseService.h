#pragma once

/// A noise the player is blamed for (a dropped object, a slammed door). Provided by the player.
class INoiseService {
public:
    virtual ~INoiseService() = default;

    virtual void MakeNoize() = 0;
};
