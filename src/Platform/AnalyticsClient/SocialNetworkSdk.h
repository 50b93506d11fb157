#pragma once

namespace mg {

/// The social-network SDK: initialised once at start-up, without callbacks.
class SocialNetworkSdk {
public:
    static void Initialize();
    static bool initialized();
    static void ResetForTests();
};

}  // namespace mg
