#pragma once

namespace mg {

/// The analytics service client. Initialised once at start-up.
class AnalyticsClient {
public:
    static void Initialize();
    static bool initialized();
    static void ResetForTests();
};

}  // namespace mg
