/*
 * Holds compile-time strings only, so including it adds no state. LoadingScreen takes the loading
 * and game scene names from here, and they must match the names the scenes are loaded by.
 */
#pragma once

/// Names and keys the whole game agrees on.
struct GameData {
    struct SceneNaming {
        static constexpr const char* ENTRY_POINT = "SC_EntryPoint";
        static constexpr const char* MAIN_MENU_SCENE = "SC_MainMenu";
        static constexpr const char* LOADING_SCENE = "SC_Loading";
        static constexpr const char* GAME_SCENE = "SC_Game";
    };
    // A key's text is what finds a stored value: change it and a value saved under the old text is
    // no longer found.
    struct PlayerPrefsKeyAlias {
        static constexpr const char* LAST_OPENED_CHAPTER = "last_opened_chapter";
    };
    struct FearWardTimerKeyAlias {
        static constexpr const char* HOPE_TIMER_TIME = "hope_timer_time";
        static constexpr const char* AEGIS_TIMER_TIME = "aegis_timer_time";
        static constexpr const char* DIE_HARD_TIMER_TIME = "die_hard_timer_time";
        static constexpr const char* IMMORTAL_TIMER_TIME = "immortal_timer_time";
    };
    struct GameTagsAlias {
        static constexpr const char* PLAYER_TAG = "Player";
    };
};
