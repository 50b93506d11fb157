/*
 * Shows the badge only while its key is missing from the preferences, and Use writes that key.
 */
#include "UI/TaskHelpBadge.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Preferences/Preferences.h"

void TaskHelpBadge::Show() {
    if (!mg::Preferences::HasKey(kKey)) gameObject().SetActive(true);
}

void TaskHelpBadge::Hide() {
    gameObject().SetActive(false);
}

void TaskHelpBadge::Use() {
    mg::Preferences::SetString(kKey, "");
}
