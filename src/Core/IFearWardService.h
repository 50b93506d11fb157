#pragma once

/// The fear-ward window, below which the play screen sits. Provided by the window itself.
class IFearWardService {
public:
    virtual ~IFearWardService() = default;

    /// Opens the window that offers wards to a player who has none left.
    virtual void ShowFearWardPopup() = 0;
};
