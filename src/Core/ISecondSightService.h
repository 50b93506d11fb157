#pragma once

/// The hint button's target, above the interface that shows the button. Provided by `SecondSight`.
class ISecondSightService {
public:
    virtual ~ISecondSightService() = default;

    /// Points at what is left to find.
    virtual void Outline() = 0;
};
