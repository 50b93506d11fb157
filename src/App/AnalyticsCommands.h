#pragma once

class ScriptDriver;

/// Prints {"frame":F,"type":"analytics","kind":...,<the event's fields>} for every analytics
/// event sent while the driver lives, and adds the command {"cmd":"analytics"} (optionally
/// "clear":true) that reports the events recorded so far. The subscription is held by that
/// command's handler, so it ends with the driver.
void InstallAnalyticsOutput(ScriptDriver& driver);
